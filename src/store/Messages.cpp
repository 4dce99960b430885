/*
 * Routes every message through one of two replaceable handlers held in function-local statics:
 * show asks the responder first, then the presenter, and with neither it prints the text to the
 * error stream and returns a fixed answer. The public wrappers turn that answer into a bool or
 * pass it on.
 */
#include "Messages.h"

#include <QTextStream>

namespace store {

namespace {
MessageResponder& responder()
{
    static MessageResponder instance;
    return instance;
}

MessageResponder& presenter()
{
    static MessageResponder instance;
    return instance;
}
} // namespace

void Messages::setResponder(MessageResponder r) { responder() = std::move(r); }
void Messages::setPresenter(MessageResponder p) { presenter() = std::move(p); }

Answer Messages::show(MessageKind kind, const QString& text)
{
    // A responder set by tests takes precedence even when a presenter is installed.
    if (responder())
        return responder()(Message{kind, text});
    if (presenter())
        return presenter()(Message{kind, text});
    QTextStream(stderr) << text << Qt::endl;
    switch (kind) {
    case MessageKind::Information:
    case MessageKind::Error: return Answer::Ok;
    case MessageKind::ConfirmYesNoCancel: return Answer::Cancel; // nobody to ask: nothing is given up
    // ConfirmYesCancel and ConfirmYesNo land here, so both confirm wrappers return false when
    // there is nobody to ask.
    default: return Answer::No;
    }
}

void Messages::information(const QString& text) { show(MessageKind::Information, text); }

bool Messages::confirmYesCancel(const QString& text)
{
    return show(MessageKind::ConfirmYesCancel, text) == Answer::Yes;
}

bool Messages::confirmYesNo(const QString& text) { return show(MessageKind::ConfirmYesNo, text) == Answer::Yes; }

Answer Messages::askYesNoCancel(const QString& text) { return show(MessageKind::ConfirmYesNoCancel, text); }

void Messages::error(const QString& text) { show(MessageKind::Error, text); }

} // namespace store
