/*
 * Sets up the shared detail dialog for a person's incomes received once or irregularly, kept in
 * MONEYINONE with prefix MIO; the income basics page shows the total of their MIO_BRUTTO amounts.
 */
#include "MoneyInputOne.h"

// As in the other two detail dialogs, the closing number matches the position of the money column
// in the list: here 4, the fifth of five columns.
TMoneyInputOneDlg::TMoneyInputOneDlg(QWidget* parent)
    : IncomeDetailDialog(
          {QStringLiteral("TMoneyInputOneDlg"),
           QStringLiteral("Sonstige Einkommen"),
           QStringLiteral("Sonstige Einkommen von "),
           QStringLiteral("Geben Sie hier Einkommen an, die nicht regelmäßig erzielt werden, z. B. "
                          "Steuerrückerstattungen"),
           QStringLiteral("MONEYINONE"),
           QStringLiteral("MIO"),
           // The three dates are kept as typed: a month or a rough period is a valid answer here.
           {{QStringLiteral("Art der Einkünfte"), QStringLiteral("MIO_SIGN"), CellKind::Text, 220},
            {QStringLiteral("Zeitraum von"), QStringLiteral("MIO_FROM"), CellKind::Text, 100},
            {QStringLiteral("Zeitraum bis"), QStringLiteral("MIO_UNTIL"), CellKind::Text, 100},
            {QStringLiteral("Zugeflossen am"), QStringLiteral("MIO_INPUT"), CellKind::Text, 110},
            {QStringLiteral("Höhe monatlich"), QStringLiteral("MIO_BRUTTO"), CellKind::Money, 120}},
           4},
          parent) {}
