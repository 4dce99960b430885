#include "PrintOutputs.h"

#include "Render.h"
#include "TemplateEditor.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

namespace printing {

bool printerAvailable() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

void setUpPrinter(QPrinter& printer) {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(PageGeometry::kMarginMm, PageGeometry::kMarginMm,
                                                PageGeometry::kMarginMm, PageGeometry::kMarginMm),
                                      QPageLayout::Millimeter));
}

bool paintCopies(QPrinter& printer, const QList<SheetCopy>& copies, QString* error) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = QStringLiteral("Der Drucker %1 kann nicht angesprochen werden.").arg(printer.printerName());
        return false;
    }
    bool first = true;
    for (const SheetCopy& copy : copies) {
        // Laid out afresh from the filled template: the same pages as in the preview and the PDF.
        const std::unique_ptr<QTextDocument> document = layoutSheet(copy.html);
        for (int page = 0; page < std::max(1, document->pageCount()); ++page) {
            if (!first && !printer.newPage()) {
                *error = QStringLiteral("Der Druck wurde abgebrochen.");
                painter.end();
                return false;
            }
            paintPage(*document, page, copy.frame, painter, printer.resolution());
            first = false;
        }
    }
    return painter.end();
}

std::unique_ptr<QPrintPreviewDialog> makePreview(const SheetCopy& copy, QWidget* parent) {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    setUpPrinter(*printer);
    printer->setDocName(copy.frame.formPage);
    auto preview = std::make_unique<QPrintPreviewDialog>(printer.get(), parent);
    preview->setWindowTitle(copy.label.isEmpty()
                                ? QStringLiteral("Vorschau – %1").arg(copy.frame.formPage)
                                : QStringLiteral("Vorschau – %1 – %2").arg(copy.frame.formPage, copy.label));
    // The printer lives as long as the window that paints on it.
    QObject::connect(preview.get(), &QPrintPreviewDialog::paintRequested, preview.get(),
                     [copy, printer](QPrinter* target) {
                         QString ignored;
                         paintCopies(*target, {copy}, &ignored);
                     });
    return preview;
}

bool PreviewSink::add(const SheetCopy& copy, QTextDocument&, QString*) {
    makePreview(copy, m_parent)->exec();
    return true;
}

bool PreviewSink::finish(QString*) { return true; }

bool PrinterSink::add(const SheetCopy& copy, QTextDocument&, QString*) {
    m_copies << copy;
    return true;
}

bool PrinterSink::finish(QString* error) {
    if (!printerAvailable()) {
        *error = QStringLiteral("Es ist kein Drucker eingerichtet.");
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    printer.setDocName(QStringLiteral("Velmora"));
    return paintCopies(printer, m_copies, error);
}

bool DesignSink::add(const SheetCopy& copy, QTextDocument&, QString*) {
    // The editor reads the template itself and says what is wrong with a broken or missing one.
    TemplateEditor editor(copy.base, copy.templatePath, copy.context, copy.label, m_parent);
    editor.exec();
    return true;
}

bool DesignSink::finish(QString*) { return true; }

} // namespace printing
