// The parameter file: the delivered file loads, and every fault of a file is a clear German error.

#include "EstimateCases.h"
#include "EstimateParameters.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace estimate;

namespace {

// Joins the compile-time VELMORA_SOURCE_DIR with a fixed relative path, so the tests read the
// parameter file from the source tree.
QString sourceFile() {
    return QStringLiteral(VELMORA_SOURCE_DIR "/data/Daten/Default/Leistungsparameter.json");
}

// qFatal stops the whole run if the file cannot be opened. Text that does not parse gives a null
// document, whose object() is empty, so later checks fail instead of crashing here.
QJsonObject delivered() {
    QFile f(sourceFile());
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(sourceFile()));
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Replaces (or with an undefined value removes) the value at `path` below the first set.
QJsonValue edited(QJsonValue node, QStringList path, const QJsonValue& value) {
    // An empty path ends the recursion: the node at this point is replaced by `value` as a whole.
    if (path.isEmpty()) return value;
    // Each level consumes one segment. The list is taken by value, so the caller's list is not
    // changed.
    const QString key = path.takeFirst();
    if (node.isArray()) {
        QJsonArray a = node.toArray();
        // Array segments are zero-based indices, while the loader's messages count from 1:
        // "Parametersätze/0/gültig ab" is reported as "Parametersätze › 1 › gültig ab".
        const int i = key.toInt();
        // Removal happens only at the last segment and only for an undefined value. Any other
        // value replaces the element, recursing further if segments remain.
        if (path.isEmpty() && value.isUndefined())
            a.removeAt(i);
        else
            a[i] = edited(a.at(i), path, value);
        // QJsonArray and QJsonObject are values, so the changed copy must be returned and stored
        // into the parent by the caller's own assignment.
        return a;
    }
    // Any node that is not an array is treated as an object. A missing key yields an undefined
    // value, which the next level turns into an empty object, so a deeper path creates its
    // intermediate objects.
    QJsonObject o = node.toObject();
    if (path.isEmpty() && value.isUndefined())
        o.remove(key);
    else
        o[key] = edited(o.value(key), path, value);
    return o;
}

// Splits on '/' only, so keys with blanks such as "gültig ab" stay whole. Each faulty case thus
// feeds the loader the full delivered file with exactly one spot changed, which keeps every other
// check passing.
QByteArray withChange(const QString& path, const QJsonValue& value) {
    const QJsonValue doc = edited(delivered(), path.split(QLatin1Char('/')), value);
    return QJsonDocument(doc.toObject()).toJson();
}

} // namespace

// QTest runs each slot whose name ends in _data first. It then runs the matching slot once per row
// added there, reading the columns with QFETCH.
class TestParameters : public QObject {
    Q_OBJECT

private slots:
    void deliveredFileLoads();
    void ceilingsOfTheDeliveredFile_data();
    void ceilingsOfTheDeliveredFile();
    void missingFile();
    void faultyFile_data();
    void faultyFile();
    void setForDay();
    void setsInDateOrder_data();
    void setsInDateOrder();
};

// Pins the shape of the delivered file: seven sets, the earliest under the 2007 rules, and its 21
// diets (indices 0 to 20).
void TestParameters::deliveredFileLoads() {
    QString error;
    // The result is tested as a truth value and dereferenced. On failure the error text is filled
    // in and printed by QVERIFY2.
    const auto p = EstimateParameters::load(sourceFile(), &error);
    QVERIFY2(p, qPrintable(error));
    QCOMPARE(int(p->sets().size()), 7);
    // front() is the earliest set, because the loader rejects sets that are not ascending by
    // "gültig ab" (see setsInDateOrder).
    const ParameterSet& s = p->sets().front();
    QCOMPARE(s.validFrom, QDate(2007, 7, 1));
    QCOMPARE(s.kind, RuleKind::Rules2007);
    QCOMPARE(s.benefitName, QStringLiteral("Arbeitslosengeld II"));
    QCOMPARE(int(s.diets.size()), 21);
    QCOMPARE(s.diets[0].text, QStringLiteral("Keine (hier auswählen)"));
    QCOMPARE(s.diets[20].text, QStringLiteral("Zöliakie, Sprue (Glutenfreie Kost)"));
    // The two factors whose captions say otherwise (18 %, 2/3) keep their own values.
    QCOMPARE(s.warmWaterShare, 0.19);
    QCOMPARE(s.supplementShare, 0.66);
}

// A persons value of 0 selects the per-further-person row instead of a household-size row. Each
// list must hold at least RentLevelCount amounts, since the test indexes them by level.
void TestParameters::ceilingsOfTheDeliveredFile_data() {
    QTest::addColumn<int>("persons");
    QTest::addColumn<QList<double>>("ceilings");
    QTest::newRow("1") << 1 << QList<double>{270, 280, 290, 300, 310, 320};
    QTest::newRow("2") << 2 << QList<double>{320, 340, 360, 380, 400, 420};
    QTest::newRow("3") << 3 << QList<double>{390, 410, 430, 450, 470, 490};
    QTest::newRow("4") << 4 << QList<double>{450, 480, 510, 540, 570, 600};
    QTest::newRow("5") << 5 << QList<double>{510, 550, 590, 630, 670, 710};
    QTest::newRow("each further") << 0 << QList<double>{60, 65, 70, 75, 80, 85};
}

void TestParameters::ceilingsOfTheDeliveredFile() {
    QFETCH(int, persons);
    QFETCH(QList<double>, ceilings);
    const ParameterSet& s = cases::set();
    // Household sizes 1 to 5 map to rentCeilings rows 0 to 4. For example, persons 3 at level 2
    // compares rentCeilings[2][2] with 430.
    for (int level = 0; level < RentLevelCount; ++level)
        QCOMPARE(persons ? s.rentCeilings[persons - 1][level] : s.rentCeilingFurtherPerson[level],
                 ceilings[level]);
}

// A fresh QTemporaryDir is empty, so the path never exists. The error must say "fehlt" and quote
// the full path, which lets a user see where the file was looked for.
void TestParameters::missingFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Leistungsparameter.json"));
    QString error;
    QVERIFY(!EstimateParameters::load(path, &error));
    QVERIFY2(error.contains(QStringLiteral("fehlt")), qPrintable(error));
    QVERIFY2(error.contains(path), qPrintable(error));
}

// Each row pairs a JSON text with a substring that the error must contain; the rest of the message
// is left free. Paths in messages use "›" and count from 1, while the paths given to withChange
// count from 0.
void TestParameters::faultyFile_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    // An undefined value makes edited() delete the last key or element instead of setting it.
    const QJsonValue removed(QJsonValue::Undefined);
    // The text is cut off after the first key, so it cannot be parsed at all.
    QTest::newRow("no JSON") << QByteArray("{ \"Format\": ") << QStringLiteral("Kein gültiges JSON");
    // Valid JSON whose top level is an array, not an object.
    QTest::newRow("not an object") << QByteArray("[1, 2]") << QStringLiteral("kein JSON-Objekt");
    QTest::newRow("other format") << withChange(QStringLiteral("Format"), QStringLiteral("etwas"))
                                  << QStringLiteral("„Format“");
    QTest::newRow("other version") << withChange(QStringLiteral("Version"), 2) << QStringLiteral("Version");
    // An empty list breaks the minimum of one set.
    QTest::newRow("no sets") << withChange(QStringLiteral("Parametersätze"), QJsonArray())
                             << QStringLiteral("„Parametersätze“: die Liste braucht mindestens 1 Einträge");
    QTest::newRow("missing date") << withChange(QStringLiteral("Parametersätze/0/gültig ab"), removed)
                                  << QStringLiteral("„Parametersätze › 1 › gültig ab“: der Wert fehlt");
    // A German-style date where the ISO form is required.
    QTest::newRow("bad date") << withChange(QStringLiteral("Parametersätze/0/gültig ab"),
                                            QStringLiteral("1.7.2007"))
                              << QStringLiteral("kein Datum der Form JJJJ-MM-TT");
    QTest::newRow("missing rate") << withChange(QStringLiteral("Parametersätze/0/Regelbedarf/allein"),
                                                removed)
                                  << QStringLiteral(
                                         "„Parametersätze › 1 › Regelbedarf › allein“: der Wert fehlt");
    QTest::newRow("rate as text") << withChange(QStringLiteral("Parametersätze/0/Regelbedarf/allein"),
                                                QStringLiteral("347,00"))
                                  << QStringLiteral("Regelbedarf › allein“: keine Zahl");
    // Only the flag of the fourth couple entry (index 3) changes. The check on the couple
    // combinations must report "jede Verbindung".
    QTest::newRow("couple combination missing")
        << withChange(QStringLiteral("Parametersätze/0/Regelbedarf/Paar/3/Partner volljährig"), false)
        << QStringLiteral("jede Verbindung");
    // Removing the first band's upper age leaves a band without a limit that is not the last one.
    QTest::newRow("unbounded band before the last")
        << withChange(QStringLiteral("Parametersätze/0/Regelbedarf/weitere Personen/0/unter Alter"), removed)
        << QStringLiteral("nur die letzte Stufe darf ohne Obergrenze sein");
    QTest::newRow("falling bands") << withChange(
                                          QStringLiteral("Parametersätze/0/Einkommen/Freibetrag/2/bis"), 700)
                                   << QStringLiteral("müssen steigen");
    // The fifth household-size row (index 4) is cut to two amounts; exactly six are needed, one
    // per rent level.
    QTest::newRow("ceiling row too short")
        << withChange(QStringLiteral("Parametersätze/0/Unterkunft/Mietobergrenzen/nach Haushaltsgröße/4"),
                      QJsonArray{1, 2})
        << QStringLiteral("nach Haushaltsgröße › 5“: die Zeile braucht genau 6 Beträge");
    QTest::newRow("missing section") << withChange(QStringLiteral("Parametersätze/0/Vermögen"), removed)
                                     << QStringLiteral("„Parametersätze › 1 › Vermögen“: der Wert fehlt");
    // The zero divisor sits at index 3, but the message names only the list.
    QTest::newRow("zero divisor") << withChange(
                                         QStringLiteral("Parametersätze/0/Einkommen/Teiler Zahlungsweise/3"),
                                         0)
                                  << QStringLiteral("ein Teiler darf nicht 0 oder negativ sein");
    // Like the zero case, a negative divisor at index 1 is reported against the whole list "Teiler
    // Zahlungsweise", not against the element.
    QTest::newRow("negative divisor")
        << withChange(QStringLiteral("Parametersätze/0/Einkommen/Teiler Zahlungsweise/1"), -3)
        << QStringLiteral("„Parametersätze › 1 › Einkommen › Teiler Zahlungsweise“: ein Teiler darf nicht 0 oder negativ sein");
    // Plausibility: each entry named, with the rule it breaks.
    QTest::newRow("negative standard rate")
        << withChange(QStringLiteral("Parametersätze/0/Regelbedarf/allein"), -347)
        << QStringLiteral("„Parametersätze › 1 › Regelbedarf › allein“: ein Regelbedarf muss über 0 und höchstens "
                          "10.000 liegen, nicht -347");
    // Zero fails because a rate must lie strictly above 0.
    QTest::newRow("zero standard rate")
        << withChange(QStringLiteral("Parametersätze/0/Regelbedarf/weitere Personen/1/Betrag"), 0)
        << QStringLiteral("„Parametersätze › 1 › Regelbedarf › weitere Personen › 2 › Betrag“: ein Regelbedarf");
    // 312000 exceeds the upper limit of 10.000 named in the message above.
    QTest::newRow("absurd standard rate")
        << withChange(QStringLiteral("Parametersätze/0/Regelbedarf/Paar/3/Partner"), 312000)
        << QStringLiteral("„Parametersätze › 1 › Regelbedarf › Paar › 4 › Partner“: ein Regelbedarf");
    // 17 reads as a percentage; shares are fractions between 0 and 1. The message repeats the
    // offending value ("nicht 17").
    QTest::newRow("share given in percent")
        << withChange(QStringLiteral("Parametersätze/0/Mehrbedarf/Schwangerschaft Anteil"), 17)
        << QStringLiteral("„Parametersätze › 1 › Mehrbedarf › Schwangerschaft Anteil“: ein Anteil muss zwischen 0 "
                          "und 1 liegen (0 bis 100 %), nicht 17");
    QTest::newRow("negative share")
        << withChange(QStringLiteral("Parametersätze/0/Einkommen/Freibetrag/1/Anteil"), -0.2)
        << QStringLiteral("„Parametersätze › 1 › Einkommen › Freibetrag › 2 › Anteil“: ein Anteil");
    // 50 for the second-year share of the supplement breaks the same 0-to-1 rule.
    QTest::newRow("share of the supplement")
        << withChange(QStringLiteral("Parametersätze/0/Zuschlag/Anteil zweites Jahr"), 50)
        << QStringLiteral("Zuschlag › Anteil zweites Jahr“: ein Anteil");
    QTest::newRow("negative amount")
        << withChange(QStringLiteral("Parametersätze/0/Vermögen/Kraftfahrzeug frei bis"), -5000)
        << QStringLiteral("„Parametersätze › 1 › Vermögen › Kraftfahrzeug frei bis“: ein Betrag muss zwischen 0");
    // The third amount (index 2) of the per-further-person row is reported as "› 3".
    QTest::newRow("negative rent ceiling")
        << withChange(QStringLiteral("Parametersätze/0/Unterkunft/Mietobergrenzen/je weitere Person/2"), -70)
        << QStringLiteral("„Parametersätze › 1 › Unterkunft › Mietobergrenzen › je weitere Person › 3“: ein Betrag");
    // A negative lower bound of the first income band.
    QTest::newRow("negative band bound")
        << withChange(QStringLiteral("Parametersätze/0/Einkommen/Freibetrag/0/unter"), -100)
        << QStringLiteral("„Parametersätze › 1 › Einkommen › Freibetrag › 1 › unter“: eine Grenze darf nicht negativ sein");
    // Days per month must be above 0.
    QTest::newRow("no days in a month")
        << withChange(QStringLiteral("Parametersätze/0/Zuschlag/Tage je Monat"), 0)
        << QStringLiteral("„Parametersätze › 1 › Zuschlag › Tage je Monat“: der Wert muss über 0 liegen");
    // Ages are accepted only from 1 to 150.
    QTest::newRow("age of majority 0")
        << withChange(QStringLiteral("Parametersätze/0/Regelbedarf/volljährig ab Alter"), 0)
        << QStringLiteral("„Parametersätze › 1 › Regelbedarf › volljährig ab Alter“: ein Alter muss zwischen 1 und 150");
    // The sets of the law in force since 2023 (set 7 is the one of 01.07.2026).
    QTest::newRow("unknown kind") << withChange(QStringLiteral("Parametersätze/1/Art"), QStringLiteral("2011"))
                                  << QStringLiteral("„Parametersätze › 2 › Art“: „2007“ oder „2023“ erwartet");
    QTest::newRow("missing kind") << withChange(QStringLiteral("Parametersätze/0/Art"), removed)
                                  << QStringLiteral("„Parametersätze › 1 › Art“: der Wert fehlt");
    // Deleting the sixth level leaves five. The error names the list, which needs exactly six.
    QTest::newRow("missing level")
        << withChange(QStringLiteral("Parametersätze/6/Regelbedarfsstufen/5"), removed)
        << QStringLiteral("„Parametersätze › 7 › Regelbedarfsstufen“: die Liste braucht genau 6 Einträge");
    // The fourth set's first level set to 0 breaks the rule that a rate must be above 0.
    QTest::newRow("level amount 0")
        << withChange(QStringLiteral("Parametersätze/3/Regelbedarfsstufen/0"), 0)
        << QStringLiteral("„Parametersätze › 4 › Regelbedarfsstufen › 1“: ein Regelbedarf muss über 0");
    QTest::newRow("missing child supplement")
        << withChange(QStringLiteral("Parametersätze/2/Sofortzuschlag"), removed)
        << QStringLiteral("„Parametersätze › 3 › Sofortzuschlag“: der Wert fehlt");
    // 1.4 is above 1, so it fails even though it is no whole percentage.
    QTest::newRow("hot-water share in percent")
        << withChange(QStringLiteral("Parametersätze/6/Mehrbedarf/Warmwasser Anteile nach Stufe/3"), 1.4)
        << QStringLiteral("„Parametersätze › 7 › Mehrbedarf › Warmwasser Anteile nach Stufe › 4“: ein Anteil "
                          "muss zwischen 0 und 1 liegen");
    QTest::newRow("band share above 1")
        << withChange(QStringLiteral("Parametersätze/2/Einkommen/Stufen/1/Anteil"), 30)
        << QStringLiteral("„Parametersätze › 3 › Einkommen › Stufen › 2 › Anteil“: ein Anteil");
    // Moving the second band's start to 600 leaves a gap after the first band. Bands must start
    // where the previous one ends.
    QTest::newRow("bands with a gap")
        << withChange(QStringLiteral("Parametersätze/2/Einkommen/Stufen/1/über"), 600)
        << QStringLiteral("„Parametersätze › 3 › Einkommen › Stufen › 2“: eine Stufe beginnt, wo die vorige "
                          "endet");
    QTest::newRow("missing minijob limit")
        << withChange(QStringLiteral("Parametersätze/5/Einkommen/Geringfügigkeitsgrenze"), removed)
        << QStringLiteral("„Parametersätze › 6 › Einkommen › Geringfügigkeitsgrenze“: der Wert fehlt");
    // Only "Karenzzeit" or "Alter" are accepted as the asset rule.
    QTest::newRow("unknown asset rule")
        << withChange(QStringLiteral("Parametersätze/6/Vermögen/Regel"), QStringLiteral("Lebensjahre"))
        << QStringLiteral("„Parametersätze › 7 › Vermögen › Regel“: „Karenzzeit“ oder „Alter“ erwartet");
    // Setting 35 at index 2 makes the age limits stop rising.
    QTest::newRow("age allowances falling")
        << withChange(QStringLiteral("Parametersätze/6/Vermögen/Freibeträge nach Alter/2/unter Alter"), 35)
        << QStringLiteral("„Parametersätze › 7 › Vermögen › Freibeträge nach Alter › 3“: die Grenzen müssen "
                          "steigen");
    QTest::newRow("diet share missing")
        << withChange(QStringLiteral("Parametersätze/1/Mehrbedarf/Kostenaufwändige Ernährung/2/Anteil"), removed)
        << QStringLiteral("„Parametersätze › 2 › Mehrbedarf › Kostenaufwändige Ernährung › 3 › Anteil“: der "
                          "Wert fehlt");
    // Index 20 is the last of the 21 diets checked in deliveredFileLoads.
    QTest::newRow("diet without amount")
        << withChange(QStringLiteral("Parametersätze/0/Mehrbedarf/Kostenaufwändige Ernährung/20/Betrag"),
                      removed)
        << QStringLiteral("Kostenaufwändige Ernährung › 21 › Betrag“: der Wert fehlt");
}

// fromJson takes a display name instead of a path. That name must follow the fixed German prefix
// at the start of every message, before the row's own substring.
void TestParameters::faultyFile() {
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    QString error;
    QVERIFY(!EstimateParameters::fromJson(json, QStringLiteral("Test.json"), &error));
    QVERIFY2(error.startsWith(
                 QStringLiteral("Die Parameterdatei der Leistungsberechnung ist fehlerhaft: Test.json")),
             qPrintable(error));
    QVERIFY2(error.contains(message), qPrintable(error));
}

// The extra 2007-kind set is appended after the delivered ones. Since 2027-01-01 follows all their
// dates, the order check still passes.
void TestParameters::setForDay() {
    // A second set of 2007 rules valid from 2025: the day decides which one counts.
    QJsonObject doc = delivered();
    // The array and objects are copies, so each change is written back to its parent in turn,
    // ending at doc.
    QJsonArray sets = doc.value(QStringLiteral("Parametersätze")).toArray();
    QJsonObject newer = sets.at(0).toObject();
    newer[QStringLiteral("gültig ab")] = QStringLiteral("2027-01-01");
    QJsonObject rates = newer.value(QStringLiteral("Regelbedarf")).toObject();
    rates[QStringLiteral("allein")] = 563.0;
    newer[QStringLiteral("Regelbedarf")] = rates;
    sets.append(newer);
    doc[QStringLiteral("Parametersätze")] = sets;

    QString error;
    const auto p =
        EstimateParameters::fromJson(QJsonDocument(doc).toJson(), QStringLiteral("Test.json"), &error);
    QVERIFY2(p, qPrintable(error));
    const RuleKind old = RuleKind::Rules2007;
    // 30 June 2007 lies before the earliest set, so there is none. noSetMessage gives the date as
    // dd.MM.yyyy and names the file.
    QVERIFY(!p->setFor(QDate(2007, 6, 30), old));
    QCOMPARE(
        p->noSetMessage(QDate(2007, 6, 30), old),
        QStringLiteral("Die Parameterdatei Test.json enthält keinen Parametersatz, der am 30.06.2007 gilt."));
    // A set counts from its date until the next set of the same kind. On 31.12.2026 the first
    // set's 347 still holds; from 01.01.2027 the appended 563 does.
    QCOMPARE(p->setFor(QDate(2007, 7, 1), old)->singleRate, 347.0);
    QCOMPARE(p->setFor(QDate(2026, 12, 31), old)->singleRate, 347.0);
    QCOMPARE(p->setFor(QDate(2027, 1, 1), old)->singleRate, 563.0);
    // The sets of the other kind in between do not count for this one, nor it for them.
    QCOMPARE(p->setFor(QDate(2027, 1, 1), RuleKind::Rules2023)->validFrom, QDate(2026, 7, 1));
}

// The set column is a zero-based index, while the message counts from 1. Index 3 appears as "› 4",
// and the dates are shown in German form.
void TestParameters::setsInDateOrder_data() {
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    // The fourth set gets 2023-07-01, the date already carried by the set before it.
    QTest::newRow("same day as the set before")
        << 3 << QStringLiteral("2023-07-01")
        << QStringLiteral("„Parametersätze › 4 › gültig ab“: zwei Parametersätze gelten ab demselben Tag "
                          "(01.07.2023)");
    // The seventh set gets 2025-07-01, earlier than the 01.01.2026 of the sixth. The message names
    // both dates.
    QTest::newRow("before the set before")
        << 6 << QStringLiteral("2025-07-01")
        << QStringLiteral("„Parametersätze › 7 › gültig ab“: die Parametersätze müssen nach „gültig ab“ "
                          "aufsteigend geordnet sein (01.07.2025 folgt auf 01.01.2026)");
}

// The row's index goes into the path via arg(); the rest of the file stays as delivered.
void TestParameters::setsInDateOrder() {
    QFETCH(int, set);
    QFETCH(QString, date);
    QFETCH(QString, message);
    QString error;
    QVERIFY(!EstimateParameters::fromJson(
        withChange(QStringLiteral("Parametersätze/%1/gültig ab").arg(set), date), QStringLiteral("Test.json"),
        &error));
    QVERIFY2(error.contains(message), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestParameters)
#include "tst_parameters.moc"
