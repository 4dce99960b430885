// Page 2 of the claims dialog in a frame of its own: the accident question, the person list, the
// person's accident data and the buttons of the detail dialogs.
#include "AnspruchMainAccident.h"
#include "DataDialog.h"
#include "Editors.h"
#include "FixedGrid.h"
#include "UnfallBehandlung.h"
#include "UnfallMain.h"
#include "accident_support.h"

#include <QLabel>
#include <QTreeWidget>

#include <memory>

using namespace accidenttest;

namespace {

// The claims dialog's frame around page 2 alone.
class AccidentHost : public DataDialog {
public:
    // Builds the page with this frame as its parent and registers it as the frame's only page,
    // handing over its title, help number, content widget and a callback that reloads the page.
    // The tests write to the store, then call ShowPage(0) and expect the stored values on screen,
    // so they rely on this callback running when the page is shown.
    AccidentHost() : DataDialog(3, QStringLiteral("TAnspruchMainDlg")) {
        page = new AnspruchAccidentPage(this);
        // The page must exist before this call, because both content() and the captured lambda use
        // it.
        addPage({AnspruchAccidentPage::title(), AnspruchAccidentPage::kHelp, page->content(), [this] { page->load(); }});
    }
    // Kept so tests can reach the page itself, for example to ask which person is current.
    AnspruchAccidentPage* page;
};

// The controls whose visibility and enabling the rules decide, by a short name for the tables.
const QStringList kWatched = {"detail", "cohabitant", "benefits", "label", "1", "2", "3", "4", "5"};

} // namespace

// Qt Test runs init before and cleanup after every test function, so each test starts from a fresh
// store, a fresh application with three persons and a newly built frame, and no test sees
// another's rows.
class AccidentPageTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titleHelpAndCaptions();
    void personsInTypeOrderEachWithOwnData();
    // Each _data function fills a table. Qt Test then runs the test of the same name once per row,
    // and QFETCH reads that row's values.
    void accidentQuestionWritesItsColumnsOnly_data();
    void accidentQuestionWritesItsColumnsOnly();
    void missingClaimsRowIsCreated();
    void boxesShowAndEnable_data();
    void boxesShowAndEnable();
    void fieldsWriteTheirColumns();
    void yesInsertsTheRowOnce();
    void clickOnTickedNoDoesNothing();
    void noAsksAndDeletes_data();
    void noAsksAndDeletes();
    void failedDeletionKeepsEverything();
    void storedRowReloads_data();
    void storedRowReloads();
    void mainDataJudgmentAndKind_data();
    void mainDataJudgmentAndKind();
    void detailsButtonOpensTheKindsDialogs_data();
    void detailsButtonOpensTheKindsDialogs();
    void buttonsWithoutRowOpenNothingThatStoresNothing();

private:
    // Looks a control up by object name anywhere below the frame. If none is found, the warning
    // names it before the caller uses the null result, so a failing lookup can be traced to its
    // name.
    template <typename T>
    T* find(const QString& name) const {
        // findChild searches all descendants recursively by default. That also reaches the detail
        // dialogs the page keeps as its children.
        T* w = m_host->findChild<T*>(name);
        if (!w) qWarning("no control %s", qPrintable(name));
        return w;
    }
    QCheckBox* box(const QString& name) const { return find<QCheckBox>(name); }
    QWidget* watched(const QString& shortName) const;
    QString visibleSet() const;
    QString enabledSet() const;
    void selectPerson(int row);

    // Fresh per test; cleanup destroys it after the frame.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<AccidentHost> m_host;
    // Identifiers returned by addPerson. They are the values the page and the store use as
    // UNF_INDEX_PERSON for these persons.
    QString m_partner;
    QString m_child;
};

// The applicant gets an identifier from createTestApplication, and app() returns it throughout.
// Every person row therefore belongs to that application.
void AccidentPageTest::init() {
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->ok());
    QVERIFY(!createTestApplication().isEmpty());
    nameApplicant(QStringLiteral("Müller"), QStringLiteral("Jörg"));
    // Inserted out of their order: the list orders them by type.
    m_child = addPerson(2, 3, QStringLiteral("Müller"), QStringLiteral("Lena"));
    // The child is added before the partner, yet the list must show the applicant, then the
    // partner, then the child.
    m_partner = addPerson(1, 2, QStringLiteral("O'Brien"), QStringLiteral("Erika"));
    m_host = std::make_unique<AccidentHost>();
    m_host->resize(1000, 700);
    // The frame has a single page, so index 0 is the accident page.
    m_host->ShowPage(0);
    // isVisible is false for every widget until the window is shown. visibleSet and the visibility
    // checks therefore need the window exposed before any test runs.
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
}

// The frame goes first, so the page is torn down while the store it reads still exists.
void AccidentPageTest::cleanup() {
    m_host.reset();
    m_home.reset();
}

// Maps the short names used in the expectation strings to real object names. The digits stand for
// the five detail buttons, in their on-screen order.
QWidget* AccidentPageTest::watched(const QString& shortName) const {
    static const QMap<QString, QString> names = {
        {"detail", "AccidentPanel"},        {"cohabitant", "CohabitantPanel"},
        {"benefits", "BenefitsGroup"},      {"label", "DetailsLabel"},
        {"1", "UnfallMainButton"},          {"2", "UnfallVerfahrenButton"},
        {"3", "UnfallTraegerButton"},       {"4", "UnfallDetailButton"},
        {"5", "UnfallBehandlungButton"}};
    return find<QWidget>(names.value(shortName));
}

// Names appear in the order of kWatched, not the order of the screen. A table row must list them
// in that order, for example "detail cohabitant 1 2". A control inside a hidden parent counts as
// hidden.
QString AccidentPageTest::visibleSet() const {
    QStringList shown;
    for (const QString& w : kWatched)
        if (watched(w)->isVisible()) shown << w;
    return shown.join(QLatin1Char(' '));
}

// Only the one-character names, which are the buttons, are checked, and only while visible. A
// hidden but enabled button is left out. With benefits answered "Ja", this yields "1 3".
QString AccidentPageTest::enabledSet() const {
    QStringList enabled;
    for (const QString& w : kWatched)
        if (w.size() == 1 && watched(w)->isVisible() && watched(w)->isEnabled()) enabled << w;
    return enabled.join(QLatin1Char(' '));
}

// Row indexes follow the list's type order: 0 is the applicant, 1 the partner, 2 the child.
// Changing the current item makes the page load that person's data, as the tests below expect.
void AccidentPageTest::selectPerson(int row) {
    auto* tree = find<QTreeWidget>(QStringLiteral("UnfallTree"));
    tree->setCurrentItem(tree->topLevelItem(row));
}

// The help note is expected visible although no person has an accident row yet.
void AccidentPageTest::titleHelpAndCaptions() {
    QCOMPARE(m_host->Label1->text(), QStringLiteral("Ansprüche - Hilfebedürftigkeit durch Unfall"));
    QCOMPARE(AnspruchAccidentPage::kHelp, 26);
    QCOMPARE(find<QLabel>(QStringLiteral("PersonQuestion"))->text(),
             QStringLiteral("Trifft dieHilfebedürftigkeit durch Unfall auf die oben ausgewählte Person zu?"));
    QCOMPARE(box(QStringLiteral("UnfallYesBox"))->text(), QStringLiteral("Ja, Angaben zum Unfall:"));
    QCOMPARE(box(QStringLiteral("UNF_MEMBERSHIP_YES"))->text(), QStringLiteral("Ja, mit:"));
    QCOMPARE(box(QStringLiteral("UNF_MEMBERSHIP_NO"))->text(), QStringLiteral("Nein:"));
    QStringList buttons;
    for (const char* w : {"1", "2", "3", "4", "5"})
        buttons << static_cast<QPushButton*>(watched(QString::fromLatin1(w)))->text();
    QCOMPARE(buttons, (QStringList{"1. Unfallhauptdaten", "2. Verfahrensdaten", "3. Leistungsträger",
                                   "4. Unfalldetails", "5. Behandlungen"}));
    QVERIFY(find<QLabel>(QStringLiteral("BehandlungNote"))->isVisible());
}

void AccidentPageTest::personsInTypeOrderEachWithOwnData() {
    // The row is added after the frame was built, so the page must be shown again to pick it up.
    QVERIFY(addAccidentRow(m_partner));
    // The location is stored with a trailing space. The editor is later expected to show it
    // without that space, so loading trims stored text.
    QVERIFY(store::execute(QStringLiteral("UPDATE UNFMAIN SET UNF_LOCATION=? WHERE UNF_INDEX_PERSON=?"),
                           {QStringLiteral("Kreuzung Hauptstraße "), m_partner}));
    m_host->ShowPage(0);
    auto* tree = find<QTreeWidget>(QStringLiteral("UnfallTree"));
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(0);
    QCOMPARE(names, (QStringList{"Müller, Jörg", "O'Brien, Erika", "Müller, Lena"}));
    // Only the name column is shown, and the list starts on the first person.
    QVERIFY(tree->isColumnHidden(1));
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
    // Nothing stored: the accident question unanswered, so the list is hidden.
    QVERIFY(!box(QStringLiteral("UHM_UNF_YES"))->isChecked() && !box(QStringLiteral("UHM_UNF_NO"))->isChecked());
    QVERIFY(!tree->isVisible());

    // A person without a row: only the person question, "Nein" ticked.
    QVERIFY(box(QStringLiteral("UnfallNoBox"))->isChecked());
    // With no row, none of the watched panels, the label or the buttons are shown.
    QCOMPARE(visibleSet(), QString());
    selectPerson(1);
    QVERIFY(box(QStringLiteral("UnfallYesBox"))->isChecked());
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("UNF_LOCATION"))->toPlainText(), QStringLiteral("Kreuzung Hauptstraße"));
    QCOMPARE(m_host->page->currentPerson(), m_partner);
    selectPerson(2);
    QVERIFY(box(QStringLiteral("UnfallNoBox"))->isChecked());
    // Switching to a person without a row clears the editor rather than leaving the previous
    // person's text in it.
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("UNF_LOCATION"))->toPlainText(), QString());
    QCOMPARE(visibleSet(), QString());
}

// The accident question writes a pair in UHMAIN and mirrors it into a pair in MAINHEADER. "Nein"
// replaces "Ja". A second click on a ticked "Nein" clears both pairs to 0, unlike the person
// question's boxes.
void AccidentPageTest::accidentQuestionWritesItsColumnsOnly_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<int>>("stored"); // UHM_UNF_YES, _NO, BDG_THIRD_UNFALL_YES, _NO
    QTest::addColumn<bool>("listShown");
    QTest::newRow("Ja") << QStringList{"UHM_UNF_YES"} << QList<int>{1, 0, 1, 0} << true;
    QTest::newRow("Ja, then Nein") << QStringList{"UHM_UNF_YES", "UHM_UNF_NO"} << QList<int>{0, 1, 0, 1} << false;
    QTest::newRow("Nein") << QStringList{"UHM_UNF_NO"} << QList<int>{0, 1, 0, 1} << false;
    QTest::newRow("Nein, unticked again") << QStringList{"UHM_UNF_NO", "UHM_UNF_NO"} << QList<int>{0, 0, 0, 0} << false;
}

void AccidentPageTest::accidentQuestionWritesItsColumnsOnly() {
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, stored);
    QFETCH(bool, listShown);
    // Answers of the other pages must stay as they are.
    QVERIFY(store::execute(QStringLiteral("UPDATE UHMAIN SET UHM_BOSS_YES=1, UHM_HELP_NO=1, UHM_COUNSEL_YES=1 "
                                          "WHERE UHM_INDEX_MAINHEADER=?"),
                           {app()}));
    QVERIFY(store::execute(QStringLiteral("UPDATE MAINHEADER SET BDG_THIRD_YES=1, BDG_UNTERH_YES=1 WHERE BDG_IDENT=?"),
                           {app()}));
    for (const QString& name : clicks)
        clickBox(box(name));
    // UHMAIN and MAINHEADER are joined on the application identifier, so one row carries both
    // tables' columns. Columns 0 to 3 are the checked pairs and 4 to 11 the rest.
    store::Rows row = store::select(
        QStringLiteral("SELECT UHM_UNF_YES, UHM_UNF_NO, BDG_THIRD_UNFALL_YES, BDG_THIRD_UNFALL_NO, UHM_UNTERHALT_YES, "
                       "UHM_UNTERHALT_NO, BDG_UNTERH_YES, BDG_UNTERH_NO, UHM_BOSS_YES, UHM_HELP_NO, UHM_COUNSEL_YES, "
                       "BDG_THIRD_YES FROM UHMAIN, MAINHEADER WHERE UHM_INDEX_MAINHEADER=BDG_IDENT AND BDG_IDENT=?"),
        {app()});
    QVERIFY(row.next());
    QList<int> values;
    for (int i = 0; i < 4; ++i)
        values << row.query().value(i).toInt();
    QCOMPARE(values, stored);
    QList<int> rest;
    for (int i = 4; i < 12; ++i)
        rest << row.query().value(i).toInt();
    // The last eight columns are compared against this fixed list in every data row.
    QCOMPARE(rest, (QList<int>{0, 1, 0, 1, 1, 1, 1, 1}));
    QCOMPARE(find<QTreeWidget>(QStringLiteral("UnfallTree"))->isVisible(), listShown);
    // Showing the page again reloads it, so the boxes must reflect what was stored, not what was
    // clicked.
    m_host->ShowPage(0);
    QCOMPARE(box(QStringLiteral("UHM_UNF_YES"))->isChecked(), stored.at(0) == 1);
    QCOMPARE(box(QStringLiteral("UHM_UNF_NO"))->isChecked(), stored.at(1) == 1);
}

// With the application's UHMAIN row removed, the first click must insert one. The expected row has
// the application identifier as both its header index and its own ident.
void AccidentPageTest::missingClaimsRowIsCreated() {
    QVERIFY(store::execute(QStringLiteral("DELETE FROM UHMAIN WHERE UHM_INDEX_MAINHEADER=?"), {app()}));
    m_host->ShowPage(0);
    clickBox(box(QStringLiteral("UHM_UNF_YES")));
    QCOMPARE(store::selectValue(QStringLiteral("SELECT COUNT(*) FROM UHMAIN WHERE UHM_INDEX_MAINHEADER=? AND "
                                               "UHM_IDENT=? AND UHM_UNF_YES=1"),
                                {app(), app()})
                 .toInt(),
             1);
    // A further answer updates the row just created rather than inserting a second one.
    clickBox(box(QStringLiteral("UHM_UNF_NO")));
    QCOMPARE(count(QStringLiteral("UHMAIN"), QStringLiteral("UHM_INDEX_MAINHEADER"), app()), 1);
}

// Expected outcomes per click sequence on the person's detail area. "Ja, mit:" hides the benefits
// group, the label and buttons 3 to 5, and enables no button. Answering benefits "Ja" enables
// button 3 besides 1. Each membership or benefits answer also ticks "Nein" in the other pair where
// that pair was unanswered, as the flag lists show.
void AccidentPageTest::boxesShowAndEnable_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QList<int>>("flags"); // UNF_MEMBERSHIP_YES, _NO, UNF_LEISTUNG_YES, _NO; empty: no row
    const QString yes = QStringLiteral("UnfallYesBox");
    QTest::newRow("nothing") << QStringList{} << "" << "" << QList<int>{};
    QTest::newRow("Ja, Angaben") << QStringList{yes} << "detail benefits label 1 2 3 4 5"
                                 << "1" << QList<int>{0, 0, 0, 0};
    QTest::newRow("Ja, mit:") << QStringList{yes, "UNF_MEMBERSHIP_YES"} << "detail cohabitant 1 2" << ""
                              << QList<int>{1, 0, 0, 1};
    QTest::newRow("Ja, mit:, then Nein:")
        << QStringList{yes, "UNF_MEMBERSHIP_YES", "UNF_MEMBERSHIP_NO"} << "detail benefits label 1 2 3 4 5"
        << "1" << QList<int>{0, 1, 0, 1};
    QTest::newRow("benefits Ja") << QStringList{yes, "UNF_LEISTUNG_YES"} << "detail benefits label 1 2 3 4 5"
                                 << "1 3" << QList<int>{0, 1, 1, 0};
    QTest::newRow("benefits Ja, then Nein")
        << QStringList{yes, "UNF_LEISTUNG_YES", "UNF_LEISTUNG_NO"} << "detail benefits label 1 2 3 4 5" << "1"
        << QList<int>{0, 1, 0, 1};
}

// The clicks act on the applicant, who is current after init. The row count is 0 only for the row
// that clicks nothing.
void AccidentPageTest::boxesShowAndEnable() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, visible);
    QFETCH(QString, enabled);
    QFETCH(QList<int>, flags);
    for (const QString& name : clicks)
        clickBox(box(name));
    QCOMPARE(visibleSet(), visible);
    QCOMPARE(enabledSet(), enabled);
    QCOMPARE(count(QStringLiteral("UNFMAIN"), QStringLiteral("UNF_INDEX_PERSON"), app()), flags.isEmpty() ? 0 : 1);
    if (flags.isEmpty()) return;
    QList<int> values;
    for (const char* column : {"UNF_MEMBERSHIP_YES", "UNF_MEMBERSHIP_NO", "UNF_LEISTUNG_YES", "UNF_LEISTUNG_NO"})
        values << stored(QString::fromLatin1(column), app()).toInt();
    QCOMPARE(values, flags);
}

void AccidentPageTest::fieldsWriteTheirColumns() {
    // "Ja" creates the row and "Ja, mit:" shows the cohabitant fields, so all edited fields are
    // visible and have a row to write to.
    clickBox(box(QStringLiteral("UnfallYesBox")));
    clickBox(box(QStringLiteral("UNF_MEMBERSHIP_YES")));
    auto* date = find<DateEdit>(QStringLiteral("UNF_DATE"));
    date->setFocus();
    // Typed as day.month.year, the date is stored in ISO form: 03.02.2025 becomes 2025-02-03.
    QTest::keyClicks(date, QStringLiteral("03.02.2025"));
    userTypes(find<QPlainTextEdit>(QStringLiteral("UNF_LOCATION")), QStringLiteral("Köln,\nAm Ring"));
    userTypes(find<QLineEdit>(QStringLiteral("UNF_MEMBERSHIP_NAME")), QStringLiteral("O'Neill, Sean"));
    userTypes(find<QLineEdit>(QStringLiteral("UNF_MEMBERSHIP_VERWANDT")), QStringLiteral("Schwager"));
    QCOMPARE(stored(QStringLiteral("UNF_DATE"), app()).toString(), QStringLiteral("2025-02-03"));
    // Text is stored with one trailing space appended, and the line break is kept.
    QCOMPARE(stored(QStringLiteral("UNF_LOCATION"), app()).toString(), QStringLiteral("Köln,\nAm Ring "));
    QCOMPARE(stored(QStringLiteral("UNF_MEMBERSHIP_NAME"), app()).toString(), QStringLiteral("O'Neill, Sean "));
    QCOMPARE(stored(QStringLiteral("UNF_MEMBERSHIP_VERWANDT"), app()).toString(), QStringLiteral("Schwager "));

    // A date that cannot be read is kept out of the store; the memo stops at 200 characters.
    ScriptedMessages messages;
    date->setFocus();
    date->selectAll();
    // 31.02.2025 does not exist. Moving the focus away lets the editor judge it, and it then shows
    // one message and keeps the previous stored date.
    QTest::keyClicks(date, QStringLiteral("31.02.2025"));
    find<QLineEdit>(QStringLiteral("UNF_MEMBERSHIP_NAME"))->setFocus();
    QCOMPARE(stored(QStringLiteral("UNF_DATE"), app()).toString(), QStringLiteral("2025-02-03"));
    QCOMPARE(messages.shown().size(), 1);
    // Typing 250 characters leaves 200 in the editor. The store then holds those 200 plus the
    // trailing space, 201 in all.
    userTypes(find<QPlainTextEdit>(QStringLiteral("UNF_LOCATION")), QString(250, QLatin1Char('x')));
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("UNF_LOCATION"))->toPlainText().size(), 200);
    QCOMPARE(stored(QStringLiteral("UNF_LOCATION"), app()).toString(), QString(200, QLatin1Char('x')) + QLatin1Char(' '));
    QCOMPARE(find<QLineEdit>(QStringLiteral("UNF_MEMBERSHIP_NAME"))->maxLength(), 200);

    // Another person's row is not touched.
    QVERIFY(addAccidentRow(m_child));
    // Index 2 is the child. The edit after this selection must land in the child's row only.
    selectPerson(2);
    userTypes(find<QLineEdit>(QStringLiteral("UNF_MEMBERSHIP_VERWANDT")), QStringLiteral("Tochter"));
    QCOMPARE(stored(QStringLiteral("UNF_MEMBERSHIP_VERWANDT"), app()).toString(), QStringLiteral("Schwager "));
    QCOMPARE(stored(QStringLiteral("UNF_MEMBERSHIP_VERWANDT"), m_child).toString(), QStringLiteral("Tochter "));
}

// After "Ja" and a typed location, repeated clicks on the ticked box must neither clear the
// entries nor insert another row.
void AccidentPageTest::yesInsertsTheRowOnce() {
    QCheckBox* yes = box(QStringLiteral("UnfallYesBox"));
    clickBox(yes);
    userTypes(find<QPlainTextEdit>(QStringLiteral("UNF_LOCATION")), QStringLiteral("Bahnhof"));
    // A click on the ticked box changes nothing: it stays ticked and the entries stay.
    clickBox(yes);
    clickBox(yes);
    QVERIFY(yes->isChecked());
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("UNF_LOCATION"))->toPlainText(), QStringLiteral("Bahnhof"));
    QCOMPARE(count(QStringLiteral("UNFMAIN"), QStringLiteral("UNF_INDEX_PERSON"), app()), 1);
    // The stored header index is padded, hence the trim before comparing it with app().
    QCOMPARE(stored(QStringLiteral("UNF_INDEX_MAINHEADER"), app()).toString().trimmed(), app());
    // The test expects the new row's ident to be 38 characters long.
    QCOMPARE(stored(QStringLiteral("UNF_IDENT"), app()).toString().size(), 38);
    // Selected anew, the person shows the stored row, and "Ja" still adds none.
    selectPerson(1);
    selectPerson(0);
    QVERIFY(yes->isChecked());
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("UNF_LOCATION"))->toPlainText(), QStringLiteral("Bahnhof"));
    QCOMPARE(count(QStringLiteral("UNFMAIN"), QStringLiteral("UNF_INDEX_PERSON"), app()), 1);
    // "Ja" on the applicant must not create a row for anyone else.
    QCOMPARE(count(QStringLiteral("UNFMAIN"), QStringLiteral("UNF_INDEX_PERSON"), m_partner), 0);
}

// A person without a row starts with "Nein" ticked. Clicking it again asks nothing, hides nothing
// more and writes nothing.
void AccidentPageTest::clickOnTickedNoDoesNothing() {
    ScriptedMessages messages;
    QCheckBox* no = box(QStringLiteral("UnfallNoBox"));
    clickBox(no);
    QVERIFY(no->isChecked());
    QVERIFY(messages.shown().isEmpty());
    QCOMPARE(visibleSet(), QString());
    QCOMPARE(count(QStringLiteral("UNFMAIN"), QStringLiteral("UNF_INDEX_PERSON"), app()), 0);
}

void AccidentPageTest::noAsksAndDeletes_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("Ja") << true;
    QTest::newRow("Abbrechen") << false;
}

// Both the applicant and the partner get a main row and one row in each detail table. The deletion
// can then be checked to reach every table, but only for the applicant.
void AccidentPageTest::noAsksAndDeletes() {
    QFETCH(bool, confirm);
    for (const QString& person : {app(), m_partner}) {
        QVERIFY(addAccidentRow(person));
        QVERIFY(store::execute(QStringLiteral("UPDATE UNFMAIN SET UNF_LOCATION='Ort ', UNF_MEMBERSHIP_YES=1 "
                                              "WHERE UNF_INDEX_PERSON=?"),
                               {person}));
        QVERIFY(store::execute(QStringLiteral("INSERT INTO UNFKFZ (UTR_IDENT, UTR_INDEX_MAINHEADER, UTR_INDEX_PERSON) "
                                              "VALUES (?, ?, ?)"),
                               {TMainObject::NewRowIdent(), app(), person}));
        QVERIFY(store::execute(QStringLiteral("INSERT INTO UNFOTHER (UNS_IDENT, UNS_INDEX_MAINHEADER, UNS_INDEX_PERSON) "
                                              "VALUES (?, ?, ?)"),
                               {TMainObject::NewRowIdent(), app(), person}));
        // The insert gives values by position, so it depends on UNFHEALTH having exactly these six
        // columns in this order.
        QVERIFY(store::execute(QStringLiteral("INSERT INTO UNFHEALTH VALUES (?, ?, ?, 'Dr. Wolf ', ' ', 0)"),
                               {TMainObject::NewRowIdent(), app(), person}));
    }
    // Shown again so the page loads the rows just written. The applicant then starts with "Ja"
    // ticked.
    m_host->ShowPage(0);
    QVERIFY(box(QStringLiteral("UnfallYesBox"))->isChecked());
    ScriptedMessages messages;
    // The scripted answer replies to the confirmation, and the texts are recorded for the checks
    // below.
    messages.answer({confirm ? store::Answer::Yes : store::Answer::Cancel});
    clickBox(box(QStringLiteral("UnfallNoBox")));
    QCOMPARE(messages.texts(),
             QStringList{"Wenn Sie diese Angabe auf \"Nein\" zurücksetzen, werden alle hinterlegten Daten gelöscht!\n"
                         "Wollen Sie fortfahren?"});
    QCOMPARE(messages.shown().first().kind, store::MessageKind::ConfirmYesCancel);
    // A confirmed reset leaves no rows for the applicant in any of the four tables. A cancelled
    // one leaves one in each.
    const int left = confirm ? 0 : 1;
    QCOMPARE(count(QStringLiteral("UNFMAIN"), QStringLiteral("UNF_INDEX_PERSON"), app()), left);
    QCOMPARE(count(QStringLiteral("UNFKFZ"), QStringLiteral("UTR_INDEX_PERSON"), app()), left);
    QCOMPARE(count(QStringLiteral("UNFOTHER"), QStringLiteral("UNS_INDEX_PERSON"), app()), left);
    QCOMPARE(count(QStringLiteral("UNFHEALTH"), QStringLiteral("UNH_INDEX_PERSON"), app()), left);
    // The other person keeps everything.
    QCOMPARE(count(QStringLiteral("UNFMAIN"), QStringLiteral("UNF_INDEX_PERSON"), m_partner), 1);
    QCOMPARE(count(QStringLiteral("UNFHEALTH"), QStringLiteral("UNH_INDEX_PERSON"), m_partner), 1);
    QCOMPARE(box(QStringLiteral("UnfallYesBox"))->isChecked(), !confirm);
    QCOMPARE(box(QStringLiteral("UnfallNoBox"))->isChecked(), confirm);
    if (confirm) {
        QCOMPARE(visibleSet(), QString());
        return;
    }
    // Cancel shows the stored state again, not a reset one, and a later click writes what is stored.
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("UNF_LOCATION"))->toPlainText(), QStringLiteral("Ort"));
    QVERIFY(box(QStringLiteral("UNF_MEMBERSHIP_YES"))->isChecked());
    QCOMPARE(visibleSet(), QStringLiteral("detail cohabitant benefits label 1 2 3 4 5"));
    // This click writes the row. If cancelling had reset the controls instead of reloading them,
    // the membership answer written here would be 0, not 1.
    clickBox(box(QStringLiteral("UNF_LEISTUNG_YES")));
    QCOMPARE(stored(QStringLiteral("UNF_MEMBERSHIP_YES"), app()).toInt(), 1);
}

void AccidentPageTest::failedDeletionKeepsEverything() {
    QVERIFY(addAccidentRow(app()));
    QVERIFY(store::execute(QStringLiteral("INSERT INTO UNFHEALTH VALUES (?, ?, ?, 'Dr. Wolf ', ' ', 0)"),
                           {TMainObject::NewRowIdent(), app(), app()}));
    // The trigger makes every delete on UNFHEALTH abort with the text "refused". RAISE is SQLite
    // syntax, so the store is SQLite.
    QVERIFY(store::execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON UNFHEALTH "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    m_host->ShowPage(0);
    ScriptedMessages messages;
    messages.answer({store::Answer::Yes});
    clickBox(box(QStringLiteral("UnfallNoBox")));
    // Two messages are expected: the confirmation, then an error whose text carries the database's
    // reason.
    QCOMPARE(messages.shown().size(), 2);
    QCOMPARE(messages.shown().last().kind, store::MessageKind::Error);
    QVERIFY(messages.shown().last().text.contains(QStringLiteral("refused")));
    // The main row is kept as well as the treatment row, so a refused delete leaves the person's
    // data and the ticked "Ja" as they were.
    QCOMPARE(count(QStringLiteral("UNFMAIN"), QStringLiteral("UNF_INDEX_PERSON"), app()), 1);
    QCOMPARE(count(QStringLiteral("UNFHEALTH"), QStringLiteral("UNH_INDEX_PERSON"), app()), 1);
    QVERIFY(box(QStringLiteral("UnfallYesBox"))->isChecked());
    QCOMPARE(visibleSet(), QStringLiteral("detail benefits label 1 2 3 4 5"));
}

// Each row stores values directly, then reloads. Where neither box of a pair is stored as 1, the
// page ticks that pair's "Nein" on load, as "nothing answered" shows. A stored judgment hides
// everything but the panel and button 1.
void AccidentPageTest::storedRowReloads_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QStringList>("ticked");
    // UNF_LOCATION=' ' only gives the UPDATE something to set, and leaves every flag at its
    // default.
    QTest::newRow("nothing answered") << "UNF_LOCATION=' '" << "detail benefits label 1 2 3 4 5" << "1"
                                      << QStringList{"UNF_MEMBERSHIP_NO", "UNF_LEISTUNG_NO"};
    // As right after "Ja, mit:", except that the page shows the rest again without a judgment.
    QTest::newRow("Ja, mit:") << "UNF_MEMBERSHIP_YES=1" << "detail cohabitant benefits label 1 2 3 4 5" << ""
                              << QStringList{"UNF_MEMBERSHIP_YES", "UNF_LEISTUNG_NO"};
    QTest::newRow("benefits paid") << "UNF_MEMBERSHIP_NO=1, UNF_LEISTUNG_YES=1" << "detail benefits label 1 2 3 4 5"
                                   << "1 3" << QStringList{"UNF_MEMBERSHIP_NO", "UNF_LEISTUNG_YES"};
    QTest::newRow("traffic accident") << "UNF_IS_TRAFFIC=1" << "detail benefits label 1 2 3 4 5" << "1 2 4 5"
                                      << QStringList{"UNF_MEMBERSHIP_NO", "UNF_LEISTUNG_NO"};
    QTest::newRow("judgment") << "UNF_ERSATZ_ISURTEIL=1, UNF_IS_WORK=1" << "detail 1" << "1"
                              << QStringList{"UNF_MEMBERSHIP_NO", "UNF_LEISTUNG_NO"};
}

void AccidentPageTest::storedRowReloads() {
    QFETCH(QString, set);
    QFETCH(QString, visible);
    QFETCH(QString, enabled);
    QFETCH(QStringList, ticked);
    QVERIFY(addAccidentRow(app()));
    // The data row's text is spliced in as the SET clause.
    QVERIFY(store::execute(QStringLiteral("UPDATE UNFMAIN SET %1 WHERE UNF_INDEX_PERSON=?").arg(set), {app()}));
    m_host->ShowPage(0);
    QCOMPARE(visibleSet(), visible);
    QCOMPARE(enabledSet(), enabled);
    QStringList on;
    for (const char* name : {"UNF_MEMBERSHIP_YES", "UNF_MEMBERSHIP_NO", "UNF_LEISTUNG_YES", "UNF_LEISTUNG_NO"})
        if (box(QString::fromLatin1(name))->isChecked()) on << QString::fromLatin1(name);
    QCOMPARE(on, ticked);
}

void AccidentPageTest::mainDataJudgmentAndKind_data() {
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<QString>("enabled");
    // Expectations after ticking boxes in the main data dialog. A work accident enables buttons 2,
    // 4 and 5. A judgment hides all but button 1.
    QTest::newRow("no kind") << QStringList{} << "detail benefits label 1 2 3 4 5" << "1";
    QTest::newRow("work accident") << QStringList{"UNF_IS_WORK"} << "detail benefits label 1 2 3 4 5" << "1 2 4 5";
    QTest::newRow("judgment") << QStringList{"UNF_IS_OTHER", "UNF_ERSATZ_ISURTEIL"} << "detail 1" << "1";
}

void AccidentPageTest::mainDataJudgmentAndKind() {
    QFETCH(QStringList, ticks);
    QFETCH(QString, visible);
    QFETCH(QString, enabled);
    // "Ja" creates the row, which button 1 needs before its dialog can be opened.
    clickBox(box(QStringLiteral("UnfallYesBox")));
    QString title;
    // The handler is registered before the click that opens the dialog. It records the dialog's
    // title and ticks the boxes there, and the checks after the click see the page as the dialog
    // left it.
    whileModal([&](QDialog* d) {
        title = d->findChild<QLabel*>(QStringLiteral("TitleLabel"))->text();
        for (const QString& name : ticks)
            clickBox(d->findChild<QCheckBox*>(name));
    });
    QTest::mouseClick(watched(QStringLiteral("1")), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Unfallhautpdaten von Müller, Jörg"));
    QCOMPARE(visibleSet(), visible);
    QCOMPARE(enabledSet(), enabled);
}

void AccidentPageTest::detailsButtonOpensTheKindsDialogs_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("opened");
    QTest::newRow("work") << "UNF_IS_WORK" << "TUnfallArbeitDlg";
    QTest::newRow("traffic") << "UNF_IS_TRAFFIC" << "TUnfallVerkehrDlg";
    QTest::newRow("other") << "UNF_IS_OTHER" << "TUnfallSonstigDlg";
    // The kind column gets "=1" appended, so this row becomes "UNF_IS_WORK=0, UNF_IS_OTHER=1": a
    // kind is stored while the page loads, enabling button 4, and is then cleared in the store.
    QTest::newRow("none") << "UNF_IS_WORK=0, UNF_IS_OTHER" << "";
}

void AccidentPageTest::detailsButtonOpensTheKindsDialogs() {
    QFETCH(QString, kind);
    QFETCH(QString, opened);
    QVERIFY(addAccidentRow(m_partner));
    // The partner's row carries the kind. Selecting index 1 below makes the partner current.
    QVERIFY(store::execute(QStringLiteral("UPDATE UNFMAIN SET %1=1 WHERE UNF_INDEX_PERSON=?").arg(kind), {m_partner}));
    m_host->ShowPage(0);
    selectPerson(1);
    if (opened.isEmpty()) {
        // Made available by hand: with no kind stored, nothing opens.
        QVERIFY(store::execute(QStringLiteral("UPDATE UNFMAIN SET UNF_IS_OTHER=0 WHERE UNF_INDEX_PERSON=?"), {m_partner}));
        QVERIFY(watched(QStringLiteral("4"))->isEnabled());
    }
    QStringList seen;
    QString title;
    // A handler is set only when a dialog is expected. In the "none" row, an unexpected dialog
    // would not be answered by the test.
    if (!opened.isEmpty())
        whileModal([&](QDialog* d) {
            seen << d->objectName();
            title = d->findChild<QLabel*>(QStringLiteral("TitleLabel"))->text();
        });
    QTest::mouseClick(watched(QStringLiteral("4")), Qt::LeftButton);
    QCOMPARE(seen, opened.isEmpty() ? QStringList{} : QStringList{opened});
    // After the click no modal dialog is still open, whichever row ran.
    QVERIFY(!QApplication::activeModalWidget());
    if (opened.isEmpty()) return;
    // The title ends with the current person's name, so the dialog opened for the partner, not the
    // applicant.
    QVERIFY(title.endsWith(QStringLiteral(" von O'Brien, Erika")));
    // The dialogs are kept by the page and found by their class names.
    QVERIFY(m_host->findChild<QDialog*>(opened));
}

void AccidentPageTest::buttonsWithoutRowOpenNothingThatStoresNothing() {
    // The person question's "Nein": every button is hidden, so no entry can be made that nothing stores.
    for (const char* w : {"1", "2", "3", "4", "5"})
        QVERIFY(!watched(QString::fromLatin1(w))->isVisible());
    QVERIFY(!find<QWidget>(QStringLiteral("UNF_DATE"))->isVisible());
    // The treatments of a person with a row are written on every closing.
    clickBox(box(QStringLiteral("UnfallYesBox")));
    // The kind is written directly to the store. Selecting another person and coming back reloads
    // it, which enables button 5.
    QVERIFY(store::execute(QStringLiteral("UPDATE UNFMAIN SET UNF_IS_WORK=1 WHERE UNF_INDEX_PERSON=?"), {app()}));
    selectPerson(1);
    selectPerson(0);
    // The handler fills one cell of the treatments grid and closes the dialog itself.
    whileModal(
        [&](QDialog* d) {
            auto* dialog = static_cast<TUnfallBehandlungDlg*>(d);
            dialog->grid()->setCell(2, 0, QStringLiteral("Dr. Wolf"));
            dialog->close();
        },
        false);
    QTest::mouseClick(watched(QStringLiteral("5")), Qt::LeftButton);
    // Closing the dialog stored exactly one treatment row for the applicant.
    QCOMPARE(count(QStringLiteral("UNFHEALTH"), QStringLiteral("UNH_INDEX_PERSON"), app()), 1);
}

// QTEST_MAIN provides main and the application object and runs every private slot. The moc include
// is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(AccidentPageTest)
#include "tst_accident_page.moc"
