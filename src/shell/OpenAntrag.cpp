/*
 * Builds a fixed-size dialog with a header, a two-page stack and a footer. Page 0 takes a name for
 * a new application, and page 1 lists the stored ones. ExecuteMode stores the mode and runs the
 * dialog modally. Each show calls FormActivate, which picks the page for the mode and resets it,
 * reloading the list from MAINHEADER in Open mode. The forward buttons, Return in the name field
 * and activating a list entry accept the dialog only when store::createApplication or
 * store::openApplication succeeds. The other two buttons reject it.
 */
#include "OpenAntrag.h"

#include "Application.h"
#include "Editors.h"
#include "Messages.h"
#include "ShellWidgets.h"
#include "Sql.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Starts null; the dialog's constructor does not set it.
TOpenAntragDlg* OpenAntragDlg = nullptr;

namespace {

// A word-wrapped dark-blue label used for the explanatory paragraph on page 0.
QLabel* text(const QString& s, QWidget* parent) {
    auto* label = new QLabel(s, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #1A1A40;"));
    return label;
}

QPushButton* forwardButton(const QString& objectName, QWidget* parent) {
    QPushButton* b = shell::flatButton(QStringLiteral("Weiter"), objectName, parent);
    b->setIcon(QIcon(shell::picture("forward.png")));
    b->setIconSize(QSize(20, 20));
    // Right-to-left direction puts the forward icon after the text.
    b->setLayoutDirection(Qt::RightToLeft);
    b->setMinimumWidth(120);
    return b;
}

} // namespace

TOpenAntragDlg::TOpenAntragDlg(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("OpenAntragDlg"));
    setWindowTitle(QStringLiteral("Nächste Schritte"));
    setFixedSize(506, 294);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // headerStrip hands back its title label in Label1; FormActivate then sets the text for each
    // mode.
    layout->addWidget(shell::headerStrip(QString(), this, &Label1));
    Label1->setObjectName(QStringLiteral("Label1"));

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    auto* page0 = new QWidget(PageControl1);
    page0->setObjectName(QStringLiteral("TabSheet1"));
    auto* p0 = new QVBoxLayout(page0);
    p0->setContentsMargins(18, 12, 18, 10);
    p0->setSpacing(6);
    p0->addWidget(
        text(QStringLiteral("Velmora kann mehrere Anträge verwalten. Um die einzelnen Anträge unterscheiden "
                            "und auswählen zu können, müssen Sie jedem Antrag eine eindeutige Bezeichnung "
                            "zuweisen."),
             page0));
    p0->addSpacing(8);
    auto* nameLabel = new QLabel(QStringLiteral("Neue Bezeichnung"), page0);
    nameLabel->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    p0->addWidget(nameLabel);
    Edit1 = new QLineEdit(page0);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Names are limited to 50 characters, and control characters are refused while typing.
    Edit1->setMaxLength(50);
    forms::refuseControlCharacters(Edit1);
    Edit1->setToolTip(QStringLiteral("Tragen Sie hier die Bezeichnung für Ihren Antrag ein."));
    shell::styleField(Edit1);
    p0->addWidget(Edit1);
    p0->addStretch(1);
    SpeedButton3 = shell::flatButton(QStringLiteral("Abbruch"), QStringLiteral("SpeedButton3"), page0);
    SpeedButton1 = forwardButton(QStringLiteral("SpeedButton1"), page0);
    SpeedButton1->setToolTip(
        QStringLiteral("Bezeichnung übernehmen und mit dem Ausfüllen des Antrages beginnen"));
    auto* row0 = new QHBoxLayout;
    row0->addWidget(SpeedButton3);
    row0->addStretch(1);
    row0->addWidget(SpeedButton1);
    p0->addLayout(row0);
    PageControl1->addWidget(page0);

    auto* page1 = new QWidget(PageControl1);
    page1->setObjectName(QStringLiteral("TabSheet2"));
    auto* p1 = new QVBoxLayout(page1);
    p1->setContentsMargins(18, 12, 18, 10);
    p1->setSpacing(6);
    auto* listLabel = new QLabel(QStringLiteral("Wählen Sie Ihren Antrag aus"), page1);
    listLabel->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    p1->addWidget(listLabel);
    MainList = new QListWidget(page1);
    MainList->setObjectName(QStringLiteral("MainList"));
    // Four rows of 22 pixels plus 6 for the border and padding, which matches the item height in
    // the style sheet below.
    MainList->setFixedHeight(4 * 22 + 6);
    MainList->setStyleSheet(
        QStringLiteral("QListWidget { background: rgb(%1,%2,%3); border: 1px solid #7070B0; }"
                       "QListWidget::item { height: 22px; }"
                       "QListWidget::item:selected { background: navy; color: white; }")
            .arg(shell::kBarRed)
            .arg(shell::kBarGreen)
            .arg(shell::kBarBlue));
    p1->addWidget(MainList);
    p1->addStretch(1);
    SpeedButton4 = shell::flatButton(QStringLiteral("Zurück"), QStringLiteral("SpeedButton4"), page1);
    SpeedButton4->setIcon(QIcon(shell::picture("back.png")));
    SpeedButton4->setIconSize(QSize(20, 20));
    SpeedButton2 = forwardButton(QStringLiteral("SpeedButton2"), page1);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(SpeedButton4);
    row1->addStretch(1);
    row1->addWidget(SpeedButton2);
    p1->addLayout(row1);
    PageControl1->addWidget(page1);

    layout->addWidget(shell::footerStrip(shell::footerText(), this));

    connect(SpeedButton1, &QPushButton::clicked, this, &TOpenAntragDlg::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TOpenAntragDlg::SpeedButton2Click);
    // Cancelling goes back to where the user came from: the open application, or the choice of one.
    connect(SpeedButton3, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton4, &QPushButton::clicked, this, &QDialog::reject);
    // Return in the name field creates the application, as Weiter does.
    connect(Edit1, &QLineEdit::returnPressed, this, &TOpenAntragDlg::SpeedButton1Click);
    // Activating an entry, by double click or Enter, opens it just as SpeedButton2 does.
    connect(MainList, &QListWidget::itemActivated, this, &TOpenAntragDlg::SpeedButton2Click);
}

// The mode is set before exec, so the FormActivate call from showEvent already sees it. Returns
// true only when accept() was reached.
bool TOpenAntragDlg::ExecuteMode(int mode) {
    setMode(mode);
    return exec() == Accepted;
}

void TOpenAntragDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs on every show, so a reopened dialog starts with a cleared name or a freshly loaded
    // list.
    FormActivate();
}

void TOpenAntragDlg::FormActivate() {
    // Create mode clears any earlier name and puts the cursor in the field.
    if (m_mode == Create) {
        Label1->setText(QStringLiteral("Vergeben Sie eine Bezeichnung"));
        PageControl1->setCurrentIndex(0);
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    Label1->setText(QStringLiteral("Wählen Sie einen Antrag aus"));
    PageControl1->setCurrentIndex(1);
    MainList->clear();
    // Sorted by BDG_SIGN. Each entry shows BDG_SIGN and keeps BDG_IDENT under Qt::UserRole, which
    // SpeedButton2Click passes to openApplication.
    store::Rows rows =
        store::select(QStringLiteral("SELECT BDG_IDENT, BDG_SIGN FROM MAINHEADER ORDER BY BDG_SIGN"));
    while (rows.next()) {
        auto* item = new QListWidgetItem(rows.text(QStringLiteral("BDG_SIGN")), MainList);
        item->setData(Qt::UserRole, rows.text(QStringLiteral("BDG_IDENT")));
    }
    // Selecting the first row lets Weiter work without a click. An empty table leaves the list
    // without a selection.
    if (MainList->count() > 0) MainList->setCurrentRow(0);
    MainList->setFocus();
}

void TOpenAntragDlg::SpeedButton1Click() {
    // Leading and trailing spaces are removed before the name is checked, so "  Plan " is passed
    // as "Plan".
    switch (store::createApplication(Edit1->text().trimmed())) {
    case store::CreateResult::Created:
        accept();
        return;
    case store::CreateResult::EmptyName:
        store::Messages::information(QStringLiteral("Sie müssen eine Bezeichnung angeben!"));
        break;
    case store::CreateResult::DuplicateName:
        store::Messages::information(QStringLiteral("Ein Antrag mit dieser Bezeichnung existiert bereits!\n"
                                                    "Wählen Sie eine andere Bezeichnung."));
        break;
    case store::CreateResult::Failed:
        // The error display has shown why; what was typed stays for another try.
        return;
    }
    // After the empty-name or duplicate-name message, FormActivate clears the field again and
    // refocuses it. Failed returns earlier and keeps the text.
    FormActivate();
}

void TOpenAntragDlg::SpeedButton2Click() {
    // Falls back to the first row when none is current. An empty list gives null, and the dialog
    // stays open, as it does when openApplication returns false.
    QListWidgetItem* item = MainList->currentItem() ? MainList->currentItem() : MainList->item(0);
    if (!item || !store::openApplication(item->data(Qt::UserRole).toString())) return;
    accept();
}

