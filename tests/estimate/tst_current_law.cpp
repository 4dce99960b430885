// The estimate under the law in force since 2023: the worked households computed by hand for each date,
// the set chosen for a date, and the rules the households do not reach.

#include "EstimateCases.h"
#include "EstimateReport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace estimate;

namespace {

// Checks the estimate under the 2023 rules against seven households worked out by hand.
// household() builds each example from the member() and flat() helpers, and computeOn() puts a day
// on a copy and runs ComputeEstimate with the set that cases::set picks for that day.
// compareMoney() then compares lists of amounts with cases::same. The data slots pair each example
// with a day and give the set, levels, needs, counted incomes and result row expected on it.
// Further slots check which set a day selects, the refusal of days before 2023, single figures of
// the examples, variants of example 1, a missing birth date and the JSON export; kNoDate is a
// default, invalid QDate used to blank a birth date.
const QDate kNoDate;

// Builds one person from a two-word name: the first word becomes firstName and only the second
// word becomes the surname, so a third word would be lost. The whole name in braces becomes ident,
// the key that dietByPerson uses, so two persons with the same name would share one key. number
// defaults to 0, which the single-person examples keep.
EstimatePerson member(int type, const QString& name, const QDate& born, int number = 0) {
    EstimatePerson p;
    p.type = type;
    p.surname = name.section(QLatin1Char(' '), 1);
    p.firstName = name.section(QLatin1Char(' '), 0, 0);
    p.ident = QStringLiteral("{%1}").arg(name);
    p.birthDate = born;
    p.number = number;
    return p;
}

// Sets the four flat costs and one of the two warm-water flags, the central one as the opposite of
// decentralWater, so a flat built here never has both set.
void flat(EstimateInput& in, double rent, double other, double heating, bool decentralWater) {
    in.living.rent = rent;
    in.living.otherCosts = other;
    in.living.heating = heating;
    in.living.centralWarmWater = !decentralWater;
    in.living.decentralWarmWater = decentralWater;
}

// The households of the worked examples, with the data that matters and nothing else.
EstimateInput household(int example) {
    // An example number outside 1 to 7 falls through the switch and returns this input with no
    // persons.
    EstimateInput in;
    // p[i] indexes in push order, so each case pushes all its members before it sets fields on
    // them by index.
    auto& p = in.persons;
    switch (example) {
    case 1:
        p.push_back(member(Applicant, QStringLiteral("Peter Arnold"), QDate(1988, 3, 14)));
        // The 1,200 in the account leave the counted assets at 0 in both example 1 rows.
        p[0].currentAccounts = 1200;
        // 450 + 80 + 70 = 600, the housing entry of both example 1 rows.
        flat(in, 450, 80, 70, false);
        break;
    case 2:
        p.push_back(member(Applicant, QStringLiteral("Nina Berger"), QDate(1995, 8, 1)));
        // This pay of 520 is counted as 336 in both years.
        p[0].pay = 520;
        // 380 + 70 + 55 = 505, the housing entry of both example 2 rows.
        flat(in, 380, 70, 55, true);
        break;
    case 3:
        p.push_back(member(Applicant, QStringLiteral("Jonas Demir"), QDate(1985, 4, 10), 1));
        p.push_back(member(Partner, QStringLiteral("Aylin Demir"), QDate(1988, 9, 22), 2));
        // Lena is 16 on 1 May 2023 and 20 on 1 December 2026, Emil 4 and 7; so the children's
        // levels move from 4 and 6 to 3 and 5 between the two rows.
        p.push_back(member(FurtherPerson, QStringLiteral("Lena Demir"), QDate(2006, 11, 5), 3));
        p.push_back(member(FurtherPerson, QStringLiteral("Emil Demir"), QDate(2019, 1, 20), 4));
        p[1].pay = 520;
        p[2].inTraining = true;
        // Both children receive child benefit, and each child's row carries a counted income (250
        // each on 1 May 2023) although neither has pay.
        p[2].childBenefit = p[3].childBenefit = true;
        // The 3,000 in the applicant's accounts leave the counted assets at 0.
        p[0].currentAccounts = 3000;
        // 690 + 160 + 130 = 980, the housing entry of both example 3 rows.
        flat(in, 690, 160, 130, false);
        break;
    case 4:
        p.push_back(member(Applicant, QStringLiteral("Sarah Fischer"), QDate(1994, 2, 17), 1));
        p.push_back(member(FurtherPerson, QStringLiteral("Mila Fischer"), QDate(2019, 11, 30), 2));
        // singleParent sits on the applicant, and advancePaid and childBenefit sit on the child,
        // whose counted income (437 in 2023, 558 in 2026) is the household's whole counted income.
        p[0].singleParent = true;
        p[1].advancePaid = true;
        p[1].childBenefit = true;
        // 410 + 90 + 64 = 564. Mila, born 30.11.2019, is 3 on 1 May 2023 and 7 on 1 December 2026,
        // which decides the share for the single parent checked in examplesInDetail.
        flat(in, 410, 90, 64, true);
        break;
    case 5:
        p.push_back(member(Applicant, QStringLiteral("Petra Graf"), QDate(1978, 6, 5), 1));
        p.push_back(member(FurtherPerson, QStringLiteral("Tim Graf"), QDate(2006, 3, 15), 2));
        p[0].singleParent = true;
        p[1].inTraining = true;
        // Tim's counted income is 530 on 1 May 2023 and 250 on 1 September 2023; the household is
        // the same in both rows, and only the day and so the set differ.
        p[1].pay = 450;
        p[1].childBenefit = true;
        // 520 + 100 + 80 = 700, the housing entry of both example 5 rows.
        flat(in, 520, 100, 80, false);
        break;
    case 6:
        p.push_back(member(Applicant, QStringLiteral("Klaus Huber"), QDate(1974, 3, 3), 1));
        p.push_back(member(Partner, QStringLiteral("Jana Huber"), QDate(1999, 5, 20), 2));
        p[1].savingsBooks = 22000;
        // Both insurance fields are 5,000, so the whole insurance value is a Riester contract,
        // which assetSources in tst_estimate shows is left out of the assets.
        p[1].insuranceAll = p[1].insuranceRiester = 5000;
        p[0].currentAccounts = 4000;
        p[0].vehicles = 6500;
        // vehicles holds the sum and vehicleValues the single cars; Klaus's one car of 6,500
        // becomes his row's deduction of 6,500 on 15 June 2026.
        p[0].vehicleValues = {6500};
        // 600 + 120 + 90 = 810, the housing entry of both example 6 rows.
        flat(in, 600, 120, 90, false);
        break;
    case 7:
        p.push_back(member(Applicant, QStringLiteral("Uwe Jansen"), QDate(1968, 8, 8), 1));
        p.push_back(member(Partner, QStringLiteral("Birgit Jansen"), QDate(1970, 2, 2), 2));
        p.push_back(member(FurtherPerson, QStringLiteral("Clara Jansen"), QDate(2005, 9, 9), 3));
        // Uwe's pension of 400 plus the 72 of Clara's child benefit she does not need make his
        // income of 472 on 1 October 2024.
        p[0].pension = 400;
        p[2].inTraining = true;
        p[2].pay = 1600;
        // Clara's pay of 1,600 with 320 deducted gives her an exemption of 702 in 2024; her income
        // covers her need, so her counted income equals that need (756, later 761).
        p[2].payDeductions = p[2].payDeductionsAll = 320;
        p[2].childBenefit = true;
        // 620 + 130 + 105 = 855, the housing entry of both example 7 rows.
        flat(in, 620, 130, 105, false);
        break;
    }
    return in;
}

// Takes the input by value, so the caller's household keeps its own day. The set is looked up for
// the same day under the 2023 rules, so r.law.validFrom shows which set was used.
EstimateResult computeOn(EstimateInput in, const QDate& day) {
    in.day = day;
    return ComputeEstimate(in, cases::set(day, RuleKind::Rules2023));
}

// Compares two lists of amounts element by element with cases::same. A size mismatch fails and
// returns before the loop, so expected is never indexed past its end. The message names the list,
// the index and both values with four decimals, for example "need 1: 701.6800, expected 701.6900".
void compareMoney(const QList<double>& actual, const QList<double>& expected, const char* what) {
    QVERIFY2(actual.size() == expected.size(), what);
    for (int i = 0; i < actual.size(); ++i)
        QVERIFY2(cases::same(actual[i], expected[i]),
                 qPrintable(QStringLiteral("%1 %2: %3, expected %4")
                                .arg(QLatin1String(what))
                                .arg(i)
                                .arg(actual[i], 0, 'f', 4)
                                .arg(expected[i], 0, 'f', 4)));
}

} // namespace

// Each private slot is a QTest test function; a slot named X_data supplies the rows that X reads
// with QFETCH, and X runs once per row.
class TestCurrentLaw : public QObject {
    Q_OBJECT

private slots:
    void workedExamples_data();
    void workedExamples();
    void setForDate_data();
    void setForDate();
    void refusedBefore2023();
    void examplesInDetail();
    void rules_data();
    void rules();
    void missingBirthDate();
    void json();
};

// In every row the needs add up to the first four result entries, and the last entry is those four
// less counted income and assets. Example 2 in 2023: 502 + 11.55 + 505 = 1018.55, and 1018.55 −
// 336 = 682.55.
void TestCurrentLaw::workedExamples_data() {
    QTest::addColumn<int>("example");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDate>("set");
    QTest::addColumn<QList<int>>("levels");           // 0: no member
    QTest::addColumn<QList<double>>("needs");         // per person
    QTest::addColumn<QList<double>>("countedIncome"); // per person, then Gesamt
    // Seven entries: standard rates, additional needs and housing come first. The fourth is 0 in
    // every row, the fifth equals the household's counted income, the sixth the counted assets and
    // the seventh the benefit.
    QTest::addColumn<QList<double>>("result");

    // may23 and dec26 are the days of computation; set2301 and set2607 are the validFrom dates of
    // the sets those days must select.
    const QDate may23(2023, 5, 1), dec26(2026, 12, 1);
    const QDate set2301(2023, 1, 1), set2607(2026, 7, 1);
    QTest::newRow("1 single, 2023") << 1 << may23 << set2301 << QList<int>{1} << QList<double>{1102}
                                    << QList<double>{0, 0} << QList<double>{502, 0, 600, 0, 0, 0, 1102};
    QTest::newRow("1 single, 2026") << 1 << dec26 << set2607 << QList<int>{1} << QList<double>{1163}
                                    << QList<double>{0, 0} << QList<double>{563, 0, 600, 0, 0, 0, 1163};
    QTest::newRow("2 minijob, 2023") << 2 << may23 << set2301 << QList<int>{1} << QList<double>{1018.55}
                                     << QList<double>{336, 336}
                                     << QList<double>{502, 11.55, 505, 0, 336, 0, 682.55};
    QTest::newRow("2 minijob, 2026") << 2 << dec26 << set2607 << QList<int>{1} << QList<double>{1080.95}
                                     << QList<double>{336, 336}
                                     << QList<double>{563, 12.95, 505, 0, 336, 0, 744.95};
    QTest::newRow("3 couple with two children, 2023")
        << 3 << may23 << set2301 << QList<int>{2, 2, 4, 6} << QList<double>{696, 696, 685, 583}
        << QList<double>{0, 336, 250, 250, 836} << QList<double>{1680, 0, 980, 0, 836, 0, 1824};
    QTest::newRow("3 couple with two children, 2026")
        << 3 << dec26 << set2607 << QList<int>{2, 2, 3, 5} << QList<double>{751, 751, 721, 660}
        << QList<double>{0, 336, 229, 259, 824} << QList<double>{1903, 0, 980, 0, 824, 0, 2059};
    // 840 + 194.81 + 564 = 1598.81 = 976.27 + 622.54; less the child's counted 437 this gives
    // 1161.81.
    QTest::newRow("4 single parent, 2023")
        << 4 << may23 << set2301 << QList<int>{1, 6} << QList<double>{976.27, 622.54}
        << QList<double>{0, 437, 437} << QList<double>{840, 194.81, 564, 0, 437, 0, 1161.81};
    QTest::newRow("4 single parent, 2026")
        << 4 << dec26 << set2607 << QList<int>{1, 5} << QList<double>{925.51, 701.68}
        << QList<double>{0, 558, 558} << QList<double>{978, 85.19, 564, 0, 558, 0, 1069.19};
    QTest::newRow("5 pupil before the U25 rule")
        << 5 << may23 << set2301 << QList<int>{1, 4} << QList<double>{912.24, 790}
        << QList<double>{0, 530, 530} << QList<double>{942, 60.24, 700, 0, 530, 0, 1172.24};
    // Under the later set Tim counts 250 instead of 530, which raises the benefit by 280, from
    // 1172.24 to 1452.24.
    QTest::newRow("5 pupil under the U25 rule")
        << 5 << QDate(2023, 9, 1) << QDate(2023, 7, 1) << QList<int>{1, 4} << QList<double>{912.24, 790}
        << QList<double>{0, 250, 250} << QList<double>{942, 60.24, 700, 0, 250, 0, 1452.24};
    QTest::newRow("6 savings, grace period")
        << 6 << QDate(2026, 6, 15) << QDate(2026, 1, 1) << QList<int>{2, 2} << QList<double>{911, 911}
        << QList<double>{0, 0, 0} << QList<double>{1012, 0, 810, 0, 0, 0, 1822};
    // Two weeks later the set of 1 July 2026 counts 1,000 of the couple's assets where the January
    // set counted none: 1822 − 1000 = 822.
    QTest::newRow("6 savings, allowances by age")
        << 6 << QDate(2026, 7, 1) << set2607 << QList<int>{2, 2} << QList<double>{911, 911}
        << QList<double>{0, 0, 0} << QList<double>{1012, 0, 810, 0, 0, 1000, 822};
    // Clara's counted 756 equals her need; Uwe's 442 is his 472 of income less his deductions of
    // 30. 1483 + 855 − 1198 = 1140.
    QTest::newRow("7 covered child, 2024")
        << 7 << QDate(2024, 10, 1) << QDate(2024, 1, 1) << QList<int>{2, 2, 3} << QList<double>{791, 791, 756}
        << QList<double>{442, 0, 756, 1198} << QList<double>{1483, 0, 855, 0, 1198, 0, 1140};
    // 381 = 442 − 72 + 11: in December 2026 Uwe receives only 11 of Clara's child benefit, the
    // surplus that json() checks.
    QTest::newRow("7 covered child, 2026")
        << 7 << dec26 << set2607 << QList<int>{2, 2, 3} << QList<double>{791, 791, 761}
        << QList<double>{381, 0, 761, 1142} << QList<double>{1488, 0, 855, 0, 1142, 0, 1201};
}

void TestCurrentLaw::workedExamples() {
    QFETCH(int, example);
    QFETCH(QDate, day);
    QFETCH(QDate, set);
    QFETCH(QList<int>, levels);
    QFETCH(QList<double>, needs);
    QFETCH(QList<double>, countedIncome);
    QFETCH(QList<double>, result);

    const EstimateResult r = computeOn(household(example), day);
    // On an incomplete computation the test fails with the problems list joined by newlines; after
    // that it checks that the current-law path ran and which set it used.
    QVERIFY2(r.complete, qPrintable(r.problems.join(QLatin1Char('\n'))));
    QVERIFY(r.law.current);
    QCOMPARE(r.law.validFrom, set);
    QList<int> actualLevels;
    QList<double> actualNeeds, actualIncome;
    // Levels are optional; a person without one is recorded as 0, the marker the data use for a
    // non-member.
    for (const PersonRate& p : r.persons) {
        actualLevels << p.level.value_or(0);
        actualNeeds << p.need;
    }
    // Income rows come per person followed by the household total, so there is one row more than
    // there are persons.
    for (const IncomeRow& i : r.income)
        actualIncome << i.counted;
    QCOMPARE(actualLevels, levels);
    compareMoney(actualNeeds, needs, "need");
    compareMoney(actualIncome, countedIncome, "counted income");
    // result is copied into a QList because compareMoney takes lists; its entries are compared in
    // order.
    compareMoney(QList<double>(r.result.begin(), r.result.end()), result, "result");
}

// For each change date this adds a row for that day and, from the second change on, a row for the
// day before, which must still select the previous set and its label.
void TestCurrentLaw::setForDate_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDate>("validFrom");
    QTest::addColumn<QString>("label");
    const QList<std::pair<QDate, QString>> changes{
        {QDate(2023, 1, 1), QStringLiteral("Bürgergeld, Stand 01.01.2023")},
        {QDate(2023, 7, 1), QStringLiteral("Bürgergeld, Stand 01.07.2023")},
        {QDate(2024, 1, 1), QStringLiteral("Bürgergeld, Stand 01.01.2024")},
        {QDate(2025, 1, 1), QStringLiteral("Bürgergeld, Stand 01.01.2025")},
        {QDate(2026, 1, 1), QStringLiteral("Bürgergeld, Stand 01.01.2026")},
        {QDate(2026, 7, 1), QStringLiteral("Grundsicherungsgeld, Stand 01.07.2026")}};
    for (int i = 0; i < changes.size(); ++i) {
        const auto& [from, label] = changes[i];
        // The first change gets no day-before row, because before 1 January 2023 the 2023 rules
        // have no set; refusedBefore2023 checks that.
        if (i > 0)
            QTest::addRow("day before %s", qPrintable(from.toString(Qt::ISODate)))
                << from.addDays(-1) << changes[i - 1].first << changes[i - 1].second;
        QTest::addRow("day of %s", qPrintable(from.toString(Qt::ISODate))) << from << from << label;
    }
    // A day after the last change keeps the newest set.
    QTest::newRow("no set for 2027 yet")
        << QDate(2027, 3, 1) << QDate(2026, 7, 1) << QStringLiteral("Grundsicherungsgeld, Stand 01.07.2026");
}

void TestCurrentLaw::setForDate() {
    QFETCH(QDate, day);
    QFETCH(QDate, validFrom);
    QFETCH(QString, label);
    // setFor returns a pointer; QVERIFY stops the test on null, so the dereferences below run only
    // for a set that was found.
    const ParameterSet* s = cases::parameters().setFor(day, RuleKind::Rules2023);
    QVERIFY(s);
    QCOMPARE(s->validFrom, validFrom);
    QCOMPARE(s->label(), label);
    // The rules of 2007 stay the ones of 2007 whatever the day.
    QCOMPARE(cases::parameters().setFor(day, RuleKind::Rules2007)->validFrom, QDate(2007, 7, 1));
}

// Under the 2023 rules 31 December 2022 finds no set and gets a message pointing to the 2007
// rules, which do have a set for that day.
void TestCurrentLaw::refusedBefore2023() {
    const EstimateParameters& p = cases::parameters();
    QVERIFY(!p.setFor(QDate(2022, 12, 31), RuleKind::Rules2023));
    QCOMPARE(p.noSetMessage(QDate(2022, 12, 31), RuleKind::Rules2023),
             QStringLiteral("Für Stichtage vor dem 01.01.2023 ist kein geltendes Recht hinterlegt; wählen Sie "
                            "den Rechtsstand 2007."));
    QVERIFY(p.setFor(QDate(2022, 12, 31), RuleKind::Rules2007));
}

void TestCurrentLaw::examplesInDetail() {
    // Example 4: the single parent's 36 % and the hot water, each rounded on its own.
    EstimateResult r = computeOn(household(4), QDate(2023, 5, 1));
    // 180.72 is 36 % of the applicant's 502. With the two hot-water amounts, 180.72 + 11.55 + 2.54
    // = 194.81, the additional needs of the 2023 row.
    COMPARE_MONEY(r.additionalNeeds[0].singleParent, 180.72);
    COMPARE_MONEY(r.additionalNeeds[0].hotWater, 11.55);
    COMPARE_MONEY(r.additionalNeeds[1].hotWater, 2.54);
    COMPARE_MONEY(r.persons[1].childSupplement, 20);
    COMPARE_MONEY(r.housing.total, 564);
    r = computeOn(household(4), QDate(2026, 12, 1));
    // With the child aged 7 the share is 12 %: 563 × 0.12 = 67.56.
    COMPARE_MONEY(r.additionalNeeds[0].singleParent, 67.56);

    // Example 6: Jana's own row counts what her allowance leaves; the household pools the allowances.
    r = computeOn(household(6), QDate(2026, 6, 15));
    // Klaus's deduction is the value of his one car.
    COMPARE_MONEY(r.assets[0].deductions, 6500);
    COMPARE_MONEY(r.assets[1].deductions, 5000);
    COMPARE_MONEY(r.assets[1].counted, 7000);
    COMPARE_MONEY(r.assets[2].allowance, 55000);
    COMPARE_MONEY(r.assets[2].counted, 0);
    r = computeOn(household(6), QDate(2026, 7, 1));
    COMPARE_MONEY(r.assets[0].allowance, 20000);
    COMPARE_MONEY(r.assets[1].allowance, 5000);
    COMPARE_MONEY(r.assets[1].counted, 17000);
    COMPARE_MONEY(r.assets[2].counted, 1000);

    // Example 7: Clara's need is covered; 72 of her Kindergeld go to Uwe.
    r = computeOn(household(7), QDate(2024, 10, 1));
    // needCovered is set only on Clara's row. The 72 of her 250 in child benefit that she does not
    // need appear as surplus on her row and again on Uwe's.
    QVERIFY(r.income[2].needCovered);
    QVERIFY(!r.income[0].needCovered);
    COMPARE_MONEY(r.income[2].exemption, 702);
    COMPARE_MONEY(r.income[2].childBenefit, 250);
    COMPARE_MONEY(r.income[2].childBenefitSurplus, 72);
    COMPARE_MONEY(r.income[0].childBenefitSurplus, 72);
    // 472 = pension 400 + 72 surplus; after the deductions of 30 it is counted as 442.
    COMPARE_MONEY(r.income[0].income, 472);
    COMPARE_MONEY(r.income[0].deductions, 30);

    // No supplement after unemployment benefit since 2011.
    QCOMPARE(r.supplement.firstCaption, QStringLiteral("entfällt (seit 01.01.2011 abgeschafft)"));
    // Under the current law every one of the supplement rows is 0.
    for (double v : r.supplement.rows)
        QCOMPARE(v, 0.0);
}

void TestCurrentLaw::rules_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QList<double>>("result");
    // Example 1 (single, 1,200 in the account) changed in one point each.
    const QDate dec26(2026, 12, 1);
    // Paul is 26 on the day, so he is no member and his pay adds no income, but he halves the
    // housing: 600 / 2 = 300, and 563 + 300 = 863.
    QTest::newRow("a son of 25 is no member but takes his share of the flat")
        << QStringLiteral("adult son") << dec26 << QList<double>{563, 0, 300, 0, 0, 0, 863};
    // Two others share the flat: 600 / 3 = 200, and 563 + 200 = 763.
    QTest::newRow("other persons in the flat take their shares")
        << QStringLiteral("two others") << dec26 << QList<double>{563, 0, 200, 0, 0, 0, 763};
    // 95.71 + 202.68 + 197.05 + 168.90 = 664.34 above 563; the daughter is 3 (level 6, 357 + 25).
    QTest::newRow("additional needs are capped at the level amount")
        << QStringLiteral("pregnant single parent, disabled, cystic fibrosis") << dec26
        << QList<double>{945, 563, 600, 0, 0, 0, 2108};
    // The applicant turns 40 on 31 March 2028 and is 39 on both days. From 1 March, his birthday
    // month, the higher allowance covers the 12,000. On 29 February 2,000 count, and since 2,000
    // exceed the 1,163 of needs the benefit is 0, not negative.
    QTest::newRow("the age allowance rises from the month of the birthday")
        << QStringLiteral("savings of 12,000, 40th birthday on the 31st") << QDate(2028, 3, 1)
        << QList<double>{563, 0, 600, 0, 0, 0, 1163};
    QTest::newRow("the age allowance before the birthday month")
        << QStringLiteral("savings of 12,000, 40th birthday on the 31st") << QDate(2028, 2, 29)
        << QList<double>{563, 0, 600, 0, 0, 2000, 0};
    QTest::newRow("earnings above 1,000 and the upper limit")
        << QStringLiteral("gross 1,500, net 1,100") << dec26
        << QList<double>{563, 0, 600, 0, 752 /* 1,100 - (100 + 84 + 144 + 20) */, 0, 411};
    // 32,000 - 15,000 - 10,000
    QTest::newRow("a car is exempt up to 15,000, a second one counts")
        << QStringLiteral("cars of 30,000 and 2,000") << dec26 << QList<double>{563, 0, 600, 0, 0, 7000, 0};
}

// The change text chooses one edit of example 1. Longer texts are matched by their first word, so
// a data row must begin with it; any other text leaves example 1 unchanged.
void TestCurrentLaw::rules() {
    QFETCH(QString, change);
    QFETCH(QDate, day);
    QFETCH(QList<double>, result);
    EstimateInput in = household(1);
    if (change == QLatin1String("adult son")) {
        // Paul, born 1 January 2000, is 26 on the day; his pay of 2,000 does not reach the result
        // because he is no member.
        in.persons.push_back(member(FurtherPerson, QStringLiteral("Paul Arnold"), QDate(2000, 1, 1), 2));
        in.persons[1].pay = 2000;
    } else if (change == QLatin1String("two others")) {
        // The count is text, parsed as the number of persons in the flat who are not members.
        in.living.personCountText = QStringLiteral("2");
    } else if (change.startsWith(QLatin1String("pregnant"))) {
        // Ida is 3 on the day; the data comment gives her level 6 with 357 + 25.
        in.persons.push_back(member(FurtherPerson, QStringLiteral("Ida Arnold"), QDate(2023, 1, 1), 2));
        in.persons[0].pregnant = true;
        in.persons[0].singleParent = true;
        in.persons[0].disabled = true;
        // The diet is keyed by the applicant's ident.
        in.dietByPerson[in.persons[0].ident] = 2;
    } else if (change.startsWith(QLatin1String("savings"))) {
        in.persons[0].birthDate = QDate(1988, 3, 31);
        in.persons[0].currentAccounts = 12000;
    } else if (change.startsWith(QLatin1String("gross"))) {
        in.persons[0].pay = 1500;
        in.persons[0].payDeductionsAll = 400;
    } else if (change.startsWith(QLatin1String("cars"))) {
        in.persons[0].vehicleValues = {30000, 2000};
        // vehicles is set to the sum of vehicleValues. The accounts are emptied so that only the
        // cars make up the 7,000.
        in.persons[0].vehicles = 32000;
        in.persons[0].currentAccounts = 0;
    }
    const EstimateResult r = computeOn(in, day);
    QVERIFY2(r.complete, qPrintable(r.problems.join(QLatin1Char('\n'))));
    compareMoney(QList<double>(r.result.begin(), r.result.end()), result, "result");
}

void TestCurrentLaw::missingBirthDate() {
    EstimateInput in = household(3);
    // Emil loses his birth date; the estimate must then stay incomplete and name him in its
    // problems.
    in.persons[3].birthDate = kNoDate;
    const EstimateResult r = computeOn(in, QDate(2026, 12, 1));
    QVERIFY(!r.complete);
    QCOMPARE(r.problems, QStringList{QStringLiteral("Geburtsdatum fehlt oder ist fehlerhaft von: Demir, Emil")});
    // Emil counts in the flat but has no level and no need.
    QVERIFY(!r.persons[3].level);
    // The flat still holds four persons, and the housing total is the part of the other three: 980
    // × 3 / 4 = 735.
    COMPARE_MONEY(r.housing.household[2], 4);
    COMPARE_MONEY(r.housing.total, 735);
}

void TestCurrentLaw::json() {
    // Example 7 on 1 December 2026, the day of its workedExamples row, so the JSON must carry the
    // same figures.
    const QJsonObject j = estimateToJson(computeOn(household(7), QDate(2026, 12, 1)));
    QCOMPARE(j.value(QStringLiteral("law")).toObject(),
             (QJsonObject{{QStringLiteral("kind"), QStringLiteral("2023")},
                          {QStringLiteral("valid_from"), QStringLiteral("2026-07-01")},
                          {QStringLiteral("label"), QStringLiteral("Grundsicherungsgeld, Stand 01.07.2026")}}));
    const QJsonObject clara = j.value(QStringLiteral("persons")).toArray().at(2).toObject();
    QCOMPARE(clara.value(QStringLiteral("level")).toInt(), 3);
    QCOMPARE(clara.value(QStringLiteral("member")).toBool(), true);
    QCOMPARE(clara.value(QStringLiteral("childSupplement")).toDouble(), 25.0);
    QCOMPARE(clara.value(QStringLiteral("need")).toDouble(), 761.0);
    const QJsonArray income = j.value(QStringLiteral("income")).toArray();
    QCOMPARE(income.at(2).toObject().value(QStringLiteral("needCovered")).toBool(), true);
    // In 2026 only 11 of Clara's child benefit are surplus, against 72 in 2024.
    QCOMPARE(income.at(2).toObject().value(QStringLiteral("childBenefitSurplus")).toDouble(), 11.0);
    QCOMPARE(income.last().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Gesamt"));
    QCOMPARE(income.last().toObject().value(QStringLiteral("counted")).toDouble(), 1142.0);
    QCOMPARE(j.value(QStringLiteral("result")).toArray().at(6).toDouble(), 1201.0);
    QCOMPARE(j.value(QStringLiteral("supplement")).toArray(), QJsonArray({0, 0, 0, 0, 0, 0, 0, 0}));
    // 620 rent + 130 other costs = 750; with the heating of 105 this gives the 855 housing entry.
    // The entries follow Housing::rent, whose fourth entry, the share of others, is 0 here.
    QCOMPARE(j.value(QStringLiteral("housing")).toObject().value(QStringLiteral("rent")).toArray(),
             QJsonArray({750, 750, 750, 0, 750}));

    // A person of 25 or more is listed without a level.
    EstimateInput in = household(1);
    // Paul is 26 on 1 December 2026.
    in.persons.push_back(member(FurtherPerson, QStringLiteral("Paul Arnold"), QDate(2000, 1, 1), 2));
    const QJsonObject paul =
        estimateToJson(computeOn(in, QDate(2026, 12, 1))).value(QStringLiteral("persons")).toArray().at(1).toObject();
    // A person without a level is written as JSON null, not 0.
    QVERIFY(paul.value(QStringLiteral("level")).isNull());
    QCOMPARE(paul.value(QStringLiteral("member")).toBool(), false);
    QCOMPARE(paul.value(QStringLiteral("rate")).toDouble(), 0.0);
}

// Provides main() without a GUI application; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestCurrentLaw)
#include "tst_current_law.moc"
