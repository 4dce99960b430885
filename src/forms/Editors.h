#pragma once

#include <QDate>
#include <QLineEdit>

namespace forms {
// Incomes, deductions, assets and costs are never negative: every amount field and money cell of the
// data dialogs that refuses a negative amount says so with this one message.
void sayNegativeRefused();
// A name is typed in one line: a control character (a pasted line break, a tab, an escape) is refused
// as it comes, the text stays as it was, and the user is told why.
void refuseControlCharacters(QLineEdit* edit);
} // namespace forms

// An amount field in German notation. value() is 0 for what cannot be read; the text is shown with
// two decimals once the user leaves the field. A negative amount is refused: the field goes back to the
// last accepted amount and nothing is written.
class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget* parent = nullptr);
    double value() const;
    void setValue(double amount);
    // Whether the text can be read as an amount (an empty field can).
    bool isReadable() const;

signals:
    // A user's edit.
    void valueEdited(double amount);

private:
    QString m_accepted; // the text of the last amount set or accepted
};

// A date field "TT.MM.JJJJ" that may be empty (no date).
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    QDate date() const;
    void setDate(const QDate& date);
    // Empty or a valid date: what may be stored.
    bool isAcceptable() const;

signals:
    // A user's edit that left a storable value (a valid date, or an emptied field).
    void dateEdited(const QDate& date);
};
