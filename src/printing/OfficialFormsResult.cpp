/*
 * Turns filled official forms, each held as PDF bytes, into pages for print or preview, and shows
 * the result dialog that lists every copy with what is still to complete by hand. renderPdfPages
 * rasterises one PDF with Poppler, paintForms draws the pages of all forms into a single print
 * job, and showForms sets up a full-page printer and either prints at once or opens Qt's print
 * preview, which paints through paintForms. The dialog reaches preview, print and folder choice
 * only through its Outputs, so the caller decides where its buttons lead; saving writes every form
 * into one folder with official::writeForms.
 */
#include "OfficialFormsResult.h"

#include "Messages.h"
#include "PrintOutputs.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include <poppler-qt6.h>

namespace printing {

namespace {

// Sharp enough for print and preview without needing a great deal of memory per page.
constexpr int kRenderDpi = 200;

// A person's copy reads as the form title, an en dash and the person's name; without a name the
// title stands alone.
QString copyTitle(const official::FormCopy& copy) {
    const QString title = official::formTitle(copy.form);
    return copy.personName.isEmpty() ? title : QStringLiteral("%1 – %2").arg(title, copy.personName);
}

} // namespace

// Returns an empty list and sets *error when the data cannot be loaded, the document is locked or
// any single page fails to render; error must not be null.
QList<QImage> renderPdfPages(const QByteArray& pdf, int dpi, QString* error) {
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document || document->isLocked()) {
        *error = QStringLiteral("Der ausgefüllte Vordruck kann nicht angezeigt werden.");
        return {};
    }
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    QList<QImage> pages;
    // Each page renders at dpi on both axes, so at 200 dpi an A4 page becomes about 1654 x 2339
    // pixels.
    for (int i = 0; i < document->numPages(); ++i) {
        std::unique_ptr<Poppler::Page> page = document->page(i);
        const QImage image = page ? page->renderToImage(dpi, dpi) : QImage();
        if (image.isNull()) {
            *error = QStringLiteral("Seite %1 des ausgefüllten Vordrucks kann nicht angezeigt werden.").arg(i + 1);
            return {};
        }
        pages << image;
    }
    return pages;
}

// The pages of every form follow each other in one job. The first failing form stops the loop and
// returns false, while the pages already drawn stay in the job.
bool paintForms(QPrinter& printer, const QList<official::FilledForm>& forms, QString* error) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = QStringLiteral("Der Drucker kann nicht angesprochen werden.");
        return false;
    }
    bool first = true;
    for (const official::FilledForm& form : forms) {
        const QList<QImage> pages = renderPdfPages(form.pdf, kRenderDpi, error);
        if (pages.isEmpty())
            return false;
        for (const QImage& page : pages) {
            // A new sheet is started before every page but the very first, so the job never begins
            // with a blank sheet.
            if (!first)
                printer.newPage();
            first = false;
            const QRect area = painter.viewport();
            // The image fits the viewport with its aspect ratio kept and is anchored at the top
            // left. For example, a 1000 x 2000 image in a 3000 x 4000 viewport becomes 2000 x
            // 4000, leaving a blank strip on the right.
            const QSize size = page.size().scaled(area.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRect(area.topLeft(), size), page);
        }
    }
    return true;
}

void showForms(QWidget* parent, const QList<official::FilledForm>& forms, bool preview) {
    // Only direct printing needs a configured printer; the preview also opens without one.
    if (!preview && !printerAvailable()) {
        store::Messages::error(QStringLiteral("Es ist kein Drucker eingerichtet."));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    // The forms bring their own margins; the whole sheet is theirs.
    printer.setFullPage(true);
    // The preview lambda captures error and forms by reference, which is sound because the lambda
    // is only called while dialog.exec() runs inside this function.
    QString error;
    if (!preview) {
        if (!paintForms(printer, forms, &error))
            store::Messages::error(error);
        return;
    }
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Amtliche Vordrucke – Vorschau"));
    // The preview can ask for its pages more than once, and each request renders every form again
    // from its PDF bytes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) {
        if (!paintForms(*p, forms, &error))
            store::Messages::error(error);
    });
    dialog.exec();
}

OfficialFormsResult::OfficialFormsResult(const QList<official::FilledForm>& forms, Outputs outputs, QWidget* parent)
    : QDialog(parent), m_forms(forms), m_outputs(std::move(outputs)) {
    setObjectName(QStringLiteral("AmtlichErgebnis"));
    setWindowTitle(QStringLiteral("Amtliche Vordrucke"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Die Vordrucke sind mit Ihren Angaben ausgefüllt. Diese Felder ergänzen "
                                            "Sie bitte selbst, bevor Sie die Vordrucke abgeben:"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    AmtlichListe = new QTreeWidget(this);
    AmtlichListe->setObjectName(QStringLiteral("AmtlichListe"));
    AmtlichListe->setAccessibleName(QStringLiteral("Von Hand zu ergänzende Felder je Vordruck"));
    AmtlichListe->setHeaderLabels({QStringLiteral("Vordruck / Feld"), QStringLiteral("ausgefüllt")});
    AmtlichListe->header()->setStretchLastSection(false);
    AmtlichListe->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // One top-level row per copy, with its note in parentheses and the number of filled fields;
    // its children are first the notes, then the open fields, each shown by its label or by its
    // field name when the label is empty.
    for (const official::FilledForm& f : m_forms) {
        auto* item = new QTreeWidgetItem(AmtlichListe, {copyTitle(f.copy) + (f.copy.note.isEmpty() ? QString()
                                                                                          : QStringLiteral(" (%1)").arg(f.copy.note)),
                                                        QString::number(f.filled)});
        item->setToolTip(0, f.copy.file);
        for (const QString& note : f.notes)
            new QTreeWidgetItem(item, {note});
        for (const official::OpenField& o : f.open)
            new QTreeWidgetItem(item, {o.label.isEmpty() ? o.field : o.label});
    }
    layout->addWidget(AmtlichListe, 1);

    auto* box = new QDialogButtonBox(this);
    AmtlichVorschau = box->addButton(QStringLiteral("&Vorschau"), QDialogButtonBox::ActionRole);
    AmtlichVorschau->setObjectName(QStringLiteral("AmtlichVorschau"));
    AmtlichSpeichern = box->addButton(QStringLiteral("&Speichern …"), QDialogButtonBox::ActionRole);
    AmtlichSpeichern->setObjectName(QStringLiteral("AmtlichSpeichern"));
    AmtlichDrucken = box->addButton(QStringLiteral("&Drucken"), QDialogButtonBox::ActionRole);
    AmtlichDrucken->setObjectName(QStringLiteral("AmtlichDrucken"));
    box->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Preview and print both go through m_outputs.show and differ only in the preview flag.
    connect(AmtlichVorschau, &QPushButton::clicked, this, [this] { m_outputs.show(this, m_forms, true); });
    connect(AmtlichDrucken, &QPushButton::clicked, this, [this] { m_outputs.show(this, m_forms, false); });
    connect(AmtlichSpeichern, &QPushButton::clicked, this, &OfficialFormsResult::save);
    resize(720, 520);
}

void OfficialFormsResult::save() {
    // An empty folder means the choice was cancelled, and nothing is written; a failed write shows
    // its error instead of the success message.
    const QString folder = m_outputs.chooseFolder(this);
    if (folder.isEmpty())
        return;
    QString error;
    if (!official::writeForms(folder, m_forms, &error)) {
        store::Messages::error(error);
        return;
    }
    store::Messages::information(QStringLiteral("Die Vordrucke wurden im Ordner %1 gespeichert.").arg(folder));
}

} // namespace printing
