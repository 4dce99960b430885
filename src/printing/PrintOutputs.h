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

// The preview window of one copy (its printer belongs to the window).
std::unique_ptr<QPrintPreviewDialog> makePreview(const SheetCopy& copy, QWidget* parent);

// One preview window per copy, shown as the copy is produced; closing it goes on with the next.
class PreviewSink : public PrintSink {
public:
    explicit PreviewSink(QWidget* parent) : m_parent(parent) {}
    bool add(const SheetCopy& copy, QTextDocument& document, QString* error) override;
    bool finish(QString* error) override;

private:
    QWidget* m_parent;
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
