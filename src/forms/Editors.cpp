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

namespace {

void sayUnreadable(const QString& text, const QString& caption)
{
    const QString field = caption.isEmpty() ? QString() : QStringLiteral(" für „%1“").arg(caption);
    store::Messages::information(QStringLiteral("„%1“ ist kein gültiger Betrag%2.\nBitte geben Sie den Betrag in "
                                                "der Form 1.234,56 ein.\nDer bisherige Betrag bleibt erhalten.")
                                     .arg(text.trimmed(), field));
}

} // namespace

MoneyEdit::MoneyEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    setValue(0.0);
    connect(this, &QLineEdit::textEdited, this, [this] {
        bool readable = false;
        const double typed = store::parseAmount(text(), &readable);
        // A minus sign alone is no amount yet, but the start of a negative one: refused as it is typed.
        if (!m_negativeAllowed && (text().trimmed().startsWith(QLatin1Char('-')) || typed < 0)) {
            setText(m_accepted);
            forms::sayNegativeRefused();
            return;
        }
        if (readable || text().trimmed().isEmpty())
            m_accepted = text();
        // A text on its way to an amount ("6" of "6OO") may have replaced the amount already; once it is
        // no amount, the amount held before the edit stands again.
        else if (m_announced == m_committed)
            return;
        m_announced = value();
        emit valueEdited(m_announced);
    });
    connect(this, &QLineEdit::editingFinished, this, &MoneyEdit::settle);
}

double MoneyEdit::value() const
{
    bool readable = false;
    const double amount = store::parseAmount(text(), &readable);
    return readable || text().trimmed().isEmpty() ? amount : m_committed;
}

void MoneyEdit::setValue(double amount)
{
    setText(store::formatAmount(amount));
    m_accepted = text();
    m_committed = m_announced = amount;
}

bool MoneyEdit::isReadable() const
{
    bool ok = false;
    store::parseAmount(text(), &ok);
    return ok || text().trimmed().isEmpty();
}

bool MoneyEdit::settle()
{
    const bool negative = !m_negativeAllowed && value() < 0;
    if (isReadable() && !negative) {
        setValue(value());
        return true;
    }
    // Back first: the message takes the focus, which finishes the editing once more.
    const QString typed = text();
    setValue(m_committed);
    if (negative)
        forms::sayNegativeRefused();
    else
        sayUnreadable(typed, accessibleName());
    return false;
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
