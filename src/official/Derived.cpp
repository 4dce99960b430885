/*
 * Derives the values the official forms print from stored data: a German IBAN from bank code and
 * account number, a street split into name and house number, an age in completed years on a given
 * day, and amounts and numbers written with a decimal comma.
 */
#include "Derived.h"

#include <QRegularExpression>

namespace official {

namespace {

QString digitsOnly(const QString& text) {
    QString s = text;
    // Whitespace is removed first, so "1234 5678" counts as eight digits.
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // The pattern needs at least one digit, so an empty or blank text also gives an empty string.
    return digits.match(s).hasMatch() ? s : QString();
}

// The remainder of a long decimal number by 97, digit by digit.
int mod97(const QString& digits) {
    // Keeping only the remainder lets numbers of any length through without overflow. Example:
    // "123" gives 1, 12, then 123 % 97 = 26.
    int rest = 0;
    for (QChar c : digits)
        rest = (rest * 10 + c.digitValue()) % 97;
    return rest;
}

} // namespace

QString germanIban(const QString& bankCode, const QString& account) {
    const QString blz = digitsOnly(bankCode);
    const QString kto = digitsOnly(account);
    // The bank code must have exactly 8 digits, the account between 1 and 10.
    if (blz.size() != 8 || kto.isEmpty() || kto.size() > 10)
        return {};
    const QString bban = blz + kto.rightJustified(10, QLatin1Char('0'));
    // "DE00" moved behind the account, letters as numbers (D = 13, E = 14).
    const int check = 98 - mod97(bban + QStringLiteral("131400"));
    // The check digits are padded to two, so a check of 5 is written "05".
    return QStringLiteral("DE%1%2").arg(check, 2, 10, QLatin1Char('0')).arg(bban);
}

StreetAddress splitStreet(const QString& street) {
    const QString s = street.trimmed();
    // Scanning from the end finds the last blank followed by a digit. Example: "Am Ring 3 b"
    // splits into "Am Ring" and "3 b", since the blank before "b" is not followed by a digit.
    for (int i = s.size() - 2; i > 0; --i) {
        if (s.at(i) == QLatin1Char(' ') && s.at(i + 1).isDigit())
            return {s.left(i).trimmed(), s.mid(i + 1).trimmed()};
    }
    return {s, {}};
}

int ageOn(const QDate& birthday, const QDate& day) {
    if (!birthday.isValid())
        return -1;
    int age = day.year() - birthday.year();
    // One year less when the birthday in the year of `day` is still to come.
    if (day.month() < birthday.month() || (day.month() == birthday.month() && day.day() < birthday.day()))
        --age;
    return age;
}

QString formAmount(double amount) { return QString::number(amount, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); }

QString formNumber(double value) {
    // Two decimals are formatted first, then trailing zeros and a bare point are cut. Example:
    // 72.50 gives "72.50", then "72.5", then "72,5"; 3 gives "3.00", then "3".
    return QString::number(value, 'f', 2)
        .remove(QRegularExpression(QStringLiteral("\\.?0+$")))
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace official
