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

// An amount field in German notation, read by store::parseAmount; the field and the money cells of the
// grids are the same editor, so every amount is read alike. A text that is no amount never replaces the
// amount held before the edit: value() stays that amount, and leaving the field puts it back on screen
// with a message naming the field (its accessible name). The text is shown with two decimals once the
// user leaves the field. A negative amount is refused as it is typed, unless the field takes negatives:
// the field goes back to the last accepted text and nothing is written.
class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget* parent = nullptr);
    double value() const;
    void setValue(double amount);
    // Whether the text can be read as an amount (an empty field can, as 0).
    bool isReadable() const;
    void setNegativeAllowed(bool allowed) { m_negativeAllowed = allowed; }
    // Ends an edit: a readable text is shown formatted; one that is not, or a refused negative amount,
    // goes back to the amount held before the edit, and the user is told. False in that case.
    bool settle();

signals:
    // A user's edit that changed the amount the field stands for.
    void valueEdited(double amount);

private:
    QString m_accepted;       // the text of the last amount set or accepted
    double m_committed = 0.0; // the amount before the current edit
    double m_announced = 0.0; // the amount of the last valueEdited
    bool m_negativeAllowed = false;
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
