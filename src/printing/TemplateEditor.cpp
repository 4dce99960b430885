/*
 * Dialog for editing a sheet template next to a live preview filled with the copy's data. Each
 * edit restarts a 400 ms single-shot timer, and its timeout renders the text through renderText
 * into a preview backed by a SheetDocument. Failures appear in the status label, which is marked
 * with an "error" property. save() renders once more, refuses text that fails, then writes the
 * user's copy and switches the shown path to it. done() intercepts every way of closing and asks
 * about unsaved edits.
 */
#include "TemplateEditor.h"

#include "Messages.h"
#include "Render.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace printing {

// The context may be null, in which case data() supplies empty data and the preview is filled with
// nothing.
TemplateEditor::TemplateEditor(const QString& base, const QString& path,
                               std::shared_ptr<const kainjow::mustache::data> context, const QString& label,
                               QWidget* parent)
    : QDialog(parent), m_base(base), m_path(path), m_context(std::move(context)) {
    setObjectName(QStringLiteral("TemplateEditor"));
    setWindowTitle(label.isEmpty() ? QStringLiteral("Vorlage %1").arg(base)
                                   : QStringLiteral("Vorlage %1 – %2").arg(base, label));
    resize(1000, 700);

    Source = new QPlainTextEdit(this);
    Source->setObjectName(QStringLiteral("Source"));
    Source->setAccessibleName(QStringLiteral("Quelltext der Vorlage"));
    Source->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Source->setLineWrapMode(QPlainTextEdit::NoWrap);
    Preview = new QTextBrowser(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setAccessibleName(QStringLiteral("Vorschau mit den Daten des Antrags"));
    Preview->setOpenLinks(false);
    // The preview loads what the printed sheet may load, nothing else.
    Preview->setDocument(new SheetDocument(Preview));
    auto* splitter = new QSplitter(this);
    splitter->addWidget(Source);
    splitter->addWidget(Preview);

    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setWordWrap(true);
    SaveButton = new QPushButton(QStringLiteral("&Speichern"), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    CloseButton = new QPushButton(QStringLiteral("S&chließen"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Status, 1);
    buttons->addWidget(SaveButton);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    m_pathLabel = new QLabel(QDir::toNativeSeparators(path), this);
    layout->addWidget(m_pathLabel);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    QString text;
    QString error;
    // A readable template is shown. A missing file that is not a dangling link gets an invitation
    // to create it, and any other failure shows the reader's message.
    if (readTemplate(path, &text, &error))
        Source->setPlainText(text);
    else if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        Status->setText(QStringLiteral("Die Vorlage gibt es noch nicht; „Speichern“ legt sie an."));
    else
        Status->setText(error);
    Source->document()->setModified(false); // what was read is no edit

    m_typing = new QTimer(this);
    m_typing->setSingleShot(true);
    m_typing->setInterval(400);
    connect(m_typing, &QTimer::timeout, this, &TemplateEditor::refreshPreview);
    // Each keystroke restarts the timer, so the preview renders only after 400 ms without typing.
    connect(Source, &QPlainTextEdit::textChanged, m_typing, qOverload<>(&QTimer::start));
    connect(SaveButton, &QPushButton::clicked, this, &TemplateEditor::save);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    // The first preview is rendered at once, without waiting for the timer.
    refreshPreview();
}

const kainjow::mustache::data& TemplateEditor::data() const {
    // The static empty data stands in when no context was given.
    static const kainjow::mustache::data none;
    return m_context ? *m_context : none;
}

void TemplateEditor::refreshPreview() {
    // Stopping the timer keeps a pending timeout from rendering the same text again after a direct
    // call.
    m_typing->stop();
    QString html;
    QString error;
    if (renderText(Source->toPlainText(), m_path, data(), &html, &error)) {
        Preview->setHtml(html);
        // The status is cleared only when it shows an error, so a "saved" message stays until the
        // next failure.
        if (Status->property("error").toBool()) {
            Status->clear();
            Status->setProperty("error", false);
        }
    } else {
        // On failure the preview keeps its last successful render.
        Status->setText(error);
        Status->setProperty("error", true);
    }
}

bool TemplateEditor::save() {
    const QString text = Source->toPlainText();
    QString html;
    QString error;
    // The check is the same one the preview uses: a template that fails with this copy's data is
    // not saved.
    if (!renderText(text, m_path, data(), &html, &error)) {
        error = QStringLiteral("Die Vorlage wird nicht gespeichert:\n") + error;
    } else if (saveUserTemplate(m_base, text, &error)) {
        // Later previews and messages name the user's file.
        m_path = userTemplatePath(m_base);
        m_pathLabel->setText(QDir::toNativeSeparators(m_path));
        Status->setText(QStringLiteral("Die Vorlage %1 ist gespeichert.").arg(m_base));
        Status->setProperty("error", false);
        // Clearing the modified flag keeps done() from asking again.
        Source->document()->setModified(false);
        return true;
    }
    Status->setText(error);
    Status->setProperty("error", true);
    // Besides the status line, the error is also reported through store::Messages.
    store::Messages::error(error);
    return false;
}

void TemplateEditor::done(int result) {
    // "Schließen", Escape and the window's close box all end here: edits are never dropped unasked.
    if (Source->document()->isModified()) {
        // Yes closes only when the save succeeds, No closes and discards the edits, and any other
        // answer keeps the dialog open.
        switch (store::Messages::askYesNoCancel(QStringLiteral("Änderungen an der Vorlage speichern?"))) {
        case store::Answer::Yes:
            if (!save())
                return;
            break;
        case store::Answer::No: break;
        default: return;
        }
    }
    QDialog::done(result);
}

} // namespace printing
