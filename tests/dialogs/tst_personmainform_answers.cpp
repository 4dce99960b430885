// What the persons pages show as answered is what the person's row holds: for the applicant made with the
// application, for persons added with "Neu", and for a row that holds no answers at all; and the age
// question follows the birth date.
#include "tst_personmainform.h"

#include "Editors.h"

#include <QAbstractButton>

namespace {

// Every answer box of pages 0 to 3 with the column it stands for.
struct Answer {
    // page is the index passed to showPage, box the object name looked up with find, and column
    // the PERSON column whose truth value the box mirrors.
    int page;
    const char* box;
    const char* column;
};

// This is also the full list of columns that the unanswered case sets to 0, so a column left out
// here is neither compared nor cleared.
const Answer kAnswers[] = {
    {0, "FemaleBox", "PRS_FEMALE"},
    {0, "MaleBox", "PRS_MAN"},
    {0, "FamilySingle", "PRS_FAMILY_LEDIG"},
    {0, "FamilyMarried", "PRS_FAMILY_MARIED"},
    {0, "FamilyPartnership", "PRS_FAMILY_PARTNER_IS"},
    {0, "FamilySeparated", "PRS_FAMILY_PARTNER_SPLIT"},
    {0, "FamilyDivorced", "PRS_FAMILY_GESCH_IS"},
    {0, "FamilyWidowed", "PRS_FAMILY_WITW_IS"},
    {0, "GermanBox", "PRS_STATE_GR"},
    {0, "OtherStateBox", "PRS_STATE_OTHER"},
    {0, "AsylumYes", "PRS_ASYL_YES"},
    {0, "AsylumNo", "PRS_ASYL_NO"},
    {0, "WorkYes", "PRS_WORK_YES"},
    {0, "WorkNo", "PRS_WORK_NO"},
    {0, "SchoolBox", "PRS_AZUBI_YES"},
    {0, "VocationalBox", "PRS_AZUBI_PROF"},
    {0, "NoEducationBox", "PRS_AZUBI_NO"},
    {0, "InstitutionYes", "PRS_OUTDOR_YES"},
    {0, "InstitutionNo", "PRS_OUTDOR_NO"},
    {1, "KvYes", "PRS_KV_YES"},
    {1, "KvNo", "PRS_KV_NO"},
    {1, "KvLast", "PRS_KV_NO_LAST_YES"},
    {1, "KvNever", "PRS_KV_NO_NEVER"},
    {1, "KvPrivate", "PRS_KV_NO_PKV_YES"},
    {2, "SplitYes", "PSR_SPLIT_YES"},
    {2, "SplitNo", "PRS_SPLIT_NO"},
    {2, "SplitKvYes", "PRS_SPLIT_KV_YES"},
    {2, "SplitKvNo", "PRS_SPLIT_KV_NO"},
    {2, "AgeYes", "PRS_23_YES"},
    {2, "AgeNo", "PRS_23_NO"},
    {2, "MainKvYes", "PRS_23_KV_YES"},
    {2, "MainKvNo", "PRS_23_KV_NO"},
    {3, "RvYes", "PRS_RV_YES"},
    {3, "RvNo", "PRS_RV_NO"},
    {3, "RvBund", "PRS_RV_YES_RVBUND"},
    {3, "RvKnapp", "PRS_RV_YES_RVKNAPP"},
    {3, "RvNever", "PRS_RV_NO_NEVER"},
    {3, "RvApplied", "PRS_RV_NO_ANTRAG_IS"},
    {3, "RvToApply", "PRS_RV_NO_ANTRAG_WANT"},
    {3, "RvExempt", "PRS_RV_NO_MUSTNOT"},
};

// The boxes a page shows, each as ticked or not, beside the columns they stand for.
void compareShownWithStored(PersonsFixture& f, const QString& person, int page) {
    // The page is shown first so that visibility reflects its current answers. The person check
    // then makes sure the boxes compared belong to the intended row and not to whichever row was
    // selected before.
    f.showPage(page);
    QCOMPARE(f.dialog->currentPerson(), person);
    // Both lists hold entries such as PRS_KV_YES=1, so a failing QCOMPARE names the column that
    // differs rather than only a position.
    QStringList shown, storedAnswers;
    for (const Answer& a : kAnswers) {
        if (a.page != page) continue;
        auto* box = f.find<QAbstractButton>(QString::fromLatin1(a.box));
        if (!box->isVisible()) continue; // a closed block shows nothing
        const QString name = QString::fromLatin1(a.column);
        shown << name + (box->isChecked() ? "=1" : "=0");
        // Any stored value that converts to false, a NULL included, counts as not ticked.
        storedAnswers << name + (stored(person, name).toBool() ? "=1" : "=0");
    }
    QCOMPARE(shown, storedAnswers);
}

// Formats as day.month.four-digit year, the form typed into the date fields. Callers pass today
// minus N years, so the person turns N on the day the test runs.
QString dateText(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

class PersonAnswersTest : public QObject {
    Q_OBJECT
private slots:
    void shownIsStored_data();
    void shownIsStored();
    void newPersonStartsWithTheCommonCase();
    void ageQuestionFollowsTheBirthDate_data();
    void ageQuestionFollowsTheBirthDate();
    void aChildUnder15StartsUnableToWorkAndUninsured_data();
    void aChildUnder15StartsUnableToWorkAndUninsured();
};

void PersonAnswersTest::shownIsStored_data() {
    // Six rows: each of the three persons, once with the answers the row was created with and once
    // with every answer cleared.
    QTest::addColumn<int>("person");      // 0 the applicant; n: the n-th person added with "Neu"
    QTest::addColumn<bool>("unanswered"); // every answer of the row taken back before it is shown
    for (int person = 0; person <= 2; ++person)
        for (bool unanswered : {false, true})
            QTest::newRow(qPrintable(
                QStringLiteral("%1%2").arg(QStringList{"applicant", "partner", "further person"}.at(person),
                                           unanswered ? ", unanswered" : "")))
                << person << unanswered;
}

void PersonAnswersTest::shownIsStored() {
    QFETCH(int, person);
    QFETCH(bool, unanswered);
    PersonsFixture f;
    // The applicant exists with the fixture. Each addPerson returns the new row's ident, so after
    // the loop ident names the person-th added person.
    QString ident = f.application;
    for (int i = 0; i < person; ++i)
        ident = f.addPerson();
    if (unanswered) {
        QStringList cleared;
        // Builds one SET clause from every column in kAnswers, such as PRS_FEMALE=0, PRS_MAN=0,
        // and binds only the ident.
        for (const Answer& a : kAnswers)
            cleared << QString::fromLatin1(a.column) + QStringLiteral("=0");
        QVERIFY(store::execute(
            QStringLiteral("UPDATE PERSON SET %1 WHERE PRS_IDENT=?").arg(cleared.join(", ")), {ident}));
    }
    // Row index and order of creation coincide here: row 0 is the applicant and row n is the n-th
    // person added.
    f.selectRow(person);
    for (int page = 0; page <= 3; ++page)
        compareShownWithStored(f, ident, page);
    if (unanswered) {
        // Nothing is ticked, and nothing that hangs on an answer is open.
        f.showPage(0);
        // A new person gets defaults for these questions, so any tick here would mean a default
        // was shown instead of the cleared row.
        for (const char* name : {"GermanBox", "OtherStateBox", "WorkYes", "WorkNo", "FamilySingle"})
            QVERIFY2(!f.find<QAbstractButton>(name)->isChecked(), name);
        for (const char* name : {"StateEdit", "WorkReasonEdit"})
            QVERIFY2(!f.find<QWidget>(name)->isVisible(), name);
        f.showPage(3);
        for (const char* name : {"RvNever", "RvBund"})
            QVERIFY2(!f.find<QWidget>(name)->isVisible(), name);
    }
    // No message may have been raised while loading or switching pages, not even for the row
    // without answers.
    QVERIFY(f.messages.texts().isEmpty());
}

void PersonAnswersTest::newPersonStartsWithTheCommonCase() {
    PersonsFixture f;
    // Added in this order, the first becomes the partner and the second a further person, as the
    // data rows of the age test name them.
    const QString partner = f.addPerson();
    const QString child = f.addPerson();
    // Each listed column must hold true for all three persons right after insertion.
    for (const QString& person : {f.application, partner, child})
        for (const char* column :
             {"PRS_FAMILY_LEDIG", "PRS_STATE_GR", "PRS_ASYL_NO", "PRS_WORK_YES", "PRS_AZUBI_NO",
              "PRS_OUTDOR_NO", "PRS_KV_YES", "PRS_SPLIT_NO", "PRS_RV_YES", "PRS_RV_YES_RVBUND"})
            QVERIFY2(stored(person, column).toBool(), column);
    // Grown-ups as a rule; a further person's age question waits for the birth date.
    QVERIFY(stored(f.application, "PRS_23_YES").toBool());
    QVERIFY(stored(partner, "PRS_23_YES").toBool());
    QVERIFY(!stored(child, "PRS_23_YES").toBool() && !stored(child, "PRS_23_NO").toBool());
    // No gender is preset for the further person.
    QVERIFY(!stored(child, "PRS_FEMALE").toBool() && !stored(child, "PRS_MAN").toBool());
}

void PersonAnswersTest::ageQuestionFollowsTheBirthDate_data() {
    QTest::addColumn<int>("person");  // the n-th person added with "Neu" (1 partner, 2 further person)
    QTest::addColumn<int>("years");   // age on the birth date typed
    QTest::addColumn<int>("newType"); // the type then chosen, -1 for none
    QTest::addColumn<bool>("reached");

    // The threshold depends on the type: 14 for a further person and 23 for a partner. An
    // 11-year-old stays below 14, while a 14-year-old reaches it on the day. A partner of 20 is
    // below 23, but choosing type 2 switches the threshold to 14, so the same age counts as
    // reached.
    QTest::newRow("eleven-year-old further person") << 2 << 11 << -1 << false;
    QTest::newRow("further person on the 14th birthday") << 2 << 14 << -1 << true;
    QTest::newRow("partner of 20") << 1 << 20 << -1 << false;
    QTest::newRow("partner of 23") << 1 << 23 << -1 << true;
    QTest::newRow("partner of 20 made a further person") << 1 << 20 << 2 << true;
}

void PersonAnswersTest::ageQuestionFollowsTheBirthDate() {
    QFETCH(int, person);
    QFETCH(int, years);
    QFETCH(int, newType);
    QFETCH(bool, reached);
    PersonsFixture f;
    // ident would stay empty for person 0, so every data row adds at least one person.
    QString ident;
    for (int i = 0; i < person; ++i)
        ident = f.addPerson();
    // Typing a birth date is the only thing that sets the age answer here; the age boxes are never
    // clicked.
    typeText(f.find<DateEdit>("BirthdayEdit"), dateText(QDate::currentDate().addYears(-years)));
    if (newType >= 0) choose(f.find<QComboBox>("TypeCombo"), newType);
    // Exactly one of the two columns holds true afterwards.
    QCOMPARE(stored(ident, "PRS_23_YES").toBool(), reached);
    QCOMPARE(stored(ident, "PRS_23_NO").toBool(), !reached);
    // The person just added is the last row; selecting it reloads the page from that row before
    // the comparison.
    f.selectRow(f.rows() - 1);
    compareShownWithStored(f, ident, 2);
    QVERIFY(f.find<QAbstractButton>(reached ? "AgeYes" : "AgeNo")->isChecked());
}

void PersonAnswersTest::aChildUnder15StartsUnableToWorkAndUninsured_data() {
    QTest::addColumn<int>("years");
    QTest::addColumn<bool>("answeredBefore"); // the user had answered the work question already
    QTest::addColumn<QString>("work");        // PRS_WORK_YES, PRS_WORK_NO, PRS_RV_YES, PRS_RV_NO
    QTest::addColumn<QString>("reason");
    // work concatenates four 0/1 columns in the order named above. So 0101 reads as work no and
    // pension no, and 1010 as the defaults work yes and pension yes.
    QTest::newRow("child of 4") << 4 << false << "0101" << "unter 15 Jahre";
    QTest::newRow("child of 14") << 14 << false << "0101" << "unter 15 Jahre";
    // At 16 the defaults stay and no reason is written.
    QTest::newRow("youth of 16") << 16 << false << "1010" << "";
    // A pension number already in the row counts as an earlier answer, so even a child of 4 keeps
    // the defaults and gets no reason.
    QTest::newRow("child of 4, work answered by the user") << 4 << true << "1010" << "";
}

void PersonAnswersTest::aChildUnder15StartsUnableToWorkAndUninsured() {
    QFETCH(int, years);
    QFETCH(bool, answeredBefore);
    QFETCH(QString, work);
    QFETCH(QString, reason);
    PersonsFixture f;
    f.addPerson();
    // The second added person is the further person, whose age rules are under test.
    const QString child = f.addPerson();
    if (answeredBefore)
        QVERIFY(store::execute("UPDATE PERSON SET PRS_RV_YES_NUMBER='12 345678 A 123 ' WHERE PRS_IDENT=?", {child}));
    typeText(f.find<DateEdit>("BirthdayEdit"), dateText(QDate::currentDate().addYears(-years)));
    // SQL || concatenates the four columns into one string, so a single comparison checks all
    // four.
    QCOMPARE(store::selectValue("SELECT PRS_WORK_YES || PRS_WORK_NO || PRS_RV_YES || PRS_RV_NO FROM PERSON "
                                "WHERE PRS_IDENT=?",
                                {child})
                 .toString(),
             work);
    // The value is trimmed because stored texts carry a trailing space; the reason is empty for
    // the rows that keep the defaults.
    QCOMPARE(stored(child, "PRS_WORK_NO_SIGN").toString().trimmed(), reason);
    // The page shows what is stored.
    QCOMPARE(f.find<QLineEdit>("WorkReasonEdit")->text(), reason);
    compareShownWithStored(f, child, 0);
}

QTEST_MAIN(PersonAnswersTest)
#include "tst_personmainform_answers.moc"
