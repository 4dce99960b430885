/*
 * Qt Test cases for the dialog that creates or opens an application (TOpenAntragDlg) and for the
 * choice dialog (TMainChoiceDlg). Each case builds its own TestHome and drives the dialog with
 * simulated clicks and keys. ScriptedMessages captures the message boxes and supplies their
 * answers. The checks then read the database rows, the Antrag fields of MainObject and the
 * captured texts. onceRowCounts snapshots the seven per-application tables, so a refused name or
 * an opened application can be shown to add no rows. Cases that replace the program-end handler
 * reset it to nullptr before their captured flag goes out of scope.
 */
#include "MainChoice.h"
#include "OpenAntrag.h"
#include "ProgramEnd.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TestHome.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

namespace {

// The rows that exist once per application: table, key column, application column.
struct OnceRow {
    const char* table;
    const char* key;
    const char* application;
};
// In MAINHEADER the key column doubles as the application column, so both hold the application
// ident there. The other six tables point back to the header through their *_INDEX_MAINHEADER
// column.
const OnceRow kOnceRows[] = {
    {"MAINHEADER", "BDG_IDENT", "BDG_IDENT"},         {"MAINPERSON", "ANS_IDENT", "ANS_INDEX_MAINHEADER"},
    {"PERSON", "PRS_IDENT", "PRS_INDEX_MAINHEADER"},  {"MOREPOWER", "MOP_IDENT", "MOP_INDEX_MAINHEADER"},
    {"VERMAIN", "VEM_IDENT", "VEM_INDEX_MAINHEADER"}, {"UHMAIN", "UHM_IDENT", "UHM_INDEX_MAINHEADER"},
    {"LIVING", "LIV_IDENT", "LIV_INDEX_MAINHEADER"},
};

// Row counts of the seven tables; the placeholder person of the dictionary is not an application's.
QList<int> onceRowCounts() {
    // Counts come in kOnceRows order, so two snapshots compare element by element with QCOMPARE.
    // Rows keyed DUMMY are left out of every count.
    QList<int> counts;
    for (const OnceRow& r : kOnceRows)
        counts << store::selectValue(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 <> ?")
                                         .arg(QLatin1String(r.table), QLatin1String(r.key)),
                                     {QStringLiteral("DUMMY")})
                      .toInt();
    return counts;
}

// A failing QVERIFY here returns only from this helper. The failure is still recorded, but the
// calling test goes on.
void showMode(TOpenAntragDlg& dialog, int mode) {
    dialog.setMode(mode);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

// QLineEdit::setText does not emit textEdited, so the signal is emitted by hand to reach whatever
// reacts to user edits.
void typeName(TOpenAntragDlg& dialog, const QString& name) {
    dialog.Edit1->setFocus();
    dialog.Edit1->setText(name);
    emit dialog.Edit1->textEdited(name);
}

} // namespace

class ApplicationsTest : public QObject {
    Q_OBJECT
private slots:
    void createWritesTheOnceRows();
    void refusedNamesWriteNothing_data();
    void refusedNamesWriteNothing();
    void openListsAllSortedAndSetsTheApplication();
    void backAndCancel();
    void choiceOffersOpening();
    void choiceCloseBoxAsksToEnd();
};

void ApplicationsTest::createWritesTheOnceRows() {
    TestHome home;
    QVERIFY(home.ok());
    // A fresh user ident, so that the header's BDG_INDEX_USER can be compared with it below.
    MainObject->UserIdent = TMainObject::NewRowIdent();
    ScriptedMessages messages;
    TOpenAntragDlg dialog;
    showMode(dialog, TOpenAntragDlg::Create);
    QCOMPARE(dialog.Label1->text(), QStringLiteral("Vergeben Sie eine Bezeichnung"));
    QCOMPARE(dialog.PageControl1->currentIndex(), 0);
    QCOMPARE(dialog.focusWidget(), dialog.Edit1);
    // An escape sequence or line break in a name would steer the terminal that lists it: refused as pasted.
    QGuiApplication::clipboard()->setText(QStringLiteral("\x1b]0;Titel\x07\nZeile"));
    // Ctrl+V pastes the clipboard into Edit1, taking the same path as a user's paste.
    QTest::keyClick(dialog.Edit1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(dialog.Edit1->text(), QString());
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts().first().contains(QStringLiteral("Steuerzeichen")));
    messages.clear();
    QTest::keyClicks(dialog.Edit1, QStringLiteral("Antrag 2024"));
    QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);

    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QString id = MainObject->AntragIdent;
    QCOMPARE(id.size(), 38);
    // Each of the seven tables must hold exactly one non-DUMMY row, and both its key and its
    // application column must equal the new ident.
    for (const OnceRow& r : kOnceRows) {
        const QString sql =
            QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 <> ?")
                .arg(QLatin1String(r.key), QLatin1String(r.application), QLatin1String(r.table));
        store::Rows rows = store::select(sql, {QStringLiteral("DUMMY")});
        QVERIFY2(rows.next(), r.table);
        QCOMPARE(rows.text(r.key), id);
        QCOMPARE(rows.text(r.application), id);
        QVERIFY2(!rows.next(), r.table);
    }
    store::Rows person =
        store::select(QStringLiteral("SELECT PRS_TYPE, PRS_NUMBER FROM PERSON WHERE PRS_IDENT=?"), {id});
    QVERIFY(person.next());
    // The created person is expected with type 0 and number 1.
    QCOMPARE(person.integer("PRS_TYPE"), 0);
    QCOMPARE(person.integer("PRS_NUMBER"), 1);
    // The value is trimmed before comparing, so padding in the stored column does not fail the
    // check.
    QCOMPARE(
        store::selectValue(QStringLiteral("SELECT MOP_INDEX_PERSON FROM MOREPOWER WHERE MOP_IDENT=?"), {id})
            .toString()
            .trimmed(),
        id);
    store::Rows header = store::select(QStringLiteral("SELECT * FROM MAINHEADER WHERE BDG_IDENT=?"), {id});
    QVERIFY(header.next());
    QCOMPARE(header.text("BDG_SIGN"), QStringLiteral("Antrag 2024"));
    QCOMPARE(header.text("BDG_INDEX_USER"), MainObject->UserIdent);
    QCOMPARE(header.date("BDG_DATE"), QDate::currentDate());
    QCOMPARE(MainObject->AntragSign, QStringLiteral("Antrag 2024"));
    QCOMPARE(MainObject->AntragUserIdent, MainObject->UserIdent);
    QCOMPARE(MainObject->AntragDate, QDate::currentDate());
}

// Blank-only names are refused like empty ones. A trailing blank is ignored when checking for
// duplicates, so "Müller's Antrag " collides with the existing name.
void ApplicationsTest::refusedNamesWriteNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString duplicate = QStringLiteral(
        "Ein Antrag mit dieser Bezeichnung existiert bereits!\nWählen Sie eine andere Bezeichnung.");
    QTest::newRow("empty") << ""
                           << "Sie müssen eine Bezeichnung angeben!";
    QTest::newRow("blanks only") << "   "
                                 << "Sie müssen eine Bezeichnung angeben!";
    QTest::newRow("duplicate") << "Müller's Antrag" << duplicate;
    QTest::newRow("duplicate with a trailing blank") << "Müller's Antrag " << duplicate;
}

void ApplicationsTest::refusedNamesWriteNothing() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    TestHome home;
    QVERIFY(home.ok());
    // This application is the name to collide with. Its ident is kept to show that a refused
    // create leaves the open application unchanged.
    QVERIFY(!createTestApplication(QStringLiteral("Müller's Antrag")).isEmpty());
    const QString open = MainObject->AntragIdent;
    const QList<int> before = onceRowCounts();
    ScriptedMessages messages;
    TOpenAntragDlg dialog;
    showMode(dialog, TOpenAntragDlg::Create);
    typeName(dialog, name);
    QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);

    // The list is compared whole, so exactly one message with this text must appear.
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(onceRowCounts(), before);
    QCOMPARE(MainObject->AntragIdent, open);
    // The dialog sets itself up again: the name field empty and focused for another name.
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.Edit1->text().isEmpty());
    QCOMPARE(dialog.focusWidget(), dialog.Edit1);
}

void ApplicationsTest::openListsAllSortedAndSetsTheApplication() {
    TestHome home;
    QVERIFY(home.ok());
    const QString zeta = createTestApplication(QStringLiteral("Zeta"));
    // The user changes after Zeta is created, so Zeta belongs to a different user than Alpha and
    // Mitte. All three must still be listed.
    MainObject->UserIdent = TMainObject::NewRowIdent(); // applications of every user are listed
    createTestApplication(QStringLiteral("Alpha"));
    createTestApplication(QStringLiteral("Mitte"));
    const QString zetaUser =
        store::selectValue(QStringLiteral("SELECT BDG_INDEX_USER FROM MAINHEADER WHERE BDG_IDENT=?"), {zeta})
            .toString()
            .trimmed();
    // Cleared, so that the comparison after the click proves the dialog itself set the ident.
    MainObject->AntragIdent.clear();
    const QList<int> before = onceRowCounts();

    ScriptedMessages messages;
    TOpenAntragDlg dialog;
    showMode(dialog, TOpenAntragDlg::Open);
    QCOMPARE(dialog.Label1->text(), QStringLiteral("Wählen Sie einen Antrag aus"));
    QCOMPARE(dialog.PageControl1->currentIndex(), 1);
    QStringList names;
    for (int i = 0; i < dialog.MainList->count(); ++i)
        names << dialog.MainList->item(i)->text();
    // Zeta was created first but is listed last, so the order is by name, not by creation.
    QCOMPARE(names, (QStringList{"Alpha", "Mitte", "Zeta"}));
    QCOMPARE(dialog.MainList->currentRow(), 0);

    // A click at the centre of the third item's rectangle selects Zeta. SpeedButton2 then opens
    // the selection.
    QTest::mouseClick(dialog.MainList->viewport(), Qt::LeftButton, {},
                      dialog.MainList->visualItemRect(dialog.MainList->item(2)).center());
    QTest::mouseClick(dialog.SpeedButton2, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(MainObject->AntragIdent, zeta);
    QCOMPARE(MainObject->AntragSign, QStringLiteral("Zeta"));
    QCOMPARE(MainObject->AntragUserIdent, zetaUser);
    // All three applications were created during this run, so today's date is expected.
    QCOMPARE(MainObject->AntragDate, QDate::currentDate());
    QCOMPARE(onceRowCounts(), before);
    QVERIFY(messages.texts().isEmpty());
}

void ApplicationsTest::backAndCancel() {
    TestHome home;
    QVERIFY(home.ok());
    createTestApplication(QStringLiteral("Alpha"));
    bool ended = false;
    // The lambda captures `ended` by reference, so the handler must be reset to nullptr before the
    // function returns.
    shell::setProgramEndHandler([&] { ended = true; });
    TOpenAntragDlg dialog;
    showMode(dialog, TOpenAntragDlg::Open);
    QTest::mouseClick(dialog.SpeedButton4, Qt::LeftButton); // Zurück
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!ended);

    // The same dialog object is reused, only switched to Create mode and shown again.
    showMode(dialog, TOpenAntragDlg::Create);
    QTest::mouseClick(dialog.SpeedButton3, Qt::LeftButton); // Abbruch: back, the program goes on
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!ended);
    shell::setProgramEndHandler(nullptr);
}

void ApplicationsTest::choiceOffersOpening() {
    TestHome home(false);
    TMainChoiceDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.SpeedButton1->isVisible());
    QVERIFY(dialog.SpeedButton1->isEnabled());
    // In this dialog only SpeedButton1 and SpeedButton2 are expected to be visible.
    QVERIFY(!dialog.SpeedButton3->isVisible());
    QVERIFY(dialog.SpeedButton2->isVisible());
    QCOMPARE(dialog.chosenStep(), int(TMainChoiceDlg::NoStep));
    QTest::mouseClick(dialog.SpeedButton2, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenStep(), int(TMainChoiceDlg::OpenApplication));
}

void ApplicationsTest::choiceCloseBoxAsksToEnd() {
    TestHome home(false);
    bool ended = false;
    shell::setProgramEndHandler([&] { ended = true; });
    ScriptedMessages messages;
    // The answers are used in order: the first close gets Cancel and the dialog stays open, the
    // second gets Yes and the program-end handler runs.
    messages.answer({store::Answer::Cancel, store::Answer::Yes});
    TMainChoiceDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.close(); // the close box
    QCOMPARE(messages.texts(), QStringList{"Wollen Sie Ihre Arbeit beenden?"});
    QVERIFY(dialog.isVisible());
    QVERIFY(!ended);
    // The second close gets the scripted Yes.
    dialog.close();
    QVERIFY(!dialog.isVisible());
    QVERIFY(ended);
    shell::setProgramEndHandler(nullptr);
}

QTEST_MAIN(ApplicationsTest)
#include "tst_applications.moc"
