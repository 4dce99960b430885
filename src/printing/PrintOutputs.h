#pragma once

#include "PrintSink.h"

#include <QString>
#include <functional>
#include <memory>

class QPrintPreviewDialog;
class QPrinter;
class QTextDocument;
class QWidget;

// The outputs of the print dialog: the preview window, the printer and the template editor.
namespace printing {

// Whether a printer is set up that a direct print can go to.
bool printerAvailable();

// A4 portrait with the margins every sheet is laid out for.
void setUpPrinter(QPrinter& printer);
// Paints the copies' pages onto the printer, each copy from a new page.
bool paintCopies(QPrinter& printer, const QList<SheetCopy>& copies, QString* error);

// Asks for the PDF file to write what is called `title`; empty when the user cancelled.
using PdfFileQuestion = std::function<QString(const QString& title)>;

// Writes the copies into one PDF file, through the checks every output file passes; false with the
// German reason. The file is whole or not there.
bool saveCopiesAsPdf(const QList<SheetCopy>& copies, const QString& path, QString* error);
// Tells the user where the PDF file is.
void tellPdfSaved(const QString& path);

// The preview window of one copy (its printer belongs to the window). With `pdfFile`, its tool bar
// also saves the copy as a PDF file ("Als PDF speichern …"), without a printer.
std::unique_ptr<QPrintPreviewDialog> makePreview(const SheetCopy& copy, QWidget* parent,
                                                 const PdfFileQuestion& pdfFile = {});

// One preview window per copy, shown as the copy is produced; closing it goes on with the next.
class PreviewSink : public PrintSink {
public:
    PreviewSink(QWidget* parent, PdfFileQuestion pdfFile) : m_parent(parent), m_pdfFile(std::move(pdfFile)) {}
    bool add(const SheetCopy& copy, QTextDocument& document, QString* error) override;
    bool finish(QString* error) override;

private:
    QWidget* m_parent;
    PdfFileQuestion m_pdfFile;
};

// Collects the copies and prints them as one job once everything was produced, so that a failure
// midway prints nothing.
class PrinterSink : public PrintSink {
public:
    bool add(const SheetCopy& copy, QTextDocument& document, QString* error) override;
    bool finish(QString* error) override;

private:
    QList<SheetCopy> m_copies;
};

// Opens the template editor on every template the action would print, one after the other.
class DesignSink : public PrintSink {
public:
    explicit DesignSink(QWidget* parent) : m_parent(parent) {}
    bool add(const SheetCopy& copy, QTextDocument& document, QString* error) override;
    bool finish(QString* error) override;

private:
    QWidget* m_parent;
};

} // namespace printing
