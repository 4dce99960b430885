/*
 * Runs the login and first-registration dialog over a two-page stack: page 0 registers a user
 * while the USERS table is empty, and page 1 logs in. Every accept passes through done(), which
 * lets the dialog close only after FormCloseQuery has found the login name and verified the
 * password against its stored libsodium hash. A registration copies the new credentials onto page
 * 1 and accepts, so it passes the same check. Only "Abbruch" leaves without a login: reject() does
 * nothing, the close box attempts a login, and cancelling ends the program. A successful check
 * stores the user's identity in the shared service object.
 */
#include "MainLogin.h"

#include "Messages.h"
#include "ProgramEnd.h"
#include "ServerObjects.h"
#include "ShellWidgets.h"
#include "Sql.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <sodium.h>

// Created on first use by the main window and cleared again when that window is destroyed.
TMainLoginDlg* MainLoginDlg = nullptr;

namespace {

// heading selects the bold navy style; other texts use the dark body colour.
QLabel* text(const QString& s, QWidget* parent, bool heading = false) {
    auto* label = new QLabel(s, parent);
    label->setWordWrap(true);
    label->setStyleSheet(heading ? QStringLiteral("color: navy; font-size: 14px; font-weight: bold;")
                                 : QStringLiteral("color: #1A1A40;"));
    return label;
}

// upper routes input through shell::upperCase, and masked hides it as a password.
QLineEdit* field(const QString& name, QWidget* parent, bool upper, bool masked) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    shell::styleField(edit);
    if (upper) shell::upperCase(edit);
    if (masked) edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

TMainLoginDlg::TMainLoginDlg(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("MainLoginDlg"));
    setWindowTitle(QStringLiteral("Anmelden"));
    setFixedSize(400, 360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(shell::headerStrip(QStringLiteral("Programmanmeldung"), this));

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    auto* page0 = new QWidget(PageControl1);
    page0->setObjectName(QStringLiteral("TabSheet1"));
    auto* p0 = new QVBoxLayout(page0);
    p0->setContentsMargins(14, 8, 14, 8);
    p0->setSpacing(5);
    p0->addWidget(text(QStringLiteral("Willkommen zum ersten Programmstart!"), page0, true));
    p0->addWidget(
        text(QStringLiteral("Um Zugang zum Programm zu erhalten müssen Sie sich als Benutzer registrieren. "
                            "Geben Sie dafür einen Benutzernamen und ein Passwort an."),
             page0));
    auto* form0 = new QFormLayout;
    form0->setSpacing(4);
    // The full name keeps its case, while the login name and both passwords are upper-cased.
    Edit4 = field(QStringLiteral("Edit4"), page0, false, false);
    Edit1 = field(QStringLiteral("Edit1"), page0, true, false);
    Edit2 = field(QStringLiteral("Edit2"), page0, true, true);
    Edit3 = field(QStringLiteral("Edit3"), page0, true, true);
    form0->addRow(QStringLiteral("Name, Vorname"), Edit4);
    form0->addRow(QStringLiteral("Benutzername"), Edit1);
    form0->addRow(QStringLiteral("Passwort"), Edit2);
    form0->addRow(QStringLiteral("Passwortwiederholung"), Edit3);
    p0->addLayout(form0);
    QLabel* remember =
        text(QStringLiteral("Merken Sie sich Ihre Zugangsdaten gut! Oder hinterlegen Sie diese an einem "
                            "sicheren Ort. Ohne diesen Benutzernamen und das Passwort erhalten Sie "
                            "keinen Zugang zu Ihren Antragsdaten!"),
             page0);
    remember->setStyleSheet(QStringLiteral("color: #800000; font-size: 11px;"));
    p0->addWidget(remember);
    SpeedButton1 = shell::flatButton(QStringLiteral("Weiter"), QStringLiteral("SpeedButton1"), page0);
    // Enter in any field of the registration registers; the button counts only while its page shows.
    SpeedButton1->setDefault(true);
    auto* row0 = new QHBoxLayout;
    row0->addStretch(1);
    row0->addWidget(SpeedButton1);
    p0->addLayout(row0);
    PageControl1->addWidget(page0);

    auto* page1 = new QWidget(PageControl1);
    page1->setObjectName(QStringLiteral("TabSheet2"));
    auto* p1 = new QVBoxLayout(page1);
    p1->setContentsMargins(14, 10, 14, 8);
    p1->setSpacing(6);
    p1->addWidget(text(QStringLiteral("Willkommen zu Velmora"), page1, true));
    p1->addWidget(
        text(QStringLiteral("Um Zugang zum Programm zu erhalten müssen Sie sich mit Ihrem Benutzernamen "
                            "und Ihrem Passwort anmelden:"),
             page1));
    auto* form1 = new QFormLayout;
    form1->setContentsMargins(0, 6, 0, 6);
    form1->setSpacing(6);
    Edit5 = field(QStringLiteral("Edit5"), page1, true, false);
    Edit6 = field(QStringLiteral("Edit6"), page1, true, true);
    form1->addRow(QStringLiteral("Benutzername"), Edit5);
    form1->addRow(QStringLiteral("Passwort"), Edit6);
    p1->addLayout(form1);
    QLabel* notice =
        text(QStringLiteral("Benutzername und Passwort werden in Großbuchstaben erfasst; es spielt "
                            "also keine Rolle, ob Sie groß oder klein schreiben. Alle gespeicherten "
                            "Anträge stehen nach der Anmeldung zur Auswahl."),
             page1);
    notice->setStyleSheet(QStringLiteral("color: #55558A; font-size: 11px;"));
    p1->addWidget(notice);
    p1->addStretch(1);
    SpeedButton3 = shell::flatButton(QStringLiteral("Abbruch"), QStringLiteral("SpeedButton3"), page1);
    SpeedButton2 = shell::flatButton(QStringLiteral("Weiter"), QStringLiteral("SpeedButton2"), page1);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(SpeedButton3);
    row1->addStretch(1);
    row1->addWidget(SpeedButton2);
    p1->addLayout(row1);
    PageControl1->addWidget(page1);

    layout->addWidget(shell::footerStrip(shell::footerText(), this));

    connect(SpeedButton1, &QPushButton::clicked, this, &TMainLoginDlg::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TMainLoginDlg::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TMainLoginDlg::SpeedButton3Click);
    // Return in the password field is caught in eventFilter and logs in, because no button on page
    // 1 is the default.
    Edit6->installEventFilter(this);
}

// Returns an empty string when libsodium cannot start or hashing fails; the caller then refuses to
// create the user.
QString TMainLoginDlg::hashPassword(const QString& password) {
    if (sodium_init() < 0) return {};
    QByteArray plain = password.toUtf8();
    // Sized for the NUL-terminated encoded string, which carries algorithm, parameters and salt,
    // so nothing else has to be stored.
    char hash[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(hash, plain.constData(), quint64(plain.size()),
                                     crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // The UTF-8 copy is wiped once it has been hashed.
    sodium_memzero(plain.data(), size_t(plain.size()));
    // The encoded hash is ASCII, so Latin-1 reads it unchanged.
    return rc == 0 ? QString::fromLatin1(hash) : QString();
}

bool TMainLoginDlg::verifyPassword(const QString& hash, const QString& password) {
    // An empty stored hash never matches.
    if (sodium_init() < 0 || hash.isEmpty()) return false;
    const QByteArray stored = hash.toLatin1();
    QByteArray plain = password.toUtf8();
    // Zero means the password matches; the cost parameters are read from the stored string itself.
    const bool ok =
        crypto_pwhash_str_verify(stored.constData(), plain.constData(), quint64(plain.size())) == 0;
    sodium_memzero(plain.data(), size_t(plain.size()));
    return ok;
}

void TMainLoginDlg::FormActivate() {
    // Any row in USERS means registration has happened, so the login page shows; an empty table
    // shows registration.
    const bool userExists =
        !store::selectValue(QStringLiteral("SELECT USR_IDENT FROM USERS LIMIT 1")).isNull();
    showPage(userExists ? 1 : 0);
}

void TMainLoginDlg::showPage(int index) {
    // Like a page control: the page's set-up runs when it becomes visible, not on every activation.
    if (PageControl1->currentIndex() == index && PageControl1->property("shown").toBool()) return;
    PageControl1->setCurrentIndex(index);
    PageControl1->setProperty("shown", true);
    if (index == 0)
        TabSheet1Show();
    else
        TabSheet2Show();
}

// Empties all registration fields and puts the focus on the name.
void TMainLoginDlg::TabSheet1Show() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
        e->clear();
    Edit4->setFocus();
}

void TMainLoginDlg::TabSheet2Show() {
    Edit5->clear();
    Edit6->clear();
    Edit5->setFocus();
}

void TMainLoginDlg::SpeedButton1Click() {
    // Stops if the USERS table cannot be read.
    if (!store::select(QStringLiteral("SELECT USR_IDENT FROM USERS")).ok()) return;
    struct Check {
        QLineEdit* field;
        bool failed;
        const char* message;
        bool clearPasswords;
    };
    // Checked in order, so only the first failure is reported and its field focused. Name and
    // login name need more than spaces, passwords need only be non-empty, and a mismatch also
    // empties both password fields.
    const Check checks[] = {
        {Edit4, Edit4->text().trimmed().isEmpty(), "Sie müssen Ihren Namen und Vornamen angeben!", false},
        {Edit1, Edit1->text().trimmed().isEmpty(), "Der Anmeldename dasf nicht leer sein!", false},
        {Edit2, Edit2->text().isEmpty(), "Das Passwort muss angegeben werden!", false},
        {Edit3, Edit3->text().isEmpty(), "Die Passwortwiederholung muss angegeben werden!", false},
        {Edit2, Edit2->text() != Edit3->text(), "Passwort und Wiederholung stimmen nicht überein!", true},
    };
    for (const Check& c : checks) {
        if (!c.failed) continue;
        if (c.clearPasswords) {
            Edit2->clear();
            Edit3->clear();
        }
        store::Messages::information(QString::fromUtf8(c.message));
        c.field->setFocus();
        return;
    }

    // An empty identifier stops before anything is hashed or written.
    const QString ident = TMainObject::NewRowIdent();
    if (ident.isEmpty()) {
        store::Messages::error(QStringLiteral("Error create unique Row-ID!"));
        return;
    }
    const QString hash = hashPassword(Edit2->text());
    if (hash.isEmpty()) {
        store::Messages::error(QStringLiteral("Das Passwort konnte nicht verschlüsselt werden. "
                                              "Der Benutzer wurde nicht angelegt."));
        return;
    }
    const QString user = Edit1->text();
    const QString fullName = Edit4->text();
    // The full name fills both the first- and last-name columns; a failed insert returns with the
    // dialog still open.
    if (!store::execute(
            QStringLiteral("INSERT INTO USERS (USR_IDENT, USR_LOGINNAME, USR_PASSWORD, USR_FIRSTNAME, "
                           "USR_LASTNAME) VALUES (?, ?, ?, ?, ?)"),
            {ident, user, hash, fullName, fullName}))
        return;
    MainObject->UserIdent = ident;
    MainObject->UserLoginName = user;
    MainObject->UserFullName = fullName;
    // No plaintext password is kept in the service object.
    MainObject->UserPassword.clear();
    // The new user logs in at once with what was just typed, through the same check as every login.
    Edit5->setText(user);
    // The typed password moves to the login field, and the registration copies are emptied before
    // accept() runs the check.
    Edit6->setText(Edit2->text());
    Edit2->clear();
    Edit3->clear();
    // accept() goes through done(), so the new user is logged in only if FormCloseQuery finds and
    // verifies the row just inserted.
    accept();
}

void TMainLoginDlg::SpeedButton2Click() {
    // The credentials are checked in done(), not here.
    accept();
}

void TMainLoginDlg::SpeedButton3Click() {
    // Keeps closeEvent from turning this cancel into a login attempt.
    m_cancelled = true;
    // Calls the base done() directly, so the login check in this class's done() is skipped.
    QDialog::done(Rejected);
    shell::endProgram();
}

bool TMainLoginDlg::FormCloseQuery() {
    // Several users may share a login name; each row's hash is tried until one verifies.
    store::Rows rows =
        store::select(QStringLiteral("SELECT USR_IDENT, USR_LOGINNAME, USR_PASSWORD, USR_FIRSTNAME "
                                     "FROM USERS WHERE USR_LOGINNAME=?"),
                      {Edit5->text()});
    if (!rows.ok()) return false;
    while (rows.next()) {
        if (!verifyPassword(rows.text(QStringLiteral("USR_PASSWORD")), Edit6->text())) continue;
        MainObject->UserIdent = rows.text(QStringLiteral("USR_IDENT"));
        MainObject->UserLoginName = rows.text(QStringLiteral("USR_LOGINNAME"));
        // The full name comes from USR_FIRSTNAME, which registration filled with the whole name.
        MainObject->UserFullName = rows.text(QStringLiteral("USR_FIRSTNAME"));
        MainObject->UserPassword.clear();
        // The password field is emptied on success.
        Edit6->clear();
        return true;
    }
    // The same message covers an unknown name and a wrong password.
    store::Messages::error(QStringLiteral("Benutzername oder Passwort falsch!"));
    Edit5->setFocus();
    return false;
}

void TMainLoginDlg::done(int result) {
    // A failed login keeps the dialog open; rejects and cancels pass straight through.
    if (result == Accepted && !FormCloseQuery()) return;
    // Cleared so the next showing runs the page set-up again.
    PageControl1->setProperty("shown", false);
    QDialog::done(result);
}

void TMainLoginDlg::reject() {
    // Only "Abbruch" leaves the dialog without a login; Escape does nothing.
}

void TMainLoginDlg::closeEvent(QCloseEvent* event) {
    // The close box never closes directly: unless cancelled, it tries the login as "Weiter" would.
    event->ignore();
    if (isVisible() && !m_cancelled) done(Accepted);
}

void TMainLoginDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Reset on each showing because the dialog object is reused.
    m_cancelled = false;
    FormActivate();
}

void TMainLoginDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Re-run on each activation so the page follows the USERS table; showPage skips the set-up
    // while the same page is already shown.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

bool TMainLoginDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit6 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both the main and the keypad Enter key log in, and the key is consumed so it goes no
        // further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton2Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
