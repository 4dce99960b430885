// `velmora-cli estimate` as a user runs it: a program folder of its own, applications imported from
// the fixtures, the figures read back from the printed JSON and table.

#include "TestHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTest>
#include <cmath>

namespace {

// Fixture files are addressed by absolute path under the source tree, so the test does not depend
// on the working directory.
QString fixture(const QString& name) {
    return QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/") + name;
}

} // namespace

// Every test runs the command-line program as a separate process against one shared program
// folder. initTestCase creates that folder and imports the applications, so it must run before the
// other tests.
class TestCliEstimate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void json();
    void table();
    void incomplete();
    void currentLaw_data();
    void currentLaw();
    void currentLawTable();
    void wrongCalls_data();
    void wrongCalls();

private:
    // Prepends `--home` with the test folder, so the program never reads or writes the user's own
    // folder.
    Run cli(const QStringList& args) const;
    std::unique_ptr<TestHome> m_home;
};

Run TestCliEstimate::cli(const QStringList& args) const {
    return runProgram(QStringLiteral(VELMORA_CLI), QStringList{QStringLiteral("--home"), m_home->path()} + args);
}

void TestCliEstimate::initTestCase() {
    m_home = std::make_unique<TestHome>(false);
    QVERIFY(m_home->ok());
    // Imports each of the four fixtures once; a failed import stops the test case and shows the
    // program's error output.
    for (const QString& f : {QStringLiteral("estimate-family.json"), QStringLiteral("estimate-benefit.json"),
                             QStringLiteral("estimate-nobirthday.json"),
                             QStringLiteral("estimate-current.json")}) {
        const Run r = cli({QStringLiteral("import"), fixture(f)});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }
    // Writes a MONEY/CHILD value into the folder's SETTING.INI after the imports and before any
    // estimate runs.
    QSettings settings(m_home->file(QStringLiteral("SETTING.INI")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("MONEY/CHILD"),
                      QStringLiteral("{E5710000-0000-4000-8000-000000000002}"));
}

// Destroying the TestHome releases the program folder at the end of the run.
void TestCliEstimate::cleanupTestCase() {
    m_home.reset();
}

// Law, date and rent level are all fixed, so the figures do not depend on the day the test runs.
void TestCliEstimate::json() {
    const Run r = cli({QStringLiteral("estimate"), QStringLiteral("Familie Beispiel"), QStringLiteral("--law"),
                       QStringLiteral("2007"), QStringLiteral("--date"), QStringLiteral("2024-06-15"),
                       QStringLiteral("--rent-level"),
                       QStringLiteral("6"), QStringLiteral("--json")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QJsonParseError parseError;
    const QJsonObject j = QJsonDocument::fromJson(r.out.toUtf8(), &parseError).object();
    QCOMPARE(parseError.error, QJsonParseError::NoError);

    const QJsonArray persons = j.value(QStringLiteral("persons")).toArray();
    // Person index 2 was born 2009-01-15, so on 2024-06-15 he is 15: his birthday in January has
    // already passed.
    QCOMPARE(persons.size(), 4);
    QCOMPARE(persons.at(2).toObject().value(QStringLiteral("name")).toString(),
             QStringLiteral("Beispiel, David"));
    QCOMPARE(persons.at(2).toObject().value(QStringLiteral("age")).toInt(), 15);
    QCOMPARE(persons.at(2).toObject().value(QStringLiteral("birthday")).toString(),
             QStringLiteral("2009-01-15"));
    QCOMPARE(persons.at(2).toObject().value(QStringLiteral("rate")).toDouble(), 278.0);

    const QJsonObject housing = j.value(QStringLiteral("housing")).toObject();
    QCOMPARE(housing.value(QStringLiteral("rent")).toArray().at(1).toDouble(), 710.0);
    // Fractional money figures are compared with a tolerance, because the printed JSON holds
    // doubles.
    QVERIFY(std::fabs(housing.value(QStringLiteral("total")).toDouble() - 509.76) < 1e-9);
    const QJsonArray income = j.value(QStringLiteral("income")).toArray();
    QCOMPARE(income.last().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Gesamt"));
    QVERIFY(std::fabs(income.last().toObject().value(QStringLiteral("exemption")).toDouble() - 264.8) < 1e-9);
    const QJsonArray result = j.value(QStringLiteral("result")).toArray();
    // The result has seven figures, and the last one is the expected claim.
    QCOMPARE(result.size(), 7);
    QVERIFY(std::fabs(result.at(6).toDouble() - 889.60) < 1e-9);
    QCOMPARE(j.value(QStringLiteral("complete")).toBool(), true);
    QCOMPARE(j.value(QStringLiteral("problems")).toArray().size(), 0);
}

// Without `--json` a formatted text table is printed. The padded lines are compared exactly, so
// their column alignment is part of the check.
void TestCliEstimate::table() {
    const Run r = cli({QStringLiteral("estimate"), QStringLiteral("Karla Klein"), QStringLiteral("--law"),
                       QStringLiteral("2007"), QStringLiteral("--date"), QStringLiteral("2024-06-15")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(r.out.contains(QStringLiteral("berechnet für den 15.06.2024, Mietstufe 1")));
    QVERIFY(
        r.out.contains(QStringLiteral("letzter Bezug am 31.03.2024 in Höhe von monatl.           800,00 €")));
    QVERIFY(
        r.out.contains(QStringLiteral("Zuschlag im zweiten Jahr                                   48,84 €")));
    // The claim uses a decimal comma with no blank before €.
    QVERIFY(r.out.contains(QStringLiteral("Voraussichtlicher Anspruch: 99,68€")));
}

// Ohne Geburtsdatum lacks a birth date. Exit code 3 marks an incomplete result, not a failed call,
// and the JSON is still printed.
void TestCliEstimate::incomplete() {
    const Run json = cli({QStringLiteral("estimate"), QStringLiteral("Ohne Geburtsdatum"), QStringLiteral("--law"),
                          QStringLiteral("2007"), QStringLiteral("--json")});
    // The figures are printed, and the exit code says that the result is incomplete.
    QVERIFY2(json.exitCode == 3, qPrintable(json.err));
    const QJsonObject j = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(j.value(QStringLiteral("complete")).toBool(), false);
    QCOMPARE(j.value(QStringLiteral("problems")).toArray().at(0).toString(),
             QStringLiteral("Fehler bei der Berechnung der Vermögensfreigrenze! Geburtsdatum fehlt oder ist "
                            "fehlerhaft von: Muster, Max"));

    // Without `--law` and `--date`, the text output also exits with 3 and prints the explanation
    // instead of a claim line.
    const Run text = cli({QStringLiteral("estimate"), QStringLiteral("Ohne Geburtsdatum")});
    QCOMPARE(text.exitCode, 3);
    QVERIFY(
        text.out.contains(QStringLiteral("Der voraussichtliche Anspruch konnte nicht berechnet werden.")));
    QVERIFY(!text.out.contains(QStringLiteral("Voraussichtlicher Anspruch: ")));
}

// An empty label marks the 2007 row, whose levels and result are left empty and not checked. In
// both other rows the figures satisfy result[0] + result[2] − result[4] = result[6], e.g. 1680 +
// 980 − 836 = 1824.
void TestCliEstimate::currentLaw_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("label"); // empty: the rules of 2007, without the fields of today's law
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<QList<double>>("result");
    // Familie Demir: a couple with a Minijob of 520 and two children with Kindergeld, rent 850 + 130.
    QTest::newRow("2023-05-01")
        << QStringList{QStringLiteral("--date"), QStringLiteral("2023-05-01")}
        << QStringLiteral("Bürgergeld, Stand 01.01.2023") << QList<int>{2, 2, 4, 6}
        << QList<double>{1680, 0, 980, 0, 836, 0, 1824};
    // On a later date, with the law named explicitly, the levels change from {2, 2, 4, 6} to {2,
    // 2, 3, 5} and the claim rises to 2059.
    QTest::newRow("2026-12-01, law named")
        << QStringList{QStringLiteral("--date"), QStringLiteral("2026-12-01"), QStringLiteral("--law"),
                       QStringLiteral("current")}
        << QStringLiteral("Grundsicherungsgeld, Stand 01.07.2026") << QList<int>{2, 2, 3, 5}
        << QList<double>{1903, 0, 980, 0, 824, 0, 2059};
    // Under the rules of 2007 the couple gets 312 each, Emil (4) 208.
    QTest::newRow("rules of 2007")
        << QStringList{QStringLiteral("--date"), QStringLiteral("2023-05-01"), QStringLiteral("--law"),
                       QStringLiteral("2007")}
        << QString() << QList<int>{} << QList<double>{};
}

void TestCliEstimate::currentLaw() {
    QFETCH(QStringList, options);
    QFETCH(QString, label);
    QFETCH(QList<int>, levels);
    QFETCH(QList<double>, result);
    const Run r = cli(QStringList{QStringLiteral("estimate"), QStringLiteral("Familie Demir"),
                                  QStringLiteral("--json")} +
                      options);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QJsonObject j = QJsonDocument::fromJson(r.out.toUtf8()).object();
    const QJsonArray persons = j.value(QStringLiteral("persons")).toArray();
    // The 2007 output must not gain the `law` object or the per-person `level` of the current law.
    if (label.isEmpty()) {
        // The 2007 output keeps its shape: no law, no level.
        QVERIFY(!j.contains(QStringLiteral("law")));
        QVERIFY(!persons.at(0).toObject().contains(QStringLiteral("level")));
        QCOMPARE(persons.at(0).toObject().value(QStringLiteral("rate")).toDouble(), 312.0);
        QCOMPARE(persons.at(3).toObject().value(QStringLiteral("rate")).toDouble(), 208.0);
        return;
    }
    // Both current-law rows report kind "2023", the 2026 date included; only the label differs.
    QCOMPARE(j.value(QStringLiteral("law")).toObject().value(QStringLiteral("label")).toString(), label);
    QCOMPARE(j.value(QStringLiteral("law")).toObject().value(QStringLiteral("kind")).toString(),
             QStringLiteral("2023"));
    QList<int> actualLevels;
    for (const QJsonValue& p : persons)
        actualLevels << p.toObject().value(QStringLiteral("level")).toInt();
    QCOMPARE(actualLevels, levels);
    const QJsonArray figures = j.value(QStringLiteral("result")).toArray();
    QCOMPARE(figures.size(), 7);
    // Each of the seven figures is checked with a tolerance, and the failure message names the row
    // and the value printed.
    for (int i = 0; i < 7; ++i)
        QVERIFY2(std::fabs(figures.at(i).toDouble() - result[i]) < 1e-9,
                 qPrintable(QStringLiteral("row %1: %2").arg(i).arg(figures.at(i).toDouble())));
    const QJsonArray income = j.value(QStringLiteral("income")).toArray();
    // The household total of counted income must equal result[4], 836 in the first row.
    QCOMPARE(income.last().toObject().value(QStringLiteral("counted")).toDouble(), result[4]);
}

// `--rent-level 3` is given but has no effect here: the header line names the law in place of a
// rent level.
void TestCliEstimate::currentLawTable() {
    const Run r = cli({QStringLiteral("estimate"), QStringLiteral("Familie Demir"), QStringLiteral("--date"),
                       QStringLiteral("2023-05-01"), QStringLiteral("--rent-level"), QStringLiteral("3")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The rent level plays no part; the line names the law instead.
    QVERIFY(r.out.contains(QStringLiteral("berechnet für den 01.05.2023, Bürgergeld, Stand 01.01.2023\n")));
    // The trailing line breaks make sure both texts stand as whole lines.
    QVERIFY(r.out.contains(QStringLiteral("Befristeter Zuschlag nach Bezug von Arbeitslosengeld\n"
                                          "  entfällt (seit 01.01.2011 abgeschafft)\n")));
    QVERIFY(r.out.contains(QStringLiteral("Voraussichtlicher Anspruch auf Bürgergeld: 1.824,00€")));
    QVERIFY(r.out.contains(QStringLiteral("das Jobcenter prüft ihre Angemessenheit")));
}

// Exit code 2 marks a malformed call: missing name, bad option or bad value. Exit code 1 marks a
// well-formed call that cannot be served: unknown application, no parameter set, or the current
// law before 2023. Messages are matched as substrings.
void TestCliEstimate::wrongCalls_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString e = QStringLiteral("estimate");
    const QString karla = QStringLiteral("Karla Klein");
    QTest::newRow("no name") << QStringList{e} << 2 << QStringLiteral("Der Name des Antrags fehlt.");
    QTest::newRow("unknown application")
        << QStringList{e, QStringLiteral("Niemand")} << 1
        << QStringLiteral("Es gibt keinen Antrag mit dem Namen \"Niemand\".");
    QTest::newRow("rent level 0")
        << QStringList{e, karla, QStringLiteral("--rent-level"), QStringLiteral("0")} << 2
        << QStringLiteral("Die Mietstufe muss eine Zahl von 1 bis 6 sein, nicht „0“.");
    QTest::newRow("rent level 7") << QStringList{e, karla, QStringLiteral("--rent-level"),
                                                 QStringLiteral("7")}
                                  << 2 << QStringLiteral("nicht „7“");
    QTest::newRow("rent level without value") << QStringList{e, karla, QStringLiteral("--rent-level")} << 2
                                              << QStringLiteral("--rent-level braucht einen Wert.");
    QTest::newRow("German date") << QStringList{e, karla, QStringLiteral("--date"),
                                                QStringLiteral("15.06.2024")}
                                 << 2 << QStringLiteral("Das Datum muss die Form JJJJ-MM-TT haben");
    // 2023 is no leap year, so 2023-02-29 has the right form but is no day.
    QTest::newRow("no such day") << QStringList{e, karla, QStringLiteral("--date"),
                                                QStringLiteral("2023-02-29")}
                                 << 2 << QStringLiteral("nicht „2023-02-29“");
    QTest::newRow("before every parameter set")
        << QStringList{e, karla, QStringLiteral("--law"), QStringLiteral("2007"), QStringLiteral("--date"),
                       QStringLiteral("2005-01-01")}
        << 1 << QStringLiteral("enthält keinen Parametersatz, der am 01.01.2005 gilt.");
    // Without `--law` the current law applies, and it is refused for dates before 01.01.2023.
    QTest::newRow("current law before 2023")
        << QStringList{e, karla, QStringLiteral("--date"), QStringLiteral("2022-12-31")} << 1
        << QStringLiteral("Für Stichtage vor dem 01.01.2023 ist kein geltendes Recht hinterlegt; wählen Sie den "
                          "Rechtsstand 2007.");
    QTest::newRow("unknown law") << QStringList{e, karla, QStringLiteral("--law"), QStringLiteral("2011")} << 2
                                 << QStringLiteral("Der Rechtsstand muss „current“ (geltendes Recht) oder „2007“ "
                                                   "sein, nicht „2011“.");
    QTest::newRow("unknown option") << QStringList{e, karla, QStringLiteral("--pdf")} << 2
                                    << QStringLiteral("Unbekannte Angabe: --pdf");
}

// On a failed call the message goes to standard error and nothing is printed to standard output.
void TestCliEstimate::wrongCalls() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run r = cli(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

// No widgets are used, so the test needs no GUI application object.
QTEST_GUILESS_MAIN(TestCliEstimate)
#include "tst_cli_estimate.moc"
