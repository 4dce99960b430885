// The community dialog, driven through its widgets: the four pages' rules, what they store, the
// confirmation of page 1, the grids and the child-benefit recipient in SETTING.INI.
#include "Application.h"
#include "DataDialog.h"
#include "Editors.h"
#include "MemberHelpDetails.h"
#include "FixedGrid.h"
#include "GemeinschaftMain.h"
#include "ServerObjects.h"
#include "Settings.h"
#include "Sql.h"
#include "TestHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Ident of the application under test; every query here keys its rows on it, and the applicant's
// PERSON row shares it as PRS_IDENT.
QString app() { return MainObject->AntragIdent; }

// Returns the first column of the first row through store::selectValue, with the given values
// bound to the statement's placeholders.
QVariant value(const QString& sql, const store::Values& values = {}) { return store::selectValue(sql, values); }

// The table and condition are spliced into the statement text, and only the values are bound, so
// callers pass fixed column names and use ? for every ident.
int count(const QString& table, const QString& where, const store::Values& values) {
    return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), values).toInt();
}

// Adds a person to the current application under a fresh row ident. Names are stored with a
// trailing space, the padded form the stored-text checks below expect. Type and number decide the
// person's place in the dialog's lists. On a failed insert an empty ident is returned.
QString addPerson(const QString& name, const QString& firstName, int type, int number) {
    const QString ident = TMainObject::NewRowIdent();
    if (!store::execute("INSERT INTO PERSON (PRS_IDENT, PRS_INDEX_MAINHEADER, PRS_TYPE, PRS_NUMBER, PRS_NAME, PRS_VNAME) "
                        "VALUES (?, ?, ?, ?, ?, ?)",
                        {ident, app(), type, number, name + ' ', firstName + ' '}))
        return {};
    return ident;
}

// Records every (panel, item) pair the dialog marks, so a test can check which dialog and page the
// navigation ended on.
class RecordingBar : public NavigationMarker {
public:
    void markItem(int panel, int item) override { marks << qMakePair(panel, item); }
    QList<QPair<int, int>> marks;
};

// Minimal one-page dialog registered as panel 4, so the back button of the first community page
// has somewhere to lead.
class Housing : public DataDialog {
public:
    Housing() : DataDialog(4, QStringLiteral("Housing")) { addPage({QStringLiteral("Wohnung"), 27, new QWidget, {}}); }
};

// Compared literally with the message the dialog shows before it deletes a person's support data,
// so any change to the wording must be made here too.
const QString kConfirmation = QStringLiteral(
    "Wenn Sie den Schalter auf \"Nein\" zurücksetzen, \nwerden alle zur gewählten Person hinterlegten Informationen "
    "gelöscht!\n\nWollen Sie fortfahren?");

} // namespace

// Each test opens TGemeinschaftMainDlg on one page, drives its widgets and checks the rows in
// MEMBERSHIP, MAINHEADER, MEMBERHELP, MEMBERHELPPERSON, MEMBERMOREFOOT and MEMBERCHILDS, and the
// MONEY/CHILD setting.
class GemeinschaftTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void communityPage_data();
    void communityPage();
    void missingCommunityRowShowsItsStartingAnswer();
    void relativesQuestionAndOneSupportRowPerPerson();
    void relativesGridIsStoredForItsPerson();
    void relativeTypedIntoTheGridIsStoredOnLeavingIt();
    void detailsButtonOpensTheSelectedPersonsDetails();
    void personNoAsksAndDeletesEverything_data();
    void personNoAsksAndDeletesEverything();
    void personNoDeletesBothOrNothing();
    void relativesRewriteKeepsTheOldListOnFailure();
    void nutritionStoresWhatTheBoxesShow();
    void childBenefitLoadingDeletesNothing();
    void childBenefitClicksStoreWhatTheScreenShows();
    void claimOfAPersonAboveTenIsReadOnly();
    void pagesChainAndLeadBackToHousing();

private:
    TGemeinschaftMainDlg* open(int page);
    // A missing child widget stops the whole run with qFatal, so a renamed object fails loudly
    // instead of through a null pointer.
    template <typename T = QWidget> T* find(const QString& name) const {
        auto* w = m_dialog->findChild<T*>(name);
        if (!w) qFatal("%s is missing", qPrintable(name));
        return w;
    }
    QCheckBox* box(const QString& name) const { return find<QCheckBox>(name); }
    FixedGrid* relatives() const { return find<FixedGrid>("RelativesGrid"); }
    // Makes the given row of the named tree current, which is what the dialog reacts to when the
    // user picks another person.
    void selectPerson(const QString& list, int row);

    // Gives each test its own home with a fresh database and settings; it is released last in
    // cleanup.
    std::unique_ptr<TestHome> m_home;
    // Answers the dialog's questions from a script and collects every message it shows.
    std::unique_ptr<ScriptedMessages> m_messages;
    // Recreated by each open(), so every test starts with a newly built dialog.
    std::unique_ptr<TGemeinschaftMainDlg> m_dialog;
    RecordingBar m_bar;
    // Person idents added in init, used to check rows per person.
    QString m_partner;
    QString m_child;
};

// The child (type 2, number 3) is added before the partner (type 1, number 2), so the lists' order
// by type and number is tested rather than the order of insertion.
void GemeinschaftTest::init() {
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->ok());
    m_messages = std::make_unique<ScriptedMessages>();
    QVERIFY(!createTestApplication(QStringLiteral("Familie")).isEmpty());
    QVERIFY(store::execute("UPDATE PERSON SET PRS_NAME='Muster ', PRS_VNAME='Max ' WHERE PRS_IDENT=?", {app()}));
    m_child = addPerson(QStringLiteral("Muster"), QStringLiteral("Lena"), 2, 3);
    m_partner = addPerson(QStringLiteral("O'Neill"), QStringLiteral("Erika"), 1, 2);
    m_bar.marks.clear();
    // All marks made during the test go to m_bar.
    MainObject->Navigation = &m_bar;
}

// The dialog is destroyed before the message check, so messages raised while it closes count too.
// Each test must clear the messages it expects, or cleanup fails. The registry is cleared so
// factories registered by one test do not reach the next.
void GemeinschaftTest::cleanup() {
    m_dialog.reset();
    store::DialogRegistry::instance().clear();
    QCOMPARE(m_messages->texts(), QStringList());
    m_messages.reset();
    m_home.reset();
}

// Fixed size, shown and activated so that visibility checks are meaningful and focus changes reach
// the dialog; a window that never becomes active only gives a warning.
TGemeinschaftMainDlg* GemeinschaftTest::open(int page) {
    m_dialog = std::make_unique<TGemeinschaftMainDlg>();
    m_dialog->resize(844, 690);
    m_dialog->show();
    m_dialog->ShowPage(page);
    m_dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(m_dialog.get()))
        qWarning("the dialog did not become active");
    return m_dialog.get();
}

void GemeinschaftTest::selectPerson(const QString& list, int row) {
    auto* tree = find<QTreeWidget>(list);
    tree->setCurrentItem(tree->topLevelItem(row));
}

// ---------------------------------------------------------------------------------------------------

void GemeinschaftTest::communityPage_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<bool>("reasonsShown");
    QTest::addColumn<QString>("stored"); // YES MOREYEARS WITHCHILD WITHOTHER WITHMONEY NO, then the memo

    // Starting state YES=1; ticking two reasons adds MOREYEARS and WITHMONEY, giving 110010. An
    // empty memo is stored as a single space.
    QTest::newRow("reasons") << QStringList{"MoreYearsBox", "WithMoneyBox"} << QString() << true << "110010| ";
    // "Nein" turns YES off and NO on and shows the memo, which is stored with a trailing space.
    QTest::newRow("denial with reason") << QStringList{"MemberNo"} << QStringLiteral("Seit 2020 getrennt, O'Brien weiß es")
                                        << false << "000001|Seit 2020 getrennt, O'Brien weiß es ";
    // A reason ticked, then "Nein", then "Ja": YES returns but the reason does not, so changing
    // the answer clears the reasons.
    QTest::newRow("denial taken back") << QStringList{"WithChildBox", "MemberNo", "MemberYes"} << QString()
                                       << true << "100000| ";
    // Clicking the ticked "Ja" leaves neither answer stored, yet the reasons stay visible.
    QTest::newRow("answer taken back") << QStringList{"MemberYes"} << QString() << true << "000000| ";
}

void GemeinschaftTest::communityPage() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, memo);
    QFETCH(bool, reasonsShown);
    QFETCH(QString, stored);
    open(0);
    QCOMPARE(m_dialog->Label1->text(), QString("Gemeinschaftliche Angaben"));
    // A new application's starting answer, stored with it: the partners form a community; its reasons
    // are asked for.
    QVERIFY(box("MemberYes")->isChecked() && !box("MemberNo")->isChecked());
    // SQLite's || turns the two integer flags into text, so YES=1 and NO=0 read "10".
    QCOMPARE(value("SELECT MES_MEMBER_YES || MES_MEMBER_NO FROM MEMBERSHIP WHERE MES_INDEX_MAINHEADER=?", {app()})
                 .toString(),
             QStringLiteral("10"));
    QVERIFY(box("MoreYearsBox")->isVisible());
    QVERIFY(!find("DescripMemo")->isVisible());
    // The clicks run in the order listed, so a row can describe an answer that was given and then
    // taken back.
    for (const QString& name : clicks)
        clickBox(box(name));
    if (!memo.isEmpty()) {
        auto* edit = find<QPlainTextEdit>("DescripMemo");
        QVERIFY(edit->isVisible());
        // The memo gets focus before its text is set, as it would when a user types.
        edit->setFocus();
        edit->setPlainText(memo);
    }
    QCOMPARE(box("MoreYearsBox")->isVisible(), reasonsShown);
    QCOMPARE(find("DescripMemo")->isVisible(), !reasonsShown);

    store::Rows row = store::select("SELECT MES_MEMBER_YES, MES_MEMBER_MOREYEARS, MES_MEMBER_WITHCHILD, "
                                    "MES_MEMBER_WITHOTHER, MES_MEMBER_WITHMONEY, MES_MEMBER_NO, MES_DESCRIP "
                                    "FROM MEMBERSHIP WHERE MES_INDEX_MAINHEADER=?",
                                    {app()});
    QVERIFY(row.next());
    QString actual;
    // The six flags become 0/1 characters in column order, followed by '|' and the memo, the same
    // form as the stored column of the data rows.
    for (int i = 0; i < 6; ++i)
        actual += row.query().value(i).toBool() ? '1' : '0';
    actual += '|' + row.query().value(6).toString();
    QCOMPARE(actual, stored);

    // Shown again, the page says what was stored.
    m_dialog->ShowPage(0);
    QCOMPARE(box("MemberYes")->isChecked(), stored.at(0) == '1');
    QCOMPARE(box("MemberNo")->isChecked(), stored.at(5) == '1');
    QCOMPARE(box("MoreYearsBox")->isChecked(), stored.at(1) == '1');
    QCOMPARE(find<QPlainTextEdit>("DescripMemo")->toPlainText(), memo);
}

// An application whose community row is missing (imported, damaged) shows the starting answer and
// gets the row, keyed like the other once-per-application rows, with its first save.
void GemeinschaftTest::missingCommunityRowShowsItsStartingAnswer() {
    // Simulates an application that lacks its MEMBERSHIP row.
    QVERIFY(store::execute("DELETE FROM MEMBERSHIP WHERE MES_INDEX_MAINHEADER=?", {app()}));
    open(0);
    QVERIFY(box("MemberYes")->isChecked() && box("MoreYearsBox")->isVisible());
    // Opening the page only shows the starting answer; no row exists until the first save.
    QCOMPARE(count("MEMBERSHIP", "MES_INDEX_MAINHEADER=?", {app()}), 0);
    clickBox(box("WithOtherBox"));
    clickBox(box("WithChildBox"));
    clickBox(box("WithChildBox"));
    // The first click creates the row and the later clicks update it, so exactly one row remains.
    QCOMPARE(count("MEMBERSHIP", "MES_INDEX_MAINHEADER=?", {app()}), 1);
    // The row's ident is the application ident; trimmed because stored text is padded.
    QCOMPARE(value("SELECT MES_IDENT FROM MEMBERSHIP WHERE MES_INDEX_MAINHEADER=?", {app()}).toString().trimmed(), app());
    // YES=1 plus 2×WITHOTHER(1) plus 4×WITHCHILD, which is 0 after two clicks, gives 3.
    QCOMPARE(value("SELECT MES_MEMBER_YES + 2 * MES_MEMBER_WITHOTHER + 4 * MES_MEMBER_WITHCHILD FROM MEMBERSHIP "
                   "WHERE MES_INDEX_MAINHEADER=?",
                   {app()}).toInt(),
             3);
}

// ---------------------------------------------------------------------------------------------------

void GemeinschaftTest::relativesQuestionAndOneSupportRowPerPerson() {
    open(1);
    QCOMPARE(m_dialog->Label1->text(), QString("Feststellung der Hilfebedürftigkeit"));
    // Nothing stored: no answer, and the persons' part hidden.
    QVERIFY(!box("HelpYes")->isChecked() && !box("HelpNo")->isChecked());
    QVERIFY(!find("HelpPersonList")->isVisible());
    clickBox(box("HelpYes"));
    // The answer to the question is kept on the MAINHEADER row, not in MEMBERHELP.
    QCOMPARE(value("SELECT BDG_MEMBER_HELP_YES || BDG_MEMBER_HELP_NO FROM MAINHEADER WHERE BDG_IDENT=?", {app()}).toString(),
             QString("10"));
    QVERIFY(find("HelpPersonList")->isVisible());
    // Each person starts with "Nein", and the relatives grid stays hidden until "Ja".
    QVERIFY(box("HelpPersonNo")->isChecked());
    QVERIFY(!relatives()->isVisible());
    // Applicant, partner, child: by type, then number.
    auto* list = find<QTreeWidget>("HelpPersonList");
    // Row 1 is the partner although the partner was added after the child, because the list is
    // ordered by type. Names appear as "name, first name" without the stored padding.
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(list->topLevelItem(1)->text(0), QString("O'Neill, Erika"));

    selectPerson("HelpPersonList", 1);
    clickBox(box("HelpPersonYes"));
    QVERIFY(relatives()->isVisible());
    QVERIFY(find("DetailsButton")->isVisible());
    // Unticking and ticking again leaves a single MEMBERHELP row, keyed both by the person and by
    // the application.
    clickBox(box("HelpPersonYes")); // unticked: nothing added
    clickBox(box("HelpPersonYes"));
    QCOMPARE(count("MEMBERHELP", "MHM_INDEX_PERSON=?", {m_partner}), 1);
    QCOMPARE(count("MEMBERHELP", "MHM_INDEX_MAINHEADER=?", {app()}), 1);

    // "Nein" of the question hides everything and deletes nothing; "Ja" again shows what is stored.
    clickBox(box("HelpNo"));
    QVERIFY(!find("HelpPersonList")->isVisible());
    QCOMPARE(count("MEMBERHELP", "MHM_INDEX_PERSON=?", {m_partner}), 1);
    clickBox(box("HelpYes"));
    QVERIFY(box("HelpPersonYes")->isChecked());
    QVERIFY(relatives()->isVisible());

    // Another person has no support row.
    selectPerson("HelpPersonList", 2);
    QVERIFY(box("HelpPersonNo")->isChecked());
    selectPerson("HelpPersonList", 1);
    QVERIFY(box("HelpPersonYes")->isChecked());
}

// Grid rows 0 and 2 are filled and row 1 is left blank, to show how blank rows are stored and how
// numbering works.
void GemeinschaftTest::relativesGridIsStoredForItsPerson() {
    open(1);
    clickBox(box("HelpYes"));
    selectPerson("HelpPersonList", 1);
    clickBox(box("HelpPersonYes"));
    relatives()->setCell(0, 0, QStringLiteral("O'Neill"));
    relatives()->setCell(0, 1, QStringLiteral("Karl"));
    relatives()->setCell(0, 2, QStringLiteral("um 1950"));
    // Column 3 holds the index of the chosen answer: 0 for "Ja", 1 for "Nein".
    relatives()->setCell(0, 3, 0); // "Elternteil?" Ja
    relatives()->setCell(2, 0, QStringLiteral("Berg"));

    // Choosing another person stores the grid for the one it was loaded for.
    selectPerson("HelpPersonList", 2);
    // Two rows for the partner: the blank grid row is not stored, and nothing is stored for the
    // child.
    QCOMPARE(count("MEMBERHELPPERSON", "MHP_INDEX_PERSON=?", {m_partner}), 2);
    QCOMPARE(count("MEMBERHELPPERSON", "MHP_INDEX_PERSON=?", {m_child}), 0);
    // Texts are stored with a trailing space, "Ja" becomes ELTER_YES=1 and ELTER_NO=0, and
    // MHP_NUMBER is the grid row, here 0.
    QCOMPARE(value("SELECT MHP_NAME || '|' || MHP_VNAME || '|' || MHP_BIRTHDAY || '|' || MHP_ELTER_YES || MHP_ELTER_NO "
                   "|| '|' || MHP_NUMBER FROM MEMBERHELPPERSON WHERE MHP_INDEX_PERSON=? AND MHP_NUMBER=0",
                   {m_partner}).toString(),
             QString("O'Neill |Karl |um 1950 |10|0"));
    // "Berg" has no answer set, so it is stored as "Nein" (01), and its MHP_NUMBER is 2, the grid
    // row it was typed into.
    QCOMPARE(value("SELECT MHP_ELTER_YES || MHP_ELTER_NO || MHP_NUMBER FROM MEMBERHELPPERSON "
                   "WHERE MHP_INDEX_PERSON=? AND MHP_NAME='Berg'",
                   {m_partner}).toString(),
             QString("012"));
    // The grid is emptied for the child, who has no stored relatives.
    QVERIFY(relatives()->text(0, 0).isEmpty());

    // Back to the partner: the stored relatives fill the grid from the top.
    selectPerson("HelpPersonList", 1);
    // On reload the rows fill from the top: "Berg", stored with number 2, now appears in row 1.
    QCOMPARE(relatives()->text(0, 0), QString("O'Neill"));
    QCOMPARE(relatives()->cell(0, 3).toInt(), 0); // Ja
    QCOMPARE(relatives()->text(1, 0), QString("Berg"));
    QCOMPARE(relatives()->cell(1, 3).toInt(), 1); // Nein
    QCOMPARE(relatives()->text(2, 0), QString());
}

// No person is selected, so the grid belongs to the first list row, the applicant, whose PERSON
// ident is app().
void GemeinschaftTest::relativeTypedIntoTheGridIsStoredOnLeavingIt() {
    open(1);
    clickBox(box("HelpYes"));
    clickBox(box("HelpPersonYes"));
    FixedGrid* grid = relatives();
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    // The key press opens an inline editor that takes the focus; the rest of the name is typed
    // into that editor.
    QTest::keyClick(grid, 'H');
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    QTest::keyClicks(editor, "ahn");
    // Moving the focus out of the grid commits the edit and stores the row: "Hahn " with the
    // default "Nein" (01).
    find<QTreeWidget>("HelpPersonList")->setFocus();
    QCOMPARE(value("SELECT MHP_NAME || MHP_ELTER_YES || MHP_ELTER_NO FROM MEMBERHELPPERSON WHERE MHP_INDEX_PERSON=?",
                   {app()}).toString(),
             QString("Hahn 01"));
}

void GemeinschaftTest::detailsButtonOpensTheSelectedPersonsDetails() {
    open(1);
    clickBox(box("HelpYes"));
    selectPerson("HelpPersonList", 1);
    clickBox(box("HelpPersonYes"));
    QString title;
    // mouseClick returns only after the modal details dialog has closed, so the checks inside it
    // are queued to run once its event loop is running.
    QTimer::singleShot(0, m_dialog.get(), [this, &title] {
        QDialog* details = m_dialog->detailsDialog();
        title = details->findChild<QLabel*>("TitleLabel")->text();
        clickBox(details->findChild<QCheckBox*>("MoneyYes"));
        details->close();
    });
    QTest::mouseClick(find<QPushButton>("DetailsButton"), Qt::LeftButton);
    // The details title names the person selected in the list.
    QCOMPARE(title, QString("Zuwendungsdetails von O'Neill, Erika"));
    QCOMPARE(value("SELECT MHM_MONEY_YES FROM MEMBERHELP WHERE MHM_INDEX_PERSON=?", {m_partner}).toInt(), 1);
    // The detail answer is written to the person's existing MEMBERHELP row; no second row is made.
    QCOMPARE(count("MEMBERHELP", "MHM_INDEX_PERSON=?", {m_partner}), 1);
}

void GemeinschaftTest::personNoAsksAndDeletesEverything_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("refused") << false;
    QTest::newRow("confirmed") << true;
}

void GemeinschaftTest::personNoAsksAndDeletesEverything() {
    QFETCH(bool, confirm);
    open(1);
    clickBox(box("HelpYes"));
    selectPerson("HelpPersonList", 1);
    clickBox(box("HelpPersonYes"));
    relatives()->setCell(0, 0, QStringLiteral("Berg"));
    // deactivate stores the grid, so one relative exists before the question is asked.
    m_dialog->deactivate();
    QCOMPARE(count("MEMBERHELPPERSON", "MHP_INDEX_PERSON=?", {m_partner}), 1);

    // The scripted answer is used up by the confirmation that the "Nein" click raises.
    m_messages->answer({confirm ? store::Answer::Yes : store::Answer::No});
    clickBox(box("HelpPersonNo"));
    QCOMPARE(m_messages->texts(), QStringList{kConfirmation});
    m_messages->clear();
    // Refusing keeps "Ja" ticked and both the support row and its relatives; confirming deletes
    // both.
    QCOMPARE(box("HelpPersonYes")->isChecked(), !confirm);
    QCOMPARE(box("HelpPersonNo")->isChecked(), confirm);
    QCOMPARE(count("MEMBERHELP", "MHM_INDEX_PERSON=?", {m_partner}), confirm ? 0 : 1);
    QCOMPARE(count("MEMBERHELPPERSON", "MHP_INDEX_PERSON=?", {m_partner}), confirm ? 0 : 1);

    // Leaving the page saves the grid: deleted relatives do not come back, kept ones stay.
    QTest::mouseClick(m_dialog->SpeedButton1, Qt::LeftButton);
    QCOMPARE(m_dialog->currentPage(), 2);
    QCOMPARE(count("MEMBERHELPPERSON", "MHP_INDEX_PERSON=?", {m_partner}), confirm ? 0 : 1);
}

void GemeinschaftTest::personNoDeletesBothOrNothing() {
    open(1);
    clickBox(box("HelpYes"));
    selectPerson("HelpPersonList", 1);
    clickBox(box("HelpPersonYes"));
    relatives()->setCell(0, 0, QStringLiteral("Berg"));
    m_dialog->deactivate();
    // The trigger makes every delete of a relative fail, so the deletion fails partway.
    QVERIFY(store::execute("CREATE TRIGGER refuse BEFORE DELETE ON MEMBERHELPPERSON "
                           "BEGIN SELECT RAISE(ABORT, 'verweigert'); END"));
    m_messages->answer({store::Answer::Yes});
    clickBox(box("HelpPersonNo"));
    // Two messages: the confirmation and then an error.
    QCOMPARE(m_messages->shown().size(), 2);
    QCOMPARE(m_messages->shown().at(1).kind, store::MessageKind::Error);
    m_messages->clear();
    QVERIFY(store::execute("DROP TRIGGER refuse"));
    // The support sheet and its relatives are both still there, and the page says so.
    QCOMPARE(count("MEMBERHELP", "MHM_INDEX_PERSON=?", {m_partner}), 1);
    QCOMPARE(count("MEMBERHELPPERSON", "MHP_INDEX_PERSON=?", {m_partner}), 1);
    QVERIFY(box("HelpPersonYes")->isChecked());
    QCOMPARE(relatives()->text(0, 0), QString("Berg"));
}

void GemeinschaftTest::relativesRewriteKeepsTheOldListOnFailure() {
    open(1);
    clickBox(box("HelpYes"));
    selectPerson("HelpPersonList", 1);
    clickBox(box("HelpPersonYes"));
    relatives()->setCell(0, 0, QStringLiteral("Alt"));
    relatives()->setCell(1, 0, QStringLiteral("Älter"));
    m_dialog->deactivate();
    // Only the insert of the second new relative fails; the name is compared in its stored, padded
    // form 'Kaputt '.
    QVERIFY(store::execute("CREATE TRIGGER refuse BEFORE INSERT ON MEMBERHELPPERSON WHEN NEW.MHP_NAME = 'Kaputt ' "
                           "BEGIN SELECT RAISE(ABORT, 'verweigert'); END"));
    relatives()->setCell(0, 0, QStringLiteral("Neu"));
    relatives()->setCell(1, 0, QStringLiteral("Kaputt"));
    m_dialog->deactivate();
    QVERIFY(store::execute("DROP TRIGGER refuse"));
    // After the failed rewrite the old list is still stored in order, so the delete of the old
    // rows and the new inserts take effect only together.
    QCOMPARE(value("SELECT group_concat(MHP_NAME, '|') FROM (SELECT MHP_NAME FROM MEMBERHELPPERSON "
                   "WHERE MHP_INDEX_PERSON=? ORDER BY MHP_NUMBER)",
                   {m_partner}).toString(),
             QString("Alt |Älter "));
}

// ---------------------------------------------------------------------------------------------------

void GemeinschaftTest::nutritionStoresWhatTheBoxesShow() {
    open(2);
    QCOMPARE(m_dialog->Label1->text(), QString("Mehrbedarf für kostenaufwändige Ernährung"));
    // The persons' part is hidden until the question is answered "Ja".
    QVERIFY(!box("MoreFootNoneBox")->isVisible());
    clickBox(box("MoreFootYes"));
    QCOMPARE(value("SELECT BDG_MOREFOOT_YES || BDG_MOREFOOT_NO FROM MAINHEADER WHERE BDG_IDENT=?", {app()}).toString(),
             QString("10"));
    // After "Ja" the first person shows "none", and the date field stays hidden.
    QVERIFY(box("MoreFootNoneBox")->isChecked());
    QVERIFY(!find("MoreFootDateEdit")->isVisible());
    selectPerson("MoreFootPersonList", 2);

    // Reads the child's claim as have|date|want; an empty date is stored as a single space.
    const auto row = [this] {
        return value("SELECT MOF_HAVE_YES || '|' || MOF_HAVE_DATE || '|' || MOF_WANT_YES FROM MEMBERMOREFOOT "
                     "WHERE MOF_INDEX_PERSON=?",
                     {m_child}).toString();
    };
    clickBox(box("MoreFootHaveBox"));
    QVERIFY(find("MoreFootDateEdit")->isVisible());
    QCOMPARE(row(), QString("1| |0"));
    auto* date = find<QLineEdit>("MoreFootDateEdit");
    date->setFocus();
    // The trailing 'x' is not accepted, and the date is stored with a trailing space.
    QTest::keyClicks(date, "01.02.2026x");
    QCOMPARE(date->text(), QString("01.02.2026"));
    QCOMPARE(row(), QString("1|01.02.2026 |0"));

    // "Want" clears "have" and its date, so the three boxes exclude one another in the stored row
    // as well.
    clickBox(box("MoreFootWantBox"));
    QVERIFY(!find("MoreFootDateEdit")->isVisible());
    QCOMPARE(row(), QString("0| |1"));
    // Clicking the ticked box leaves the person without a claim.
    clickBox(box("MoreFootWantBox"));
    // Unticking removes the child's MEMBERMOREFOOT row instead of storing zeros.
    QCOMPARE(count("MEMBERMOREFOOT", "MOF_INDEX_PERSON=?", {m_child}), 0);
    clickBox(box("MoreFootWantBox"));
    clickBox(box("MoreFootNoneBox"));
    // Choosing "none" also removes the row.
    QCOMPARE(count("MEMBERMOREFOOT", "MOF_INDEX_PERSON=?", {m_child}), 0);

    clickBox(box("MoreFootHaveBox"));
    // setText does not emit textEdited, so the signal is emitted by hand to store text that is not
    // a date, as typing it would.
    date->setText(QStringLiteral("März"));
    emit date->textEdited(date->text());
    m_dialog->ShowPage(2);
    QVERIFY(box("MoreFootYes")->isChecked());
    QVERIFY(box("MoreFootNoneBox")->isChecked()); // the first person has no claim
    selectPerson("MoreFootPersonList", 2);
    QVERIFY(box("MoreFootHaveBox")->isChecked());
    QCOMPARE(find<QLineEdit>("MoreFootDateEdit")->text(), QString("März"));
    // One claim row in the whole application: the first person's "none" left nothing stored.
    QCOMPARE(count("MEMBERMOREFOOT", "MOF_INDEX_MAINHEADER=?", {app()}), 1);
}

// ---------------------------------------------------------------------------------------------------

void GemeinschaftTest::childBenefitLoadingDeletesNothing() {
    // The recipient lives in SETTING.INI under MONEY/CHILD, outside the database.
    QVERIFY(store::writeSetting("MONEY", "CHILD", m_partner));
    QVERIFY(store::execute("INSERT INTO MEMBERCHILDS (CKG_IDENT, CKG_INDEX_MAINHEADER, CKG_CHILD_3) VALUES (?, ?, 1)",
                           {TMainObject::NewRowIdent(), app()}));
    // "Nein" stored, and another application's page before it: opening the page changes nothing.
    QVERIFY(store::execute("UPDATE MAINHEADER SET BDG_CHILDMONEY_NO=1, BDG_CHILDMONEY_NUMBER='123  ', "
                           "BDG_CHILDMONEY_BRUTTO=250 WHERE BDG_IDENT=?",
                           {app()}));
    // Page 3 is the last, so the forward button is hidden.
    open(3);
    QCOMPARE(m_dialog->Label1->text(), QString("Anspruch auf Kindergeld"));
    QVERIFY(box("ChildMoneyNo")->isChecked());
    QVERIFY(!find("ChildClaimsGrid")->isVisible());
    QVERIFY(!m_dialog->SpeedButton1->isVisible());
    // Showing "Nein" leaves the setting and the claims row untouched, and so does deactivating the
    // page.
    QCOMPARE(store::readSetting("MONEY", "CHILD"), m_partner);
    QCOMPARE(count("MEMBERCHILDS", "CKG_INDEX_MAINHEADER=?", {app()}), 1);
    m_dialog->deactivate();
    QCOMPARE(count("MEMBERCHILDS", "CKG_INDEX_MAINHEADER=? AND CKG_CHILD_3", {app()}), 1);

    // With "Ja" stored, the page shows the number, amount, recipient and claims.
    QVERIFY(store::execute("UPDATE MAINHEADER SET BDG_CHILDMONEY_YES=1, BDG_CHILDMONEY_NO=0 WHERE BDG_IDENT=?", {app()}));
    m_dialog->ShowPage(3);
    // The stored number '123  ' is shown trimmed, and the amount 250 with a decimal comma and two
    // places.
    QCOMPARE(find<QLineEdit>("ChildNumberEdit")->text(), QString("123"));
    QCOMPARE(find<QLineEdit>("ChildAmountEdit")->text(), QString("250,00"));
    QCOMPARE(find<QComboBox>("ChildRecipientCombo")->currentText(), QString("O'Neill, Erika"));
    auto* grid = find<FixedGrid>("ChildClaimsGrid");
    // One grid row per person, ordered as in the other lists.
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->text(2, 0), QString("Muster, Lena"));
    // Grid row 2 maps to CKG_CHILD_3, which was stored as 1 and so shows "Ja" (0); row 0 has no
    // claim and shows "Nein" (1).
    QCOMPARE(grid->cell(2, 1).toInt(), 0); // Ja
    QCOMPARE(grid->cell(0, 1).toInt(), 1); // Nein
}

void GemeinschaftTest::childBenefitClicksStoreWhatTheScreenShows() {
    QVERIFY(store::execute("UPDATE MAINHEADER SET BDG_CHILDMONEY_NO=1, BDG_CHILDMONEY_NUMBER='99  ', "
                           "BDG_CHILDMONEY_BRUTTO=250 WHERE BDG_IDENT=?",
                           {app()}));
    open(3);
    const auto header = [] {
        return value("SELECT BDG_CHILDMONEY_YES || BDG_CHILDMONEY_NO || '|' || BDG_CHILDMONEY_NUMBER || '|' || "
                     "BDG_CHILDMONEY_BRUTTO FROM MAINHEADER WHERE BDG_IDENT=?",
                     {app()}).toString();
    };
    // Switching from "Nein" to "Ja" empties the number and amount on screen and in MAINHEADER: the
    // number becomes two spaces and the amount 0.0.
    clickBox(box("ChildMoneyYes"));
    QVERIFY(find("ChildClaimsGrid")->isVisible());
    QCOMPARE(find<QLineEdit>("ChildNumberEdit")->text(), QString());
    // What the screen emptied is emptied in the database too.
    QCOMPARE(header(), QString("10|  |0.0"));

    auto* number = find<QLineEdit>("ChildNumberEdit");
    number->setFocus();
    QTest::keyClicks(number, "123");
    auto* amount = find<QLineEdit>("ChildAmountEdit");
    amount->setFocus();
    // selectAll makes the typed digits replace the shown amount instead of being added to it.
    amount->selectAll();
    QTest::keyClicks(amount, "204");
    // The number is stored as "123" plus two spaces and the amount as 204.0; both are written
    // while the user types.
    QCOMPARE(header(), QString("10|123  |204.0"));

    auto* combo = find<QComboBox>("ChildRecipientCombo");
    // Index 0 is an empty entry meaning no recipient.
    QCOMPARE(combo->itemText(0), QString());
    combo->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand; index 2 is the
    // partner.
    emit combo->activated(2);
    QCOMPARE(store::readSetting("MONEY", "CHILD"), m_partner);

    auto* grid = find<FixedGrid>("ChildClaimsGrid");
    grid->setCell(0, 1, 0); // Ja
    grid->setCell(2, 1, 0);
    // SpeedButton2 goes back to page 2; leaving the page stores the grid.
    QTest::mouseClick(m_dialog->SpeedButton2, Qt::LeftButton);
    QCOMPARE(m_dialog->currentPage(), 2);
    // Rows 0 and 2 were set to "Ja", so CKG_CHILD_1 and CKG_CHILD_3 are 1 and the other eight
    // columns 0.
    QCOMPARE(value("SELECT CKG_CHILD_1 || CKG_CHILD_2 || CKG_CHILD_3 || CKG_CHILD_4 || CKG_CHILD_5 || CKG_CHILD_6 || "
                   "CKG_CHILD_7 || CKG_CHILD_8 || CKG_CHILD_9 || CKG_CHILD_10 FROM MEMBERCHILDS WHERE CKG_INDEX_MAINHEADER=?",
                   {app()}).toString(),
             QString("1010000000"));
    QCOMPARE(count("MEMBERCHILDS", "CKG_INDEX_MAINHEADER=?", {app()}), 1);

    m_dialog->ShowPage(3);
    // "Nein" empties number and amount, deletes the claims row, clears the setting and resets the
    // combo, and a later deactivate does not recreate the row.
    clickBox(box("ChildMoneyNo"));
    QCOMPARE(header(), QString("01|  |0.0"));
    QCOMPARE(count("MEMBERCHILDS", "CKG_INDEX_MAINHEADER=?", {app()}), 0);
    QCOMPARE(store::readSetting("MONEY", "CHILD"), QString());
    QCOMPARE(combo->currentIndex(), 0);
    m_dialog->deactivate();
    QCOMPARE(count("MEMBERCHILDS", "CKG_INDEX_MAINHEADER=?", {app()}), 0);

    // "Ja" again starts from nothing: the recipient has to be chosen anew.
    clickBox(box("ChildMoneyYes"));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(grid->cell(0, 1).toInt(), 1); // Nein
}

void GemeinschaftTest::claimOfAPersonAboveTenIsReadOnly() {
    // A person of type 2 with number 12 gets its own grid row, the fourth.
    const QString late = addPerson(QStringLiteral("Spät"), QStringLiteral("Tom"), 2, 12);
    QVERIFY(store::execute("UPDATE MAINHEADER SET BDG_CHILDMONEY_YES=1 WHERE BDG_IDENT=?", {app()}));
    open(3);
    auto* grid = find<FixedGrid>("ChildClaimsGrid");
    QCOMPARE(grid->rowCount(), 4);
    QCOMPARE(grid->text(3, 0), QString("Spät, Tom"));
    // The claim cell in that row is read-only and carries a tooltip; the claim cell of the row
    // above stays editable, and the name column is never editable.
    QVERIFY(!(grid->item(3, 1)->flags() & Qt::ItemIsEditable));
    QVERIFY(!grid->item(3, 1)->toolTip().isEmpty());
    QVERIFY(grid->item(2, 1)->flags() & Qt::ItemIsEditable);
    QVERIFY(!(grid->item(2, 0)->flags() & Qt::ItemIsEditable));
    // Only the person's grid row is checked; the ident itself is not used.
    Q_UNUSED(late);
}

void GemeinschaftTest::pagesChainAndLeadBackToHousing() {
    auto& registry = store::DialogRegistry::instance();
    Housing* housing = nullptr;
    registry.registerFactory(4, [&housing] { return housing = new Housing; });
    registry.registerFactory(5, [] { return new TGemeinschaftMainDlg; });
    open(0);
    // Each forward step marks panel 5 with the new page number.
    for (int page = 1; page <= 3; ++page) {
        QVERIFY(m_dialog->SpeedButton1->isVisible());
        QTest::mouseClick(m_dialog->SpeedButton1, Qt::LeftButton);
        QCOMPARE(m_dialog->currentPage(), page);
        QCOMPARE(m_bar.marks.last(), qMakePair(5, page));
    }
    // The forward button is hidden on the last page.
    QVERIFY(!m_dialog->SpeedButton1->isVisible());
    for (int page = 2; page >= 0; --page) {
        QTest::mouseClick(m_dialog->SpeedButton2, Qt::LeftButton);
        QCOMPARE(m_dialog->currentPage(), page);
    }
    // Back from page 0 leaves the dialog and creates the panel 4 dialog, marked at its page 0.
    QTest::mouseClick(m_dialog->SpeedButton2, Qt::LeftButton);
    QVERIFY(housing);
    QCOMPARE(m_bar.marks.last(), qMakePair(4, 0));
    // The test deletes the Housing instance it got from the factory.
    delete housing;
}

QTEST_MAIN(GemeinschaftTest)
#include "tst_gemeinschaft.moc"
