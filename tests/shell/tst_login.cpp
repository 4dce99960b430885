/*
 * Tests the login dialog by driving TMainLoginDlg through its fields and buttons the way a user
 * would. Each test builds its own TestHome, and ScriptedMessages records every message the dialog
 * shows. With no row in USERS, the dialog opens on the registration page (index 0). Once a user
 * exists, it opens on the login page (index 1). A successful registration or login accepts the
 * dialog and fills MainObject's user fields, while a failed check leaves the dialog open and logs
 * nobody in.
 */
#include "MainLogin.h"
#include "ProgramEnd.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TestHome.h"

#include <QtTest>
#include <sodium.h>

namespace {

// Returns the number of rows in USERS; the validation test expects 0 to show that a refused
// registration wrote nothing.
int userCount() {
    return store::selectValue(QStringLiteral("SELECT count(*) FROM USERS")).toInt();
}

// Types into a field as a user does: ASCII through the keyboard, other letters set with the edit signal.
void type(QLineEdit* edit, const QString& text) {
    // The focus is set first so the key clicks reach this field, and so the later focus checks
    // start from a known widget.
    edit->setFocus();
    // QTest::keyClicks can only send characters the test keyboard has, so text such as "Müller,
    // Jürgen" takes the setText path instead.
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QTest::keyClicks(edit, text);
        return;
    }
    // setText alone does not emit textEdited, so the signal is emitted by hand to run the handlers
    // that react to user edits.
    edit->setText(text);
    emit edit->textEdited(text);
}

// Registers the first user through the registration page; the dialog then logs that user in.
void registerUser(TMainLoginDlg& dialog, const QString& fullName, const QString& user,
                  const QString& password) {
    // The fields follow the data column order: full name in Edit4, login name in Edit1, password
    // in Edit2 and its repetition in Edit3; SpeedButton1 submits.
    type(dialog.Edit4, fullName);
    type(dialog.Edit1, user);
    type(dialog.Edit2, password);
    type(dialog.Edit3, password);
    QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);
}

void showDialog(TMainLoginDlg& dialog) {
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

} // namespace

class LoginTest : public QObject {
    Q_OBJECT
private slots:
    void registrationIsValidated_data();
    void registrationIsValidated();
    void registrationLogsInWithAHashedPassword();
    void loginIsCaseBlindAndRefusesWrongPasswords();
    void apostropheIsJustACharacter();
    void cancelEndsTheProgram();
};

// Each row gives the four texts to type, the one message expected, the objectName of the widget
// that should hold the focus afterwards, and whether the dialog itself empties both password
// fields.
void LoginTest::registrationIsValidated_data() {
    QTest::addColumn<QStringList>("fields"); // Name, Vorname; Benutzername; Passwort; Passwortwiederholung
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("passwordsCleared");
    QTest::newRow("nothing") << QStringList{"", "", "", ""} << "Sie müssen Ihren Namen und Vornamen angeben!"
                             << "Edit4" << false;
    // A name of blanks alone counts as no name, so a row that is otherwise filled still fails on
    // the name.
    QTest::newRow("blanks are no name")
        << QStringList{"   ", "MAX", "A", "A"} << "Sie müssen Ihren Namen und Vornamen angeben!"
        << "Edit4" << false;
    QTest::newRow("full name alone") << QStringList{"Muster, Max", "", "", ""}
                                     << "Der Anmeldename dasf nicht leer sein!"
                                     << "Edit1" << false;
    QTest::newRow("no password") << QStringList{"Muster, Max", "max", "", "geheim"}
                                 << "Das Passwort muss angegeben werden!"
                                 << "Edit2" << false;
    QTest::newRow("no repetition") << QStringList{"Muster, Max", "max", "geheim", ""}
                                   << "Die Passwortwiederholung muss angegeben werden!"
                                   << "Edit3" << false;
    // Only the mismatch clears both password fields, and it sends the focus back to Edit2 rather
    // than Edit3.
    QTest::newRow("repetition differs") << QStringList{"Muster, Max", "max", "geheim", "geheimer"}
                                        << "Passwort und Wiederholung stimmen nicht überein!"
                                        << "Edit2" << true;
}

void LoginTest::registrationIsValidated() {
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(bool, passwordsCleared);
    TestHome home;
    QVERIFY(home.ok());
    ScriptedMessages messages;
    TMainLoginDlg dialog;
    showDialog(dialog);
    // An empty store means no user yet, so the dialog must come up on the registration page with
    // the name field focused.
    QCOMPARE(dialog.PageControl1->currentIndex(), 0);
    QCOMPARE(dialog.focusWidget(), dialog.Edit4);

    QLineEdit* edits[] = {dialog.Edit4, dialog.Edit1, dialog.Edit2, dialog.Edit3};
    for (int i = 0; i < 4; ++i)
        type(edits[i], fields.at(i));
    QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);

    // Exactly one message is expected, so the checks stop at the first one that fails.
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(messages.shown().first().kind, store::MessageKind::Information);
    QCOMPARE(dialog.focusWidget()->objectName(), focus);
    // The fields end up empty either because the dialog cleared them or because nothing was typed;
    // for "no password", Edit3 still holds a text, so both sides are false.
    QCOMPARE(dialog.Edit2->text().isEmpty() && dialog.Edit3->text().isEmpty(),
             passwordsCleared || (fields.at(2).isEmpty() && fields.at(3).isEmpty()));
    QVERIFY(dialog.isVisible());
    // A refused registration must neither store a row nor log a user in.
    QCOMPARE(userCount(), 0);
    QVERIFY(MainObject->UserIdent.isEmpty());
}

void LoginTest::registrationLogsInWithAHashedPassword() {
    TestHome home;
    QVERIFY(home.ok());
    ScriptedMessages messages;
    TMainLoginDlg dialog;
    showDialog(dialog);
    registerUser(dialog, QStringLiteral("Müller, Jürgen"), QStringLiteral("juergen"),
                 QStringLiteral("geheim1"));

    // Registered and logged in at once, without a second prompt.
    QVERIFY(messages.texts().isEmpty());
    // Registering accepts the dialog directly, so the user is logged in without a second prompt.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());

    store::Rows rows = store::select(QStringLiteral("SELECT * FROM USERS"));
    QVERIFY(rows.next());
    // The login name is stored in upper case, but the full name keeps its mixed case and goes into
    // both name columns unchanged.
    QCOMPARE(rows.text("USR_LOGINNAME"), QStringLiteral("JUERGEN"));
    QCOMPARE(rows.text("USR_FIRSTNAME"), QStringLiteral("Müller, Jürgen"));
    QCOMPARE(rows.text("USR_LASTNAME"), QStringLiteral("Müller, Jürgen"));
    const QString stored = rows.text("USR_PASSWORD");
    QVERIFY(!stored.contains(QStringLiteral("GEHEIM1"), Qt::CaseInsensitive));
    // "$argon2id$" is the prefix of libsodium's crypto_pwhash_str output, and it carries its own
    // salt and parameters.
    QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
    // The hash is of the password as the field shows it: upper case.
    QCOMPARE(crypto_pwhash_str_verify(stored.toLatin1().constData(), "GEHEIM1", 7), 0);
    QVERIFY(!rows.next());

    // The logged-in ident must be the ident of the stored row, compared after trimming.
    QCOMPARE(MainObject->UserIdent,
             store::selectValue(QStringLiteral("SELECT USR_IDENT FROM USERS")).toString().trimmed());
    QCOMPARE(MainObject->UserLoginName, QStringLiteral("JUERGEN"));
    QCOMPARE(MainObject->UserFullName, QStringLiteral("Müller, Jürgen"));
    QVERIFY(MainObject->UserPassword.isEmpty());
    // No password is left behind in a field either.
    for (QLineEdit* e : {dialog.Edit2, dialog.Edit3, dialog.Edit6})
        QVERIFY(e->text().isEmpty());

    // The same password hashed again gives another text: every hash has a salt of its own.
    QVERIFY(TMainLoginDlg::hashPassword(QStringLiteral("GEHEIM1")) != stored);
}

void LoginTest::loginIsCaseBlindAndRefusesWrongPasswords() {
    TestHome home;
    QVERIFY(home.ok());
    ScriptedMessages messages;
    {
        // The inner scope destroys the registering dialog before the login dialog is built, and
        // UserIdent is then cleared because registration had logged the user in.
        TMainLoginDlg first;
        showDialog(first);
        registerUser(first, QStringLiteral("Muster, Max"), QStringLiteral("Max"), QStringLiteral("Pass"));
        QCOMPARE(first.result(), int(QDialog::Accepted));
    }
    MainObject->UserIdent.clear();

    TMainLoginDlg dialog;
    showDialog(dialog);
    // With a user stored, the dialog opens on the login page and focuses the login name field
    // Edit5.
    QCOMPARE(dialog.PageControl1->currentIndex(), 1);
    QCOMPARE(dialog.focusWidget(), dialog.Edit5);

    // A wrong password, then the window's close button: the same check, the dialog stays.
    type(dialog.Edit5, QStringLiteral("max"));
    // "pas" becomes "PAS" in the field, which does not match "PASS", so both the Return key and
    // close() report the same error.
    type(dialog.Edit6, QStringLiteral("pas"));
    QTest::keyClick(dialog.Edit6, Qt::Key_Return);
    dialog.close();
    QCOMPARE(messages.texts(),
             (QStringList{"Benutzername oder Passwort falsch!", "Benutzername oder Passwort falsch!"}));
    QCOMPARE(messages.shown().first().kind, store::MessageKind::Error);
    QVERIFY(dialog.isVisible());
    // After a refusal, the focus goes back to the login name field.
    QCOMPARE(dialog.focusWidget(), dialog.Edit5);
    QVERIFY(MainObject->UserIdent.isEmpty());

    // Typed in lower case, checked in upper case; Enter in the password field logs in.
    dialog.Edit6->clear();
    type(dialog.Edit6, QStringLiteral("pass"));
    // The password field turns typed text into upper case, which is why the registration hash is
    // of "GEHEIM1".
    QCOMPARE(dialog.Edit6->text(), QStringLiteral("PASS"));
    QTest::keyClick(dialog.Edit6, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(MainObject->UserLoginName, QStringLiteral("MAX"));
    QCOMPARE(MainObject->UserFullName, QStringLiteral("Muster, Max"));
    QVERIFY(!MainObject->UserIdent.isEmpty());
    QVERIFY(MainObject->UserPassword.isEmpty());
    // A successful login adds no message to the two from the refusals.
    QCOMPARE(messages.texts().size(), 2);
}

// A quote character in the full name, login name and password must survive both storing and
// checking.
void LoginTest::apostropheIsJustACharacter() {
    TestHome home;
    QVERIFY(home.ok());
    ScriptedMessages messages;
    {
        TMainLoginDlg first;
        showDialog(first);
        registerUser(first, QStringLiteral("O'Brien, Sean"), QStringLiteral("o'brien"),
                     QStringLiteral("it's"));
        QCOMPARE(first.result(), int(QDialog::Accepted));
    }
    TMainLoginDlg dialog;
    showDialog(dialog);
    type(dialog.Edit5, QStringLiteral("O'BRIEN"));
    type(dialog.Edit6, QStringLiteral("IT'S"));
    // SpeedButton2 is the login button; clicking it checks the same way as Return in the password
    // field.
    QTest::mouseClick(dialog.SpeedButton2, Qt::LeftButton);
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(MainObject->UserLoginName, QStringLiteral("O'BRIEN"));
    QCOMPARE(MainObject->UserFullName, QStringLiteral("O'Brien, Sean"));
}

void LoginTest::cancelEndsTheProgram() {
    TestHome home;
    QVERIFY(home.ok());
    ScriptedMessages messages;
    // The user row is inserted directly, so the dialog opens on the login page without a
    // registration.
    QVERIFY(store::execute(
        QStringLiteral("INSERT INTO USERS (USR_IDENT, USR_LOGINNAME, USR_PASSWORD) VALUES (?, ?, ?)"),
        {TMainObject::NewRowIdent(), QStringLiteral("MAX"), TMainLoginDlg::hashPassword("PASS")}));
    bool ended = false;
    // The handler replaces the program's end action, so Cancel sets a flag instead of ending the
    // test process; it is reset at the end.
    shell::setProgramEndHandler([&] { ended = true; });
    TMainLoginDlg dialog;
    showDialog(dialog);
    // Escape is no way out of the login.
    QTest::keyClick(dialog.Edit5, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    // SpeedButton3 cancels: it runs the end handler and rejects the dialog without any message.
    QTest::mouseClick(dialog.SpeedButton3, Qt::LeftButton);
    QVERIFY(ended);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(MainObject->UserIdent.isEmpty());
    shell::setProgramEndHandler(nullptr);
}

QTEST_MAIN(LoginTest)
#include "tst_login.moc"
