// From the database to the figures: imported fixture applications through the reader and the
// computation, checked against figures worked out by hand.

#include "EstimateReader.h"
#include "EstimateReport.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TestHome.h"
#include "Transfer.h"

#include <QFile>
#include <QSettings>
#include <QTest>
#include <cmath>

using namespace estimate;

namespace {

// Fixed identifiers from the fixture files. kFamily, kKarla and kNoBirthday are passed as
// applications, and kPartner is used as a person identifier.
const QString kFamily = QStringLiteral("{E5710000-0000-4000-8000-000000000001}");
const QString kPartner = QStringLiteral("{E5710000-0000-4000-8000-000000000002}");
const QString kKarla = QStringLiteral("{E5710000-0000-4000-8000-000000000101}");
const QString kNoBirthday = QStringLiteral("{E5710000-0000-4000-8000-000000000201}");

QString fixture(const QString& name) {
    return QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/") + name;
}

// Returns false without a message if the fixture is missing. An import that fails logs its error
// with the fixture name, so a failing QVERIFY in init() can be traced.
bool import(const QString& name) {
    QFile f(fixture(name));
    if (!f.open(QIODevice::ReadOnly)) return false;
    QString sign, error;
    const bool ok = store::importApplication(f.readAll(), &sign, &error);
    if (!ok) qWarning("%s: %s", qPrintable(name), qPrintable(error));
    return ok;
}

// Writes the MONEY/CHILD key into the test home's SETTING.INI; readsTheStoredApplication then
// expects this person as the child-benefit recipient.
void setChildBenefitRecipient(const TestHome& home, const QString& ident) {
    QSettings settings(home.file(QStringLiteral("SETTING.INI")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("MONEY/CHILD"), ident);
}

bool same(double a, double b) {
    return std::fabs(a - b) < 1e-6;
}

} // namespace

// QTest calls init() before and cleanup() after every test function. Each test therefore gets a
// fresh home with the three fixtures, so dropping a table or deleting a file affects only that
// test.
class TestReader : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readsTheStoredApplication();
    void figures_data();
    void figures();
    void quotesInNamesAreJustText();
    void aFailingStatementIsReported();
    void missingParameterFile();

private:
    std::unique_ptr<TestHome> m_home;
};

// The home is created first, then the three fixtures are imported, then the recipient setting is
// written.
void TestReader::init() {
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->ok());
    QVERIFY(import(QStringLiteral("estimate-family.json")));
    QVERIFY(import(QStringLiteral("estimate-benefit.json")));
    QVERIFY(import(QStringLiteral("estimate-nobirthday.json")));
    setChildBenefitRecipient(*m_home, kPartner);
}

void TestReader::cleanup() {
    m_home.reset();
}

void TestReader::readsTheStoredApplication() {
    EstimateInput in;
    QString error;
    QVERIFY2(ReadEstimateInput(kFamily, QDate(2024, 6, 15), &in, &error), qPrintable(error));

    // Ordered by type, then birth date (oldest first), names trimmed.
    QCOMPARE(int(in.persons.size()), 4);
    QStringList names;
    for (const EstimatePerson& p : in.persons)
        names << p.name();
    // Clara comes after David, so the order follows birth date, not the alphabet.
    QCOMPARE(names, (QStringList{"Beispiel, Anna", "Beispiel, Bernd", "Beispiel, David", "Beispiel, Clara"}));
    QCOMPARE(in.persons[1].birthDate, QDate(1986, 11, 2));
    QVERIFY(in.persons[1].pregnant);
    QVERIFY(in.persons[3].hasAdditionalNeeds);

    QCOMPARE(in.living.personCountText, QStringLiteral("1"));
    QCOMPARE(in.living.rent, 480.0);
    QVERIFY(in.living.centralWarmWater);

    const EstimatePerson& anna = in.persons[0];
    QCOMPARE(anna.pay, 1000.0);
    QCOMPARE(anna.payDeductions, 250.0);
    QCOMPARE(anna.vehicleInsurance.amount, 120.0);
    // The interval is kept as four flags; here only the second is set.
    QCOMPARE(anna.vehicleInsurance.interval, (std::array<bool, 4>{false, true, false, false}));
    // Owner columns hold the name with a trailing blank; they are matched trimmed.
    QCOMPARE(anna.currentAccounts, 2500.0);
    QCOMPARE(anna.riesterContracts, 1);
    QCOMPARE(anna.insuranceAll, 3000.0);
    QCOMPARE(anna.insuranceRiester, 3000.0);
    QCOMPARE(in.persons[1].otherRegular, 80.0);
    QCOMPARE(in.persons[1].vehicles, 6000.0);
    QCOMPARE(in.otherAssets, 500.0);
    QCOMPARE(in.childBenefit, 308.0);
    QCOMPARE(in.childBenefitPerson, kPartner);
    QVERIFY(in.benefitRows.empty());

    // The same input object is filled again for Karla's application.
    QVERIFY(ReadEstimateInput(kKarla, QDate(2024, 6, 15), &in, &error));
    QCOMPARE(int(in.benefitRows.size()), 2);
    QCOMPARE(in.benefitRows[0].endText, QStringLiteral("30.09.2024"));
    QVERIFY(!in.benefitRows[0].weekly);
    QVERIFY(in.benefitRows[1].weekly);
    QVERIFY(in.persons[0].benefit);
    QCOMPARE(in.persons[0].benefit->amount, 30.0);
    QCOMPARE(in.living.heatingFlatRateAmount, 45.0);
}

// rentLevel is zero-based (5 is Mietstufe 6), and the seven result rows are compared by index. In
// every row here, row 6 equals rows 0 to 3 less row 4 whenever row 5 is 0. Family: 1110 + 53.04 +
// 485.76 - 783.20 = 865.60.
void TestReader::figures_data() {
    QTest::addColumn<QString>("application");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("rentLevel");
    QTest::addColumn<QList<double>>("result");
    QTest::addColumn<bool>("complete");

    // Worked by hand. Family: rates 312 + 312 + 278 + 208; pregnancy 0.17 * 312; five in the flat: rent
    // 540 capped at 510, less a fifth = 408, heating 120 less a fifth = 96, less 19 % warm water = 77.76;
    // income (1000 - 340) and (80 + 308 child benefit) = 1048 for the household, exemption 264.80.
    QTest::newRow("family") << kFamily << QDate(2024, 6, 15) << 0
                            << QList<double>{1110, 53.04, 485.76, 0, 783.20, 0, 865.60} << true;
    // Mietstufe 6: ceiling 710 for five, rent 540 recognised, less a fifth = 432.
    QTest::newRow("family, Mietstufe 6") << kFamily << QDate(2024, 6, 15) << 5
                                         << QList<double>{1110, 53.04, 509.76, 0, 783.20, 0, 889.60} << true;
    // Karla: the second benefit row ends earlier (800 a month); claim 347 + 260 + 45 = 652;
    // her own first row (30 a day until 30.09.) is income of 900, of which 650 count.
    QTest::newRow("benefit running") << kKarla << QDate(2024, 6, 15) << 0
                                     << QList<double>{347, 0, 305, 97.68, 650, 0, 99.68} << true;
    // From 1 October Karla's own row, which ran until 30.09., yields no income, so the claim is
    // the full 749.68.
    QTest::newRow("benefit ended") << kKarla << QDate(2024, 10, 1) << 0
                                   << QList<double>{347, 0, 305, 97.68, 0, 0, 749.68} << true;
    // Without a birth date the allowance is unknown: 20000 - 750 count, and the estimate is incomplete.
    QTest::newRow("no birth date") << kNoBirthday << QDate(2024, 6, 15) << 0
                                   << QList<double>{347, 0, 250, 0, 0, 19250, 0} << false;
}

// The rent level is changed after reading, and the figures are compared only after recompute(), so
// they reflect that level.
void TestReader::figures() {
    QFETCH(QString, application);
    QFETCH(QDate, day);
    QFETCH(int, rentLevel);
    QFETCH(QList<double>, result);
    QFETCH(bool, complete);

    QString error;
    std::optional<EstimateRun> run = RunEstimate(application, day, RuleKind::Rules2007, &error);
    QVERIFY2(run, qPrintable(error));
    run->input.rentLevel = rentLevel;
    run->recompute();
    // The result list must hold at least seven values. A failure names the row and both numbers.
    for (int i = 0; i < 7; ++i)
        QVERIFY2(
            same(run->result.result[i], result[i]),
            qPrintable(
                QStringLiteral("row %1: %2, expected %3").arg(i).arg(run->result.result[i]).arg(result[i])));
    QCOMPARE(run->result.complete, complete);
}

void TestReader::quotesInNamesAreJustText() {
    // Names are bound, never pasted: a quote in a name finds the person's rows like any other name.
    QVERIFY(store::execute(QStringLiteral("UPDATE PERSON SET PRS_NAME = ? WHERE PRS_IDENT = ?"),
                           {QStringLiteral("O'Brien' OR '1'='1 "), kPartner}));
    // The owner column gets the new name plus ", Bernd" and a trailing blank. The vehicle is
    // matched to the renamed person trimmed, while the account row keeps the old name.
    QVERIFY(store::execute(QStringLiteral("UPDATE VERKFZ SET KFZ_OWNER = ? WHERE KFZ_INDEX_MAINHEADER = ?"),
                           {QStringLiteral("O'Brien' OR '1'='1, Bernd "), kFamily}));
    EstimateInput in;
    QString error;
    QVERIFY2(ReadEstimateInput(kFamily, QDate(2024, 6, 15), &in, &error), qPrintable(error));
    QCOMPARE(in.persons[1].name(), QStringLiteral("O'Brien' OR '1'='1, Bernd"));
    QCOMPARE(in.persons[1].vehicles, 6000.0);
    QCOMPARE(in.persons[1].currentAccounts, 0.0); // the account still names "Beispiel, Bernd"
    QCOMPARE(in.persons[0].vehicles, 0.0);
}

// Dropping the vehicle table makes the read fail with an error that names the table, and
// RunEstimate then returns no run either.
void TestReader::aFailingStatementIsReported() {
    QVERIFY(store::execute(QStringLiteral("DROP TABLE VERKFZ")));
    EstimateInput in;
    QString error;
    QVERIFY(!ReadEstimateInput(kFamily, QDate(2024, 6, 15), &in, &error));
    QVERIFY2(error.contains(QStringLiteral("VERKFZ")), qPrintable(error));
    QVERIFY(!RunEstimate(kFamily, QDate(2024, 6, 15), RuleKind::Rules2007, &error));
}

// The home holds its own copy of the parameter file. QVERIFY on remove() makes sure it was there,
// and the missing file gives the "fehlt" message, not the "fehlerhaft" one.
void TestReader::missingParameterFile() {
    QVERIFY(QFile::remove(m_home->file(QStringLiteral("Daten/Default/Leistungsparameter.json"))));
    QString error;
    QVERIFY(!RunEstimate(kFamily, QDate(2024, 6, 15), RuleKind::Rules2007, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Die Parameterdatei der Leistungsberechnung fehlt")),
             qPrintable(error));
}

QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
