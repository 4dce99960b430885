/*
 * Shows the messages of store::Messages as modal Qt message boxes: installMessageBoxes registers
 * showBox as the presenter, and showBox picks an information, error or question box by the
 * message's kind, parented to the active window. Question boxes go through ask, which relabels the
 * buttons in German and maps the pressed button back to a store::Answer.
 */
#include "MessageBoxes.h"

#include "Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace forms {

namespace {

using store::Answer;
using store::Message;
using store::MessageKind;

// A question with German buttons. Yes and No answer as pressed; anything else (Abbrechen, Escape, the
// close box) answers No where there is no Abbrechen, Cancel where there is.
Answer ask(QWidget* parent, const QString& title, const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
    const std::pair<QMessageBox::StandardButton, const char*> labels[] = {
        {QMessageBox::Yes, "Ja"}, {QMessageBox::No, "Nein"}, {QMessageBox::Cancel, "Abbrechen"}};
    for (const auto& [button, label] : labels)
        if (QAbstractButton* b = box.button(button))
            b->setText(QString::fromUtf8(label));
    // Escape presses Cancel only where Cancel is offered; otherwise Escape and the close box reach
    // the default branch below and answer No.
    if (buttons & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return (buttons & QMessageBox::Cancel) ? Answer::Cancel : Answer::No;
    }
}

Answer showBox(const Message& message)
{
    // May be null when no window of the application is active; the box then has no parent.
    QWidget* parent = QApplication::activeWindow();
    const QString title = QStringLiteral("Velmora");
    switch (message.kind) {
    case MessageKind::Information:
        QMessageBox::information(parent, title, message.text);
        return Answer::Ok;
    case MessageKind::Error:
        QMessageBox::critical(parent, title, message.text);
        return Answer::Ok;
    case MessageKind::ConfirmYesCancel:
        return ask(parent, title, message.text, QMessageBox::Yes | QMessageBox::Cancel);
    case MessageKind::ConfirmYesNo:
        return ask(parent, title, message.text, QMessageBox::Yes | QMessageBox::No);
    case MessageKind::ConfirmYesNoCancel:
        return ask(parent, title, message.text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
    // Reached only for a kind the switch does not handle, which then answers Cancel.
    return Answer::Cancel;
}

} // namespace

void installMessageBoxes() { store::Messages::setPresenter(showBox); }

} // namespace forms
