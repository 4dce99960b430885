// The rules of the estimate, each as a table of cases on the pure computation.

#include "EstimateCases.h"

#include <QTest>
#include <functional>

// Tests the steps of the estimate one at a time, through cases::compute on small households from
// cases::household and through free functions such as AgeInYears, RentCeiling, AdequateArea and
// IncomeExemption. Most tests are tables: each _data slot lists rows, and its slot makes one
// change to a household and compares single fields of the EstimateResult. The slots follow the
// computation from age and standard rates through additional needs, housing and the supplement to
// income, assets and the final benefit. Some check that later figures follow earlier ones, or that
// a failing step leaves the result incomplete but filled. These declarations let Living,
// EstimateInput and BenefitRow be QTest columns.
Q_DECLARE_METATYPE(estimate::Living)
Q_DECLARE_METATYPE(estimate::EstimateInput)
Q_DECLARE_METATYPE(estimate::BenefitRow)

using namespace estimate;
using cases::compute;
using cases::household;
using cases::person;

namespace {

// One-letter aliases of the person types, used in the type lists of the tables.
constexpr int A = Applicant;
constexpr int P = Partner;
constexpr int K = FurtherPerson;

// A household whose only costs are a cold rent, so that the housing figure is easy to follow.
EstimateInput withRent(EstimateInput in, double rent) {
    // Works on a copy, so it can wrap a freshly built household; the other cost fields stay as the
    // household was built.
    in.living.rent = rent;
    return in;
}

} // namespace

// Each private slot is a QTest test function, fed by its _data slot where one exists.
class TestEstimate : public QObject {
    Q_OBJECT

private slots:
    void ageInYears_data();
    void ageInYears();
    void standardRates_data();
    void standardRates();
    void additionalNeeds_data();
    void additionalNeeds();
    void singleParentOnlyForTheApplicant();
    void dietChoice_data();
    void dietChoice();
    void rentCeiling_data();
    void rentCeiling();
    void adequateArea_data();
    void adequateArea();
    void housing_data();
    void housing();
    void householdOfNobodyIsAProblem();
    void supplement_data();
    void supplement();
    void supplementChoosesTheEarlierEnd_data();
    void supplementChoosesTheEarlierEnd();
    void supplementCaptionIsResetWithoutBenefit();
    void choicesRecomputeEveryDependentFigure_data();
    void choicesRecomputeEveryDependentFigure();
    void incomeExemption_data();
    void incomeExemption();
    void incomeSources_data();
    void incomeSources();
    void deductions_data();
    void deductions();
    void childBenefit_data();
    void childBenefit();
    void unemploymentBenefitAsIncome_data();
    void unemploymentBenefitAsIncome();
    void householdIncomeUsesItsOwnExemption();
    void assetAllowance_data();
    void assetAllowance();
    void assetSources_data();
    void assetSources();
    void pensionPoolIsUsedUp_data();
    void pensionPoolIsUsedUp();
    void coupleSharesItsAssets_data();
    void coupleSharesItsAssets();
    void householdAssetsUseTheirOwnTotals();
    void missingBirthDate_data();
    void missingBirthDate();
    void result_data();
    void result();
};

// The age goes up on the birthday itself. A 29 February birthday goes up on 1 March in common
// years and on 29 February in leap years.
void TestEstimate::ageInYears_data() {
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("age");
    QTest::newRow("on the birthday") << QDate(2000, 6, 15) << QDate(2024, 6, 15) << 24;
    QTest::newRow("the day before") << QDate(2000, 6, 16) << QDate(2024, 6, 15) << 23;
    QTest::newRow("end of year") << QDate(2000, 12, 31) << QDate(2024, 12, 30) << 23;
    QTest::newRow("29 Feb, common year, 28 Feb") << QDate(2000, 2, 29) << QDate(2023, 2, 28) << 22;
    QTest::newRow("29 Feb, common year, 1 Mar") << QDate(2000, 2, 29) << QDate(2023, 3, 1) << 23;
    QTest::newRow("29 Feb, leap year, 28 Feb") << QDate(2000, 2, 29) << QDate(2024, 2, 28) << 23;
    QTest::newRow("29 Feb, leap year, 29 Feb") << QDate(2000, 2, 29) << QDate(2024, 2, 29) << 24;
    QTest::newRow("born today") << QDate(2024, 6, 15) << QDate(2024, 6, 15) << 0;
}

void TestEstimate::ageInYears() {
    QFETCH(QDate, birth);
    QFETCH(QDate, day);
    QFETCH(int, age);
    QCOMPARE(AgeInYears(birth, day), age);
}

// Single applicants get 347 even as minors, a further adult 278, children 278 at 14 and 15 and 208
// at 13 or younger. Two adult partners get 312 each. If a partner is a minor, the applicant gets
// 347 and the partner 277.60; if only the applicant is the minor, both get 277.60.
void TestEstimate::standardRates_data() {
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QList<int>>("ages");
    QTest::addColumn<QList<double>>("rates");
    QTest::addColumn<double>("total");

    QTest::newRow("single adult") << QList<int>{A} << QList<int>{30} << QList<double>{347.00} << 347.00;
    QTest::newRow("single minor") << QList<int>{A} << QList<int>{16} << QList<double>{347.00} << 347.00;
    // 312 + 312 + 278 + 208 = 1110.
    QTest::newRow("couple 40/38 with children 15 and 5")
        << QList<int>{A, P, K, K} << QList<int>{40, 38, 15, 5}
        << QList<double>{312.00, 312.00, 278.00, 208.00} << 1110.00;
    QTest::newRow("couple both minor")
        << QList<int>{A, P} << QList<int>{17, 16} << QList<double>{347.00, 277.60} << 624.60;
    QTest::newRow("couple, partner minor")
        << QList<int>{A, P} << QList<int>{30, 17} << QList<double>{347.00, 277.60} << 624.60;
    QTest::newRow("couple, applicant minor")
        << QList<int>{A, P} << QList<int>{17, 30} << QList<double>{277.60, 277.60} << 555.20;
    QTest::newRow("couple both adult")
        << QList<int>{A, P} << QList<int>{30, 19} << QList<double>{312.00, 312.00} << 624.00;
    // Age 18 belongs to the adults; without that it matched no rule and kept 0.
    QTest::newRow("couple both exactly 18")
        << QList<int>{A, P} << QList<int>{18, 18} << QList<double>{312.00, 312.00} << 624.00;
    QTest::newRow("couple 18 and 17")
        << QList<int>{A, P} << QList<int>{18, 17} << QList<double>{347.00, 277.60} << 624.60;
    QTest::newRow("couple 17 and 18")
        << QList<int>{A, P} << QList<int>{17, 18} << QList<double>{277.60, 277.60} << 555.20;
    QTest::newRow("no partner, children 14 and 13")
        << QList<int>{A, K, K} << QList<int>{35, 14, 13} << QList<double>{347.00, 278.00, 208.00} << 833.00;
    QTest::newRow("no partner, newborn")
        << QList<int>{A, K} << QList<int>{25, 0} << QList<double>{347.00, 208.00} << 555.00;
    QTest::newRow("further adult") << QList<int>{A, K} << QList<int>{60, 30} << QList<double>{347.00, 278.00}
                                   << 625.00;
    // An empty household gives no rows and a total of 0.
    QTest::newRow("nobody") << QList<int>{} << QList<int>{} << QList<double>{} << 0.0;
}

// household(types, ages) builds one person per entry; the test also checks that each person's age
// comes back as given, then each rate and both totals.
void TestEstimate::standardRates() {
    QFETCH(QList<int>, types);
    QFETCH(QList<int>, ages);
    QFETCH(QList<double>, rates);
    QFETCH(double, total);

    const EstimateResult r = compute(household(types, ages));
    QCOMPARE(int(r.persons.size()), rates.size());
    for (int i = 0; i < rates.size(); ++i) {
        QCOMPARE(r.persons[i].age, std::optional<int>(ages[i]));
        COMPARE_MONEY(r.persons[i].rate, rates[i]);
    }
    COMPARE_MONEY(r.ratesTotal, total);
    COMPARE_MONEY(r.result[ResultStandardRates], total);
}

// Only the first person's flags are set. Pregnancy is 17 % and disability 35 % of that person's
// rate: 0.17 × 347 = 58.99 and 0.35 × 347 = 121.45.
void TestEstimate::additionalNeeds_data() {
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QList<int>>("ages");
    QTest::addColumn<bool>("pregnant");
    QTest::addColumn<bool>("singleParent");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<double>("pregnancy");
    QTest::addColumn<double>("singleParentAmount");
    QTest::addColumn<double>("disability");

    // The single applicant's standard rate on the set the helpers use.
    const double rate = 347.00;
    QTest::newRow("pregnant single") << QList<int>{A} << QList<int>{30} << true << false << false << 58.99
                                     << 0.0 << 0.0;
    QTest::newRow("disabled single") << QList<int>{A} << QList<int>{30} << false << false << true << 0.0
                                     << 0.0 << 121.45;
    // 0.17 × 312 = 53.04, the pregnancy share of an adult partner's rate.
    QTest::newRow("pregnant couple adult: 0.17 of 312")
        << QList<int>{A, P} << QList<int>{30, 30} << true << false << false << 53.04 << 0.0 << 0.0;
    QTest::newRow("single parent, no child")
        << QList<int>{A} << QList<int>{30} << false << true << false << 0.0 << 0.0 << 0.0;
    // A child of 3 gives 36 %: 0.36 × 347 = 124.92. At 6 it is still 36 %; at 7 only the 12 % for
    // one child remains.
    QTest::newRow("one child 3") << QList<int>{A, K} << QList<int>{30, 3} << false << true << false << 0.0
                                 << 124.92 << 0.0;
    QTest::newRow("one child 6") << QList<int>{A, K} << QList<int>{30, 6} << false << true << false << 0.0
                                 << 0.36 * rate << 0.0;
    QTest::newRow("one child 7") << QList<int>{A, K} << QList<int>{30, 7} << false << true << false << 0.0
                                 << 0.12 * rate << 0.0;
    // A child of 17 gives 12 %, 41.64; a child of 18 gives nothing.
    QTest::newRow("one child 17") << QList<int>{A, K} << QList<int>{30, 17} << false << true << false << 0.0
                                  << 41.64 << 0.0;
    QTest::newRow("one child 18") << QList<int>{A, K} << QList<int>{40, 18} << false << true << false << 0.0
                                  << 0.0 << 0.0;
    // Two children give 36 % at 16 and 15 and at 6 and 6, but 24 % (83.28) at 16 and 16 or at 17
    // and 16.
    QTest::newRow("two children 16, 15") << QList<int>{A, K, K} << QList<int>{40, 16, 15} << false << true
                                         << false << 0.0 << 0.36 * rate << 0.0;
    QTest::newRow("two children 16, 16") << QList<int>{A, K, K} << QList<int>{40, 16, 16} << false << true
                                         << false << 0.0 << 0.24 * rate << 0.0;
    QTest::newRow("two children 6, 6")
        << QList<int>{A, K, K} << QList<int>{40, 6, 6} << false << true << false << 0.0 << 0.36 * rate << 0.0;
    QTest::newRow("two children 17, 16")
        << QList<int>{A, K, K} << QList<int>{40, 17, 16} << false << true << false << 0.0 << 83.28 << 0.0;
    // Three children give 36 %, four 48 % (4 × 12 % × 347 = 166.56), five 60 %.
    QTest::newRow("three children") << QList<int>{A, K, K, K} << QList<int>{40, 17, 17, 17} << false << true
                                    << false << 0.0 << 0.36 * rate << 0.0;
    QTest::newRow("four children") << QList<int>{A, K, K, K, K} << QList<int>{40, 17, 17, 17, 17} << false
                                   << true << false << 0.0 << 166.56 << 0.0;
    QTest::newRow("five children") << QList<int>{A, K, K, K, K, K} << QList<int>{40, 17, 17, 17, 17, 17}
                                   << false << true << false << 0.0 << 0.60 * rate << 0.0;
    // Every child counts, not only the first ten.
    QList<int> types{A}, ages{45};
    // Twelve children aged 17 down to 6, all under 18.
    for (int i = 0; i < 12; ++i) {
        types << K;
        ages << 17 - i;
    }
    QTest::newRow("twelve children") << types << ages << false << true << false << 0.0 << 0.60 * rate << 0.0;
    QTest::newRow("all at once") << QList<int>{A, K} << QList<int>{30, 3} << true << true << true << 58.99
                                 << 124.92 << 121.45;
}

// additionalNeeds must have one row per person. With no diet chosen the first row shows index 0
// and its text, and every total is the sum of the three amounts.
void TestEstimate::additionalNeeds() {
    QFETCH(QList<int>, types);
    QFETCH(QList<int>, ages);
    QFETCH(bool, pregnant);
    QFETCH(bool, singleParent);
    QFETCH(bool, disabled);
    QFETCH(double, pregnancy);
    QFETCH(double, singleParentAmount);
    QFETCH(double, disability);

    EstimateInput in = household(types, ages);
    in.persons[0].pregnant = pregnant;
    in.persons[0].singleParent = singleParent;
    in.persons[0].disabled = disabled;
    const EstimateResult r = compute(in);

    QCOMPARE(r.additionalNeeds.size(), in.persons.size());
    const AdditionalNeed& first = r.additionalNeeds[0];
    COMPARE_MONEY(first.pregnancy, pregnancy);
    COMPARE_MONEY(first.singleParent, singleParentAmount);
    COMPARE_MONEY(first.disability, disability);
    QCOMPARE(first.dietIndex, 0);
    QCOMPARE(first.dietText, QStringLiteral("Keine (hier auswählen)"));
    COMPARE_MONEY(first.total, pregnancy + singleParentAmount + disability);
    COMPARE_MONEY(r.additionalNeedsTotal, pregnancy + singleParentAmount + disability);
    COMPARE_MONEY(r.result[ResultAdditionalNeeds], pregnancy + singleParentAmount + disability);
    QVERIFY(r.complete);
}

void TestEstimate::singleParentOnlyForTheApplicant() {
    // The answer "allein erziehend" of a partner or a child gives nothing; a person without a
    // MOREPOWER row has no row at all.
    EstimateInput in = household({A, P, K}, {30, 30, 3});
    in.persons[1].singleParent = true;
    in.persons[2].singleParent = true;
    // Without hasAdditionalNeeds the child gets no row at all, so only two rows remain, and the
    // partner's flag gives 0.
    in.persons[2].hasAdditionalNeeds = false;
    const EstimateResult r = compute(in);
    QCOMPARE(int(r.additionalNeeds.size()), 2);
    COMPARE_MONEY(r.additionalNeeds[1].singleParent, 0);
    COMPARE_MONEY(r.additionalNeedsTotal, 0);
}

// Indices into the diet list; 21 lies beyond its last entry and is treated as none with amount 0.
void TestEstimate::dietChoice_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("amount");
    QTest::newRow("none") << 0 << QStringLiteral("Keine (hier auswählen)") << 0.0;
    QTest::newRow("Vollkost") << 1 << QStringLiteral("Colitis ulcerosa (Vollkost)") << 25.56;
    QTest::newRow("Diabeteskost") << 10
                                  << QStringLiteral("Diabetes me. Typ I (konv. Insulinth., Diabeteskost)")
                                  << 51.13;
    QTest::newRow("Lipidsenkende Kost")
        << 12 << QStringLiteral("Hyperlipidämie (Lipidsenkende Kost)") << 35.79;
    QTest::newRow("Purinreduzierte Kost")
        << 15 << QStringLiteral("Hyperurikämie (Purinreduzierte Kost)") << 30.68;
    QTest::newRow("Dialysediät") << 19 << QStringLiteral("Niereninsuffizienz, Hämodialyse beh. (Dialysediät)")
                                 << 61.36;
    QTest::newRow("Zöliakie") << 20 << QStringLiteral("Zöliakie, Sprue (Glutenfreie Kost)") << 66.47;
    QTest::newRow("out of the list counts as none") << 21 << QStringLiteral("Keine (hier auswählen)") << 0.0;
}

void TestEstimate::dietChoice() {
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(double, amount);

    // A disabled applicant and a child of 10: the child's diet must land only on the child's row,
    // and the total is the applicant's 121.45 plus the diet.
    EstimateInput in = household({A, K}, {40, 10});
    in.persons[0].disabled = true;
    const double disability = 0.35 * 347.00;
    in.dietByPerson[in.persons[1].ident] = index;
    const EstimateResult r = compute(in);
    QCOMPARE(r.additionalNeeds[1].dietText, text);
    COMPARE_MONEY(r.additionalNeeds[1].diet, amount);
    COMPARE_MONEY(r.additionalNeeds[1].total, amount);
    COMPARE_MONEY(r.additionalNeeds[0].diet, 0);
    COMPARE_MONEY(r.additionalNeedsTotal, disability + amount);
}

// Ceilings by persons and level index 0 to 5. The 7 row is the 6 row plus 60, 65, 70, 75, 80, 85,
// and the 0 row is the 6 row less six of those steps: 570 − 6 × 60 = 210 and 795 − 6 × 85 = 285.
void TestEstimate::rentCeiling_data() {
    QTest::addColumn<int>("persons");
    QTest::addColumn<QList<double>>("ceilings"); // Mietstufe 1 to 6
    QTest::newRow("1") << 1 << QList<double>{270, 280, 290, 300, 310, 320};
    QTest::newRow("2") << 2 << QList<double>{320, 340, 360, 380, 400, 420};
    QTest::newRow("3") << 3 << QList<double>{390, 410, 430, 450, 470, 490};
    QTest::newRow("4") << 4 << QList<double>{450, 480, 510, 540, 570, 600};
    QTest::newRow("5") << 5 << QList<double>{510, 550, 590, 630, 670, 710};
    QTest::newRow("6") << 6 << QList<double>{570, 615, 660, 705, 750, 795};
    QTest::newRow("7") << 7 << QList<double>{630, 680, 730, 780, 830, 880};
    // The further-person formula also runs below one person.
    QTest::newRow("0") << 0 << QList<double>{210, 225, 240, 255, 270, 285};
}

void TestEstimate::rentCeiling() {
    QFETCH(int, persons);
    QFETCH(QList<double>, ceilings);
    for (int level = 0; level < 6; ++level)
        COMPARE_MONEY(RentCeiling(persons, level, cases::set()), ceilings[level]);
}

// Rented flats get 50, 60, 75, 90 and 110 m² for one to five persons and 10 more per further
// person up to 100: 110 + 95 × 10 = 1060. There is none for 0 or more than 100. Owners' flats and
// houses have their own figures, and a house flag wins over a flat flag.
void TestEstimate::adequateArea_data() {
    QTest::addColumn<int>("persons");
    QTest::addColumn<bool>("ownerFlat");
    QTest::addColumn<bool>("ownerHouse");
    QTest::addColumn<double>("area"); // -1: none
    QTest::newRow("rented 1") << 1 << false << false << 50.0;
    QTest::newRow("rented 2") << 2 << false << false << 60.0;
    QTest::newRow("rented 3") << 3 << false << false << 75.0;
    QTest::newRow("rented 4") << 4 << false << false << 90.0;
    QTest::newRow("rented 5") << 5 << false << false << 110.0;
    QTest::newRow("rented 100") << 100 << false << false << 1060.0;
    QTest::newRow("rented 101") << 101 << false << false << -1.0;
    QTest::newRow("rented 0") << 0 << false << false << -1.0;
    QTest::newRow("flat 1") << 1 << true << false << 80.0;
    QTest::newRow("flat 3") << 3 << true << false << 100.0;
    QTest::newRow("flat 4") << 4 << true << false << 120.0;
    QTest::newRow("flat 5") << 5 << true << false << 120.0;
    QTest::newRow("house 2") << 2 << false << true << 90.0;
    QTest::newRow("house 4") << 4 << false << true << 130.0;
    // Kept on purpose: the formula for five persons gives a house less than the table's four.
    QTest::newRow("house 5") << 5 << false << true << 120.0;
    QTest::newRow("house 6") << 6 << false << true << 140.0;
    QTest::newRow("house wins over flat") << 3 << true << true << 110.0;
}

void TestEstimate::adequateArea() {
    QFETCH(int, persons);
    QFETCH(bool, ownerFlat);
    QFETCH(bool, ownerHouse);
    QFETCH(double, area);
    Living l;
    l.ownerFlat = ownerFlat;
    l.ownerHouse = ownerHouse;
    const std::optional<double> got = AdequateArea(persons, l, cases::set());
    // AdequateArea returns an empty optional where there is no area; the column marks that case as
    // -1.
    if (area < 0) {
        QVERIFY(!got);
    } else {
        QVERIFY(got);
        COMPARE_MONEY(*got, area);
    }
}

// household: members, other persons, persons in the flat, area entered, adequate area. rent:
// costs, ceiling, accepted, share of others, members' part. heating: costs, cap, accepted, share
// of others, members' part, warm-water deduction, result. In these rows the heating cap is the
// adequate area × 1.1.
void TestEstimate::housing_data() {
    QTest::addColumn<int>("members");
    QTest::addColumn<QString>("otherPersons");
    QTest::addColumn<Living>("living");
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<double>>("household");
    QTest::addColumn<QList<double>>("rent");
    QTest::addColumn<QList<double>>("heating");

    Living l;
    l.rent = 300;
    l.otherCosts = 50;
    l.mainBig = 70;
    // The 350 are cut to the two-person ceiling of 320. The heating cap is 60 m² × 1.1 = 66,
    // though no heating is entered.
    QTest::newRow("2 persons, rent 300 + 50")
        << 2 << QString() << l << 0 << QList<double>{2, 0, 2, 70, 60} << QList<double>{350, 320, 320, 0, 320}
        << QList<double>{0, 66, 0, 0, 0, 0, 0};
    // One other person makes three in the flat: the ceiling is 390, so the 350 are accepted and
    // the other takes a third.
    QTest::newRow("one other person")
        << 2 << QStringLiteral("1") << l << 0 << QList<double>{2, 1, 3, 70, 75}
        << QList<double>{350, 390, 350, 350.0 / 3, 350 - 350.0 / 3} << QList<double>{0, 82.5, 0, 0, 0, 0, 0};
    // Blanks around the count are ignored.
    QTest::newRow("count with blanks")
        << 2 << QStringLiteral(" 1 ") << l << 0 << QList<double>{2, 1, 3, 70, 75}
        << QList<double>{350, 390, 350, 350.0 / 3, 350 - 350.0 / 3} << QList<double>{0, 82.5, 0, 0, 0, 0, 0};
    // A count that is no number means no other persons.
    QTest::newRow("count that is no number")
        << 2 << QStringLiteral("zwei") << l << 0 << QList<double>{2, 0, 2, 70, 60}
        << QList<double>{350, 320, 320, 0, 320} << QList<double>{0, 66, 0, 0, 0, 0, 0};

    Living big = l;
    big.rent = 1000;
    big.otherCosts = 0;
    big.mainWohn = 120;
    // Seven persons at index 5: the ceiling is 880 and the adequate area 110 + 2 × 10 = 130 m², so
    // the heating cap is 143.
    QTest::newRow("7 persons, Mietstufe 6")
        << 7 << QString() << big << 5 << QList<double>{7, 0, 7, 120, 130}
        << QList<double>{1000, 880, 880, 0, 880} << QList<double>{0, 143, 0, 0, 0, 0, 0};
    Living equal = l;
    equal.rent = 320;
    equal.otherCosts = 0;
    QTest::newRow("rent equal to the ceiling")
        << 2 << QString() << equal << 0 << QList<double>{2, 0, 2, 70, 60}
        << QList<double>{320, 320, 320, 0, 320} << QList<double>{0, 66, 0, 0, 0, 0, 0};

    Living heat;
    heat.heating = 100;
    // The lambda copies heat with central warm water set; 19 % of the accepted 55 come off: 55 −
    // 10.45 = 44.55.
    QTest::newRow("heating 100, central warm water") << 1 << QString() <<
        [&] {
            Living h = heat;
            h.centralWarmWater = true;
            return h;
        }() << 0 << QList<double>{1, 0, 1, 0, 50} << QList<double>{0, 270, 0, 0, 0}
                                                     << QList<double>{100, 55, 55, 0, 55, 10.45, 44.55};
    // Without central warm water nothing comes off the accepted 55.
    QTest::newRow("heating 100, no central warm water")
        << 1 << QString() << heat << 0 << QList<double>{1, 0, 1, 0, 50} << QList<double>{0, 270, 0, 0, 0}
        << QList<double>{100, 55, 55, 0, 55, 0, 55};
    Living cheap = heat;
    cheap.heating = 40;
    // Heating below the cap is accepted as entered.
    QTest::newRow("heating below the cap")
        << 1 << QString() << cheap << 0 << QList<double>{1, 0, 1, 0, 50} << QList<double>{0, 270, 0, 0, 0}
        << QList<double>{40, 55, 40, 0, 40, 0, 40};
    Living flatRate = heat;
    flatRate.heatingFlatRate = true;
    flatRate.heatingFlatRateAmount = 30;
    // The flat rate replaces the entered 100 before the cap is applied.
    QTest::newRow("flat rate replaces the heating costs")
        << 1 << QString() << flatRate << 0 << QList<double>{1, 0, 1, 0, 50} << QList<double>{0, 270, 0, 0, 0}
        << QList<double>{30, 55, 30, 0, 30, 0, 30};
    Living shared = heat;
    shared.centralWarmWater = true;
    // Shared with one other, the accepted 66 are halved to 33, and the deduction is 19 % of the
    // members' 33: 6.27.
    QTest::newRow("heating shared with one other")
        << 1 << QStringLiteral("1") << shared << 0 << QList<double>{1, 1, 2, 0, 60}
        << QList<double>{0, 320, 0, 0, 0} << QList<double>{100, 66, 66, 33, 33, 6.27, 26.73};

    Living owner;
    owner.owner = true;
    owner.ownerFlat = true;
    owner.ownerInterest = 250;
    owner.rent = 999; // kept from an earlier answer, no longer counted
    owner.otherCosts = 40;
    owner.heating = 200;
    // For an owner the costs are interest 250 + other 40 = 290. An owner's flat for two gets 80
    // m², so the heating of 200 is capped at 88.
    QTest::newRow("owner-occupied flat")
        << 2 << QString() << owner << 0 << QList<double>{2, 0, 2, 0, 80}
        << QList<double>{290, 320, 290, 0, 290} << QList<double>{200, 88, 88, 0, 88, 0, 88};
}

void TestEstimate::housing() {
    QFETCH(int, members);
    QFETCH(QString, otherPersons);
    QFETCH(Living, living);
    QFETCH(int, level);
    QFETCH(QList<double>, household);
    QFETCH(QList<double>, rent);
    QFETCH(QList<double>, heating);

    // One applicant of 40, then children of 10 up to the member count.
    QList<int> types{A}, ages{40};
    for (int i = 1; i < members; ++i) {
        types << K;
        ages << 10;
    }
    EstimateInput in = cases::household(types, ages);
    in.living = living;
    // The column's count overrides whatever the Living value carries.
    in.living.personCountText = otherPersons;
    in.rentLevel = level;
    const EstimateResult r = compute(in);
    const Housing& h = r.housing;
    for (int i = 0; i < 5; ++i)
        COMPARE_MONEY(h.household[i], household[i]);
    for (int i = 0; i < 5; ++i)
        COMPARE_MONEY(h.rent[i], rent[i]);
    for (int i = 0; i < 7; ++i)
        COMPARE_MONEY(h.heating[i], heating[i]);
    COMPARE_MONEY(h.total, rent[4] + heating[6]);
    COMPARE_MONEY(r.result[ResultHousing], rent[4] + heating[6]);
    QVERIFY(r.complete);
}

void TestEstimate::householdOfNobodyIsAProblem() {
    // One member and "-1" others: nobody to share the costs with; the shares cannot be formed.
    EstimateInput in = withRent(household({A}, {40}), 300);
    in.living.personCountText = QStringLiteral("-1");
    const EstimateResult r = compute(in);
    QVERIFY(!r.complete);
    QCOMPARE(r.problems,
             QStringList{QStringLiteral("Die Kosten der Unterkunft können nicht aufgeteilt werden: "
                                        "Die Zahl der Personen in der Wohnung ist 0.")});
    // Both figures must stay finite, so no division by the count of 0 reaches housing or the
    // benefit.
    QVERIFY(std::isfinite(r.housing.total));
    QVERIFY(std::isfinite(r.result[ResultBenefit]));
}

namespace {

// Builds an unemployment benefit row; by default it ends on 31.03.2024 and has no housing benefit.
BenefitRow benefit(double amount, bool weekly, const QString& end = QStringLiteral("31.03.2024"),
                   double housing = 0) {
    BenefitRow b;
    b.amount = amount;
    b.weekly = weekly;
    b.endText = end;
    b.housingBenefit = housing;
    return b;
}

} // namespace

// rows: monthly benefit (weekly × 4, daily × 30), housing benefit, claim, 66 % of what benefit and
// housing benefit exceed the claim, 60 per child, and the maximum (160 for a single, 320 for a
// couple, plus the child part). Then the supplement, the lower of difference and maximum, and half
// of it.
void TestEstimate::supplement_data() {
    QTest::addColumn<EstimateInput>("input");
    QTest::addColumn<QList<double>>("rows");

    // Applicant 30 with a child of 10, rent 300: claim = 347 + 41.64 (single parent, 12 %)
    // + 61.36 (dialysis diet) + 300 / 2 = 600.00.
    EstimateInput single = withRent(household({A, K}, {30, 10}), 300);
    single.persons[0].singleParent = true;
    single.dietByPerson[single.persons[0].ident] = 19;
    single.benefitRows = {benefit(150, true)};
    // 600 − 600 = 0, so there is no supplement.
    QTest::newRow("weekly 150, claim 600, one child")
        << single << QList<double>{600, 0, 600, 0, 60, 220, 0, 0};

    // A couple with two children and rent 400: claim = 312 + 400 / 4 = 412; the benefit is 400 above it.
    EstimateInput couple = withRent(household({A, P, K, K}, {40, 38, 10, 8}), 400);
    // 812 − 412 = 400; × 0.66 = 264, below the maximum of 440.
    couple.benefitRows = {benefit(203, true)};
    QTest::newRow("difference 400, couple with two children")
        << couple << QList<double>{812, 0, 412, 264, 120, 440, 264, 132};

    EstimateInput capped = couple;
    capped.benefitRows = {benefit(40, false)};
    // 30 × 40 = 1200: 0.66 × 788 = 520.08 exceeds 440, so 440 is paid.
    QTest::newRow("daily 40: capped at the maximum")
        << capped << QList<double>{1200, 0, 412, 0.66 * 788, 120, 440, 440, 220};

    EstimateInput withHousingBenefit = couple;
    withHousingBenefit.benefitRows = {benefit(103, true, QStringLiteral("31.03.2024"), 100)};
    // 4 × 103 + 100 − 412 = 100; × 0.66 = 66.
    QTest::newRow("housing benefit counts beside the benefit")
        << withHousingBenefit << QList<double>{412, 100, 412, 66, 120, 440, 66, 33};

    EstimateInput below = couple;
    below.benefitRows = {benefit(10, false)};
    // 30 × 10 = 300 is below the claim of 412, so the difference is 0.
    QTest::newRow("benefit below the claim") << below << QList<double>{300, 0, 412, 0, 120, 440, 0, 0};

    EstimateInput alone = withRent(household({A}, {40}), 200);
    alone.benefitRows = {benefit(50, false)};
    // claim 347 + 200; difference 953 * 0.66 = 628.98; maximum 160 without children
    QTest::newRow("single without children") << alone << QList<double>{1500, 0, 547, 628.98, 0, 160, 160, 80};
}

// The result's supplement entry is row 6, and the caption shows the end date of the benefit row.
void TestEstimate::supplement() {
    QFETCH(EstimateInput, input);
    QFETCH(QList<double>, rows);
    const EstimateResult r = compute(input);
    for (int i = 0; i < 8; ++i)
        COMPARE_MONEY(r.supplement.rows[i], rows[i]);
    COMPARE_MONEY(r.result[ResultSupplement], rows[6]);
    QCOMPARE(r.supplement.firstCaption, QStringLiteral("letzter Bezug am 31.03.2024 in Höhe von monatl."));
}

// Only the first two rows are compared, and the one that ends earlier gives the monthly amount and
// the caption's date. With equal ends the second wins, and a blank end loses. An unreadable end
// counts as 0 and so wins, its text going into the caption. Both dd.MM.yyyy and ISO dates are
// read.
void TestEstimate::supplementChoosesTheEarlierEnd_data() {
    QTest::addColumn<QList<BenefitRow>>("rows");
    QTest::addColumn<double>("monthly");
    QTest::addColumn<QString>("caption");

    const BenefitRow march = benefit(10, false, QStringLiteral("31.03.2024"));
    const BenefitRow may = benefit(20, false, QStringLiteral("2024-05-31"));
    const BenefitRow none = benefit(30, false, QStringLiteral(" "));
    const BenefitRow unreadable = benefit(40, false, QStringLiteral("bald"));
    const auto caption = [](const QString& end) {
        return QStringLiteral("letzter Bezug am %1 in Höhe von monatl.").arg(end);
    };
    QTest::newRow("one row") << QList<BenefitRow>{may} << 600.0 << caption(QStringLiteral("2024-05-31"));
    QTest::newRow("first ends earlier")
        << QList<BenefitRow>{march, may} << 300.0 << caption(QStringLiteral("31.03.2024"));
    QTest::newRow("second ends earlier")
        << QList<BenefitRow>{may, march} << 300.0 << caption(QStringLiteral("31.03.2024"));
    QTest::newRow("same end: the second")
        << QList<BenefitRow>{march, benefit(50, false, QStringLiteral("31.03.2024"))} << 1500.0
        << caption(QStringLiteral("31.03.2024"));
    QTest::newRow("second without end")
        << QList<BenefitRow>{may, none} << 600.0 << caption(QStringLiteral("2024-05-31"));
    QTest::newRow("first unreadable counts as 0")
        << QList<BenefitRow>{unreadable, march} << 1200.0 << caption(QStringLiteral("bald"));
    QTest::newRow("a third row is ignored")
        << QList<BenefitRow>{may, may, march} << 600.0 << caption(QStringLiteral("2024-05-31"));
}

void TestEstimate::supplementChoosesTheEarlierEnd() {
    QFETCH(QList<BenefitRow>, rows);
    QFETCH(double, monthly);
    QFETCH(QString, caption);
    EstimateInput in = household({A}, {40});
    in.benefitRows.assign(rows.begin(), rows.end());
    const EstimateResult r = compute(in);
    COMPARE_MONEY(r.supplement.rows[0], monthly);
    QCOMPARE(r.supplement.firstCaption, caption);
}

// Without any benefit row the caption has no date and ends in "monatlich" instead of "monatl.",
// and all eight rows are 0.
void TestEstimate::supplementCaptionIsResetWithoutBenefit() {
    const EstimateResult r = compute(household({A}, {40}));
    QCOMPARE(r.supplement.firstCaption, QStringLiteral("letzter Bezug am in Höhe von monatlich"));
    for (double v : r.supplement.rows)
        COMPARE_MONEY(v, 0);
}

// The diet and the rent level change the claim, and with it the supplement and the benefit. No
// diet at Mietstufe 1: 347 + 270 = 617, 0.66 × 83 = 54.78, benefit 617 + 54.78 − 240 = 431.78.
// With Zöliakie at Mietstufe 6 the claim of 733.47 exceeds 700, so the supplement is 0.
void TestEstimate::choicesRecomputeEveryDependentFigure_data() {
    QTest::addColumn<int>("diet");
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("needs");
    QTest::addColumn<double>("housing");

    // Single with rent 330, above every ceiling of a single person, and a benefit of 700 a month, a little
    // above the claim, so that the supplement follows the claim.
    QTest::newRow("no diet, Mietstufe 1") << 0 << 0 << 0.0 << 270.0;
    QTest::newRow("Zöliakie, Mietstufe 1") << 20 << 0 << 66.47 << 270.0;
    QTest::newRow("no diet, Mietstufe 4") << 0 << 3 << 0.0 << 300.0;
    QTest::newRow("Zöliakie, Mietstufe 6") << 20 << 5 << 66.47 << 320.0;
}

void TestEstimate::choicesRecomputeEveryDependentFigure() {
    QFETCH(int, diet);
    QFETCH(int, level);
    QFETCH(double, needs);
    QFETCH(double, housing);

    EstimateInput in = withRent(household({A}, {40}), 330);
    in.benefitRows = {benefit(175, true)}; // 700 a month
    in.persons[0].pay = 400;               // counted 400 - 160 = 240
    in.rentLevel = level;
    in.dietByPerson[in.persons[0].ident] = diet;
    const EstimateResult r = compute(in);

    // The expected figures are worked out here with the same steps as the supplement rows.
    const double claim = 347 + needs + housing;
    const double difference = std::max(0.0, 0.66 * (700 - claim));
    const double supplement = std::min(difference, 160.0);
    COMPARE_MONEY(r.additionalNeedsTotal, needs);
    COMPARE_MONEY(r.housing.rent[1], RentCeiling(1, level, cases::set()));
    COMPARE_MONEY(r.housing.total, housing);
    COMPARE_MONEY(r.supplement.rows[2], claim);
    COMPARE_MONEY(r.supplement.rows[3], difference);
    COMPARE_MONEY(r.supplement.rows[6], supplement);
    COMPARE_MONEY(r.result[ResultAdditionalNeeds], needs);
    COMPARE_MONEY(r.result[ResultHousing], housing);
    COMPARE_MONEY(r.result[ResultSupplement], supplement);
    COMPARE_MONEY(r.result[ResultBenefit], 347 + needs + housing + supplement - 240);
}

// Up to 100 everything is free, negative amounts included. Then 20 % of the part from 100 to 800
// and 10 % of the part from 800 to 1200 are free, and nothing above that. 500 → 100 + 80 = 180,
// 1000 → 240 + 20 = 260, 1500 → 280.
void TestEstimate::incomeExemption_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("exemption");
    QTest::newRow("negative") << -50.0 << -50.0;
    QTest::newRow("0") << 0.0 << 0.0;
    QTest::newRow("99.99") << 99.99 << 99.99;
    QTest::newRow("100") << 100.0 << 100.0;
    QTest::newRow("100.01") << 100.01 << 100.002;
    QTest::newRow("500") << 500.0 << 180.0;
    QTest::newRow("800") << 800.0 << 240.0;
    QTest::newRow("800.01") << 800.01 << 240.001;
    QTest::newRow("1000") << 1000.0 << 260.0;
    QTest::newRow("1200") << 1200.0 << 280.0;
    QTest::newRow("1200.01") << 1200.01 << 280.0;
    QTest::newRow("1500") << 1500.0 << 280.0;
}

void TestEstimate::incomeExemption() {
    QFETCH(double, x);
    QFETCH(double, exemption);
    COMPARE_MONEY(IncomeExemption(x, cases::set()), exemption);

    // The same through the computation: the counted income is what is left, never below 0.
    EstimateInput in = household({A}, {40});
    // A negative income comes from deductions with no pay. The counted income is then −50 − (−50)
    // = 0, and it never goes below 0.
    if (x >= 0)
        in.persons[0].pay = x;
    else
        in.persons[0].otherDeductions = -x;
    const EstimateResult r = compute(in);
    COMPARE_MONEY(r.income[0].exemption, exemption);
    COMPARE_MONEY(r.income[0].counted, std::max(0.0, x - exemption));
}

using Setter = std::function<void(EstimatePerson&)>;
// Setter wraps a lambda that edits one person; the metatype lets it be a column, so each row can
// set a different field.
Q_DECLARE_METATYPE(Setter)

void TestEstimate::incomeSources_data() {
    QTest::addColumn<Setter>("set");
    QTest::newRow("pension") << Setter([](EstimatePerson& e) { e.pension = 100; });
    QTest::newRow("other regular income") << Setter([](EstimatePerson& e) { e.otherRegular = 100; });
    QTest::newRow("irregular income") << Setter([](EstimatePerson& e) { e.irregular = 100; });
    QTest::newRow("self-employment") << Setter([](EstimatePerson& e) { e.selfEmployed = 100; });
    QTest::newRow("pay") << Setter([](EstimatePerson& e) { e.pay = 100; });
    QTest::newRow("further payments") << Setter([](EstimatePerson& e) { e.furtherPayments = 100; });
    QTest::newRow("one-off payments") << Setter([](EstimatePerson& e) { e.oneOffPayments = 100; });
    QTest::newRow("maintenance cash") << Setter([](EstimatePerson& e) { e.maintenanceCash = 100; });
    QTest::newRow("maintenance in kind") << Setter([](EstimatePerson& e) { e.maintenanceInKind = 100; });
    QTest::newRow("spouse maintenance") << Setter([](EstimatePerson& e) { e.maintenanceSpouse = 100; });
    QTest::newRow("carer maintenance") << Setter([](EstimatePerson& e) { e.maintenanceCarer = 100; });
    QTest::newRow("child maintenance") << Setter([](EstimatePerson& e) { e.maintenanceChild = 100; });
    QTest::newRow("unemployment benefit") << Setter([](EstimatePerson& e) {
        BenefitRow b;
        b.amount = 25;
        b.weekly = true;
        b.endText = QStringLiteral("31.12.2024");
        e.benefit = b;
    });
}

// Each source of 100 goes to the child: 100 are wholly exempt, and the Gesamt row at index 2
// carries the same 100. For the benefit, 4 × 25 = 100.
void TestEstimate::incomeSources() {
    QFETCH(Setter, set);
    EstimateInput in = household({A, K}, {40, 10});
    set(in.persons[1]);
    const EstimateResult r = compute(in);
    QCOMPARE(int(r.income.size()), 3);
    COMPARE_MONEY(r.income[0].income, 0);
    COMPARE_MONEY(r.income[1].income, 100);
    COMPARE_MONEY(r.income[1].exemption, 100);
    COMPARE_MONEY(r.income[2].income, 100);
    QCOMPARE(r.income[2].name, QStringLiteral("Gesamt"));
}

// The premium of 120 is divided by 1, 3, 6 or 12 for the flags monthly, quarterly, half-yearly and
// yearly. No flag leaves it whole, and two flags apply both divisors. Monthly: 1000 − 120 = 880,
// exemption 240 + 8 = 248, counted 632.
void TestEstimate::deductions_data() {
    QTest::addColumn<Setter>("set");
    QTest::addColumn<double>("deductions");
    // Pay 1000 less the deductions, less its exemption: above 800, 240 + 10 % of what exceeds 800;
    // up to 800, 100 + 20 % of what exceeds 100 (worked out by hand).
    QTest::addColumn<double>("counted");
    const auto premium = [](std::array<bool, 4> flags) {
        Premium p;
        p.amount = 120;
        p.interval = flags;
        return p;
    };
    QTest::newRow("vehicle, monthly") << Setter([=](EstimatePerson& e) {
        e.vehicleInsurance = premium({true, false, false, false});
    }) << 120.0 << 632.0;
    QTest::newRow("vehicle, quarterly") << Setter([=](EstimatePerson& e) {
        e.vehicleInsurance = premium({false, true, false, false});
    }) << 40.0 << 704.0;
    QTest::newRow("other, half-yearly") << Setter([=](EstimatePerson& e) {
        e.otherInsurance = premium({false, false, true, false});
    }) << 20.0 << 722.0;
    QTest::newRow("provision, yearly") << Setter([=](EstimatePerson& e) {
        e.pensionProvision = premium({false, false, false, true});
    }) << 10.0 << 731.0;
    QTest::newRow("no interval: as entered")
        << Setter([=](EstimatePerson& e) { e.otherInsurance = premium({}); }) << 120.0 << 632.0;
    QTest::newRow("two flags both divide") << Setter([=](EstimatePerson& e) {
        e.vehicleInsurance = premium({false, true, true, false});
    }) << 120.0 / 3 / 6 << 734.0;
    QTest::newRow("further deductions") << Setter([](EstimatePerson& e) { e.otherDeductions = 33; }) << 33.0 << 710.3;
    QTest::newRow("business expenses") << Setter([](EstimatePerson& e) { e.businessExpenses = 44; }) << 44.0 << 700.4;
    QTest::newRow("pay deductions") << Setter([](EstimatePerson& e) { e.payDeductions = 55; }) << 55.0 << 690.5;
    // A Riester contract deducts a fixed 50 however many there are: 950 − (240 + 15) = 695.
    QTest::newRow("a Riester contract") << Setter([](EstimatePerson& e) { e.riesterContracts = 1; }) << 50.0 << 695.0;
    QTest::newRow("two Riester contracts: once")
        << Setter([](EstimatePerson& e) { e.riesterContracts = 2; }) << 50.0 << 695.0;
    // 226 deducted: 774 − (100 + 0.2 × 674) = 539.2.
    QTest::newRow("everything") << Setter([=](EstimatePerson& e) {
        e.vehicleInsurance = premium({false, false, false, true});
        e.otherInsurance = premium({false, true, false, false});
        e.pensionProvision = premium({true, false, false, false});
        e.otherDeductions = 1;
        e.businessExpenses = 2;
        e.payDeductions = 3;
        e.riesterContracts = 1;
    }) << 10.0 + 40 + 120 + 1 + 2 + 3 + 50 << 539.2;
}

void TestEstimate::deductions() {
    QFETCH(Setter, set);
    QFETCH(double, deductions);
    QFETCH(double, counted);
    EstimateInput in = household({A}, {40});
    in.persons[0].pay = 1000;
    set(in.persons[0]);
    const EstimateResult r = compute(in);
    COMPARE_MONEY(r.income[0].deductions, deductions);
    COMPARE_MONEY(r.income[0].counted, counted);
}

// The recipient is found by ident even with a trailing blank. An empty setting, or the ident of
// nobody in the household, gives the 154 to nobody.
void TestEstimate::childBenefit_data() {
    QTest::addColumn<int>("recipient"); // index of the person named in the setting, -1 none
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QList<double>>("income");
    QTest::newRow("paid to the applicant") << 0 << QString() << QList<double>{154, 0};
    QTest::newRow("paid to the child") << 1 << QString() << QList<double>{0, 154};
    QTest::newRow("nobody") << -1 << QString() << QList<double>{0, 0};
    QTest::newRow("somebody of another application")
        << -1 << QStringLiteral("{FREMD}") << QList<double>{0, 0};
}

void TestEstimate::childBenefit() {
    QFETCH(int, recipient);
    QFETCH(QString, setting);
    QFETCH(QList<double>, income);
    EstimateInput in = household({A, K}, {40, 10});
    in.childBenefit = 154;
    // From a row index the ident gets a blank appended; without an index the setting is used as
    // given.
    in.childBenefitPerson = recipient >= 0 ? in.persons[recipient].ident + QLatin1Char(' ') : setting;
    const EstimateResult r = compute(in);
    COMPARE_MONEY(r.income[0].income, income[0]);
    COMPARE_MONEY(r.income[1].income, income[1]);
}

// A benefit counts only if it ends after the day, which the row names put at 15.06.2024; weekly
// amounts are × 4, daily × 30. A lapsed row goes by its lapse date instead of its end, and without
// such a date it counts nothing.
void TestEstimate::unemploymentBenefitAsIncome_data() {
    QTest::addColumn<BenefitRow>("row");
    QTest::addColumn<double>("income");
    BenefitRow weekly = benefit(100, true, QStringLiteral("16.06.2024"));
    QTest::newRow("weekly, ends tomorrow") << weekly << 400.0;
    QTest::newRow("daily, ends tomorrow") << benefit(10, false, QStringLiteral("2024-06-16")) << 300.0;
    QTest::newRow("ends today") << benefit(100, true, QStringLiteral("15.06.2024")) << 0.0;
    QTest::newRow("ended") << benefit(100, true, QStringLiteral("01.01.2024")) << 0.0;
    QTest::newRow("end is no date") << benefit(100, true, QStringLiteral("offen")) << 0.0;
    BenefitRow lapsed = weekly;
    lapsed.lapsed = true;
    lapsed.lapsedSinceText = QStringLiteral("01.05.2024");
    QTest::newRow("lapsed before today") << lapsed << 0.0;
    lapsed.lapsedSinceText = QStringLiteral("01.07.2024");
    lapsed.endText = QStringLiteral("01.01.2024");
    QTest::newRow("lapsed date replaces the end") << lapsed << 400.0;
    lapsed.lapsedSinceText = QString();
    QTest::newRow("lapsed without a date") << lapsed << 0.0;
}

void TestEstimate::unemploymentBenefitAsIncome() {
    QFETCH(BenefitRow, row);
    QFETCH(double, income);
    EstimateInput in = household({A}, {40});
    in.persons[0].benefit = row;
    COMPARE_MONEY(compute(in).income[0].income, income);
}

void TestEstimate::householdIncomeUsesItsOwnExemption() {
    EstimateInput in = household({A, P}, {40, 40});
    in.persons[0].pay = 500;
    in.persons[1].pay = 500;
    const EstimateResult r = compute(in);
    // Each partner alone: 500 gives 180 free and 320 counted. The total row applies the exemption
    // to 1000 itself: 260 free and 740 counted, not 640.
    COMPARE_MONEY(r.income[0].exemption, 180);
    COMPARE_MONEY(r.income[0].counted, 320);
    COMPARE_MONEY(r.income[1].counted, 320);
    const IncomeRow& total = r.income[2];
    COMPARE_MONEY(total.income, 1000);
    COMPARE_MONEY(total.deductions, 0);
    // The exemption of the household's total, the one its counted income uses; not a running sum.
    COMPARE_MONEY(total.exemption, 260);
    COMPARE_MONEY(total.counted, 740);
    COMPARE_MONEY(r.result[ResultIncome], 740);
}

// Allowances on the day: 150 per year of age (40 → 6000), at least 3100 (18 → 2700 raised) and at
// most 9750, the figure for 65. For a birth before 1948 it is 520 per year (60 → 31200, 64 →
// 33280), capped at 33800 for 70.
void TestEstimate::assetAllowance_data() {
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<double>("allowance");
    const QDate d(2024, 6, 15);
    QTest::newRow("40, born after 1948") << QDate(1984, 1, 1) << d << 6000.0;
    QTest::newRow("20") << QDate(2004, 1, 1) << d << 3100.0;
    QTest::newRow("17: minor") << QDate(2007, 1, 1) << d << 3100.0;
    QTest::newRow("18: 2700 raised to the minimum") << QDate(2006, 1, 1) << d << 3100.0;
    QTest::newRow("21: 3150") << QDate(2003, 1, 1) << d << 3150.0;
    QTest::newRow("65: 9750") << QDate(1959, 1, 1) << d << 9750.0;
    QTest::newRow("66: capped at 9750") << QDate(1958, 1, 1) << d << 9750.0;
    QTest::newRow("70, born before 1948") << QDate(1947, 1, 1) << QDate(2017, 6, 15) << 33800.0;
    QTest::newRow("60, born 31.12.1947") << QDate(1947, 12, 31) << QDate(2008, 6, 15) << 31200.0;
    QTest::newRow("60, born 1.1.1948") << QDate(1948, 1, 1) << QDate(2008, 6, 15) << 9000.0;
    QTest::newRow("64, born 1947: 33280") << QDate(1947, 1, 1) << QDate(2011, 6, 15) << 33280.0;
}

void TestEstimate::assetAllowance() {
    QFETCH(QDate, birth);
    QFETCH(QDate, day);
    QFETCH(double, allowance);
    // The birth date set below replaces the age of 0.
    EstimateInput in = household({A}, {0});
    in.day = day;
    in.persons[0].birthDate = birth;
    in.persons[0].savingsBooks = 50000;
    const EstimateResult r = compute(in);
    QCOMPARE(int(r.assets.size()), 2);
    COMPARE_MONEY(r.assets[0].allowance, allowance);
    // 750 are deducted per person.
    COMPARE_MONEY(r.assets[0].deductions, 750);
    COMPARE_MONEY(r.assets[0].counted, 50000 - 750 - allowance);
    COMPARE_MONEY(r.assets[1].counted, 50000 - 750 - allowance);
    QVERIFY(r.complete);
}

// Each source of 1000 counts in full, except three cases. A car counts nothing up to 5000 and in
// full above it. The Riester part of the insurance is left out. Provision is exempt up to the pool
// of 6000.
void TestEstimate::assetSources_data() {
    QTest::addColumn<Setter>("set");
    QTest::addColumn<double>("assets");
    QTest::newRow("securities") << Setter([](EstimatePerson& e) { e.securities = 1000; }) << 1000.0;
    QTest::newRow("cash") << Setter([](EstimatePerson& e) { e.cash = 1000; }) << 1000.0;
    QTest::newRow("built-on land") << Setter([](EstimatePerson& e) { e.builtLand = 1000; }) << 1000.0;
    QTest::newRow("land") << Setter([](EstimatePerson& e) { e.land = 1000; }) << 1000.0;
    QTest::newRow("building savings")
        << Setter([](EstimatePerson& e) { e.buildingSavings = 1000; }) << 1000.0;
    QTest::newRow("current accounts")
        << Setter([](EstimatePerson& e) { e.currentAccounts = 1000; }) << 1000.0;
    QTest::newRow("savings books") << Setter([](EstimatePerson& e) { e.savingsBooks = 1000; }) << 1000.0;
    QTest::newRow("car 5000.00: nothing") << Setter([](EstimatePerson& e) { e.vehicles = 5000; }) << 0.0;
    QTest::newRow("car 5000.01: in full")
        << Setter([](EstimatePerson& e) { e.vehicles = 5000.01; }) << 5000.01;
    QTest::newRow("insurance") << Setter([](EstimatePerson& e) { e.insuranceAll = 1000; }) << 1000.0;
    QTest::newRow("Riester contracts do not count") << Setter([](EstimatePerson& e) {
        e.insuranceAll = 3000;
        e.insuranceRiester = 2000;
    }) << 1000.0;
    QTest::newRow("provision within the pool") << Setter([](EstimatePerson& e) {
        e.insuranceAll = 5000;
        e.insuranceProvision = 4000;
    }) << 1000.0;
    QTest::newRow("provision beyond the pool (6000)") << Setter([](EstimatePerson& e) {
        e.insuranceAll = 8000;
        e.insuranceProvision = 8000;
    }) << 2000.0;
}

void TestEstimate::assetSources() {
    QFETCH(Setter, set);
    QFETCH(double, assets);
    EstimateInput in = household({A}, {40}); // allowance 6000, pool 6000
    set(in.persons[0]);
    const EstimateResult r = compute(in);
    COMPARE_MONEY(r.assets[0].assets, assets);
    // With the allowance of 6000 and the deduction of 750, only what exceeds 6750 counts.
    COMPARE_MONEY(r.assets[0].counted, std::max(0.0, assets - 750 - 6000));
}

void TestEstimate::pensionPoolIsUsedUp_data() {
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QList<int>>("ages");
    QTest::addColumn<QList<double>>("provision");
    QTest::addColumn<QList<double>>("assets");

    // Applicant 40 fills the pool with 6000; the child adds nothing to it.
    QTest::newRow("what is left goes to the next person")
        << QList<int>{A, K} << QList<int>{40, 10} << QList<double>{4000, 3000} << QList<double>{0, 1000};
    QTest::newRow("the first takes all")
        << QList<int>{A, K} << QList<int>{40, 10} << QList<double>{6000, 3000} << QList<double>{0, 3000};
    QTest::newRow("first without provision")
        << QList<int>{A, K} << QList<int>{40, 10} << QList<double>{0, 7000} << QList<double>{0, 1000};
    // 60 and 60 give 18000, capped at 16250; the child finds 250 left.
    QTest::newRow("cap of the pool") << QList<int>{A, P, K} << QList<int>{60, 60, 20}
                                     << QList<double>{16000, 0, 1000} << QList<double>{0, 0, 750};
}

void TestEstimate::pensionPoolIsUsedUp() {
    QFETCH(QList<int>, types);
    QFETCH(QList<int>, ages);
    QFETCH(QList<double>, provision);
    QFETCH(QList<double>, assets);
    EstimateInput in = household(types, ages);
    for (int i = 0; i < provision.size(); ++i) {
        // Provision equals the whole insurance value, so any provision the pool does not cover
        // shows as assets.
        in.persons[i].insuranceAll = provision[i];
        in.persons[i].insuranceProvision = provision[i];
    }
    const EstimateResult r = compute(in);
    for (int i = 0; i < assets.size(); ++i)
        COMPARE_MONEY(r.assets[i].assets, assets[i]);
}

// A couple's accounts are pooled and split evenly between the partners, while children keep their
// own: 10000 + 2000 = 12000, so 6000 each.
void TestEstimate::coupleSharesItsAssets_data() {
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QList<double>>("savings");
    QTest::addColumn<QList<double>>("assets");
    QTest::newRow("couple") << QList<int>{A, P} << QList<double>{10000, 0} << QList<double>{5000, 5000};
    QTest::newRow("couple with child")
        << QList<int>{A, P, K} << QList<double>{10000, 2000, 300} << QList<double>{6000, 6000, 300};
    QTest::newRow("no partner") << QList<int>{A, K} << QList<double>{10000, 0} << QList<double>{10000, 0};
}

void TestEstimate::coupleSharesItsAssets() {
    QFETCH(QList<int>, types);
    QFETCH(QList<double>, savings);
    QFETCH(QList<double>, assets);
    QList<int> ages;
    for (int i = 0; i < types.size(); ++i)
        ages << (types[i] == K ? 10 : 40);
    EstimateInput in = household(types, ages);
    for (int i = 0; i < savings.size(); ++i)
        in.persons[i].currentAccounts = savings[i];
    // otherAssets would go to the first person, so it is set to 0.
    in.otherAssets = 0;
    const EstimateResult r = compute(in);
    for (int i = 0; i < assets.size(); ++i)
        COMPARE_MONEY(r.assets[i].assets, assets[i]);
}

void TestEstimate::householdAssetsUseTheirOwnTotals() {
    // Applicant 40 (allowance 6000) with 10000; child (3100) with nothing. Alone the applicant's
    // assets would count 3250; the household's allowance covers all but nothing of it.
    EstimateInput in = household({A, K}, {40, 10});
    in.persons[0].savingsBooks = 9000;
    in.otherAssets = 1000; // belongs to the first person
    const EstimateResult r = compute(in);
    COMPARE_MONEY(r.assets[0].assets, 10000);
    COMPARE_MONEY(r.assets[0].counted, 3250);
    COMPARE_MONEY(r.assets[1].counted, 0);
    const AssetRow& total = r.assets[2];
    QCOMPARE(total.name, QStringLiteral("Gesamt"));
    COMPARE_MONEY(total.assets, 10000);
    // Two persons × 750. The allowance is 6000 + 3100, and 10000 − 1500 − 9100 is below 0.
    COMPARE_MONEY(total.deductions, 1500);
    COMPARE_MONEY(total.allowance, 9100);
    COMPARE_MONEY(total.counted, 0);
    COMPARE_MONEY(r.result[ResultAssets], 0);
}

// Problems appear in the order the steps run: rate, then the single-parent need, then the asset
// allowance.
void TestEstimate::missingBirthDate_data() {
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<int>("without"); // the person without a birth date
    QTest::addColumn<bool>("singleParent");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QList<double>>("rates");

    const auto msg = [](const QString& step) {
        return QStringLiteral("Fehler bei der Berechnung %1! Geburtsdatum fehlt oder ist fehlerhaft von: "
                              "Ohnedatum, Vorname")
            .arg(step);
    };
    const QString rate = msg(QStringLiteral("des Regelbedarfs"));
    const QString assets = msg(QStringLiteral("der Vermögensfreigrenze"));
    const QString singleParent = msg(QStringLiteral("des Mehrbedarfs für Alleinerziehende"));
    // A single person's rate needs no age, the asset allowance does.
    QTest::newRow("single") << QList<int>{A} << 0 << false << QStringList{assets} << QList<double>{347};
    // A missing age in a couple leaves both partners' rates at 0; a missing age of a child affects
    // only the child.
    QTest::newRow("partner") << QList<int>{A, P} << 1 << false << QStringList{rate, assets}
                             << QList<double>{0, 0};
    QTest::newRow("applicant of a couple")
        << QList<int>{A, P} << 0 << false << QStringList{rate, assets} << QList<double>{0, 0};
    QTest::newRow("child") << QList<int>{A, K} << 1 << false << QStringList{rate, assets}
                           << QList<double>{347, 0};
    QTest::newRow("child of a single parent")
        << QList<int>{A, K} << 1 << true << QStringList{rate, singleParent, assets} << QList<double>{347, 0};
}

void TestEstimate::missingBirthDate() {
    QFETCH(QList<int>, types);
    QFETCH(int, without);
    QFETCH(bool, singleParent);
    QFETCH(QStringList, problems);
    QFETCH(QList<double>, rates);

    QList<int> ages;
    for (int t : types)
        ages << (t == K ? 5 : 40);
    EstimateInput in = household(types, ages);
    in.persons[0].singleParent = singleParent;
    // A default QDate is invalid, which the computation reports as a missing birth date.
    in.persons[without].birthDate = QDate();
    // The surname lets the expected message name the person.
    in.persons[without].surname = QStringLiteral("Ohnedatum");
    const EstimateResult r = compute(in);

    QVERIFY(!r.complete);
    QCOMPARE(r.problems, problems);
    QVERIFY(!r.persons[without].age);
    for (int i = 0; i < rates.size(); ++i)
        COMPARE_MONEY(r.persons[i].rate, rates[i]);
    // The steps after the failing one still run: the grids are complete, the assets have their "Gesamt".
    QCOMPARE(r.assets.size(), in.persons.size() + 1);
    // The person without a date gets an allowance of 0.
    COMPARE_MONEY(r.assets[without].allowance, 0);
}

// Needs are 597. Pay 500 counts 320. Savings of 7000 count 7000 − 750 − 6000 = 250. Both together
// leave 597 − 320 − 250 = 27, and any shortfall ends at 0.
void TestEstimate::result_data() {
    QTest::addColumn<double>("pay");
    QTest::addColumn<double>("savings");
    QTest::addColumn<double>("income"); // counted: pay less its exemption
    QTest::addColumn<double>("benefit");

    // Single, 40, rent 250: needs 347 + 250 = 597.
    QTest::newRow("no income") << 0.0 << 0.0 << 0.0 << 597.0;
    QTest::newRow("pay 500 counts 320") << 500.0 << 0.0 << 320.0 << 277.0;
    QTest::newRow("assets 7000 count 250") << 0.0 << 7000.0 << 0.0 << 347.0;
    QTest::newRow("both") << 500.0 << 7000.0 << 320.0 << 27.0;
    QTest::newRow("income above the needs: 0, never negative") << 3000.0 << 0.0 << 2720.0 << 0.0;
    QTest::newRow("assets above the needs: 0") << 0.0 << 100000.0 << 0.0 << 0.0;
}

void TestEstimate::result() {
    QFETCH(double, pay);
    QFETCH(double, savings);
    QFETCH(double, income);
    QFETCH(double, benefit);
    EstimateInput in = withRent(household({A}, {40}), 250);
    in.persons[0].pay = pay;
    in.persons[0].savingsBooks = savings;
    const EstimateResult r = compute(in);
    COMPARE_MONEY(r.result[ResultStandardRates], 347);
    COMPARE_MONEY(r.result[ResultHousing], 250);
    COMPARE_MONEY(r.result[ResultIncome], income);
    COMPARE_MONEY(r.result[ResultAssets], std::max(0.0, savings - 6750));
    COMPARE_MONEY(r.result[ResultBenefit], benefit);
    QVERIFY(r.result[ResultBenefit] >= 0);
    QVERIFY(r.complete);
    QVERIFY(r.problems.isEmpty());
}

// Provides main() without a GUI application; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestEstimate)
#include "tst_estimate.moc"
