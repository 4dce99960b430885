/*
 * Sets up the shared income detail dialog for further recurring income, stored in table
 * SOLDMONEYINANY with SMA columns: one text column for the kind of income and one money column for
 * the monthly amount.
 */
#include "SoldInputAny.h"

// All behaviour comes from IncomeDetailDialog; each column entry gives header, database column,
// cell kind and width.
TSoldInputAnyDlg::TSoldInputAnyDlg(QWidget* parent)
    : IncomeDetailDialog(
          {QStringLiteral("TSoldInputAnyDlg"),
           QStringLiteral("Weitere laufende Leistungen"),
           QStringLiteral("weit. lauf. Leistungen von "),
           QStringLiteral(
               "Geben Sie hier Einkommen wie z. B. Unterhaltsleistungen, Einkünfte aus Vermietung und "
               "Verpachtung an:"),
           QStringLiteral("SOLDMONEYINANY"),
           QStringLiteral("SMA"),
           {{QStringLiteral("Art der Einkünfte"), QStringLiteral("SMA_SIGN"), CellKind::Text, 320},
            {QStringLiteral("Höhe monatlich"), QStringLiteral("SMA_BRUTTO"), CellKind::Money, 130}},
           1},
          parent) {}
