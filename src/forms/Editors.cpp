#include "Editors.h"

#include "Formats.h"
#include "Messages.h"

#include <QScopedValueRollback>
#include <QValidator>

namespace forms {

void sayNegativeRefused()
{
    // The message takes the focus, which commits a grid's editor once more: one refusal, one message.
    static bool saying = false;
    if (saying)
        return;
    const QScopedValueRollback<bool> once(saying, true);
    store::Messages::information(QStringLiteral("Negative Beträge sind hier nicht möglich.\n"
                                                "Der bisherige Betrag bleibt erhalten."));
}

namespace {

class NoControlCharacters : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        return store::hasControlCharacter(input) ? Invalid : Acceptable;
    }
};

} // namespace

void refuseControlCharacters(QLineEdit* edit)
{
    edit->setValidator(new NoControlCharacters(edit));
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [] {
        store::Messages::information(QStringLiteral("Zeilenumbrüche, Tabulatoren und andere Steuerzeichen sind in "
                                                    "einem Namen nicht möglich.\nDer bisherige Name bleibt erhalten."));
    });
}

} // namespace forms

MoneyEdit::MoneyEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    setValue(0.0);
    connect(this, &QLineEdit::textEdited, this, [this] {
        // A minus sign alone is no amount yet, but the start of a negative one: refused as it is typed,
        // so that the stored amount is never replaced by the 0 an unreadable text counts as.
        const bool negative = text().trimmed().startsWith(QLatin1Char('-')) || value() < 0;
        if (negative) {
            setText(m_accepted);
            forms::sayNegativeRefused();
            return;
        }
        m_accepted = text();
        emit valueEdited(value());
    });
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (isReadable())
            setValue(value());
    });
}

double MoneyEdit::value() const { return store::parseAmount(text()); }

void MoneyEdit::setValue(double amount)
{
    setText(store::formatAmount(amount));
    m_accepted = text();
}

bool MoneyEdit::isReadable() const
{
    bool ok = false;
    store::parseAmount(text(), &ok);
    return ok || text().trimmed().isEmpty();
}

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    setMaxLength(10);
    connect(this, &QLineEdit::textEdited, this, [this] {
        const bool acceptable = isAcceptable();
        setStyleSheet(acceptable ? QString() : QStringLiteral("color: #b00000;"));
        if (acceptable)
            emit dateEdited(date());
    });
}

QDate DateEdit::date() const { return store::parseDate(text()); }

void DateEdit::setDate(const QDate& date)
{
    setText(store::formatDate(date));
    setStyleSheet(QString());
}

bool DateEdit::isAcceptable() const { return text().trimmed().isEmpty() || date().isValid(); }
