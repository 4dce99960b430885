// Page 0 of the persons dialog: what each user action writes, and what a stored row loads as.
#include "tst_personmainform.h"

#include "Editors.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>

namespace {

using Step = std::function<void(PersonsFixture&)>;
using Expected = QVector<QPair<QString, QVariant>>;

// An invalid QVariant is the marker for a NULL column: userActionsWrite checks such an expectation
// with isNull instead of comparing text, so `noDate()` in an expected list means the date column
// must hold no value at all.
QVariant noDate() {
    return QVariant();
}

// One row of the data-driven write test. It says which person's page to open, what to store in
// that person's row beforehand, what the user does, which PERSON columns must hold what
// afterwards, and optionally what the widgets must show. Expected text values carry one trailing
// blank, and an emptied text field is expected as a single blank " ", never as an empty string.
struct Case {
    const char* name;
    int person; // 0 the applicant; n: the n-th person added with "Neu" (1 partner, 2 further person)
    // Comma-separated `COLUMN=?` assignments written to the person's row before the page opens,
    // with one entry in `values` per placeholder in the same order; an empty seed leaves the row
    // as the fixture or addPerson created it.
    QString seed;
    store::Values values;
    // Runs after showPage(0), so every widget it finds belongs to the page of the person chosen by
    // `person`.
    Step act;
    Expected expected; // PERSON columns afterwards; an invalid value stands for NULL
    Step screen;       // what the page shows afterwards
};

// Looks the button up by object name and clicks it; QAbstractButton covers both the check boxes
// and the radio buttons of the page.
void clickNamed(PersonsFixture& f, const char* name) {
    clickBox(f.find<QAbstractButton>(name));
}

// Built once on first call. Both userActionsWrite_data and userActionsWrite index into this same
// vector, so a row index always names the same case. Example, the second case: GESCH_IS is ticked
// and all three since-columns hold "2010 "; typing "-11" must give GESCH_SINCE "2010-11 " and
// blank out the other two as " ".
const QVector<Case>& writeCases() {
    static const QVector<Case> cases = {
        {"geschieden seit copies the since-text into all three",
         0,
         "PRS_FAMILY_PARTNER_SPLIT=?, PRS_FAMILY_PARTNER_SPLITSINCE=?",
         {true, "05/2010 "},
         [](PersonsFixture& f) { clickNamed(f, "FamilyDivorced"); },
         {{"PRS_FAMILY_PARTNER_SPLIT", false},
          {"PRS_FAMILY_GESCH_IS", true},
          {"PRS_FAMILY_PARTNER_SPLITSINCE", "05/2010 "},
          {"PRS_FAMILY_GESCH_SINCE", "05/2010 "},
          {"PRS_FAMILY_WITW_SINCE", "05/2010 "}},
         [](PersonsFixture& f) { QVERIFY(f.find<QLineEdit>("FamilySinceEdit")->isVisible()); }},
        {"typing the since-text keeps it only in the chosen status",
         0,
         "PRS_FAMILY_GESCH_IS=?, PRS_FAMILY_GESCH_SINCE=?, PRS_FAMILY_PARTNER_SPLITSINCE=?, "
         "PRS_FAMILY_WITW_SINCE=?",
         {true, "2010 ", "2010 ", "2010 "},
         [](PersonsFixture& f) { typeMore(f.find<QLineEdit>("FamilySinceEdit"), "-11"); },
         {{"PRS_FAMILY_PARTNER_SPLITSINCE", " "},
          {"PRS_FAMILY_GESCH_SINCE", "2010-11 "},
          {"PRS_FAMILY_WITW_SINCE", " "}},
         {}},
        {"ledig empties and hides the since-field",
         0,
         "PRS_FAMILY_WITW_IS=?, PRS_FAMILY_WITW_SINCE=?",
         {true, "2001 "},
         [](PersonsFixture& f) { clickNamed(f, "FamilySingle"); },
         {{"PRS_FAMILY_LEDIG", true},
          {"PRS_FAMILY_WITW_IS", false},
          {"PRS_FAMILY_WITW_SINCE", " "},
          {"PRS_FAMILY_GESCH_SINCE", " "}},
         [](PersonsFixture& f) {
             // After ledig, the since-edit is hidden and also emptied, matching the single blanks
             // expected in WITW_SINCE and GESCH_SINCE.
             QVERIFY(!f.find<QLineEdit>("FamilySinceEdit")->isVisible());
             QCOMPARE(f.find<QLineEdit>("FamilySinceEdit")->text(), QString());
         }},
        {"clicking the ticked Deutsch answers andere with no citizenship",
         0,
         "PRS_STATE_GR=?",
         {true},
         [](PersonsFixture& f) { clickNamed(f, "GermanBox"); },
         {{"PRS_STATE_GR", false}, {"PRS_STATE_OTHER", true}, {"PRS_STATE_SIGN", " "}},
         [](PersonsFixture& f) {
             // Unticking a ticked Deutsch ticks andere and shows the citizenship edit, while
             // PRS_STATE_SIGN is stored as a single blank.
             QVERIFY(f.find<QCheckBox>("OtherStateBox")->isChecked());
             QVERIFY(f.find<QLineEdit>("StateEdit")->isVisible());
         }},
        {"Deutsch empties another citizenship",
         0,
         "PRS_STATE_OTHER=?, PRS_STATE_SIGN=?",
         {true, "polnisch "},
         [](PersonsFixture& f) { clickNamed(f, "GermanBox"); },
         {{"PRS_STATE_GR", true}, {"PRS_STATE_OTHER", false}, {"PRS_STATE_SIGN", " "}},
         [](PersonsFixture& f) {
             // Ticking Deutsch hides the citizenship edit and clears its text, so nothing of
             // "polnisch" is left on screen or in PRS_STATE_SIGN.
             QVERIFY(!f.find<QLineEdit>("StateEdit")->isVisible());
             QCOMPARE(f.find<QLineEdit>("StateEdit")->text(), QString());
         }},
        {"the citizenship is typed",
         1,
         "PRS_STATE_OTHER=?",
         {true},
         [](PersonsFixture& f) { typeText(f.find<QLineEdit>("StateEdit"), "türkisch"); },
         {{"PRS_STATE_SIGN", "türkisch "}, {"PRS_STATE_OTHER", true}},
         {}},
        {"education Nein stores month and year as single blanks",
         0,
         "PRS_AZUBI_YES=?, PRS_AZUBI_NO=?, PRS_AZUBI_UNTIL_MONTH=?, PRS_AZUBI_UNTIL_YEAR=?",
         {true, false, "März ", "2012 "},
         [](PersonsFixture& f) { clickNamed(f, "NoEducationBox"); },
         {{"PRS_AZUBI_YES", false},
          {"PRS_AZUBI_NO", true},
          {"PRS_AZUBI_PROF", false},
          {"PRS_AZUBI_UNTIL_MONTH", " "},
          {"PRS_AZUBI_UNTIL_YEAR", " "}},
         [](PersonsFixture& f) {
             // With Nein the month combo is hidden and has no selection (-1), and the year spin
             // shows 2006, while both columns hold a single blank. In the berufl. Ausbild. case
             // that same 2006 is stored as "2006 " because the answer is no longer Nein.
             QVERIFY(!f.find<QComboBox>("MonthCombo")->isVisible());
             QCOMPARE(f.find<QComboBox>("MonthCombo")->currentIndex(), -1);
             QCOMPARE(f.find<QSpinBox>("YearSpin")->value(), 2006);
         }},
        {"Schüler / Student with month and year",
         1,
         {},
         {},
         [](PersonsFixture& f) {
             // Person 1 starts with no seed, so Schüler / Student is ticked from an empty answer;
             // the expected value shows that index 6 stores as "Juli ".
             clickNamed(f, "SchoolBox");
             choose(f.find<QComboBox>("MonthCombo"), 6);
             auto* year = f.find<QSpinBox>("YearSpin");
             // Selecting the spin's text first makes "2011" replace the current value instead of
             // being typed after it.
             year->selectAll();
             QTest::keyClicks(year, "2011");
         },
         {{"PRS_AZUBI_YES", true},
          {"PRS_AZUBI_NO", false},
          {"PRS_AZUBI_UNTIL_MONTH", "Juli "},
          {"PRS_AZUBI_UNTIL_YEAR", "2011 "}},
         [](PersonsFixture& f) {
             QVERIFY(f.find<QComboBox>("MonthCombo")->isVisible());
             QVERIFY(f.find<QLabel>("YearLabel")->isVisible());
         }},
        {"berufl. Ausbild. unticks Schüler / Student",
         0,
         "PRS_AZUBI_YES=?",
         {true},
         [](PersonsFixture& f) { clickNamed(f, "VocationalBox"); },
         {{"PRS_AZUBI_YES", false},
          {"PRS_AZUBI_PROF", true},
          {"PRS_AZUBI_NO", false},
          {"PRS_AZUBI_UNTIL_MONTH", " "},
          {"PRS_AZUBI_UNTIL_YEAR", "2006 "}},
         [](PersonsFixture& f) { QVERIFY(!f.find<QCheckBox>("SchoolBox")->isChecked()); }},
        {"a month is not stored while education is Nein",
         0,
         "PRS_AZUBI_NO=?",
         {true},
         [](PersonsFixture& f) { choose(f.find<QComboBox>("MonthCombo"), 2); },
         {{"PRS_AZUBI_UNTIL_MONTH", " "}},
         {}},
        {"an invalid birth date is not saved, not even with the names",
         0,
         "PRS_BIRTHDAY=?",
         {"1980-05-01"},
         [](PersonsFixture& f) {
             // 31.02.1990 is no date, so nothing is written for it. The name is typed afterwards
             // so that the row is written again. PRS_BIRTHDAY must still hold the seeded
             // 1980-05-01, while the name, "Müller" in the fixture, becomes "Müllerx ".
             typeText(f.find<QLineEdit>("BirthdayEdit"), "31.02.1990");
             typeMore(f.find<QLineEdit>("NameEdit"), "x");
         },
         {{"PRS_BIRTHDAY", "1980-05-01"}, {"PRS_NAME", "Müllerx "}},
         [](PersonsFixture& f) {
             // The person list shows the name in column 1 and the birth date as dd.MM.yyyy in
             // column 3; the first argument is the person's row, 0 for the applicant.
             QCOMPARE(f.cell(0, 3), QStringLiteral("01.05.1980"));
             QCOMPARE(f.cell(0, 1), QStringLiteral("Müllerx"));
             // The edit keeps the mistyped text so it can be corrected, even though the stored
             // date and the list still show 01.05.1980.
             QCOMPARE(f.find<QLineEdit>("BirthdayEdit")->text(), QStringLiteral("31.02.1990"));
         }},
        {"a birth date in the future is refused, the stored one kept",
         0,
         "PRS_BIRTHDAY=?",
         {"1980-05-01"},
         [](PersonsFixture& f) { typeText(f.find<QLineEdit>("BirthdayEdit"), "01.01.2999"); },
         {{"PRS_BIRTHDAY", "1980-05-01"}},
         [](PersonsFixture& f) {
             // A future date is handled differently from an impossible one: the edit falls back to
             // the stored 01.05.1980, and one message says so.
             QCOMPARE(f.find<QLineEdit>("BirthdayEdit")->text(), QStringLiteral("01.05.1980"));
             QCOMPARE(f.cell(0, 3), QStringLiteral("01.05.1980"));
             QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("Das Geburtsdatum 01.01.2999 liegt in der "
                                                                     "Zukunft.\nDas bisherige Geburtsdatum bleibt "
                                                                     "erhalten.")});
             // The message is cleared here because userActionsWrite ends by requiring that no
             // message is left.
             f.messages.clear();
         }},
        {"a valid birth date is saved and shown in the list",
         1,
         {},
         {},
         [](PersonsFixture& f) { typeText(f.find<QLineEdit>("BirthdayEdit"), "24.12.1985"); },
         {{"PRS_BIRTHDAY", "1985-12-24"}},
         [](PersonsFixture& f) { QCOMPARE(f.cell(1, 3), QStringLiteral("24.12.1985")); }},
        {"an emptied birth date is no date",
         0,
         "PRS_BIRTHDAY=?",
         {"1980-05-01"},
         [](PersonsFixture& f) { typeText(f.find<QLineEdit>("BirthdayEdit"), ""); },
         {{"PRS_BIRTHDAY", noDate()}},
         [](PersonsFixture& f) { QCOMPARE(f.cell(0, 3), QString()); }},
        {"names with quotes and umlauts",
         1,
         {},
         {},
         [](PersonsFixture& f) {
             // Quotes, a hyphen, umlauts and ß must reach the columns unchanged apart from the
             // trailing blank. With no seed, PRS_BIRTHDAY stays NULL.
             typeText(f.find<QLineEdit>("NameEdit"), "O'Brien-Müller");
             typeText(f.find<QLineEdit>("FirstNameEdit"), "Zoë \"Zo\"");
             typeText(f.find<QLineEdit>("BirthNameEdit"), "Groß");
             typeText(f.find<QLineEdit>("BirthTownEdit"), "Köln");
         },
         {{"PRS_NAME", "O'Brien-Müller "},
          {"PRS_VNAME", "Zoë \"Zo\" "},
          {"PRS_BIRTHNAME", "Groß "},
          {"PRS_BIRTHTOWN", "Köln "},
          {"PRS_BIRTHDAY", noDate()}},
         [](PersonsFixture& f) {
             QCOMPARE(f.cell(1, 1), QStringLiteral("O'Brien-Müller"));
             // The page title joins name and first name between "Personen - " and " - Allgemein",
             // here with the typed quotes kept as they are.
             QCOMPARE(f.dialog->Label1->text(),
                      QStringLiteral("Personen - O'Brien-Müller Zoë \"Zo\" - Allgemein"));
             QCOMPARE(f.dialog->currentDisplayName(), QStringLiteral("O'Brien-Müller Zoë \"Zo\""));
         }},
        {"Weiblich and Männlich",
         0,
         {},
         {},
         [](PersonsFixture& f) { clickNamed(f, "FemaleBox"); },
         {{"PRS_FEMALE", true}, {"PRS_MAN", false}},
         [](PersonsFixture& f) { QVERIFY(!f.find<QCheckBox>("MaleBox")->isChecked()); }},
        {"ability Ja empties the reason",
         0,
         "PRS_WORK_NO=?, PRS_WORK_NO_SIGN=?",
         {true, "krank "},
         [](PersonsFixture& f) { clickNamed(f, "WorkYes"); },
         {{"PRS_WORK_YES", true}, {"PRS_WORK_NO", false}, {"PRS_WORK_NO_SIGN", " "}},
         [](PersonsFixture& f) { QVERIFY(!f.find<QLineEdit>("WorkReasonEdit")->isVisible()); }},
        {"ability Nein with its reason",
         0,
         "PRS_WORK_YES=?",
         {true},
         [](PersonsFixture& f) {
             // The click comes before the typing; the reason is expected in PRS_WORK_NO_SIGN
             // together with WORK_NO ticked.
             clickNamed(f, "WorkNo");
             typeText(f.find<QLineEdit>("WorkReasonEdit"), "Rücken");
         },
         {{"PRS_WORK_YES", false}, {"PRS_WORK_NO", true}, {"PRS_WORK_NO_SIGN", "Rücken "}},
         {}},
        {"asylum and customer number",
         0,
         {},
         {},
         [](PersonsFixture& f) {
             // Ticking Ja must untick Nein in the row, and the customer number is stored as typed
             // with the trailing blank.
             clickNamed(f, "AsylumYes");
             typeText(f.find<QLineEdit>("ArgeNumberEdit"), "123D456");
         },
         {{"PRS_ASYL_YES", true}, {"PRS_ASYL_NO", false}, {"PRS_ARGE_NUMBER", "123D456 "}},
         {}},
        {"institution Ja with its start date",
         0,
         {},
         {},
         [](PersonsFixture& f) {
             // The two dates are typed in different forms, 01.02.2024 and 1.3.2025, and both must
             // be stored as ISO dates; InstitutionFrom is not touched and stays NULL.
             clickNamed(f, "InstitutionYes");
             typeText(f.find<QLineEdit>("InstitutionStart"), "01.02.2024");
             typeText(f.find<QLineEdit>("InstitutionUntil"), "1.3.2025");
         },
         {{"PRS_OUTDOR_YES", true},
          {"PRS_OUTDOR_NO", false},
          {"PRS_OUTDOR_START", "2024-02-01"},
          {"PRS_OUTDOR_FROM", noDate()},
          {"PRS_OUTDOR_UNTIL", "2025-03-01"}},
         [](PersonsFixture& f) { QVERIFY(f.find<QLabel>("InstitutionOrLabel")->isVisible()); }},
        {"a mistyped institution date keeps the stored one",
         0,
         "PRS_OUTDOR_YES=?, PRS_OUTDOR_NO=?, PRS_OUTDOR_START=?",
         {true, false, "2024-02-01"},
         [](PersonsFixture& f) {
             // 31.13.2024 has no month 13, so it is not written. After answering Nein the start
             // column still holds 2024-02-01, and the start edit is hidden.
             typeText(f.find<QLineEdit>("InstitutionStart"), "31.13.2024");
             clickNamed(f, "InstitutionNo");
         },
         {{"PRS_OUTDOR_YES", false}, {"PRS_OUTDOR_NO", true}, {"PRS_OUTDOR_START", "2024-02-01"}},
         [](PersonsFixture& f) { QVERIFY(!f.find<QLineEdit>("InstitutionStart")->isVisible()); }},
        {"relationship of a further person",
         2,
         {},
         {},
         [](PersonsFixture& f) { typeText(f.find<QLineEdit>("RelationEdit"), "Stieftochter"); },
         {{"PRS_VERWANDT", "Stieftochter "}, {"PRS_TYPE", 2}},
         [](PersonsFixture& f) {
             // For person 2, the further person, the relationship is free text: the combo is
             // hidden, the label reads "Verwandtschaftsverh.", and the row has PRS_TYPE 2.
             QVERIFY(!f.find<QComboBox>("RelationCombo")->isVisible());
             QCOMPARE(f.find<QLabel>("RelationLabel")->text(), QStringLiteral("Verwandtschaftsverh."));
         }},
    };
    return cases;
}

// What a stored row looks like on the page.
struct LoadCase {
    // The name given to the QTest row.
    const char* name;
    // Seed and values for the applicant's row, in the same `COLUMN=?` form as in Case.
    QString seed;
    store::Values values;
    // The checks run on the page after the applicant is selected.
    Step screen;
};

// Each case seeds only the applicant. storedRowsLoad first shows another person whose row
// conflicts with these values, so each check also proves that loading replaces what that person's
// row put on the page.
const QVector<LoadCase>& loadCases() {
    static const QVector<LoadCase> cases = {
        {"the last ticked marital status wins and shows its since-text",
         "PRS_FAMILY_LEDIG=?, PRS_FAMILY_WITW_IS=?, PRS_FAMILY_WITW_SINCE=?, PRS_FAMILY_GESCH_SINCE=?",
         {true, true, "2001 ", "1990 "},
         [](PersonsFixture& f) {
             // LEDIG and WITW_IS are both ticked in the seed, and widowed wins. The since-text
             // comes from WITW_SINCE ("2001 "), not GESCH_SINCE ("1990 "), and its trailing blank
             // is dropped.
             QVERIFY(f.find<QRadioButton>("FamilyWidowed")->isChecked());
             QVERIFY(!f.find<QRadioButton>("FamilySingle")->isChecked());
             QCOMPARE(f.find<QLineEdit>("FamilySinceEdit")->text(), QStringLiteral("2001"));
             QVERIFY(f.find<QLineEdit>("FamilySinceEdit")->isVisible());
         }},
        {"an unmatched month loads as no entry and a year that is no number as 2006",
         "PRS_AZUBI_YES=?, PRS_AZUBI_NO=?, PRS_AZUBI_UNTIL_MONTH=?, PRS_AZUBI_UNTIL_YEAR=?",
         {true, false, "Brumaire ", "zwanzig "},
         [](PersonsFixture& f) {
             // "Brumaire " matches no combo item and "zwanzig " is no number. The combo stays
             // visible because AZUBI_YES ticks Schüler / Student.
             QCOMPARE(f.find<QComboBox>("MonthCombo")->currentIndex(), -1);
             QCOMPARE(f.find<QSpinBox>("YearSpin")->value(), 2006);
             QVERIFY(f.find<QComboBox>("MonthCombo")->isVisible());
             QVERIFY(f.find<QCheckBox>("SchoolBox")->isChecked());
             QVERIFY(!f.find<QCheckBox>("NoEducationBox")->isChecked());
         }},
        {"a listed month and a year",
         "PRS_AZUBI_PROF=?, PRS_AZUBI_NO=?, PRS_AZUBI_UNTIL_MONTH=?, PRS_AZUBI_UNTIL_YEAR=?",
         {true, false, "März ", "2027 "},
         [](PersonsFixture& f) {
             // The stored "März " selects the item "März" once its trailing blank is dropped;
             // PRS_AZUBI_PROF ticks berufl. Ausbild.
             QCOMPARE(f.find<QComboBox>("MonthCombo")->currentText(), QStringLiteral("März"));
             QCOMPARE(f.find<QSpinBox>("YearSpin")->value(), 2027);
             QVERIFY(f.find<QCheckBox>("VocationalBox")->isChecked());
         }},
        {"no education answer hides month and year",
         "PRS_AZUBI_UNTIL_MONTH=?",
         {"Mai "},
         [](PersonsFixture& f) {
             // Only a month is stored, with no education answer, so month and its label stay
             // hidden; the row shown before had AZUBI_YES and "Juni ", and neither carries over.
             QVERIFY(!f.find<QComboBox>("MonthCombo")->isVisible());
             QVERIFY(!f.find<QLabel>("MonthLabel")->isVisible());
         }},
        {"institution dates where stored",
         "PRS_OUTDOR_YES=?, PRS_OUTDOR_NO=?, PRS_OUTDOR_START=?, PRS_OUTDOR_UNTIL=?",
         {true, false, "2023-04-05", "2024-06-30"},
         [](PersonsFixture& f) {
             // ISO dates show as dd.MM.yyyy. InstitutionFrom is empty even though the row shown
             // before held PRS_OUTDOR_FROM 2020-01-01.
             QCOMPARE(f.find<QLineEdit>("InstitutionStart")->text(), QStringLiteral("05.04.2023"));
             QCOMPARE(f.find<QLineEdit>("InstitutionFrom")->text(), QString());
             QCOMPARE(f.find<QLineEdit>("InstitutionUntil")->text(), QStringLiteral("30.06.2024"));
             QVERIFY(f.find<QLabel>("InstitutionFromLabel")->isVisible());
         }},
        {"names, sex, birth and the other answers",
         "PRS_BIRTHNAME=?, PRS_BIRTHTOWN=?, PRS_FEMALE=?, PRS_BIRTHDAY=?, PRS_STATE_GR=?, PRS_ASYL_YES=?, "
         "PRS_ASYL_NO=?, PRS_ARGE_NUMBER=?, PRS_WORK_YES=?",
         {"Schulz ", "Görlitz ", true, "1975-01-31", true, true, false, "962A12345 ", true},
         [](PersonsFixture& f) {
             // Stored text loads without its trailing blank, as "Schulz " becomes "Schulz".
             QCOMPARE(f.find<QLineEdit>("BirthNameEdit")->text(), QStringLiteral("Schulz"));
             QCOMPARE(f.find<QLineEdit>("BirthTownEdit")->text(), QStringLiteral("Görlitz"));
             QVERIFY(f.find<QCheckBox>("FemaleBox")->isChecked());
             QCOMPARE(f.find<QLineEdit>("BirthdayEdit")->text(), QStringLiteral("31.01.1975"));
             QCOMPARE(f.cell(0, 3), QStringLiteral("31.01.1975"));
             QVERIFY(f.find<QCheckBox>("GermanBox")->isChecked());
             // Ticked Deutsch hides the citizenship edit, just as ticked Ja for ability hides the
             // reason edit below.
             QVERIFY(!f.find<QLineEdit>("StateEdit")->isVisible());
             QVERIFY(f.find<QCheckBox>("AsylumYes")->isChecked());
             QCOMPARE(f.find<QLineEdit>("ArgeNumberEdit")->text(), QStringLiteral("962A12345"));
             QVERIFY(f.find<QCheckBox>("WorkYes")->isChecked());
             QVERIFY(!f.find<QLineEdit>("WorkReasonEdit")->isVisible());
         }},
    };
    return cases;
}

} // namespace

// Each test function builds its own PersonsFixture, so no case sees another's rows, widgets or
// messages.
class PersonalPageTest : public QObject {
    Q_OBJECT
private slots:
    void userActionsWrite_data();
    void userActionsWrite();
    void storedRowsLoad_data();
    void storedRowsLoad();
    void mistypedDateIsExplainedOnce();
};

// A row carries only an index; userActionsWrite looks the Case up again in the same static vector.
void PersonalPageTest::userActionsWrite_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < writeCases().size(); ++i)
        QTest::newRow(writeCases().at(i).name) << i;
}

// Opens the page for the chosen person, runs the action, then compares each expected column, runs
// the optional screen check, and requires that no message was shown.
void PersonalPageTest::userActionsWrite() {
    QFETCH(int, index);
    const Case& c = writeCases().at(index);
    PersonsFixture f;
    // Person 0 is the application's own person; each addPerson returns the new person, so `person`
    // 2 adds two and keeps the second.
    QString person = f.application;
    for (int i = 0; i < c.person; ++i)
        person = f.addPerson();
    if (!c.seed.isEmpty()) seed(person, c.seed, c.values);
    f.showPage(0);
    // After addPerson the page opens on the last added person, so this confirms the action acts on
    // the intended row.
    QCOMPARE(f.dialog->currentPerson(), person);

    c.act(f);
    // Invalid expectations mean NULL. Booleans are compared through toBool. Everything else is
    // compared as text prefixed with the column, so a failure names the column, for example
    // "PRS_NAME=Müllerx ".
    for (const auto& [column, value] : c.expected) {
        const QVariant actual = stored(person, column);
        if (!value.isValid())
            QVERIFY2(actual.isNull(), qPrintable(column + " holds " + actual.toString()));
        else if (value.typeId() == QMetaType::Bool)
            QCOMPARE(actual.toBool(), value.toBool());
        else
            QCOMPARE(column + '=' + actual.toString(), column + '=' + value.toString());
    }
    if (c.screen) c.screen(f);
    // No write case may leave a message behind; the future-date case clears its own.
    QVERIFY(f.messages.texts().isEmpty());
}

void PersonalPageTest::storedRowsLoad_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < loadCases().size(); ++i)
        QTest::newRow(loadCases().at(i).name) << i;
}

// Seeds the applicant, then adds and seeds a second person with values that conflict with every
// case.
void PersonalPageTest::storedRowsLoad() {
    QFETCH(int, index);
    const LoadCase& c = loadCases().at(index);
    PersonsFixture f;
    seed(f.application, c.seed, c.values);
    // The row shown before leaves nothing behind.
    const QString before = f.addPerson();
    seed(before,
         "PRS_FAMILY_GESCH_IS=?, PRS_FAMILY_GESCH_SINCE=?, PRS_OUTDOR_YES=?, PRS_OUTDOR_FROM=?, "
         "PRS_AZUBI_YES=?, PRS_AZUBI_UNTIL_MONTH=?",
         {true, "1999 ", true, "2020-01-01", true, "Juni "});
    // As userActionsWrite confirms, the page first opens on the added person; selectRow(0) then
    // switches to the applicant, so the checks see what loading the applicant's row replaces.
    f.showPage(0);
    f.selectRow(0);
    c.screen(f);
}

// A fresh fixture with an unseeded applicant, so PRS_BIRTHDAY starts NULL.
void PersonalPageTest::mistypedDateIsExplainedOnce() {
    PersonsFixture f;
    auto* birthday = f.find<DateEdit>("BirthdayEdit");
    typeText(birthday, "30.02.2001");
    // Finishing the same mistyped text twice must produce a single message, not one per
    // editingFinished.
    emit birthday->editingFinished();
    emit birthday->editingFinished();
    QCOMPARE(f.messages.texts().size(), 1);
    QVERIFY(f.messages.texts().first().contains(QStringLiteral("„30.02.2001“ ist kein gültiges Datum für "
                                                               "„Geburtsdatum“")));
    // The text stays in the edit, and nothing is stored for it.
    QCOMPARE(birthday->text(), QStringLiteral("30.02.2001"));
    QVERIFY(stored(f.application, "PRS_BIRTHDAY").isNull());
}

// QTEST_MAIN creates the application object the dialog's widgets need.
QTEST_MAIN(PersonalPageTest)
#include "tst_personmainform_personal.moc"
