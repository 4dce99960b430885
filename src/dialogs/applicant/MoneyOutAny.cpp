/*
 * Sets up the shared detail dialog for a person's further deductions, such as support paid to
 * relatives, kept in MONEYOUTANY with prefix MOT; each row names the recipient and the relation,
 * and the basics page totals MOT_BRUTTO.
 */
#include "MoneyOutAny.h"

// The closing 5 matches the position of the money column, the sixth of six.
TMoneyOutAnyDlg::TMoneyOutAnyDlg(QWidget* parent)
    : IncomeDetailDialog(
          {QStringLiteral("TMoneyOutAnyDlg"),
           QStringLiteral("Weitere Absetzungsmöglichkeiten"),
           QStringLiteral("Weitere Absetzungsmögl. von "),
           QStringLiteral(
               "Geben Sie hier Absetzungen wie z. B. Unterhaltsleistungen an Angehörige an:"),
           QStringLiteral("MONEYOUTANY"),
           QStringLiteral("MOT"),
           {{QStringLiteral("Art"), QStringLiteral("MOT_SIGN"), CellKind::Text, 170},
            {QStringLiteral("Name"), QStringLiteral("MOT_NAME"), CellKind::Text, 110},
            {QStringLiteral("Vorname"), QStringLiteral("MOT_VNAME"), CellKind::Text, 110},
            {QStringLiteral("Verwandt. -Verhältn."), QStringLiteral("MOT_VERWANDT"), CellKind::Text, 130},
            {QStringLiteral("Grund"), QStringLiteral("MOT_GRUND"), CellKind::Text, 140},
            {QStringLiteral("Höhe monatlich"), QStringLiteral("MOT_BRUTTO"), CellKind::Money, 120}},
           5},
          parent) {}
