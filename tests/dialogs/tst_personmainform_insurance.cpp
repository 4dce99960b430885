// Pages 1 to 4 of the persons dialog: health insurance, separated partner and main insured person,
// pension insurance, additional needs.
#include "tst_personmainform.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// Thin wrappers over the fixture's find, so each check names a widget by its object name only.
bool checked(PersonsFixture& f, const char* name) {
    return f.find<QAbstractButton>(name)->isChecked();
}
bool shown(PersonsFixture& f, const char* name) {
    return f.find<QWidget>(name)->isVisible();
}
QString text(PersonsFixture& f, const char* name) {
    return f.find<QLineEdit>(name)->text();
}
void click(PersonsFixture& f, const char* name) {
    clickBox(f.find<QAbstractButton>(name));
}

// The person ident is appended as the last bound value because the WHERE placeholder follows the
// SET ones. values must hold one entry per ? in assignments, in the same order.
void seedNeeds(const QString& person, const QString& assignments, store::Values values) {
    values << person;
    QVERIFY(store::execute(
        QStringLiteral("UPDATE MOREPOWER SET %1 WHERE MOP_INDEX_PERSON=?").arg(assignments), values));
}

} // namespace

class InsurancePagesTest : public QObject {
    Q_OBJECT
private slots:
    void newPersonLoadsTheDefaults();
    void formerMemberShowsTheStoredFund();
    void neverInsuredEmptiesTheFund();
    void exemptionAnswersAreOneSetInTwoPlaces();
    void pensionSubsidyHasItsOwnColumn();
    void separatedPartnerNoBlanksItsData();
    void compulsoryInsuranceNoBlanksTheFund();
    void mainInsuredPersonDependsOnTheAgeQuestion();
    void dateOfAnotherPersonIsNotCarriedOver();
    void pensionYesEmptiesTheNumberOnScreenOnly();
    void pensionNoAnswers();
    void additionalNeeds();
    void additionalNeedsLoad();
};

// Checks the screen right after Neu, page by page, and then that the new row itself holds the same
// defaults.
void InsurancePagesTest::newPersonLoadsTheDefaults() {
    PersonsFixture f;
    const QString partner = f.addPerson();
    f.showPage(1);
    QVERIFY(checked(f, "KvYes"));
    QVERIFY(!checked(f, "KvNo"));
    QVERIFY(shown(f, "KvSignYes"));
    // With Ja ticked, the fund field is shown but empty, since a new row holds no fund.
    QCOMPARE(text(f, "KvSignYes"), QString());
    QVERIFY(!shown(f, "KvLast"));
    QVERIFY(!shown(f, "ExemptionRows1"));

    f.showPage(2);
    QVERIFY(checked(f, "SplitNo"));
    // SplitNo and AgeYes keep their dependent blocks closed, while the Kv answers inside those
    // blocks already carry Ja as a default.
    QVERIFY(!shown(f, "SplitBlock"));
    QVERIFY(checked(f, "SplitKvYes"));
    QVERIFY(checked(f, "AgeYes"));
    QVERIFY(!shown(f, "MainBlock"));
    QVERIFY(checked(f, "MainKvYes"));
    // The partner's age question names the 23rd year; a further person's names the 14th, as
    // mainInsuredPersonDependsOnTheAgeQuestion checks.
    QCOMPARE(
        f.find<QLabel>("AgeQuestion")->text(),
        QStringLiteral("Angaben, wenn das 23. Lebensjahr noch nicht vollendet ist. Ist das 23. Lebensjahr "
                       "vollendet?"));

    f.showPage(3);
    QVERIFY(checked(f, "RvYes"));
    QVERIFY(checked(f, "RvBund"));
    QVERIFY(!checked(f, "RvKnapp"));
    // Pension Ja with Bund preset shows the number field and keeps the Nein answers and the
    // exemption rows hidden.
    QVERIFY(shown(f, "RvNumber"));
    QVERIFY(!shown(f, "RvNever"));
    QVERIFY(!shown(f, "ExemptionRows3"));

    f.showPage(4);
    for (const char* box : {"PregnantBox", "SingleParentBox", "DisabledBox", "CostlyFoodBox", "NoWorkGBox"})
        QVERIFY2(!checked(f, box), box);
    // No additional need is preset, and the delivery date is empty.
    QCOMPARE(text(f, "DeliveryEdit"), QString());
    // What the pages show is what the row holds from the person's insertion.
    QCOMPARE(stored(partner, "PRS_KV_YES").toBool(), true);
    QCOMPARE(stored(partner, "PRS_RV_YES_RVBUND").toBool(), true);
}

void InsurancePagesTest::formerMemberShowsTheStoredFund() {
    PersonsFixture f;
    // Text columns are seeded with a trailing space. The field shows the text trimmed, and typed
    // text is stored with one trailing space, as the checks below expect.
    seed(f.application, "PRS_KV_YES=?, PRS_KV_SIGN=?, PRS_KV_NUMBER=?", {true, "AOK Bayern ", "A123456789 "});
    f.showPage(1);
    QCOMPARE(text(f, "KvSignYes"), QStringLiteral("AOK Bayern"));

    // Kv Nein ticks KvLast on its own, and the single PRS_KV_SIGN column then fills KvSignLast.
    // The fund name therefore moves between fields while the stored text stays unchanged.
    click(f, "KvNo");
    QVERIFY(checked(f, "KvLast"));
    QVERIFY(shown(f, "KvSignLast"));
    QVERIFY(!shown(f, "KvSignYes"));
    QCOMPARE(text(f, "KvSignLast"), QStringLiteral("AOK Bayern"));
    QCOMPARE(text(f, "KvNumberLast"), QStringLiteral("A123456789"));
    QCOMPARE(stored(f.application, "PRS_KV_YES").toBool(), false);
    QCOMPARE(stored(f.application, "PRS_KV_NO").toBool(), true);
    QCOMPARE(stored(f.application, "PRS_KV_NO_LAST_YES").toBool(), true);
    QCOMPARE(stored(f.application, "PRS_KV_SIGN").toString(), QStringLiteral("AOK Bayern "));

    // Editing the fund under KvLast writes the same column and leaves the number untouched.
    typeText(f.find<QLineEdit>("KvSignLast"), QStringLiteral("DAK Köln"));
    QCOMPARE(stored(f.application, "PRS_KV_SIGN").toString(), QStringLiteral("DAK Köln "));
    QCOMPARE(stored(f.application, "PRS_KV_NUMBER").toString(), QStringLiteral("A123456789 "));
    // Back to "Ja": the one fund shows there too.
    click(f, "KvYes");
    QCOMPARE(text(f, "KvSignYes"), QStringLiteral("DAK Köln"));
    // Reloading the page reads the row again and gives the same text.
    f.showPage(1);
    QCOMPARE(text(f, "KvSignYes"), QStringLiteral("DAK Köln"));
}

void InsurancePagesTest::neverInsuredEmptiesTheFund() {
    PersonsFixture f;
    seed(f.application, "PRS_KV_NO=?, PRS_KV_NO_LAST_YES=?, PRS_KV_SIGN=?, PRS_KV_NUMBER=?",
         {true, true, "BKK Süd ", "B987 "});
    f.showPage(1);
    QVERIFY(checked(f, "KvLast"));
    QCOMPARE(text(f, "KvSignLast"), QStringLiteral("BKK Süd"));

    // KvNever empties fund name and number in the row to a single space. A later tick on KvLast
    // brings neither back, in the row or on screen.
    click(f, "KvNever");
    QVERIFY(!checked(f, "KvLast"));
    QVERIFY(!shown(f, "KvSignLast"));
    QCOMPARE(stored(f.application, "PRS_KV_SIGN").toString(), QStringLiteral(" "));
    QCOMPARE(stored(f.application, "PRS_KV_NUMBER").toString(), QStringLiteral(" "));
    QCOMPARE(stored(f.application, "PRS_KV_NO_NEVER").toBool(), true);
    QCOMPARE(stored(f.application, "PRS_KV_NO_LAST_YES").toBool(), false);

    click(f, "KvLast");
    QVERIFY(shown(f, "KvSignLast"));
    QCOMPARE(text(f, "KvSignLast"), QString());
    QCOMPARE(text(f, "KvNumberLast"), QString());
    QCOMPARE(stored(f.application, "PRS_KV_SIGN").toString(), QStringLiteral(" "));
    QCOMPARE(stored(f.application, "PRS_KV_NO_NEVER").toBool(), false);
    QCOMPARE(stored(f.application, "PRS_KV_NO_LAST_YES").toBool(), true);

    // Unticking "bisher nicht" through "Ja" blanks too, since the click changed it.
    seed(f.application, "PRS_KV_NO_NEVER=?, PRS_KV_NO_LAST_YES=?, PRS_KV_SIGN=?", {true, false, "IKK "});
    f.showPage(1);
    QVERIFY(checked(f, "KvNever"));
    // KvNever was ticked when the page loaded, so this click on KvYes changes it and blanks the
    // seeded fund, just as KvNever did above.
    click(f, "KvYes");
    QCOMPARE(text(f, "KvSignYes"), QString());
    QCOMPARE(stored(f.application, "PRS_KV_SIGN").toString(), QStringLiteral(" "));
    QCOMPARE(stored(f.application, "PRS_KV_YES").toBool(), true);
    QCOMPARE(stored(f.application, "PRS_KV_NO_NEVER").toBool(), false);
}

// The exemption rows exist twice, on page 3 under RvExempt and on page 1 under KvPrivate. Each
// pair of twin boxes writes one column, so a click in one place ticks its twin.
void InsurancePagesTest::exemptionAnswersAreOneSetInTwoPlaces() {
    PersonsFixture f;
    f.showPage(3);
    click(f, "RvNo");
    click(f, "RvExempt");
    QVERIFY(shown(f, "ExemptionRows3"));
    // SubsidyKv3 and SubsidyKv1 share PRS_KV_NO_PKV_KKV.
    click(f, "SubsidyKv3");
    QVERIFY(checked(f, "SubsidyKv1"));
    QCOMPARE(stored(f.application, "PRS_KV_NO_PKV_KKV").toBool(), true);
    click(f, "NoticePv3");
    QVERIFY(checked(f, "NoticePv1"));
    QCOMPARE(stored(f.application, "PRS_KV_NO_PKV_PPV_FRM").toBool(), true);
    QCOMPARE(stored(f.application, "PRS_KV_NO_PKV_KKV").toBool(), true);
    QCOMPARE(stored(f.application, "PRS_RV_NO_MUSTNOT").toBool(), true);

    // And the other way round, from page 1.
    f.showPage(1);
    click(f, "KvNo");
    // KvPrivate opens ExemptionRows1, which already shows the tick made on page 3.
    click(f, "KvPrivate");
    QVERIFY(shown(f, "ExemptionRows1"));
    QVERIFY(checked(f, "SubsidyKv1"));
    click(f, "SubsidyPv1");
    QVERIFY(checked(f, "SubsidyPv3"));
    QCOMPARE(stored(f.application, "PRS_KV_NO_PKV_PPV").toBool(), true);
    QCOMPARE(stored(f.application, "PRS_KV_NO_PKV_YES").toBool(), true);
    // After the round trip, page 3 shows all three ticks. NoticeKv3, never clicked, stays empty.
    f.showPage(3);
    QVERIFY(checked(f, "SubsidyKv3"));
    QVERIFY(checked(f, "SubsidyPv3"));
    QVERIFY(checked(f, "NoticePv3"));
    QVERIFY(!checked(f, "NoticeKv3"));
}

// SubsidyRv1 and SubsidyRv3 read PRS_KV_NO_PKV_RV, a column separate from PRS_KV_NO_PKV_KKV.
// Ticking or unticking one of them leaves the other column as it was.
void InsurancePagesTest::pensionSubsidyHasItsOwnColumn() {
    PersonsFixture f;
    seed(f.application, "PRS_KV_NO=?, PRS_KV_NO_PKV_YES=?, PRS_KV_NO_PKV_RV=?", {true, true, true});
    f.showPage(1);
    QVERIFY(checked(f, "SubsidyRv1"));
    QVERIFY(checked(f, "SubsidyRv3"));
    QVERIFY(!checked(f, "SubsidyKv1"));
    click(f, "SubsidyKv1");
    QCOMPARE(stored(f.application, "PRS_KV_NO_PKV_KKV").toBool(), true);
    QCOMPARE(stored(f.application, "PRS_KV_NO_PKV_RV").toBool(), true);
    click(f, "SubsidyRv1");
    QCOMPARE(stored(f.application, "PRS_KV_NO_PKV_RV").toBool(), false);
    QCOMPARE(stored(f.application, "PRS_KV_NO_PKV_KKV").toBool(), true);
}

void InsurancePagesTest::separatedPartnerNoBlanksItsData() {
    PersonsFixture f;
    // The birthday is seeded year-month-day and shown as day.month.year.
    seed(f.application,
         "PSR_SPLIT_YES=?, PRS_SPLIT_NO=?, PRS_SPLIT_NAME=?, PRS_SPLIT_VNAME=?, PRS_SPLIT_BIRTHDAY=?, "
         "PRS_SPLIT_KV_YES=?, PRS_SPLIT_KV_SIGN=?, PRS_SPLIT_KV_NUMBER=?",
         {true, false, "Meier ", "Jörg ", "1970-07-07", true, "TK ", "T55 "});
    f.showPage(2);
    QVERIFY(shown(f, "SplitBlock"));
    QCOMPARE(text(f, "SplitName"), QStringLiteral("Meier"));
    QCOMPARE(text(f, "SplitBirthday"), QStringLiteral("07.07.1970"));
    QVERIFY(shown(f, "SplitKvSign"));

    // SplitNo closes the block, blanks the text columns to one space and sets the birthday to
    // NULL. The SplitKv answer keeps its value true.
    click(f, "SplitNo");
    QVERIFY(!shown(f, "SplitBlock"));
    QCOMPARE(stored(f.application, "PSR_SPLIT_YES").toBool(), false);
    QCOMPARE(stored(f.application, "PRS_SPLIT_NO").toBool(), true);
    QCOMPARE(stored(f.application, "PRS_SPLIT_KV_YES").toBool(), true);
    for (const char* column :
         {"PRS_SPLIT_NAME", "PRS_SPLIT_VNAME", "PRS_SPLIT_KV_SIGN", "PRS_SPLIT_KV_NUMBER"})
        QCOMPARE(stored(f.application, column).toString(), QStringLiteral(" "));
    QVERIFY(stored(f.application, "PRS_SPLIT_BIRTHDAY").isNull());

    // What the row no longer holds does not come back on screen either.
    click(f, "SplitYes");
    // Reopening shows every field empty, because the fields are read from the blanked row.
    QVERIFY(shown(f, "SplitBlock"));
    for (const char* field : {"SplitName", "SplitFirstName", "SplitBirthday", "SplitKvSign", "SplitKvNumber"})
        QCOMPARE(text(f, field), QString());

    typeText(f.find<QLineEdit>("SplitName"), QStringLiteral("Weiß"));
    // A birthday typed as day.month.year is stored as year-month-day.
    typeText(f.find<QLineEdit>("SplitBirthday"), QStringLiteral("02.03.1971"));
    QCOMPARE(stored(f.application, "PRS_SPLIT_NAME").toString(), QStringLiteral("Weiß "));
    QCOMPARE(stored(f.application, "PRS_SPLIT_BIRTHDAY").toString(), QStringLiteral("1971-03-02"));
    QCOMPARE(stored(f.application, "PSR_SPLIT_YES").toBool(), true);
}

void InsurancePagesTest::compulsoryInsuranceNoBlanksTheFund() {
    PersonsFixture f;
    seed(f.application,
         "PSR_SPLIT_YES=?, PRS_SPLIT_NO=?, PRS_SPLIT_NAME=?, PRS_SPLIT_KV_YES=?, PRS_SPLIT_KV_SIGN=?, "
         "PRS_SPLIT_KV_NUMBER=?",
         {true, false, "Meier ", true, "TK ", "T55 "});
    f.showPage(2);
    // SplitKvNo blanks only the fund sign and number and keeps the separated partner's name.
    // SplitKvYes afterwards shows an empty fund field.
    click(f, "SplitKvNo");
    QVERIFY(!shown(f, "SplitKvSign"));
    QVERIFY(!shown(f, "SplitKvNumberLabel"));
    QCOMPARE(stored(f.application, "PRS_SPLIT_KV_NO").toBool(), true);
    QCOMPARE(stored(f.application, "PRS_SPLIT_KV_SIGN").toString(), QStringLiteral(" "));
    QCOMPARE(stored(f.application, "PRS_SPLIT_KV_NUMBER").toString(), QStringLiteral(" "));
    QCOMPARE(stored(f.application, "PRS_SPLIT_NAME").toString(), QStringLiteral("Meier "));
    click(f, "SplitKvYes");
    QCOMPARE(text(f, "SplitKvSign"), QString());
}

void InsurancePagesTest::mainInsuredPersonDependsOnTheAgeQuestion() {
    PersonsFixture f;
    f.addPerson();
    const QString child = f.addPerson();
    // The further person's age question names the 14th year.
    f.showPage(2);
    QCOMPARE(
        f.find<QLabel>("AgeQuestion")->text(),
        QStringLiteral("Angaben, wenn das 14. Lebensjahr noch nicht vollendet ist. Ist das 14. Lebensjahr "
                       "vollendet?"));
    // AgeNo opens MainBlock with MainKvYes ticked. Each typed field goes to its own PRS_23 column
    // with a trailing space, and the birthday is stored year-month-day.
    click(f, "AgeNo");
    QVERIFY(shown(f, "MainBlock"));
    QVERIFY(checked(f, "MainKvYes"));
    typeText(f.find<QLineEdit>("MainName"), QStringLiteral("Groß"));
    typeText(f.find<QLineEdit>("MainFirstName"), QStringLiteral("Eva"));
    typeText(f.find<QLineEdit>("MainKvSign"), QStringLiteral("Barmer"));
    typeText(f.find<QLineEdit>("MainKvNumber"), QStringLiteral("Z1"));
    typeText(f.find<QLineEdit>("MainBirthday"), QStringLiteral("01.01.1970"));
    QCOMPARE(stored(child, "PRS_23_NO").toBool(), true);
    QCOMPARE(stored(child, "PRS_23_YES").toBool(), false);
    QCOMPARE(stored(child, "PRS_23_KV_YES").toBool(), true);
    QCOMPARE(stored(child, "PRS_23_YES_NAME").toString(), QStringLiteral("Groß "));
    QCOMPARE(stored(child, "PRS_23_YES_VNAME").toString(), QStringLiteral("Eva "));
    QCOMPARE(stored(child, "PRS_23_KV_YES_NAME").toString(), QStringLiteral("Barmer "));
    QCOMPARE(stored(child, "PRS_23_YES_NUMBER").toString(), QStringLiteral("Z1 "));
    QCOMPARE(stored(child, "PRS_23_YES_BIRTHDAY").toString(), QStringLiteral("1970-01-01"));

    // MainKvNo blanks only the fund name and number and keeps the main insured person's name.
    click(f, "MainKvNo");
    QCOMPARE(stored(child, "PRS_23_KV_YES_NAME").toString(), QStringLiteral(" "));
    QCOMPARE(stored(child, "PRS_23_YES_NUMBER").toString(), QStringLiteral(" "));
    QCOMPARE(stored(child, "PRS_23_YES_NAME").toString(), QStringLiteral("Groß "));

    // AgeYes closes the block and blanks the whole main insured person, including the birthday,
    // which becomes NULL. The screen is cleared as well.
    click(f, "AgeYes");
    QVERIFY(!shown(f, "MainBlock"));
    QCOMPARE(stored(child, "PRS_23_YES_NAME").toString(), QStringLiteral(" "));
    QVERIFY(stored(child, "PRS_23_YES_BIRTHDAY").isNull());
    QCOMPARE(text(f, "MainName"), QString());

    // The label follows the selected person: back on the applicant, it names the 23rd year again.
    f.selectRow(0);
    QVERIFY(f.find<QLabel>("AgeQuestion")->text().contains(QStringLiteral("23. Lebensjahr")));
}

// Both date fields of page 2 must be reloaded for each row. The partner's row holds no dates, so
// the applicant's dates must not remain on screen after switching.
void InsurancePagesTest::dateOfAnotherPersonIsNotCarriedOver() {
    PersonsFixture f;
    seed(f.application,
         "PSR_SPLIT_YES=?, PRS_SPLIT_NO=?, PRS_SPLIT_BIRTHDAY=?, PRS_23_YES=?, PRS_23_NO=?, "
         "PRS_23_YES_BIRTHDAY=?",
         {true, false, "1970-07-07", false, true, "1960-01-02"});
    const QString partner = f.addPerson();
    seed(partner, "PSR_SPLIT_YES=?, PRS_SPLIT_NO=?, PRS_23_YES=?, PRS_23_NO=?", {true, false, false, true});
    // addPerson left the partner selected, so the applicant is selected first to see the seeded
    // dates.
    f.selectRow(0);
    f.showPage(2);
    QCOMPARE(text(f, "SplitBirthday"), QStringLiteral("07.07.1970"));
    QCOMPARE(text(f, "MainBirthday"), QStringLiteral("02.01.1960"));
    f.selectRow(1);
    QVERIFY(shown(f, "SplitBlock"));
    QCOMPARE(text(f, "SplitBirthday"), QString());
    QCOMPARE(text(f, "MainBirthday"), QString());
}

void InsurancePagesTest::pensionYesEmptiesTheNumberOnScreenOnly() {
    PersonsFixture f;
    seed(f.application, "PRS_RV_YES=?, PRS_RV_YES_RVBUND=?, PRS_RV_YES_NUMBER=?",
         {true, true, "12 150875 M 123 "});
    f.showPage(3);
    QCOMPARE(text(f, "RvNumber"), QStringLiteral("12 150875 M 123"));

    // RvNo hides the number, ticks RvNever by itself and sets Bund to false, while the stored
    // number stays.
    click(f, "RvNo");
    QVERIFY(!shown(f, "RvNumber"));
    QVERIFY(checked(f, "RvNever"));
    QCOMPARE(stored(f.application, "PRS_RV_YES").toBool(), false);
    QCOMPARE(stored(f.application, "PRS_RV_NO").toBool(), true);
    QCOMPARE(stored(f.application, "PRS_RV_YES_RVBUND").toBool(), false);
    QCOMPARE(stored(f.application, "PRS_RV_NO_NEVER").toBool(), true);

    // Back on Ja, the field shows empty even though the row still holds the old number. Bund and
    // the never answer return to Ja's defaults.
    click(f, "RvYes");
    QVERIFY(shown(f, "RvNumber"));
    QCOMPARE(text(f, "RvNumber"), QString());
    QCOMPARE(stored(f.application, "PRS_RV_YES_NUMBER").toString(), QStringLiteral("12 150875 M 123 "));
    QCOMPARE(stored(f.application, "PRS_RV_YES").toBool(), true);
    QCOMPARE(stored(f.application, "PRS_RV_YES_RVBUND").toBool(), true);
    QCOMPARE(stored(f.application, "PRS_RV_NO_NEVER").toBool(), false);

    // Typing replaces the stored number, and RvKnapp and RvBund exclude each other.
    typeText(f.find<QLineEdit>("RvNumber"), QStringLiteral("65 170839 J 003"));
    QCOMPARE(stored(f.application, "PRS_RV_YES_NUMBER").toString(), QStringLiteral("65 170839 J 003 "));
    click(f, "RvKnapp");
    QVERIFY(!checked(f, "RvBund"));
    QCOMPARE(stored(f.application, "PRS_RV_YES_RVBUND").toBool(), false);
    QCOMPARE(stored(f.application, "PRS_RV_YES_RVKNAPP").toBool(), true);
}

void InsurancePagesTest::pensionNoAnswers() {
    PersonsFixture f;
    f.showPage(3);
    click(f, "RvNo");
    QVERIFY(!shown(f, "RvPlace"));
    // RvPlace appears only with RvToApply, and ticking RvToApply clears RvNever.
    click(f, "RvToApply");
    QVERIFY(shown(f, "RvPlace"));
    QVERIFY(!checked(f, "RvNever"));
    typeText(f.find<QLineEdit>("RvPlace"), QStringLiteral("Izmir/Türkei"));
    QCOMPARE(stored(f.application, "PRS_RV_NO_ANTRAG_STATE").toString(), QStringLiteral("Izmir/Türkei "));
    QCOMPARE(stored(f.application, "PRS_RV_NO_ANTRAG_WANT").toBool(), true);
    QCOMPARE(stored(f.application, "PRS_RV_NO_NEVER").toBool(), false);
    // Reloading page 3 shows the answer and the place read back from the row.
    f.showPage(3);
    QVERIFY(checked(f, "RvToApply"));
    QCOMPARE(text(f, "RvPlace"), QStringLiteral("Izmir/Türkei"));

    // RvApplied hides the place, empties it on screen and unticks RvToApply.
    click(f, "RvApplied");
    QVERIFY(!shown(f, "RvPlace"));
    QCOMPARE(text(f, "RvPlace"), QString());
    QCOMPARE(stored(f.application, "PRS_RV_NO_ANTRAG_IS").toBool(), true);
    QCOMPARE(stored(f.application, "PRS_RV_NO_ANTRAG_WANT").toBool(), false);
    // Unticking the ticked answer leaves the question of "Nein" open.
    click(f, "RvApplied");
    QCOMPARE(stored(f.application, "PRS_RV_NO_ANTRAG_IS").toBool(), false);
    QCOMPARE(stored(f.application, "PRS_RV_NO").toBool(), true);
}

void InsurancePagesTest::additionalNeeds() {
    PersonsFixture f;
    // Needs are read with storedNeed from MOREPOWER. Every edit here goes to the partner, who
    // stays selected after addPerson.
    const QString partner = f.addPerson();
    f.showPage(4);
    click(f, "PregnantBox");
    typeText(f.find<QLineEdit>("DeliveryEdit"), QStringLiteral("Mitte März"));
    QCOMPARE(storedNeed(partner, "MOP_PREGNANT_YES").toBool(), true);
    QCOMPARE(storedNeed(partner, "MOP_PREGNANT_UNTIL").toString(), QStringLiteral("Mitte März "));
    // While PregnantBox is ticked, a click on another box keeps the delivery date.
    click(f, "DisabledBox");
    QCOMPARE(storedNeed(partner, "MOP_BEHINDERT").toBool(), true);
    QCOMPARE(storedNeed(partner, "MOP_PREGNANT_UNTIL").toString(), QStringLiteral("Mitte März "));

    // Unticking PregnantBox blanks the delivery date in the row and on screen and leaves the other
    // needs as they are.
    click(f, "PregnantBox");
    QCOMPARE(storedNeed(partner, "MOP_PREGNANT_YES").toBool(), false);
    QCOMPARE(storedNeed(partner, "MOP_PREGNANT_UNTIL").toString(), QStringLiteral(" "));
    QCOMPARE(text(f, "DeliveryEdit"), QString());
    QCOMPARE(storedNeed(partner, "MOP_BEHINDERT").toBool(), true);

    // A date typed without the box is kept until the next click on any of the five.
    typeText(f.find<QLineEdit>("DeliveryEdit"), QStringLiteral("1.5."));
    QCOMPARE(storedNeed(partner, "MOP_PREGNANT_UNTIL").toString(), QStringLiteral("1.5. "));
    // SingleParentBox is one of the five boxes, so this click blanks the date typed while
    // PregnantBox was unticked.
    click(f, "SingleParentBox");
    QCOMPARE(storedNeed(partner, "MOP_ALONE_YES").toBool(), true);
    QCOMPARE(storedNeed(partner, "MOP_PREGNANT_UNTIL").toString(), QStringLiteral(" "));

    // The long captions are part of their boxes.
    QTest::mouseClick(f.find<QLabel>("NoWorkGBoxCaption"), Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(checked(f, "NoWorkGBox"));
    QCOMPARE(storedNeed(partner, "MMOP_NOWORK_YES").toBool(), true);
    QCOMPARE(storedNeed(f.application, "MMOP_NOWORK_YES").toBool(), false);
}

void InsurancePagesTest::additionalNeedsLoad() {
    PersonsFixture f;
    // Each person's needs are seeded straight into MOREPOWER. Page 4 must show the selected
    // person's set and replace it completely when the row changes.
    seedNeeds(f.application, "MOP_PREGNANT_YES=?, MOP_PREGNANT_UNTIL=?, MOP_MORE_FOOT=?, MMOP_NOWORK_YES=?",
              {true, "20.04.2027 ", true, true});
    const QString partner = f.addPerson();
    seedNeeds(partner, "MOP_ALONE_YES=?, MOP_BEHINDERT=?", {true, true});
    // The partner is still selected from addPerson, so page 4 shows the partner's two needs.
    f.showPage(4);
    QVERIFY(checked(f, "SingleParentBox"));
    QVERIFY(checked(f, "DisabledBox"));
    QVERIFY(!checked(f, "PregnantBox"));
    // On the applicant, every box follows that row. The delivery field is shown because
    // PregnantBox is ticked, and it holds the seeded text trimmed.
    f.selectRow(0);
    QVERIFY(checked(f, "PregnantBox"));
    QVERIFY(!checked(f, "SingleParentBox"));
    QVERIFY(!checked(f, "DisabledBox"));
    QVERIFY(checked(f, "CostlyFoodBox"));
    QVERIFY(checked(f, "NoWorkGBox"));
    QCOMPARE(text(f, "DeliveryEdit"), QStringLiteral("20.04.2027"));
    QVERIFY(shown(f, "DeliveryEdit"));
}

QTEST_MAIN(InsurancePagesTest)
#include "tst_personmainform_insurance.moc"
