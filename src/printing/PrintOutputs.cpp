/*
 * Sends rendered sheet copies to three outputs: PreviewSink opens a modal preview per copy as it
 * is added, PrinterSink keeps the copies and paints them in one job at finish(), and DesignSink
 * opens the template editor per copy. Preview, printer and PDF each lay a copy out again from its
 * HTML with layoutSheet and paint every page with its frame, so all three show the same pages.
 */
#include "PrintOutputs.h"

#include "Messages.h"
#include "Render.h"
#include "TemplateEditor.h"

#include <QAction>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QToolBar>

namespace printing {

bool printerAvailable() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

void setUpPrinter(QPrinter& printer) {
    // Margins of PageGeometry::kMarginMm on all four sides, in millimetres.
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
        // A document without pages still paints page 0 once, with its frame.
        for (int page = 0; page < std::max(1, document->pageCount()); ++page) {
            // Every page after the very first starts a new sheet; a failing newPage() ends the
            // painter and reports the abort.
            if (!first && !printer.newPage()) {
                *error = QStringLiteral("Der Druck wurde abgebrochen.");
                painter.end();
                return false;
            }
            paintPage(*document, page, copy.frame, painter, printer.resolution());
            first = false;
        }
    }
    // The result of end() decides success.
    return painter.end();
}

bool saveCopiesAsPdf(const QList<SheetCopy>& copies, const QString& path, QString* error) {
    // Each copy is laid out and added to a PdfSink, then finish() completes it; the first failure
    // returns with its reason.
    PdfSink sink(path);
    for (const SheetCopy& copy : copies) {
        const std::unique_ptr<QTextDocument> document = layoutSheet(copy.html);
        if (!sink.add(copy, *document, error))
            return false;
    }
    return sink.finish(error);
}

void tellPdfSaved(const QString& path) {
    store::Messages::information(
        QStringLiteral("Die PDF-Datei %1 ist gespeichert.").arg(QDir::toNativeSeparators(path)));
}

std::unique_ptr<QPrintPreviewDialog> makePreview(const SheetCopy& copy, QWidget* parent,
                                                 const PdfFileQuestion& pdfFile) {
    // The printer is shared with the paint lambda, whose connection lives as long as the dialog.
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
                         // Painting errors inside the preview are not reported.
                         paintCopies(*target, {copy}, &ignored);
                     });
    // The PDF action joins the first tool bar the dialog holds; without a question or a tool bar
    // there is no action.
    auto* toolBar = preview->findChild<QToolBar*>();
    if (pdfFile && toolBar) {
        toolBar->addSeparator();
        QAction* pdf = toolBar->addAction(QStringLiteral("Als PDF speichern …"));
        pdf->setObjectName(QStringLiteral("PdfAction"));
        pdf->setToolTip(QStringLiteral("Dieses Blatt als PDF-Datei speichern"));
        const QString title = copy.label.isEmpty() ? copy.frame.formPage
                                                   : QStringLiteral("%1 – %2").arg(copy.frame.formPage, copy.label);
        QObject::connect(pdf, &QAction::triggered, preview.get(), [copy, pdfFile, title] {
            // The title, form page plus any label, goes to the question; an empty answer means
            // cancelled.
            const QString path = pdfFile(title);
            if (path.isEmpty())
                return;
            QString error;
            if (saveCopiesAsPdf({copy}, path, &error))
                tellPdfSaved(path);
            else
                store::Messages::error(error);
        });
    }
    return preview;
}

bool PreviewSink::add(const SheetCopy& copy, QTextDocument&, QString*) {
    // exec() blocks until the window closes and the temporary dialog is then destroyed, so the
    // next copy is produced only after that.
    makePreview(copy, m_parent, m_pdfFile)->exec();
    return true;
}

bool PreviewSink::finish(QString*) { return true; }

bool PrinterSink::add(const SheetCopy& copy, QTextDocument&, QString*) {
    m_copies << copy;
    return true;
}

bool PrinterSink::finish(QString* error) {
    // The printer is checked only at finish(), after every copy was collected; without one nothing
    // is painted.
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
    // Modal: the next copy waits until the editor closes.
    editor.exec();
    return true;
}

bool DesignSink::finish(QString*) { return true; }

} // namespace printing
