// The official forms: the engine on the shipped blank forms, the derived values, the maps against the
// forms and the data dictionary, and the golden values of two fixture applications read back from the
// filled PDFs.

#include "Derived.h"
#include "FormMap.h"
#include "OfficialForms.h"
#include "OfficialTestSupport.h"
#include "PdfForm.h"
#include "Application.h"
#include "ServerObjects.h"
#include "Settings.h"
#include "Sql.h"
#include "TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace officialtest;

namespace {

// A fixed reference day for every fill and age check in this file, so results and ages do not
// depend on the day the tests run.
const QDate kDay(2026, 12, 1);

using Values = QMap<QString, QString>;

// Looks up the application's ident by its sign in MAINHEADER. The fills and copy lists below take
// that ident.
QString applicationNamed(const QString& name) {
    return store::readText(store::selectValue(QStringLiteral("SELECT BDG_IDENT FROM MAINHEADER WHERE BDG_SIGN=?"), {name}));
}

// Linear search by file name. The returned pointer points into the caller's list and is valid only
// while that list lives unchanged, and it is nullptr when no copy has that file.
const official::FilledForm* formFor(const QList<official::FilledForm>& forms, const QString& file) {
    for (const official::FilledForm& f : forms)
        if (f.copy.file == file)
            return &f;
    return nullptr;
}

} // namespace

class TestOfficial : public QObject {
    Q_OBJECT

private slots:
    void iban_data();
    void iban();
    void street_data();
    void street();
    void amountsAndNumbers();
    void setAndReadBack();
    void engineRefuses();
    void brokenBlankForm();
    void mapSyntax_data();
    void mapSyntax();
    void mapsMatchFormsAndDictionary();
    void golden_data();
    void golden();
    void openIsHonest();
    void personsBeyondTheTables();
    void copiesOfHousehold();
    void copyRules_data();
    void copyRules();
    void copiesInOrder();
    void childRelationship_data();
    void childRelationship();
    void printsUmlauts();
};

// Valid pairs give the full IBAN, and any invalid input gives an empty text rather than an error.
void TestOfficial::iban_data() {
    QTest::addColumn<QString>("blz");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("iban");
    QTest::newRow("known pair") << "37040044" << "532013000" << "DE89370400440532013000";
    QTest::newRow("stored with blanks") << " 370 400 44 " << "0532013000 " << "DE89370400440532013000";
    // The account is left-padded to ten digits and the check digits to two: bank code 10020030
    // with account 11 gives "0000000011" and check digits "05".
    QTest::newRow("check digits below 10") << "10020030" << "11" << "DE05100200300000000011";
    QTest::newRow("another bank") << "50010517" << "5407324" << "DE83500105170005407324";
    // A missing or blank part, letters, a bank code that is not eight digits, or an account longer
    // than ten digits: all of these give an empty IBAN.
    QTest::newRow("no bank code") << "" << "532013000" << "";
    QTest::newRow("no account") << "37040044" << " " << "";
    QTest::newRow("letters") << "3704OO44" << "532013000" << "";
    QTest::newRow("short bank code") << "3704004" << "532013000" << "";
    QTest::newRow("account too long") << "37040044" << "12345678901" << "";
}

void TestOfficial::iban() {
    QFETCH(QString, blz);
    QFETCH(QString, account);
    QFETCH(QString, iban);
    QCOMPARE(official::germanIban(blz, account), iban);
}

// Each row is a stored street line and the street and house number expected after splitting.
void TestOfficial::street_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("street");
    QTest::addColumn<QString>("number");
    QTest::newRow("letter after number") << "Hauptstraße 5a " << "Hauptstraße" << "5a";
    // Digits inside the name stay in the street, and only the trailing number is split off.
    // Trailing blanks are dropped, as the first row shows.
    QTest::newRow("digits in the name") << "Straße des 17. Juni 3" << "Straße des 17. Juni" << "3";
    QTest::newRow("number with blank") << "Am Ring 12 b" << "Am Ring" << "12 b";
    QTest::newRow("range") << "Weg 3-5" << "Weg" << "3-5";
    QTest::newRow("no number") << "Am Großen Garten" << "Am Großen Garten" << "";
    QTest::newRow("number only") << "12" << "12" << "";
    QTest::newRow("empty") << " " << "" << "";
}

void TestOfficial::street() {
    QFETCH(QString, stored);
    QFETCH(QString, street);
    QFETCH(QString, number);
    const official::StreetAddress s = official::splitStreet(stored);
    QCOMPARE(s.street, street);
    QCOMPARE(s.number, number);
}

void TestOfficial::amountsAndNumbers() {
    // Amounts always carry two decimals after a comma, are rounded and have no thousands
    // separator: 1234567.891 becomes "1234567,89".
    QCOMPARE(official::formAmount(1234.5), QStringLiteral("1234,50"));
    QCOMPARE(official::formAmount(1234567.891), QStringLiteral("1234567,89"));
    QCOMPARE(official::formNumber(4), QStringLiteral("4"));
    QCOMPARE(official::formNumber(100), QStringLiteral("100"));
    QCOMPARE(official::formNumber(92.5), QStringLiteral("92,5"));
    // A birthday that falls on kDay itself counts as a completed year, giving 15, while a birthday
    // one day later gives 14.
    QCOMPARE(official::ageOn(QDate(2011, 12, 1), kDay), 15);
    QCOMPARE(official::ageOn(QDate(2011, 12, 2), kDay), 14);
    // An invalid birth date gives -1 rather than an age.
    QCOMPARE(official::ageOn(QDate(), kDay), -1);
}

// Writes into the shipped HA blank: text with non-ASCII letters, a checkbox's on-state and radio
// export values. It then reads the saved bytes back through a second PdfForm and through qpdf.
void TestOfficial::setAndReadBack() {
    TestHome home;
    official::PdfForm form;
    QString error;
    QVERIFY2(form.open(home.file(QStringLiteral("Formulare/2025-04/HA.pdf")), &error), qPrintable(error));
    QVERIFY(form.setText(QStringLiteral("txtfPersonNachname"), QStringLiteral("Weiß-Ößtürk"), &error));
    QVERIFY(form.setText(QStringLiteral("txtfPersonVorname"), QStringLiteral("Max"), &error));
    QVERIFY(form.setChoice(QStringLiteral("chbxPersonWeiblich"), QStringLiteral("/selektiert"), &error));
    QVERIFY(form.setChoice(QStringLiteral("rbtnPersonBetreuer"), QStringLiteral("/1"), &error));
    QVERIFY(form.setChoice(QStringLiteral("rbtnPersonSchwanger"), QStringLiteral("/0"), &error));
    // An empty choice unticks the radio group again, so the read-back map must not contain it.
    QVERIFY(form.setChoice(QStringLiteral("rbtnPersonSchwanger"), QString(), &error)); // unticked again
    QByteArray pdf;
    QVERIFY2(form.save(&pdf, &error), qPrintable(error));

    const QMap<QString, QString> values = filledValues(pdf);
    const QMap<QString, QString> expected{{QStringLiteral("txtfPersonNachname"), QStringLiteral("Weiß-Ößtürk")},
                                          {QStringLiteral("txtfPersonVorname"), QStringLiteral("Max")},
                                          {QStringLiteral("chbxPersonWeiblich"), QStringLiteral("/selektiert")},
                                          {QStringLiteral("rbtnPersonBetreuer"), QStringLiteral("/1")}};
    // Exactly the four set fields come back: the unticked radio is absent and nothing else was
    // touched.
    QCOMPARE(values, expected);

    // Still a fillable form with every field, the boxes' states shown as set.
    official::PdfForm back;
    QVERIFY(back.load(pdf, &error));
    // Saving keeps the form fillable, with the same number of fields as the blank had.
    QCOMPARE(back.fields().size(), form.fields().size());
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("HA.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
    file.close();
    // qpdf has to run without failing, or runTool gives an empty text and both checks below fail.
    const QString json = runTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=acroform"),
                                                          file.fileName()});
    // The test expects qpdf's JSON to carry the text value with a "u:" prefix and its umlauts
    // intact.
    QVERIFY(json.contains(QStringLiteral("\"u:Weiß-Ößtürk\"")));
    // The checkbox's appearance state is set too, not just its value, so viewers show it ticked.
    QVERIFY(json.contains(QStringLiteral("\"appearancestate\": \"/selektiert\"")));
}

// Each refused call returns false and writes an error, and the first one must name the unknown
// field.
void TestOfficial::engineRefuses() {
    TestHome home;
    official::PdfForm form;
    QString error;
    QVERIFY(form.open(home.file(QStringLiteral("Formulare/2025-04/VM.pdf")), &error));
    QVERIFY(!form.setText(QStringLiteral("gibtEsNicht"), QStringLiteral("x"), &error));
    QVERIFY(error.contains(QStringLiteral("gibtEsNicht")));
    // A text cannot go into a radio group, and a radio cannot take a value that is not one of its
    // export states.
    QVERIFY(!form.setText(QStringLiteral("rbtnSchenkung"), QStringLiteral("x"), &error));
    QVERIFY(!form.setChoice(QStringLiteral("rbtnSchenkung"), QStringLiteral("/selektiert"), &error));
    // A checkbox rejects a radio-style value, and a text field accepts no choice at all.
    QVERIFY(!form.setChoice(QStringLiteral("chbxBGGrundstueck"), QStringLiteral("/0"), &error));
    QVERIFY(!form.setChoice(QStringLiteral("txtfBGNr"), QStringLiteral("/0"), &error));
}

// A missing blank fails with an error containing "fehlt". Bytes that start like a PDF but hold
// nothing else fail load() with some error text.
void TestOfficial::brokenBlankForm() {
    TestHome home;
    official::PdfForm form;
    QString error;
    QVERIFY(!form.open(home.file(QStringLiteral("Formulare/2025-04/FEHLT.pdf")), &error));
    QVERIFY(error.contains(QStringLiteral("fehlt")));
    QVERIFY(!form.load(QByteArray("%PDF-1.4 kaputt"), &error));
    QVERIFY(!error.isEmpty());
}

// Each row is map text that parseMap must reject, and a fragment its error text has to contain.
void TestOfficial::mapSyntax_data() {
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown kind") << "feld guess applicant.PRS_NAME" << "unbekannte Art guess";
    QTest::newRow("unknown set") << "feld text nachbar.PRS_NAME" << "satz.SPALTE";
    QTest::newRow("no source") << "feld" << "ohne Quelle";
    // yesno takes at most two sources, so a third one is rejected.
    QTest::newRow("yesno takes at most two") << "feld yesno applicant.PRS_KV_YES applicant.PRS_KV_NO applicant.PRS_RV_NO"
                                             << "eine für Nein";
    QTest::newRow("unknown income") << "feld rule income lotto" << "kennt lotto nicht";
    QTest::newRow("condition after if") << "feld text applicant.PRS_NAME if nachbar.X" << "nach if";
    QTest::newRow("unknown rule") << "feld rule rate" << "unbekannte Regel rate";
    QTest::newRow("rule arguments") << "feld rule iban address.ANS_BANK_BLZ" << "erwartet 2";
    QTest::newRow("undeclared slots") << "feld slotname kfz 1" << "GRUPPE NUMMER";
    // The same form field mapped twice is rejected on its second line.
    QTest::newRow("twice") << "feld text applicant.PRS_NAME\nfeld text applicant.PRS_VNAME" << "schon weiter oben";
    // A slots line needs tables before "=" and a non-empty label after it. The last three rows
    // cover each missing part.
    QTest::newRow("slots without tables") << "slots kfz = Kraftfahrzeuge" << "Tabellen";
    QTest::newRow("slots, label empty") << "slots kfz VERKFZ =" << "Bezeichnung";
    QTest::newRow("slots without label") << "slots kfz VERKFZ" << "Bezeichnung";
}

void TestOfficial::mapSyntax() {
    QFETCH(QString, map);
    QFETCH(QString, message);
    official::FormMap parsed;
    QString error;
    QVERIFY(!official::parseMap(map, &parsed, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
}

// Every field a map names exists in its blank form with a kind its value fits, and every source column
// exists in the dictionary as the database holds it.
void TestOfficial::mapsMatchFormsAndDictionary() {
    TestHome home;
    const QDir maps(home.file(QStringLiteral("Daten/Vordrucke/2025-04")));
    const QStringList files = maps.entryList({QStringLiteral("*.map")});
    // At least three maps, so an empty or wrong folder cannot pass with nothing checked.
    QVERIFY(files.size() >= 3);
    for (const QString& file : files) {
        // A map's base name names its blank, so VM.map is checked against VM.pdf.
        const QString form = QFileInfo(file).baseName();
        official::FormMap map;
        QString error;
        QVERIFY2(official::readMap(maps.filePath(file), &map, &error), qPrintable(error));
        official::PdfForm pdf;
        QVERIFY2(pdf.open(home.file(QStringLiteral("Formulare/2025-04/%1.pdf").arg(form)), &error), qPrintable(error));
        QHash<QString, official::FieldKind> kinds;
        for (const official::FieldInfo& f : pdf.fields())
            kinds.insert(f.name, f.kind);
        for (const official::MapLine& line : map.lines) {
            const QString where = QStringLiteral("%1 line %2: %3").arg(file).arg(line.line).arg(line.field);
            QVERIFY2(kinds.contains(line.field), qPrintable(where + QStringLiteral(" is no field of the form")));
            const official::FieldKind kind = kinds.value(line.field);
            // Text-like kinds need a text field and tick needs a checkbox. rule is not checked,
            // and every other kind must map to a radio group.
            if (QStringList{"text", "date", "amount", "number", "sum", "slotname"}.contains(line.kind))
                QVERIFY2(kind == official::FieldKind::Text, qPrintable(where));
            else if (line.kind == QLatin1String("tick"))
                QVERIFY2(kind == official::FieldKind::CheckBox, qPrintable(where));
            else if (line.kind != QLatin1String("rule"))
                QVERIFY2(kind == official::FieldKind::Radio, qPrintable(where));
        }
        for (const official::ColumnRef& ref : official::referencedColumns(map)) {
            QStringList columns;
            store::Rows rows = store::select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {ref.table});
            while (rows.next())
                columns << rows.text(QStringLiteral("name"));
            const QString where = QStringLiteral("%1 line %2: %3.%4").arg(file).arg(ref.line).arg(ref.table, ref.column);
            QVERIFY2(!columns.isEmpty(), qPrintable(where + QStringLiteral(": no such table")));
            // A reference without a column passes once its table exists, and any other reference
            // needs its column in the table.
            QVERIFY2(ref.column.isEmpty() || columns.contains(ref.column), qPrintable(where + QStringLiteral(": no such column")));
        }
    }
}

// Expected values read back from one copy's PDF. golden() requires each of them and no other
// non-empty field.
void TestOfficial::golden_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("file");
    QTest::addColumn<Values>("expected");
    // Checkboxes use the on-state "/selektiert", and yes/no radios use the export values held in
    // ja and nein.
    const QString tick = QStringLiteral("/selektiert");
    const QString ja = QStringLiteral("/0");
    const QString nein = QStringLiteral("/1");
    // The stored street line is split into street and house number, and the IBAN is the same one
    // that iban_data's known pair gives.
    QTest::newRow("family HA") << "forms-family.json" << "Familie Muster" << "HA.pdf"
                               << Values{{"txtfPersonVorname", "Max"},
                                         {"txtfPersonNachname", "Muster"},
                                         {"datePersonGebDatum", "12.04.1985"},
                                         {"txtfPersonGebName", "Größer"},
                                         {"txtfPersonGebOrt", "Düsseldorf"},
                                         {"txtfPersonStaatsangehoerigkeit", "deutsch"},
                                         {"chbxPersonMaennlich", tick},
                                         {"txtfPersonStr", "Hauptstraße"},
                                         {"txtfPersonHausnr", "5a"},
                                         {"txtfPersonPlz", "50667"},
                                         {"txtfPersonOrt", "Köln"},
                                         {"txtfPersonTel", "0221 987654"},
                                         {"txtfKontoinhaber", "Max Müßiggang-Muster"},
                                         {"txtfIBAN", "DE89370400440532013000"},
                                         {"rbtnPersonSVRVNr", ja},
                                         {"txtfPersonSVRVNr", "12120485M004"},
                                         {"rbtnPersonBetreuer", nein},
                                         {"chbxPersonFamStandVerheiratet", tick},
                                         {"rtbnPersonErwerbsfaehig", ja},
                                         {"rbtnPersonSchueler", nein},
                                         {"rbtnPersonBerechtigterAsyl", nein},
                                         {"rbtnPersonAlleinerziehend", nein},
                                         {"rbtnPersonSchwanger", nein},
                                         {"rbtnPersonKostenErnaehrung", nein},
                                         {"rbtnPersonKVPV", ja},
                                         {"txtfKVName", "AOK Rheinland"},
                                         {"txtfKVNr", "M123456789"},
                                         {"rbtnPersonWohnsituation", nein},
                                         {"chbxPersonWohnenEhegatte", tick},
                                         {"chbxPersonWohnenKind", tick},
                                         {"chbxPersonWohnenKindU15", tick},
                                         {"rbtnPersonBedarfUnterkunft", ja}};
    // The assets table has a column per owner, S2 to S4, with three persons at most. Amounts carry
    // two decimals, so 20 becomes "20,00".
    QTest::newRow("family VM") << "forms-family.json" << "Familie Muster" << "VM.pdf"
                               << Values{{"txtfPersonVorname", "Max"},
                                         {"txtfPersonNachname", "Muster"},
                                         {"datePersonGebDatum", "12.04.1985"},
                                         {"txtfBGNr", "31501BG0815"},
                                         {"rbtnBGImmobilie", ja},
                                         {"chbxBGGrundstueck", tick},
                                         {"numfBGImmobilieWert", "15000,00"},
                                         {"numfBGMieteinnahme", "20,00"},
                                         {"txtareaTabKFZ_Z1_S2", "Erika Muster"},
                                         {"numfTabKFZ_Z2_S2", "3500,00"},
                                         {"rbtnSchenkung", nein},
                                         {"txtareaTabVermoegen_Z1_S2", "Max Muster"},
                                         {"txtareaTabVermoegen_Z1_S3", "Erika Muster"},
                                         {"txtareaTabVermoegen_Z1_S4", "Tom Muster"},
                                         {"numfTabVermoegen_Z3_S2", "1300,20"},
                                         {"numfTabVermoegen_Z2_S3", "80,00"},
                                         {"numfTabVermoegen_Z3_S4", "45,50"},
                                         {"rbtnRentenversicherung", nein},
                                         {"rbtnSelbstaendig", ja}};
    // Counts and areas use formNumber, so 4 has no decimals and 92.5 becomes "92,5".
    QTest::newRow("family KDU") << "forms-family.json" << "Familie Muster" << "KDU.pdf"
                                << Values{{"txtfPersonVorname", "Max"},
                                          {"txtfPersonNachname", "Muster"},
                                          {"datePersonGebDatum", "12.04.1985"},
                                          {"txtfBGNr", "31501BG0815"},
                                          {"txtfPersonStr", "Hauptstraße"},
                                          {"txtfPersonHausNr", "5a"},
                                          {"txtfPersonPlz", "50667"},
                                          {"txtfPersonOrt", "Köln"},
                                          {"numfUnterkunftAnzahlPersonen", "4"},
                                          {"txtfUnterkunftBaujahr", "1975"},
                                          {"numfUnterkunftAnzahlRaum", "4"},
                                          {"numfUnterkunftAnzahlKueche", "1"},
                                          {"numfUnterkunftAnzahlBad", "1"},
                                          {"numfUnterkunftGesamt", "92,5"},
                                          {"numfUnterkunftSelbst", "92,5"},
                                          {"chbxWohnenMiete", tick},
                                          {"chbxBedarfGrundmiete", tick},
                                          {"numfBedarfGrundmiete", "780,00"},
                                          {"chbxBedarfNebenkosten", tick},
                                          {"numfBedarfNebenkosten", "210,00"},
                                          {"chbxBedarfHeizkosten", tick},
                                          {"numfBedarfHeizkosten", "140,00"},
                                          {"rbtnBrenstoff", nein},
                                          {"chbxWasserZentral", tick},
                                          {"txtfVermieterName", "Wohnbau Köln GmbH"},
                                          {"txtfVermieterIBAN", "DE56370400440005556667"}};
    // Header fields that every person form of the family repeats. QMap::insert(map) overwrites
    // equal keys, so sectionA's values win in withA.
    const Values sectionA{{"txtfPersonVorname", "Max"}, {"txtfPersonNachname", "Muster"},
                          {"datePersonGebDatum", "12.04.1985"}, {"txtfBGNr", "31501BG0815"}};
    // Takes its argument by value, so each row gets its own copy with the header merged in.
    const auto withA = [&](Values v) {
        v.insert(sectionA);
        return v;
    };
    QTest::newRow("family EK-1") << "forms-family.json" << "Familie Muster" << "EK-1.pdf"
                                 << withA({{"txtfBGVorname", "Max"},
                                           {"txtfBGNachname", "Muster"},
                                           {"dateBGGebDatum", "12.04.1985"},
                                           {"rbtnEinkommen", ja},
                                           {"txtfAGName", "Bäckerei Größer GmbH"},
                                           {"txtfAGStr", "Industriestraße"},
                                           {"txtfAGHausNr", "12b"},
                                           {"txtfAGPlz", "51373"},
                                           {"txtfAGOrt", "Leverkusen"},
                                           {"rbtnEinkommenFreiberuflich", nein},
                                           {"chbxEinnahmeKeine", tick},
                                           {"rbtnAusgabeFahrt", ja},
                                           {"txtfArbeitsstaetteOrt", "Leverkusen"},
                                           {"numfArbeitsstaetteStrecke", "23,5"},
                                           {"numfArbeitsstaetteFahrtWoche", "5"},
                                           {"chbxArbeitsstaetteFahrtKFZ", tick},
                                           {"chbxVersicherungKfz", tick}});
    QTest::newRow("family WEP-2") << "forms-family.json" << "Familie Muster" << "WEP-2.pdf"
                                  << withA({{"rbtnAsylbLG", nein},
                                            {"txtfBGVorname", "Erika"},
                                            {"txtfBGNachname", "Muster"},
                                            {"dateBGGebDatum", "30.09.1987"},
                                            {"txtfBGGebName", "Schäfer"},
                                            {"txtfBGGebOrt", "Münster"},
                                            {"txtfBGStaatsangehoerigkeit", "österreichisch"},
                                            {"chbxBGWeiblich", tick},
                                            {"rbtnRVNr", ja},
                                            {"txtfRVNr", "12300987S012"},
                                            {"chbxFamilienstandVerheiratet", tick},
                                            {"rbtnErwerbsfaehig", ja},
                                            {"rbtnSchueler", nein},
                                            {"rbtnSchwangerschaft", ja},
                                            {"dateEntbindungstermin", "15.03.2027"},
                                            {"rbtnErnaehrung", nein},
                                            {"rbtnKVPV", ja},
                                            {"txtfKVName", "TK"},
                                            {"txtfKVNr", "E987654321"}});
    QTest::newRow("family EK-2") << "forms-family.json" << "Familie Muster" << "EK-2.pdf"
                                 << withA({{"txtfBGVorname", "Erika"},
                                           {"txtfBGNachname", "Muster"},
                                           {"dateBGGebDatum", "30.09.1987"},
                                           {"rbtnEinkommen", nein},
                                           {"rbtnEinkommenFreiberuflich", ja},
                                           {"chbxEinnahmeKrankengeld", tick},
                                           {"chbxEinnahmeKindergeld", tick},
                                           {"rbtnAusgabeFahrt", nein}});
    QTest::newRow("family WEP-3") << "forms-family.json" << "Familie Muster" << "WEP-3.pdf"
                                  << withA({{"rbtnAsylbLG", nein},
                                            {"txtfBGVorname", "Tom"},
                                            {"txtfBGNachname", "Muster"},
                                            {"dateBGGebDatum", "01.03.2010"},
                                            {"txtfBGGebOrt", "Köln"},
                                            {"txtfBGStaatsangehoerigkeit", "deutsch"},
                                            {"chbxBGMaennlich", tick},
                                            {"chbxFamilienstandLedig", tick},
                                            {"rbtnVerwandt", ja},
                                            {"txtfVerwandt", "Sohn"},
                                            {"rbtnErwerbsfaehig", ja},
                                            {"rbtnSchueler", ja},
                                            {"rbtnSchwangerschaft", nein},
                                            {"rbtnErnaehrung", nein},
                                            {"rbtnKVPV", ja},
                                            {"txtfKVName", "AOK Rheinland"},
                                            {"txtfKVNr", "T111222333"}});
    QTest::newRow("family EK-3") << "forms-family.json" << "Familie Muster" << "EK-3.pdf"
                                 << withA({{"txtfBGVorname", "Tom"},
                                           {"txtfBGNachname", "Muster"},
                                           {"dateBGGebDatum", "01.03.2010"},
                                           {"rbtnEinkommen", ja},
                                           {"txtfAGName", "Eiscafé Venezia"},
                                           {"txtfAGStr", "Domplatz"},
                                           {"txtfAGHausNr", "3"},
                                           {"txtfAGPlz", "50667"},
                                           {"txtfAGOrt", "Köln"},
                                           {"rbtnEinkommenFreiberuflich", nein},
                                           {"chbxEinnahmeUnterhalt", tick},
                                           {"rbtnAusgabeFahrt", nein}});
    QTest::newRow("family KI-4") << "forms-family.json" << "Familie Muster" << "KI-4.pdf"
                                 << withA({{"rbtnAsylbLG", nein},
                                           {"rbtnKindRVNr", nein},
                                           {"rbtnSchueler", nein},
                                           {"txtfKindVorname", "Lina"},
                                           {"txtfKindNachname", "Muster"},
                                           {"dateKindGebDatum", "15.06.2022"},
                                           {"txtfKindGebOrt", "Köln"},
                                           {"txtfKindStaatsangehoerigkeit", "deutsch"},
                                           {"chbxBGWeiblich", tick},
                                           {"chbxKindLeiblich", tick},
                                           {"rbtnSchwangerschaft", nein},
                                           {"rbtnErnaehrung", ja},
                                           {"rbtnKVPV", ja},
                                           {"txtfKVName", "TK"},
                                           {"txtfKVNr", "L444555666"}});
    // Built without withA: this copy's header has no txtfBGNr.
    QTest::newRow("single EK-1") << "forms-single.json" << "Jürgen Weiß" << "EK-1.pdf"
                                 << Values{{"txtfPersonVorname", "Jürgen"},
                                           {"txtfPersonNachname", "Weiß"},
                                           {"datePersonGebDatum", "28.02.1961"},
                                           {"txtfBGVorname", "Jürgen"},
                                           {"txtfBGNachname", "Weiß"},
                                           {"dateBGGebDatum", "28.02.1961"},
                                           {"rbtnEinkommen", nein},
                                           {"rbtnEinkommenFreiberuflich", nein},
                                           {"rbtnAusgabeFahrt", nein}};
    // The birthplace keeps its dotted capital as stored. The street line has no number, so
    // txtfPersonHausnr stays empty and is not expected.
    QTest::newRow("single HA") << "forms-single.json" << "Jürgen Weiß" << "HA.pdf"
                               << Values{{"rbtnPersonBerechtigterAsyl", nein},
                                         {"txtfPersonVorname", "Jürgen"},
                                         {"txtfPersonNachname", "Weiß"},
                                         {"datePersonGebDatum", "28.02.1961"},
                                         {"txtfPersonGebOrt", "İzmir"},
                                         {"txtfPersonStaatsangehoerigkeit", "türkisch"},
                                         {"chbxPersonMaennlich", tick},
                                         {"txtfPersonStr", "Am Großen Garten"},
                                         {"txtfPersonPlz", "01219"},
                                         {"txtfPersonOrt", "Dresden"},
                                         {"txtareaPersonWohnhaft", "bei Familie Öztürk, Am Großen Garten, 01219 Dresden"},
                                         {"chbxKonto", tick},
                                         {"rbtnPersonSVRVNr", nein},
                                         {"rbtnPersonBetreuer", ja},
                                         {"chbxPersonFamStandGeschieden", tick},
                                         {"datePersonGetrennt", "01.07.2015"},
                                         {"rtbnPersonErwerbsfaehig", nein},
                                         {"rbtnPersonSchueler", nein},
                                         {"rbtnPersonAlleinerziehend", nein},
                                         {"rbtnPersonSchwanger", nein},
                                         {"rbtnPersonKostenErnaehrung", nein},
                                         {"rbtnPersonKVPV", nein},
                                         {"rbtnPersonWohnsituation", ja},
                                         {"rbtnPersonBedarfUnterkunft", nein}};
    QTest::newRow("single VM") << "forms-single.json" << "Jürgen Weiß" << "VM.pdf"
                               << Values{{"txtfPersonVorname", "Jürgen"},
                                         {"txtfPersonNachname", "Weiß"},
                                         {"datePersonGebDatum", "28.02.1961"},
                                         {"rbtnBGImmobilie", nein},
                                         {"rbtnSchenkung", ja},
                                         {"numfSchenkungBetrag", "2000,00"},
                                         {"rbtnRentenversicherung", ja},
                                         {"rbtnAlterssicherung", ja},
                                         {"rbtnSelbstaendig", nein}};
}

// Each row imports both fixtures into a fresh home, so the other application's data is present and
// must not show up in this copy.
void TestOfficial::golden() {
    QFETCH(QString, fixture);
    QFETCH(QString, application);
    QFETCH(QString, file);
    QFETCH(Values, expected);
    TestHome home;
    QVERIFY(importFixture(QStringLiteral("forms-family.json")));
    QVERIFY(importFixture(QStringLiteral("forms-single.json")));
    // The child benefit is paid to Erika.
    QVERIFY(store::writeSetting(QStringLiteral("MONEY"), QStringLiteral("CHILD"), QStringLiteral("{F2500000-0000-4000-8000-000000000102}")));
    official::FormsVersion version;
    QList<official::FilledForm> forms;
    QString error;
    QVERIFY2(official::fillForms(applicationNamed(application), kDay, &version, &forms, &error), qPrintable(error));
    QCOMPARE(version.label, QStringLiteral("04/2025"));
    const official::FilledForm* form = formFor(forms, file);
    QVERIFY(form);
    const QMap<QString, QString> values = filledValues(form->pdf);
    // Every expected field must hold exactly its value, and the message names the field, the value
    // found and the value wanted.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(values.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1: %2 instead of %3").arg(it.key(), values.value(it.key()), it.value())));
    // The reverse direction: every non-empty field read back has to be expected, so nothing extra
    // may be filled.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        QVERIFY2(expected.contains(it.key()), qPrintable(QStringLiteral("unexpected %1 = %2").arg(it.key(), it.value())));
    // The engine's own count of filled fields must match what the PDF holds.
    QCOMPARE(form->filled, values.size());
}

// A field listed as open is empty; a filled one is never listed; an answered question's other boxes
// are not listed.
void TestOfficial::openIsHonest() {
    TestHome home;
    QVERIFY(importFixture(QStringLiteral("forms-family.json")));
    QVERIFY(importFixture(QStringLiteral("forms-single.json")));
    // Both applications are checked, each against every one of its copies.
    for (const QString& name : {QStringLiteral("Familie Muster"), QStringLiteral("Jürgen Weiß")}) {
        official::FormsVersion version;
        QList<official::FilledForm> forms;
        QString error;
        QVERIFY2(official::fillForms(applicationNamed(name), kDay, &version, &forms, &error), qPrintable(error));
        for (const official::FilledForm& f : forms) {
            const QMap<QString, QString> values = filledValues(f.pdf);
            QSet<QString> open;
            // An open field must be empty in the PDF and must carry a label to show the user.
            for (const official::OpenField& o : f.open) {
                QVERIFY2(!values.contains(o.field), qPrintable(f.copy.file + QLatin1Char(' ') + o.field));
                QVERIFY2(!o.label.isEmpty(), qPrintable(o.field));
                open.insert(o.field);
            }
        }
        const official::FilledForm* ha = formFor(forms, QStringLiteral("HA.pdf"));
        QVERIFY(ha);
        QStringList openFields;
        for (const official::OpenField& o : ha->open)
            openFields << o.field;
        // On HA the signature date and the birth country are left for the applicant, so both
        // applications list them as open.
        QVERIFY(openFields.contains(QStringLiteral("dateUnterschriftPerson")));
        QVERIFY(openFields.contains(QStringLiteral("txtfPersonGebLand")));
        QVERIFY(!openFields.contains(QStringLiteral("chbxPersonDivers"))); // the sex is answered
    }
}

// VM's tables of assets and cars have a column for three persons each; a fourth owner is not written
// into the form, so the copy says so instead of dropping the entries silently.
void TestOfficial::personsBeyondTheTables() {
    TestHome home;
    QVERIFY(importFixture(QStringLiteral("forms-family.json")));
    const QString application = applicationNamed(QStringLiteral("Familie Muster"));
    // Fills again on every call, so the cars inserted below are seen. A missing copy gives a
    // single "no copy" note, so the comparison fails with a readable list instead of dereferencing
    // null.
    const auto notesOf = [&](const QString& file) {
        official::FormsVersion version;
        QList<official::FilledForm> forms;
        QString error;
        if (!official::fillForms(application, kDay, &version, &forms, &error))
            qWarning("%s", qPrintable(error));
        const official::FilledForm* form = formFor(forms, file);
        return form ? form->notes : QStringList{QStringLiteral("no copy")};
    };
    const QString beyond = QStringLiteral("%1 von Muster, Lina (kein Platz im Vordruck: bitte auf einem Beiblatt "
                                          "angeben)");
    // Max, Erika and Tom own accounts or cash, Lina's savings are the fourth person's.
    QCOMPARE(notesOf(QStringLiteral("VM.pdf")), QStringList{beyond.arg(QStringLiteral("Vermögen"))});
    // HA has no tables of owners, so it never gets notes.
    QCOMPARE(notesOf(QStringLiteral("HA.pdf")), QStringList());

    // Three more cars: Lina's is the fourth owner's again, whatever order the rows were entered in.
    const QStringList owners = {QStringLiteral("Muster, Lina "), QStringLiteral("Muster, Tom "),
                                QStringLiteral("Muster, Max ")};
    // The rows are inserted with the fourth person first, so the note cannot depend on insertion
    // order.
    for (int i = 0; i < owners.size(); ++i)
        QVERIFY(store::execute(QStringLiteral("INSERT INTO VERKFZ (KFZ_IDENT, KFZ_INDEX_MAINHEADER, KFZ_OWNER, "
                                              "KFZ_BRUTTO, KFZ_NUMBER) VALUES (?, ?, ?, ?, ?)"),
                               {QStringLiteral("{kfz-%1}").arg(i), application, owners.at(i), 1000.0, i + 2}));
    // Two notes now, the cars' note before the assets' note.
    QCOMPARE(notesOf(QStringLiteral("VM.pdf")),
             (QStringList{beyond.arg(QStringLiteral("Kraftfahrzeuge")), beyond.arg(QStringLiteral("Vermögen"))}));
}

// Copies with no person are the household forms. One without housing costs gets only HA and VM,
// and setting BDG_LIVING_COST_YES adds KDU between them.
void TestOfficial::copiesOfHousehold() {
    TestHome home;
    QVERIFY(importFixture(QStringLiteral("forms-single.json")));
    official::FormsVersion version;
    QString error;
    QVERIFY(official::currentVersion(&version, &error));
    QList<official::FormCopy> copies;
    QVERIFY(official::neededCopies(version, applicationNamed(QStringLiteral("Jürgen Weiß")), kDay, &copies, &error));
    QStringList files;
    for (const official::FormCopy& c : copies)
        if (c.person.isEmpty())
            files << c.file;
    // No housing costs: no KDU.
    QCOMPARE(files, (QStringList{QStringLiteral("HA.pdf"), QStringLiteral("VM.pdf")}));
    // There is no WHERE clause, but only the single fixture is imported here, so only its row
    // changes.
    QVERIFY(store::execute(QStringLiteral("UPDATE MAINHEADER SET BDG_LIVING_COST_YES=1")));
    QVERIFY(official::neededCopies(version, applicationNamed(QStringLiteral("Jürgen Weiß")), kDay, &copies, &error));
    files.clear();
    for (const official::FormCopy& c : copies)
        if (c.person.isEmpty())
            files << c.file;
    QCOMPARE(files, (QStringList{QStringLiteral("HA.pdf"), QStringLiteral("KDU.pdf"), QStringLiteral("VM.pdf")}));
}

// Each row gives the extra persons and the expected copies as base names, with any note after a
// blank. The type is 1 in the rows named after a partner and 2 in those named after children.
void TestOfficial::copyRules_data() {
    // Persons beside the applicant as "type:birthday" (empty: none); the expected copies with notes.
    QTest::addColumn<QStringList>("persons");
    QTest::addColumn<QStringList>("copies");
    QTest::newRow("alone") << QStringList{} << QStringList{"HA", "EK-1", "VM"};
    // Order follows person number, not age: person 2 is 14 on kDay and gets KI-2, and person 3 is
    // 15 and gets WEP-3 and EK-3.
    QTest::newRow("14 and 15 around the date")
        << QStringList{"2:2011-12-02", "2:2011-11-30"} << QStringList{"HA", "EK-1", "KI-2", "WEP-3", "EK-3", "VM"};
    QTest::newRow("15th birthday on the date") << QStringList{"2:2011-12-01"}
                                               << QStringList{"HA", "EK-1", "WEP-2", "EK-2", "VM"};
    // With no birth date the copy still appears but carries the note "Alter unbekannt".
    QTest::newRow("no birth date") << QStringList{"1:", "2:"}
                                   << QStringList{"HA", "EK-1", "WEP-2 Alter unbekannt", "EK-2 Alter unbekannt",
                                                  "KI-3 Alter unbekannt", "VM"};
    // A partner of 15 gets WEP and EK, while a partner of 14 gets no form at all.
    QTest::newRow("partner aged 15") << QStringList{"1:2011-06-01"} << QStringList{"HA", "EK-1", "WEP-2", "EK-2", "VM"};
    QTest::newRow("partner aged 14") << QStringList{"1:2012-06-01"} << QStringList{"HA", "EK-1", "VM"};
    // No limit on children: seven under-15s give KI-2 to KI-8.
    QTest::newRow("seven children") << QStringList{"2:2019-01-01", "2:2020-01-01", "2:2021-01-01", "2:2022-01-01",
                                                   "2:2023-01-01", "2:2024-01-01", "2:2025-01-01"}
                                    << QStringList{"HA", "EK-1", "KI-2", "KI-3", "KI-4", "KI-5", "KI-6", "KI-7", "KI-8", "VM"};
    // An adult child is handled like any adult: WEP and EK, not KI.
    QTest::newRow("adult child of 30") << QStringList{"2:1996-05-05"} << QStringList{"HA", "EK-1", "WEP-2", "EK-2", "VM"};
}

// Builds a fresh application with only the listed extra persons, then compares the copies
// neededCopies returns for kDay.
void TestOfficial::copyRules() {
    QFETCH(QStringList, persons);
    QFETCH(QStringList, copies);
    TestHome home;
    const QString app = createTestApplication();
    QVERIFY(!app.isEmpty());
    // Starts at 1, so the first extra person gets number 2, matching the suffix of its copies.
    int number = 1;
    for (const QString& p : persons) {
        const QString ident = TMainObject::NewRowIdent();
        QVERIFY(store::insertPerson(ident, app, p.section(QLatin1Char(':'), 0, 0).toInt(), ++number));
        // An empty date part gives an invalid QDate, which is how the "no birth date" rows store
        // no birthday.
        const QDate birthday = QDate::fromString(p.section(QLatin1Char(':'), 1), Qt::ISODate);
        QVERIFY(store::execute(QStringLiteral("UPDATE PERSON SET PRS_BIRTHDAY=? WHERE PRS_IDENT=?"),
                               {store::dateValue(birthday), ident}));
    }
    official::FormsVersion version;
    QString error;
    QVERIFY(official::currentVersion(&version, &error));
    QList<official::FormCopy> needed;
    QVERIFY2(official::neededCopies(version, app, kDay, &needed, &error), qPrintable(error));
    // baseName drops ".pdf", and trimmed() removes the trailing blank when a copy has no note.
    QStringList got;
    for (const official::FormCopy& c : needed)
        got << (QFileInfo(c.file).baseName() + QLatin1Char(' ') + c.note).trimmed();
    QCOMPARE(got, copies);
}

// The order the forms are handed in; a second application's persons never appear.
void TestOfficial::copiesInOrder() {
    TestHome home;
    QVERIFY(importFixture(QStringLiteral("forms-family.json")));
    QVERIFY(importFixture(QStringLiteral("forms-single.json")));
    official::FormsVersion version;
    QList<official::FilledForm> forms;
    QString error;
    QVERIFY(official::fillForms(applicationNamed(QStringLiteral("Familie Muster")), kDay, &version, &forms, &error));
    QStringList files;
    QStringList names;
    for (const official::FilledForm& f : forms) {
        files << f.copy.file;
        // personName stays empty for the household forms HA, KDU and VM.
        names << f.copy.personName;
        // No copy of this application may contain the other application's surname.
        QVERIFY(!filledValues(f.pdf).values().join(QLatin1Char(' ')).contains(QStringLiteral("Weiß")));
    }
    QCOMPARE(files, (QStringList{"HA.pdf", "EK-1.pdf", "WEP-2.pdf", "EK-2.pdf", "WEP-3.pdf", "EK-3.pdf", "KI-4.pdf",
                                 "KDU.pdf", "VM.pdf"}));
    QCOMPARE(names, (QStringList{"", "Muster, Max", "Muster, Erika", "Muster, Erika", "Muster, Tom", "Muster, Tom",
                                 "Muster, Lina", "", ""}));
}

// Each row gives a stored relationship text, the single box expected to be ticked, and the text
// expected in txtfKindSonstiges.
void TestOfficial::childRelationship_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("other");
    // A trailing blank in the stored text does not stop it matching.
    QTest::newRow("daughter") << "Tochter " << "chbxKindLeiblich" << "";
    QTest::newRow("son") << "Sohn" << "chbxKindLeiblich" << "";
    QTest::newRow("stepdaughter") << "Stieftochter" << "chbxKindPartner" << "";
    QTest::newRow("adopted") << "Adoptivsohn" << "chbxKindAdoptiert" << "";
    QTest::newRow("sister") << "Halbschwester" << "chbxKindGeschwister" << "";
    // An unrecognised relationship ticks the "other" box and copies the stored text into its text
    // field.
    QTest::newRow("granddaughter") << "Enkelin" << "chbxKindSonstiges" << "Enkelin";
    // A blank relationship ticks none of the five boxes and leaves the text empty.
    QTest::newRow("nothing stored") << " " << "" << "";
}

// Changes one child's stored relationship and fills only that child's KI copy as person 4. It then
// collects which of the five relationship boxes ended up ticked.
void TestOfficial::childRelationship() {
    QFETCH(QString, stored);
    QFETCH(QString, box);
    QFETCH(QString, other);
    TestHome home;
    QVERIFY(importFixture(QStringLiteral("forms-family.json")));
    const QString lina = QStringLiteral("{F2500000-0000-4000-8000-000000000104}");
    // The ident held in lina is the row whose PRS_VERWANDT is overwritten for this case.
    QVERIFY(store::execute(QStringLiteral("UPDATE PERSON SET PRS_VERWANDT=? WHERE PRS_IDENT=?"), {stored, lina}));
    official::FormsVersion version;
    QString error;
    QVERIFY(official::currentVersion(&version, &error));
    official::FilledForm filled;
    // fillCopy fills a single copy built by formCopy, without the other copies of the application.
    QVERIFY2(official::fillCopy(version, applicationNamed(QStringLiteral("Familie Muster")),
                                official::formCopy(QStringLiteral("KI"), lina, 4, QStringLiteral("Muster, Lina")), kDay,
                                &filled, &error),
             qPrintable(error));
    const QMap<QString, QString> values = filledValues(filled.pdf);
    QStringList ticked;
    // Keeps the boxes in this fixed order, so at most one entry is expected.
    for (const char* b : {"chbxKindLeiblich", "chbxKindPartner", "chbxKindAdoptiert", "chbxKindGeschwister", "chbxKindSonstiges"})
        if (values.contains(QLatin1String(b)))
            ticked << QLatin1String(b);
    // Exactly the expected box, or none when box is empty.
    QCOMPARE(ticked, box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(values.value(QStringLiteral("txtfKindSonstiges")), other);
}

// The filled values print: the flattened first page holds the names with their umlauts, and renders.
void TestOfficial::printsUmlauts() {
    // Writes the single application's copies to a folder, flattens each with qpdf so field values
    // become page content, and checks the first page's text and one rendered image.
    TestHome home;
    QVERIFY(importFixture(QStringLiteral("forms-single.json")));
    official::FormsVersion version;
    QList<official::FilledForm> forms;
    QString error;
    QVERIFY(official::fillForms(applicationNamed(QStringLiteral("Jürgen Weiß")), kDay, &version, &forms, &error));
    QTemporaryDir dir;
    // writeForms stores each copy under its copy.file name, which the loop then opens.
    QVERIFY(official::writeForms(dir.path(), forms, &error));
    for (const official::FilledForm& f : forms) {
        const QString filled = dir.filePath(f.copy.file);
        const QString flat = dir.filePath(QStringLiteral("flach-") + f.copy.file);
        // Flattening turns the filled fields into page content, which pdftotext then extracts.
        QVERIFY(QProcess::execute(QStringLiteral("qpdf"), {QStringLiteral("--flatten-annotations=all"), filled, flat}) == 0);
        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-l"), QStringLiteral("1"), flat, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Weiß")) && text.contains(QStringLiteral("Jürgen")), qPrintable(text.left(400)));
        // The umlaut must stay joined to its word, with no blank inserted before it.
        QVERIFY(!text.contains(QStringLiteral("J ürgen")));
        if (f.copy.form == QLatin1String("HA"))
            QVERIFY2(text.contains(QStringLiteral("Izmir")), qPrintable(text.left(800))); // stored as "İzmir"
        // Each loop run reuses and overwrites the same image. With -singlefile, pdftoppm appends
        // ".png" to this name.
        const QString png = dir.filePath(QStringLiteral("seite"));
        QVERIFY(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-l"),
                                                               QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                               filled, png}) == 0);
        QVERIFY(!QImage(png + QStringLiteral(".png")).isNull());
    }
    // After the loop the flattened HA is read again to check the full street line without a house
    // number.
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-l"), QStringLiteral("1"),
                                                               dir.filePath(QStringLiteral("flach-HA.pdf")), QStringLiteral("-")});
    QVERIFY(text.contains(QStringLiteral("Am Großen Garten")));
}

QTEST_GUILESS_MAIN(TestOfficial)
#include "tst_official.moc"
