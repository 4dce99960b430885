#pragma once

#include <QDate>
#include <QString>

// The values of the official forms that no column holds as the forms want them.
namespace official {

// The IBAN of a German account: "DE", the check digits (ISO 7064 mod 97-10), the 8-digit bank code and
// the account number padded with zeros to 10 digits. Empty when either is missing, holds anything but
// digits (blanks are ignored) or is too long.
QString germanIban(const QString& bankCode, const QString& account);

// A street split at the last blank before a digit: "Hauptstraße 5a" -> "Hauptstraße", "5a". Without a
// house number all of it is the street.
struct StreetAddress {
    QString street;
    QString number;
};
StreetAddress splitStreet(const QString& street);

// Completed years on `day`; -1 without a birth date.
int ageOn(const QDate& birthday, const QDate& day);

// Amounts as the forms expect them: "1234,56" (no thousands separator, comma, two decimals).
QString formAmount(double amount);
// Counts, areas and distances: "3", "72,5".
QString formNumber(double value);

} // namespace official
