// The housing costs dialog, driven through its widgets: what it shows, what LIVING then holds, and what
// the estimate makes of it.
#include "Application.h"
#include "DataDialog.h"
#include "Editors.h"
#include "LivingMain.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TestHome.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

// Ident of the application under test; LIVING rows are keyed on it.
QString app() { return MainObject->AntragIdent; }

// The sixteen LIVING flag columns in a fixed order; each expected string in the data rows has one
// character per column in this order.
const QStringList kFlags = {
    "LIV_RENT_YES",         "LIV_OWNER_YES",        "LIV_OWNER_HOUSE",  "LIV_OWNER_WOHN",
    "LIV_MAIN_YES",         "LIV_WARM_YES",         "LIV_WARM_PAUSCH_YES", "LIV_WARM_CENTRAL_YES",
    "LIV_WARM_CENTRAL_NO",  "LIV_WARM_OWN_YES",     "LIV_WARM_OWN_NO",  "LIV_OTHER_YES",
    "LIV_ANY_YES",          "LIV_PERSON_MAIN_YES",  "LIV_PERSON_YES",   "LIV_PERSON_NO",
};

// The sixteen answers as stored, as a string of 0 and 1 in column order.
QString storedFlags() {
    // Returns an empty string when the application has no LIVING row, which fails any comparison
    // with a 16-character expectation.
    store::Rows row = store::select(
        QStringLiteral("SELECT %1 FROM LIVING WHERE LIV_INDEX_MAINHEADER=?").arg(kFlags.join(',')), {app()});
    QString bits;
    if (row.next())
        for (int i = 0; i < kFlags.size(); ++i)
            bits += row.query().value(i).toBool() ? '1' : '0';
    return bits;
}

// Reads one LIVING column of the current application; the column name is spliced into the
// statement.
QVariant raw(const QString& column) {
    return store::selectValue(QStringLiteral("SELECT %1 FROM LIVING WHERE LIV_INDEX_MAINHEADER=?").arg(column), {app()});
}

// setText alone does not emit textEdited, so the signal is emitted by hand to run the dialog's
// store-on-typing path, with the focus where a typing user would have it.
void userTypes(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->setText(text);
    emit edit->textEdited(text);
}

// Records every (panel, item) pair the dialog marks, so a test can see where navigation ended.
class RecordingBar : public NavigationMarker {
public:
    void markItem(int panel, int item) override { marks << qMakePair(panel, item); }
    QList<QPair<int, int>> marks;
};

// Stands in for a neighbouring dialog of the chain.
class Neighbour : public DataDialog {
public:
    // Each page's loader appends its index to loaded, and the panel number goes into the dialog's
    // name.
    Neighbour(int panel, int pages) : DataDialog(panel, QStringLiteral("Neighbour%1").arg(panel)) {
        for (int p = 0; p < pages; ++p)
            addPage({QStringLiteral("Seite %1").arg(p), 0, new QWidget, [this, p] { loaded << p; }});
    }
    QList<int> loaded;
};

} // namespace

// Each test opens TLivingMainDlg on page 0, drives its boxes and edits, and checks the LIVING row
// and, in one test, the command-line estimate.
class LivingTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void freshApplicationShowsTheStartingState();
    void boxClicksShowAndStore_data();
    void boxClicksShowAndStore();
    void bothRentAndOwnerLoadAsOwner();
    void fieldsWriteTheirGroupAndComeBack();
    void furtherPersonsNoStoresTheEmptiedCount();
    void estimateFollowsWhatIsTyped();
    void missingRowIsCreatedOnTheFirstWrite();
    void forwardAndBackLeadToTheNeighbours();

private:
    TLivingMainDlg* open();
    QCheckBox* box(const QString& name) const;
    QLineEdit* edit(const QString& name) const;
    QJsonObject estimate();

    // Fresh home with its own database for each test; released last.
    std::unique_ptr<TestHome> m_home;
    // Scripted answers and the collected messages; cleanup requires it to be empty.
    std::unique_ptr<ScriptedMessages> m_messages;
    // Recreated by open(); one test also resets it to see what a second opening loads.
    std::unique_ptr<TLivingMainDlg> m_dialog;
    RecordingBar m_bar;
};

// A new application "Wohnung" is created for each test, and its marks go to m_bar.
void LivingTest::init() {
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->ok());
    m_messages = std::make_unique<ScriptedMessages>();
    QVERIFY(!createTestApplication(QStringLiteral("Wohnung")).isEmpty());
    m_bar.marks.clear();
    MainObject->Navigation = &m_bar;
}

// The dialog is destroyed before the message check, so messages raised on closing count too, and
// the registry is cleared so no factory leaks into the next test.
void LivingTest::cleanup() {
    m_dialog.reset();
    store::DialogRegistry::instance().clear();
    QCOMPARE(m_messages->texts(), QStringList());
    m_messages.reset();
    m_home.reset();
}

// Shown, activated and on page 0, so visibility checks and focus changes behave as for a user.
TLivingMainDlg* LivingTest::open() {
    m_dialog = std::make_unique<TLivingMainDlg>();
    m_dialog->resize(844, 690);
    m_dialog->show();
    m_dialog->ShowPage(0);
    m_dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(m_dialog.get()))
        qWarning("the dialog did not become active");
    return m_dialog.get();
}

// qFatal stops the run when a box is missing, instead of failing later through a null pointer.
QCheckBox* LivingTest::box(const QString& name) const {
    auto* b = m_dialog->findChild<QCheckBox*>(name);
    if (!b) qFatal("%s is missing", qPrintable(name));
    return b;
}

QLineEdit* LivingTest::edit(const QString& name) const {
    auto* e = m_dialog->findChild<QLineEdit*>(name);
    if (!e) qFatal("%s is missing", qPrintable(name));
    return e;
}

// What `velmora-cli estimate --json` says about the open application, from outside the program.
QJsonObject LivingTest::estimate() {
    // The tool is looked for two directories above the test binary. If it is absent, only a
    // warning is given and the empty result makes the estimate test fail.
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/../../velmora-cli");
    if (!QFile::exists(cli)) {
        qWarning("velmora-cli is not built beside the tests");
        return {};
    }
    QProcess process;
    // Runs against the test's own home for the application "Wohnung", with a fixed law and date so
    // the figures do not depend on the day of the run.
    process.start(cli, {QStringLiteral("--home"), m_home->path(), QStringLiteral("estimate"), QStringLiteral("Wohnung"),
                        QStringLiteral("--law"), QStringLiteral("2007"), QStringLiteral("--date"),
                        QStringLiteral("2026-12-01"), QStringLiteral("--json")});
    // 3: the result is incomplete (a person without a birth date); its figures are still given.
    if (!process.waitForFinished(60000) || (process.exitCode() != 0 && process.exitCode() != 3)) {
        qWarning("%s", process.readAllStandardError().constData());
        return {};
    }
    // Only the "housing" part of the JSON output is returned; unreadable output yields an empty
    // object.
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object().value("housing").toObject();
}

void LivingTest::freshApplicationShowsTheStartingState() {
    open();
    QCOMPARE(m_dialog->Label1->text(), QString("Kosten für Unterkunft und Heizung"));
    QVERIFY(box("RentBox")->isChecked());
    QVERIFY(!box("OwnerBox")->isChecked());
    QVERIFY(!box("OwnerHouseBox")->isVisible());
    QVERIFY(m_dialog->findChild<QWidget*>("LandlordPanel")->isVisible());
    QVERIFY(edit("RentAmountEdit")->isVisible());
    QVERIFY(!edit("OwnerInterestEdit")->isVisible());
    QVERIFY(box("MainBox")->isChecked());
    QVERIFY(!box("MainBox")->isEnabled());
    QVERIFY(!box("WarmBox")->isChecked());
    // Each of these widgets stays hidden until its box is answered "Ja"; QVERIFY2 names the one
    // that is not.
    for (const char* hidden : {"WarmKindEdit", "WarmAmountEdit", "WarmFlatRateBox", "WarmCentralYes", "WarmOwnNo",
                               "OtherCostsBox", "AnyCostsBox", "WarmAgeEdit", "PersonsCountEdit", "PersonsNameMemo"})
        QVERIFY2(!m_dialog->findChild<QWidget*>(hidden)->isVisible(), hidden);
    QVERIFY(box("WarmCentralNo")->isChecked());
    QVERIFY(!box("WarmCentralYes")->isChecked());
    QVERIFY(box("WarmOwnNo")->isChecked());
    QVERIFY(box("PersonsNo")->isChecked());
    QVERIFY(!box("PersonsYes")->isChecked());
    // What the page shows is what the new application holds.
    QCOMPARE(storedFlags(), QString("1000100010100001"));
}

void LivingTest::boxClicksShowAndStore_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QString>("flags");

    // Column order: RENT OWNER HOUSE WOHN MAIN WARM PAUSCH CEN_Y CEN_N OWN_Y OWN_N OTHER ANY P_MAIN P_YES P_NO
    QTest::newRow("owner ticks house") << QStringList{"OwnerBox"}
                                       << QStringList{"OwnerHouseBox", "OwnerFlatBox", "OwnerInterestEdit"}
                                       << QStringList{"LandlordPanel", "RentAmountEdit"} << "0110100010100001";
    // "Flat" replaces "house": HOUSE 0, WOHN 1.
    QTest::newRow("owner flat") << QStringList{"OwnerBox", "OwnerFlatBox"} << QStringList{"OwnerInterestEdit"}
                                << QStringList{"RentAmountEdit"} << "0101100010100001";
    // Going back to rent restores the starting flags and clears the owner's house as well.
    QTest::newRow("owner then rent") << QStringList{"OwnerBox", "RentBox"}
                                     << QStringList{"LandlordPanel", "RentAmountEdit"}
                                     << QStringList{"OwnerHouseBox", "OwnerInterestEdit"} << "1000100010100001";
    // Unticking rent leaves neither rent nor owner stored, yet the landlord panel stays shown.
    QTest::newRow("rent unticked") << QStringList{"RentBox"} << QStringList{"LandlordPanel"} << QStringList{}
                                   << "0000100010100001";
    // Ticking heating sets WARM and turns central heating from "Nein" to "Ja"; the fields for the
    // flat rate and other costs wait for their own boxes.
    QTest::newRow("heating") << QStringList{"WarmBox"}
                             << QStringList{"WarmKindEdit", "WarmAmountEdit", "WarmFlatRateBox", "WarmCentralYes",
                                            "OtherCostsBox", "AnyCostsBox"}
                             << QStringList{"WarmAgeEdit", "WarmFlatRateAmountEdit", "OtherCostsAmountEdit"}
                             << "1000110100100001";
    QTest::newRow("flat rate") << QStringList{"WarmBox", "WarmFlatRateBox"}
                               << QStringList{"WarmAgeEdit", "WarmFlatRateAmountEdit"} << QStringList{}
                               << "1000111100100001";
    // Other and any costs set flags 11 and 12, and each shows its amount field.
    QTest::newRow("further costs") << QStringList{"WarmBox", "OtherCostsBox", "AnyCostsBox"}
                                   << QStringList{"OtherCostsAmountEdit", "AnyCostsAmountEdit"} << QStringList{}
                                   << "1000110100111001";
    // Unticking heating clears WARM, the flat rate and both central flags, but keeps fuel "Ja"
    // (OWN_Y 1, OWN_N 0).
    QTest::newRow("heating off again") << QStringList{"WarmBox", "WarmFlatRateBox", "WarmOwnYes", "WarmBox"}
                                       << QStringList{}
                                       << QStringList{"WarmKindEdit", "WarmAgeEdit", "WarmFlatRateBox"}
                                       << "1000100001000001";
    QTest::newRow("fuel yes") << QStringList{"WarmBox", "WarmOwnYes"} << QStringList{} << QStringList{}
                              << "1000110101000001";
    // "Ja" for further persons sets P_MAIN and P_YES and clears P_NO (…0110).
    QTest::newRow("further persons") << QStringList{"PersonsYes"}
                                     << QStringList{"PersonsCountEdit", "PersonsNameMemo"} << QStringList{}
                                     << "1000100010100110";
    // Clicking the ticked "Nein" leaves the pair unanswered (…000), and the count field stays
    // hidden.
    QTest::newRow("further persons unanswered") << QStringList{"PersonsNo"} << QStringList{}
                                                << QStringList{"PersonsCountEdit"} << "1000100010100000";
}

void LivingTest::boxClicksShowAndStore() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    QFETCH(QString, flags);
    open();
    for (const QString& name : clicks) {
        // Every box in a click chain must be visible first, so a row only uses boxes a user could
        // reach.
        QVERIFY2(box(name)->isVisible(), qPrintable(name));
        clickBox(box(name));
    }
    for (const QString& name : shown)
        QVERIFY2(m_dialog->findChild<QWidget*>(name)->isVisible(), qPrintable(name + " hidden"));
    for (const QString& name : hidden)
        QVERIFY2(!m_dialog->findChild<QWidget*>(name)->isVisible(), qPrintable(name + " shown"));
    QCOMPARE(storedFlags(), flags);

    // The next showing derives the same boxes from what was stored.
    QStringList checked;
    for (QCheckBox* b : m_dialog->findChildren<QCheckBox*>())
        if (b->isChecked()) checked << b->objectName();
    m_dialog->ShowPage(0);
    QStringList again;
    for (QCheckBox* b : m_dialog->findChildren<QCheckBox*>())
        if (b->isChecked()) again << b->objectName();
    // An unanswered pair comes back unanswered.
    checked.sort();
    again.sort();
    QCOMPARE(again, checked);
}

void LivingTest::bothRentAndOwnerLoadAsOwner() {
    // Both rent and owner are stored, to see which one the page shows.
    QVERIFY(store::execute("UPDATE LIVING SET LIV_RENT_YES=1, LIV_OWNER_YES=1, LIV_OWNER_WOHN=1, "
                           "LIV_OWNER_BRUTTO=321.5 WHERE LIV_INDEX_MAINHEADER=?",
                           {app()}));
    open();
    QVERIFY(box("OwnerBox")->isChecked());
    QVERIFY(!box("RentBox")->isChecked());
    // The owner rule ticks the house; the stored flat follows it.
    QVERIFY(box("OwnerFlatBox")->isChecked());
    QVERIFY(!box("OwnerHouseBox")->isChecked());
    // 321.5 is shown with a decimal comma and two places.
    QCOMPARE(edit("OwnerInterestEdit")->text(), QString("321,50"));
    QVERIFY(edit("OwnerInterestEdit")->isVisible());
}

void LivingTest::fieldsWriteTheirGroupAndComeBack() {
    open();
    // Each edit stores the text or number of its own group as it is typed.
    userTypes(edit("RentNameEdit"), QStringLiteral("O'Brien"));
    userTypes(edit("RentAmountEdit"), QStringLiteral("450,50"));
    userTypes(edit("MainSizeEdit"), QStringLiteral("72,5"));
    userTypes(edit("MainReadyEdit"), QStringLiteral("Frühjahr 1998"));
    userTypes(edit("MainRoomsEdit"), QStringLiteral("drei"));
    clickBox(box("WarmBox"));
    userTypes(edit("WarmKindEdit"), QStringLiteral("Gas"));
    userTypes(edit("WarmAmountEdit"), QStringLiteral("80"));

    // Text is stored with a trailing space; the untouched address becomes a single space and the
    // untouched owner amount 0.
    QCOMPARE(raw("LIV_RENT_NAME").toString(), QString("O'Brien "));
    QCOMPARE(raw("LIV_RENT_ADDRESS").toString(), QString(" "));
    // A decimal comma is read as a decimal point: "450,50" gives 450.5 and "72,5" gives 72.5.
    QCOMPARE(raw("LIV_RENT_BRUTTO").toDouble(), 450.5);
    QCOMPARE(raw("LIV_OWNER_BRUTTO").toDouble(), 0.0);
    QCOMPARE(raw("LIV_MAIN_BIG").toDouble(), 72.5);
    QCOMPARE(raw("LIV_MAIN_READY").toString(), QString("Frühjahr 1998 "));
    // A text that is no number keeps what was stored, and says so once the field is left.
    QCOMPARE(raw("LIV_MAIN_ROOMS").toDouble(), 0.0);
    QCOMPARE(edit("MainRoomsEdit")->text(), QString("0,00"));
    QCOMPARE(m_messages->texts().size(), 1);
    QVERIFY(m_messages->texts().first().startsWith(QString::fromUtf8("„drei“ ist kein gültiger Betrag")));
    m_messages->clear();
    QCOMPARE(raw("LIV_WARM_NAME").toString(), QString("Gas "));
    QCOMPARE(raw("LIV_WARM_BRUTTO").toDouble(), 80.0);
    // The landlord name is limited to 200 characters.
    QCOMPARE(edit("RentNameEdit")->maxLength(), 200);

    // A second dialog, built anew, loads the stored values with their padding trimmed, and shows
    // the heating field because WARM is stored.
    m_dialog.reset();
    open();
    QCOMPARE(edit("RentNameEdit")->text(), QString("O'Brien"));
    QCOMPARE(edit("RentAmountEdit")->text(), QString("450,50"));
    QCOMPARE(edit("MainReadyEdit")->text(), QString("Frühjahr 1998"));
    QCOMPARE(edit("WarmKindEdit")->text(), QString("Gas"));
    QVERIFY(edit("WarmKindEdit")->isVisible());
}

void LivingTest::furtherPersonsNoStoresTheEmptiedCount() {
    open();
    clickBox(box("PersonsYes"));
    userTypes(edit("PersonsCountEdit"), QStringLiteral("2"));
    auto* memo = m_dialog->findChild<QPlainTextEdit*>("PersonsNameMemo");
    memo->setFocus();
    memo->setPlainText(QStringLiteral("Erna Muster"));
    // The count is stored as text with a trailing space.
    QCOMPARE(raw("LIV_PERSON_COUNT").toString(), QString("2 "));
    QCOMPARE(raw("LIV_PERSON_NAME").toString(), QString("Erna Muster "));

    // "Nein" empties the count on screen and in LIVING (a single space) but keeps the names; the
    // flags end in 001.
    clickBox(box("PersonsNo"));
    QVERIFY(edit("PersonsCountEdit")->text().isEmpty());
    QCOMPARE(raw("LIV_PERSON_COUNT").toString(), QString(" "));
    QCOMPARE(raw("LIV_PERSON_NAME").toString(), QString("Erna Muster "));
    QCOMPARE(storedFlags().right(3), QString("001"));
}

void LivingTest::estimateFollowsWhatIsTyped() {
    open();
    userTypes(edit("RentAmountEdit"), QStringLiteral("400"));
    userTypes(edit("MainShareEdit"), QStringLiteral("60"));
    clickBox(box("PersonsYes"));
    userTypes(edit("PersonsCountEdit"), QStringLiteral("2"));
    // Runs the estimate outside the program, so it sees only what typing has already stored.
    QJsonObject housing = estimate();
    QVERIFY2(!housing.isEmpty(), "no estimate");
    // Within "household", index 1 follows the count of further persons and index 3 the typed share
    // of 60.
    QCOMPARE(housing.value("rent").toArray().at(0).toDouble(), 400.0);
    QCOMPARE(housing.value("household").toArray().at(1).toDouble(), 2.0);
    QCOMPARE(housing.value("household").toArray().at(3).toDouble(), 60.0);

    // "Nein" on screen means no further persons for the estimate too.
    clickBox(box("PersonsNo"));
    housing = estimate();
    // After "Nein" the further persons count as 0, and household index 2 then equals index 0.
    QCOMPARE(housing.value("household").toArray().at(1).toDouble(), 0.0);
    QCOMPARE(housing.value("household").toArray().at(2).toDouble(),
             housing.value("household").toArray().at(0).toDouble());
}

void LivingTest::missingRowIsCreatedOnTheFirstWrite() {
    // An imported application may come without its LIVING row.
    QVERIFY(store::execute("DELETE FROM LIVING WHERE LIV_INDEX_MAINHEADER=?", {app()}));
    // A missing row still shows the starting answers.
    open();
    QVERIFY(box("RentBox")->isChecked());
    QVERIFY(!box("WarmBox")->isChecked());
    userTypes(edit("RentAmountEdit"), QStringLiteral("510"));
    clickBox(box("WarmBox"));
    // The first write creates exactly one row, whose ident is the application ident and which
    // holds both the amount and the heating answer.
    QCOMPARE(store::selectValue("SELECT COUNT(*) FROM LIVING WHERE LIV_INDEX_MAINHEADER=?", {app()}).toInt(), 1);
    QCOMPARE(raw("LIV_IDENT").toString(), app());
    QCOMPARE(raw("LIV_RENT_BRUTTO").toDouble(), 510.0);
    // Rent, main and heating are stored: 100011 over the first six flags.
    QCOMPARE(storedFlags().left(6), QString("100011"));
}

void LivingTest::forwardAndBackLeadToTheNeighbours() {
    Neighbour* claims = nullptr;
    Neighbour* community = nullptr;
    auto& registry = store::DialogRegistry::instance();
    // Panel 3 has three pages and panel 5 four, so the checks show which page each jump opens.
    registry.registerFactory(3, [&claims] { return claims = new Neighbour(3, 3); });
    registry.registerFactory(4, [] { return new TLivingMainDlg; });
    registry.registerFactory(5, [&community] { return community = new Neighbour(5, 4); });
    open();
    QVERIFY(m_dialog->SpeedButton1->isVisible());
    QVERIFY(m_dialog->SpeedButton2->isVisible());
    // Forward leaves the dialog for panel 5 at its first page, marked (5, 0).
    QTest::mouseClick(m_dialog->SpeedButton1, Qt::LeftButton);
    QVERIFY(community);
    QCOMPARE(community->currentPage(), 0);
    QCOMPARE(m_bar.marks.last(), qMakePair(5, 0));
    // Back opens panel 3 at its last page, 2, marked (3, 2).
    QTest::mouseClick(m_dialog->SpeedButton2, Qt::LeftButton);
    QVERIFY(claims);
    QCOMPARE(claims->currentPage(), 2);
    QCOMPARE(m_bar.marks.last(), qMakePair(3, 2));
    // The test deletes the dialogs the factories created.
    delete claims;
    delete community;
}

QTEST_MAIN(LivingTest)
#include "tst_living.moc"
