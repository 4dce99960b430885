/*
 * Builds the work-accident dialog: a description memo and the employer's company name and address,
 * all three bound through m_columns to columns of the person's UNFMAIN row. The base class's Show
 * runs reset and then load, and closing runs write, which updates that row by UNF_INDEX_PERSON.
 */
#include "UnfallArbeit.h"

#include "PageBuilder.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace accident;

TUnfallArbeitDlg::TUnfallArbeitDlg(QWidget* parent)
    : UnfallDetailDialog(QStringLiteral("TUnfallArbeitDlg"), QStringLiteral("Arbeitsunfall"),
                         QStringLiteral("Arbeitsunfall von "), parent) {
    auto* caption = forms::question(
        QStringLiteral("Schildern Sie möglichst ausführlich den Unfall bzw. die Entstehung des Schadens:"), this);
    QPlainTextEdit* description = memo(QStringLiteral("UNF_DESCRIP"), this, 8);
    // memo() caps the height at eight lines plus one; lifting the cap lets the stretch factor 1
    // below give the description all spare height of the dialog.
    description->setMaximumHeight(QWIDGETSIZE_MAX);
    caption->setBuddy(description);
    body()->addWidget(caption);
    body()->addWidget(description, 1);

    QGroupBox* group = forms::groupBox(QStringLiteral("EmployerGroup"), QStringLiteral("Angaben zum Arbeitgeber"), this);
    auto* grid = new QGridLayout(group);
    // Column 1 holds the fields, so they widen with the dialog while the captions in column 0 keep
    // their width.
    grid->setColumnStretch(1, 1);
    QLineEdit* company = forms::lineEdit(QStringLiteral("UNF_COMPANY_NAME"), group, 320);
    QLineEdit* address = forms::lineEdit(QStringLiteral("UNF_COMPANY_ADDRESS"), group, 320);
    addField(grid, QStringLiteral("Firma"), company);
    addField(grid, QStringLiteral("Anschrift"), address);
    body()->addWidget(group);

    // The binding order is the order of the SET list in update; an UPDATE that matches no row for
    // the person changes nothing.
    m_columns.memo(description, QStringLiteral("UNF_DESCRIP"))
        .text(company, QStringLiteral("UNF_COMPANY_NAME"))
        .text(address, QStringLiteral("UNF_COMPANY_ADDRESS"));
    resize(600, 480);
}

void TUnfallArbeitDlg::reset() {
    // Clearing by type reaches every memo and line edit under the dialog, including ones added
    // later.
    for (QPlainTextEdit* m : findChildren<QPlainTextEdit*>())
        m->clear();
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
}

void TUnfallArbeitDlg::load() {
    store::Rows row = accidentRow();
    // Only the first row of the person is used; with no row the fields keep the empty state reset
    // gave them.
    if (row.next()) m_columns.load(row);
}

bool TUnfallArbeitDlg::write() {
    return m_columns.update(QStringLiteral("UNFMAIN"), QStringLiteral("UNF_INDEX_PERSON"), person());
}
