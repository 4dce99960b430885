#pragma once

#include "Render.h"

#include <QList>
#include <QString>
#include <kainjow/mustache.hpp>
#include <memory>

class QPainter;
class QPdfWriter;
class QSaveFile;
class QTextDocument;

namespace printing {

// How the sheets are produced: printed directly (an unneeded sheet is skipped silently), with the
// preview (the message, then the sheet anyway), or opened in the designer (no condition is tested,
// every per-row sheet runs at least once).
enum class Mode { Direct, Preview, Design };

// One filled template of one copy of a sheet, as the engine hands it to its outputs.
struct SheetCopy {
    Mode mode = Mode::Direct;
    int sheet = 0;        // 1 to 37; 0 for a checklist
    QString base;         // template base name
    QString templatePath;
    QString label;        // "Name, Vorname" of the copy's person (other parent on 29/30); empty for once-sheets
    QString html;         // the filled template
    int firstPage = 0;    // 1-based page numbers within the whole output
    int lastPage = 0;
    PageFrame frame;      // the heading and footer of each of its pages
    // Design mode only: the data the template is filled with, for the editor's live preview.
    std::shared_ptr<const kainjow::mustache::data> context;
};

// Where the produced sheets go: a PDF file, a printer, the preview, the designer, or a test's record.
// A sink sees the copies in order; nothing is final before finish().
class PrintSink {
public:
    virtual ~PrintSink() = default;
    // `document` is the copy laid out on its pages (PageGeometry).
    virtual bool add(const SheetCopy& copy, QTextDocument& document, QString* error) = 0;
    // Called once after every copy was added successfully.
    virtual bool finish(QString* error) = 0;
};

// Keeps what it was given: the copies with their HTML and pages.
class RecordingSink : public PrintSink {
public:
    bool add(const SheetCopy& copy, QTextDocument& document, QString* error) override;
    bool finish(QString* error) override;
    const QList<SheetCopy>& copies() const { return m_copies; }

private:
    QList<SheetCopy> m_copies;
};

// Paints every copy into one PDF, each copy from a new page, titled after the applicant. The file
// appears only at finish(): a failed print leaves no file, and an existing file stays as it was. The
// target goes through the one check of output files (store::openOutputFile) and is private to its user
// (mode 0600).
class PdfSink : public PrintSink {
public:
    explicit PdfSink(const QString& path);
    ~PdfSink() override;
    bool add(const SheetCopy& copy, QTextDocument& document, QString* error) override;
    bool finish(QString* error) override;

private:
    bool begin(const SheetCopy& first, QString* error);
    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    bool m_pageOpen = false;
};

// Paints page `page` (0-based) of a laid-out sheet with its heading and footer on a painter whose
// origin is the top left corner of the printable area, on a device of `deviceDpi` dots per inch.
void paintPage(QTextDocument& document, int page, const PageFrame& frame, QPainter& painter, double deviceDpi);

} // namespace printing
