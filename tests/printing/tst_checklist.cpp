// The document checklist: which stored answers give which lines, in which order and with which flags,
// the owner-name lists with awkward names, the scratch table between runs, and a failing write.

#include "Checklist.h"
#include "PrintTestSupport.h"
#include "Transfer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <memory>

using namespace printtest;

namespace {

// The official forms the test application needs head every household list: its applicant has no
// further persons and no housing costs.
const QStringList kOfficialForms = {"Amtliche Vordrucke 04/2025, ausgefüllt und unterschrieben:",
                                    "   Hauptantrag HA", "   Anlage EK – Alt, Anna", "   Anlage VM"};

// The texts of the lines NOTEBOOK holds, in order; a savings-book line is marked with "[2:0]".
QStringList lines() {
    // readChecklist fills the list from NOTEBOOK; on failure the result is one line holding the
    // error, so a failed read shows up in the QCOMPARE output instead of passing as an empty list.
    QList<printing::ChecklistLine> read;
    QString error;
    if (!printing::readChecklist(&read, &error))
        return {QStringLiteral("error: ") + error};
    QStringList texts;
    // Line numbers are expected to run 1, 2, 3 … in the order read; a line out of step gets its
    // real number appended, e.g. a third line numbered 5 reads "text [number 5]".
    int expected = 0;
    for (const printing::ChecklistLine& l : read) {
        QString text = l.text;
        if (l.number != ++expected)
            text += QStringLiteral(" [number %1]").arg(l.number);
        // The usual line has flag1 set and value1 equal to 1 and gets no suffix; any other
        // combination appends value1, e.g. " [1:0]".
        if (!l.flag1 || l.value1 != 1)
            text += QStringLiteral(" [1:%1]").arg(l.value1);
        // Same check for the second pair, with " flag" added when flag2 is set: flag2 false with
        // value2 0 gives " [2:0]", flag2 true with value2 0 gives " [2:0 flag]".
        if (!l.flag2 || l.value2 != 1)
            text += QStringLiteral(" [2:%1%2]").arg(l.value2).arg(l.flag2 ? QStringLiteral(" flag") : QString());
        // Suffixes are appended in the order number, first pair, second pair, so expected strings
        // must list them in that order.
        texts << text;
    }
    return texts;
}

// Fresh row identifier for each inserted row, taken from the application's own generator.
QString ident() { return TMainObject::NewRowIdent(); }

// One row of an application's list owned by "Name, Vorname" (owner column as the dialogs write it).
bool owned(const QString& table, const char* prefix, const QString& app, const QString& owner,
           QVariantMap values = {}) {
    // Column names are the table prefix plus a fixed suffix, e.g. "GRO" gives GRO_IDENT,
    // GRO_INDEX_MAINHEADER and GRO_OWNER.
    const QString p = QString::fromLatin1(prefix);
    values.insert(p + QStringLiteral("_IDENT"), ident());
    values.insert(p + QStringLiteral("_INDEX_MAINHEADER"), app);
    // The trailing blank is always added, so every owned row checks that the checklist matches an
    // owner name padded with blanks.
    values.insert(p + QStringLiteral("_OWNER"), owner + QLatin1Char(' '));
    return insert(table, values);
}

// These three sub-lines follow each plot heading, once per plot.
const QString kPlot1 = QStringLiteral("   - dazu aktuellen Nachweis über Verkehrswert");
const QString kPlot2 = QStringLiteral("   - dazu aktuellen Nachweis über Miet-/Pachteinnahmen");
const QString kPlot3 = QStringLiteral("   - dazu aktuellen Nachweis über Belastungen");
// Follows each car, liability or pension deduction heading.
const QString kTransfers = QStringLiteral("  dazu Kontoauszüge der Überweisungen der letzten 3 Monate");

} // namespace

// Each test function gets a fresh test home and scripted messages from init, and works on the one
// application whose identifier is m_app.
class TestChecklist : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void householdRules_data();
    void householdRules();
    void personRules_data();
    void personRules();
    void officialFormsByAgeToday_data();
    void officialFormsByAgeToday();
    void ownerNames();
    void onlyTheLastRun();
    void unknownOwner();
    void personHeading_data();
    void personHeading();
    void failingWriteKeepsThePreviousList();
    void leftOutOfExport();

private:
    // Owns the per-test home; reset in cleanup.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedMessages> m_messages;
    // Identifier of the application init creates; the applicant's PERSON row shares it.
    QString m_app;
};

// QtTest calls init before every test function, so each case starts from a new home and a new
// application.
void TestChecklist::init() {
    m_home = std::make_unique<TestHome>();
    // Stops the test function here if the home could not be set up.
    QVERIFY(m_home->ok());
    m_messages = std::make_unique<ScriptedMessages>();
    // application returns the new identifier, or an empty string on failure.
    m_app = application(QStringLiteral("Nachweise"), QStringLiteral("Alt"), QStringLiteral("Anna"));
    QVERIFY(!m_app.isEmpty());
    // The applicant has an account, and the answers a new application starts with are taken back, so
    // that both lists start empty and each case shows its own rules.
    QVERIFY(store::execute(QStringLiteral("UPDATE MAINPERSON SET ANS_BANK_KTO='4711 ' WHERE ANS_INDEX_MAINHEADER=?"),
                           {m_app}));
    // PERSON rows are picked by their application index, so every person of the application is
    // reset; the LIVING row is picked by LIV_IDENT equal to the application's identifier.
    for (const auto& [table, key] : {std::pair{"PERSON", "PRS_INDEX_MAINHEADER"}, std::pair{"LIVING", "LIV_IDENT"}}) {
        QStringList flags;
        store::Rows columns = store::select(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE type='BOOLEAN'"),
                                            {QString::fromLatin1(table)});
        // Each column becomes "NAME=0", so the statement reads e.g. "UPDATE PERSON SET A=0,B=0
        // WHERE PRS_INDEX_MAINHEADER=?".
        while (columns.next())
            flags << columns.text(QStringLiteral("name")) + QStringLiteral("=0");
        QVERIFY(store::execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
                                   .arg(QLatin1String(table), flags.join(QLatin1Char(',')), QLatin1String(key)),
                               {m_app}));
    }
}

// Runs after every test function; the messages are dropped before the home, the reverse of init's
// order.
void TestChecklist::cleanup() {
    m_messages.reset();
    m_home.reset();
}

// A setup is a list of words separated by blanks that householdRules turns into stored answers;
// expected holds only the lines after the official forms.
void TestChecklist::householdRules_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("expected");
    // With no answers only the official forms remain.
    QTest::newRow("nothing") << "" << QStringList{};
    QTest::newRow("no account, rented flat") << "noaccount rent"
                                             << QStringList{"Schriftliche Begründung, warum kein eigenes Konto vorhanden ist.",
                                                            "Mietvertrag",
                                                            "Letzte Nebenkostenabrechnung / Verbrauchsabrechnung",
                                                            "   dazu Kontoauszüge mit den letzten 3 Mietzahlungen"};
    // An account number of blanks only counts as no account and gives the same line as a NULL one.
    QTest::newRow("account of blanks only") << "blankaccount"
                                            << QStringList{"Schriftliche Begründung, warum kein eigenes Konto vorhanden ist."};
    QTest::newRow("custodian") << "custodian" << QStringList{"Beurkundung des bestellten Betreuers/Beistandes"};
    // Owner, further and other costs together; the utility statement appears once here, as with
    // the owner answer alone.
    QTest::newRow("owner, other and further costs")
        << "owner other any"
        << QStringList{"Grundbuchauszug", "Letzte Nebenkostenabrechnung / Verbrauchsabrechnung",
                       "Nachweis(e) über die Höhe weiterer Nebenkosten", "Nachweis(e) über die Höhe sonstiger Wohnkosten"};
    // The built-on plots come before the unbuilt one although Anna's unbuilt plot is inserted
    // between the two built-on ones, and each plot gets the three sub-lines.
    QTest::newRow("two built-on plots, an unbuilt one, a donation")
        << "plots"
        << QStringList{"Grundbuchauszug für bebautes Grundstück von Alt, Anna", kPlot1, kPlot2, kPlot3,
                       "Grundbuchauszug für bebautes Grundstück von Bär, Bea", kPlot1, kPlot2, kPlot3,
                       "Grundbuchauszug für unbebautes Grundstück von Alt, Anna", kPlot1, kPlot2, kPlot3,
                       "Nachweis Quittung über Spende/Schenkung Geldspende"};
    // Each answer alone gives exactly its rule's lines (a rule that tests another column, or a rule that
    // is missing, shows here).
    const QList<std::pair<const char*, QStringList>> alone{
        {"MAINHEADER.BDG_BEISTAND_YES", {"Beurkundung des bestellten Betreuers/Beistandes"}},
        {"LIVING.LIV_RENT_YES",
         {"Mietvertrag", "Letzte Nebenkostenabrechnung / Verbrauchsabrechnung",
          "   dazu Kontoauszüge mit den letzten 3 Mietzahlungen"}},
        {"LIVING.LIV_OWNER_YES", {"Grundbuchauszug", "Letzte Nebenkostenabrechnung / Verbrauchsabrechnung"}},
        {"LIVING.LIV_OTHER_YES", {"Nachweis(e) über die Höhe weiterer Nebenkosten"}},
        {"LIVING.LIV_ANY_YES", {"Nachweis(e) über die Höhe sonstiger Wohnkosten"}},
        {"UHMAIN.UHM_MINCHILD_ISPAY", {"Bewilligungsbescheid über Zahlung von Unterhaltsvorschuss"}},
        {"UHMAIN.UHM_MINCHILD_ISEND", {"Nachweis über die Einstellung der Zahlung von Unterhaltsvorschuss"}},
    };
    // The row name is the "TABLE.COLUMN" string, which householdRules recognises by its dot.
    for (const auto& [answer, lines] : alone)
        QTest::newRow(answer) << QString::fromLatin1(answer) << lines;
    // Both advance-maintenance answers together give both lines in this order.
    QTest::newRow("advance maintenance paid and ended")
        << "advance"
        << QStringList{"Bewilligungsbescheid über Zahlung von Unterhaltsvorschuss",
                       "Nachweis über die Einstellung der Zahlung von Unterhaltsvorschuss"};
}

// Applies each setup word to the application, adds a second application with a plot, then builds
// the household list and compares it.
void TestChecklist::householdRules() {
    QFETCH(QString, setup);
    QFETCH(QStringList, expected);
    // SkipEmptyParts makes the empty setup of "nothing" yield no steps.
    const QStringList steps = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Sets one LIVING column to 1 for the application's LIVING rows and returns whether the
    // statement ran.
    const auto living = [this](const char* column) {
        return store::execute(QStringLiteral("UPDATE LIVING SET %1=1 WHERE LIV_INDEX_MAINHEADER=?").arg(QLatin1String(column)),
                              {m_app});
    };
    // The named words are tested first, so a dotted word only reaches the generic branch when it
    // matches none of them.
    for (const QString& step : steps) {
        // "noaccount" stores NULL, "blankaccount" stores three blanks.
        if (step == QLatin1String("noaccount") || step == QLatin1String("blankaccount"))
            QVERIFY(store::execute(QStringLiteral("UPDATE MAINPERSON SET ANS_BANK_KTO=? WHERE ANS_INDEX_MAINHEADER=?"),
                                   {step == QLatin1String("noaccount") ? QVariant() : QVariant(QStringLiteral("   ")), m_app}));
        else if (step == QLatin1String("custodian"))
            QVERIFY(store::execute(QStringLiteral("UPDATE MAINHEADER SET BDG_BEISTAND_YES=1 WHERE BDG_IDENT=?"), {m_app}));
        else if (step == QLatin1String("rent"))
            QVERIFY(living("LIV_RENT_YES"));
        else if (step == QLatin1String("owner"))
            QVERIFY(living("LIV_OWNER_YES"));
        else if (step == QLatin1String("other"))
            QVERIFY(living("LIV_OTHER_YES"));
        else if (step == QLatin1String("any"))
            QVERIFY(living("LIV_ANY_YES"));
        else if (step == QLatin1String("plots")) {
            // Insertion order is Anna's built-on plot, her unbuilt plot, then Bea's built-on plot;
            // the expected order shows the list sorts by plot kind before owner order.
            QVERIFY(owned(QStringLiteral("VERBBG"), "BBG", m_app, QStringLiteral("Alt, Anna")));
            QVERIFY(owned(QStringLiteral("VERUBB"), "UBB", m_app, QStringLiteral("Alt, Anna")));
            QVERIFY(owned(QStringLiteral("VERBBG"), "BBG", m_app, QStringLiteral("Bär, Bea")));
            // The donation's type text ends up at the end of its line.
            QVERIFY(insert(QStringLiteral("VERSPE"), {{QStringLiteral("SPE_IDENT"), ident()},
                                                      {QStringLiteral("SPE_INDEX_MAINHEADER"), m_app},
                                                      {QStringLiteral("SPE_TYPE"), QStringLiteral("Geldspende")}}));
        } else if (step.contains(QLatin1Char('.'))) {
            // E.g. "LIVING.LIV_RENT_YES" gives table LIVING, column LIV_RENT_YES and key
            // LIV_INDEX_MAINHEADER; any table other than MAINHEADER or LIVING is taken as UHMAIN.
            const QString table = step.section(QLatin1Char('.'), 0, 0);
            const QString key = table == QLatin1String("MAINHEADER") ? QStringLiteral("BDG_IDENT")
                                : table == QLatin1String("LIVING")   ? QStringLiteral("LIV_INDEX_MAINHEADER")
                                                                     : QStringLiteral("UHM_INDEX_MAINHEADER");
            // section(…, 1) returns everything after the first dot, i.e. the column name.
            QVERIFY(store::execute(QStringLiteral("UPDATE %1 SET %2=1 WHERE %3=?").arg(table, step.section(QLatin1Char('.'), 1), key),
                                   {m_app}));
        } else if (step == QLatin1String("advance"))
            QVERIFY(store::execute(QStringLiteral("UPDATE UHMAIN SET UHM_MINCHILD_ISPAY=1, UHM_MINCHILD_ISEND=1 "
                                                  "WHERE UHM_INDEX_MAINHEADER=?"),
                                   {m_app}));
    }
    // Another application's rows never reach this one's list.
    const QString other = application(QStringLiteral("Andere"), QStringLiteral("Alt"), QStringLiteral("Anna"));
    // Same owner name as the applicant, so only the application index keeps this plot out of the
    // list.
    QVERIFY(owned(QStringLiteral("VERBBG"), "BBG", other, QStringLiteral("Alt, Anna")));

    QString error;
    // householdOwner() asks for the household list, which starts with the official forms.
    QVERIFY2(printing::buildChecklist(m_app, printing::householdOwner(), &error), qPrintable(error));
    // The official forms always come first, then the rule lines.
    QCOMPARE(lines(), kOfficialForms + expected);
}

// Setups here start with a table name (PERSON, MOREPOWER, MAINMONEY) followed by columns, or with
// one word naming a prepared set of rows.
void TestChecklist::personRules_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("expected");
    // With nothing set, no line appears, and no official forms either, since these are person
    // lists.
    QTest::newRow("nothing") << "" << QStringList{};
    // Each answer alone gives exactly its rule's lines; of the rules that need two answers, one gives none.
    const QList<std::pair<const char*, QStringList>> alone{
        {"PERSON PRS_FAMILY_PARTNER_IS", {"Scheidungs- bzw. Trennungsurteil"}},
        {"PERSON PRS_FAMILY_GESCH_IS", {"Scheidungs- bzw. Trennungsurteil"}},
        {"PERSON PRS_FAMILY_WITW_IS", {"Eheurkunde des Ehegatten", "Sterbeurkunde des Ehegatten"}},
        {"PERSON PRS_STATE_OTHER", {"Aufenthaltsgenehmigung", "Arbeitsgenehmigung"}},
        {"PERSON PRS_ASYL_YES", {"Nachweis über das Vorliegen der Asylberechtigung", "Gegebenenfalls Arbeitsgenehmigung"}},
        {"PERSON PRS_WORK_NO", {"Bescheinigung über Arbeitsunfähigkeit"}},
        {"PERSON PRS_AZUBI_YES", {"Bescheinigung der Schule/des Ausbildungsbetriebes über Schulzugehörigkeit"}},
        {"PERSON PRS_OUTDOR_YES", {"Bescheinigung der stationären Einrichtung über Unterbringung"}},
        {"PERSON PRS_KV_YES", {"Nachweis der gesetzlichen Krankenversicherung"}},
        {"PERSON PRS_KV_NO_LAST_YES", {"Nachweis der gesetzlichen Krankenversicherung"}},
        {"PERSON PRS_KV_NO_PKV_YES",
         {"Vertrag der privaten Krankenversicherung", "   dazu Kontoauszüge mit Überweisungen der letzten 3 Monate"}},
        {"PERSON PRS_KV_NO_PKV_KKV_FRM", {"Antrag auf Bezuschussung: Krankenversicherungsvertrag"}},
        {"PERSON PRS_KV_NO_PKV_PPV_FRM", {"Antrag auf Bezuschussung: Pflegepflichtversicherung"}},
        {"PERSON PRS_KV_NO_PKV_RV_FRM", {"Antrag auf Bezuschussung: Rentenversicherung"}},
        {"PERSON PRS_SPLIT_KV_YES", {}},
        {"PERSON PRS_23_NO", {}},
        {"PERSON PRS_23_KV_YES", {}},
        {"PERSON PRS_RV_YES", {}},
        {"MOREPOWER MOP_PREGNANT_YES", {"Mutterpass oder Ärztliches Attest"}},
        {"MOREPOWER MOP_BEHINDERT", {"Nachweis über Behinderung / Behindertenausweis"}},
        {"MOREPOWER MMOP_NOWORK_YES", {"Ausweis mit Merkzeichen G"}},
        {"MOREPOWER MOP_ALONE_YES", {}},
        {"MOREPOWER MOP_MORE_FOOT", {}},
        {"MAINMONEY MIP_HAVE_SOLD", {"Vom Arbeitgeber ausgefülltes Zusatzblatt 2.3 (Einkommensbescheinigung)"}},
        {"MAINMONEY MIP_HAVE_RENTE", {"Aktuellen Rentenbescheid"}},
        {"MAINMONEY MIP_HAVE_RENTE_G_YES", {"Ausweis mit Merkzeichen G"}},
        {"MAINMONEY MIP_HVAE_RENTE_G_NO", {}},
        {"MAINMONEY MIP_HAVE_SELF", {"Einkommensteuerbescheid des Vorjahres", "Aktuelle BWA"}},
        {"MAINMONEY MIP_HAVE_ALG1_YES", {"Aktuellen Arbeitslosengeld-Bescheid"}},
        {"MAINMONEY MIP_COMPANY_MORE", {"Nachweise über Mehraufwendungen ohne Erstattung (z. B. Monatskarte)"}},
        {"MAINMONEY MIP_OTHER_MINUS_YES", {"Unterhaltsurteil / Beurkundung / Unterhaltstitel"}},
    };
    // Each single answer also becomes its own test row, named by its setup string.
    for (const auto& [answer, lines] : alone)
        QTest::newRow(answer) << QString::fromLatin1(answer) << lines;
    // For each deduction kind, any one of its four numbered flags alone gives the kind's heading
    // plus the transfer sub-line, e.g. "MAINMONEY MIP_HV_3".
    for (const char* kind : {"KFZ", "HV", "RV"}) {
        const QString first = QString::fromLatin1(kind) == QLatin1String("KFZ") ? QStringLiteral("Kraftfahrzeug Haftpflichtversicherung")
                              : QString::fromLatin1(kind) == QLatin1String("HV")
                                  ? QStringLiteral("Versicherungsnachweis (Haftpflichtversicherung)")
                                  : QStringLiteral("Nachweis über geförderte Altersvorsorge");
        for (int n = 1; n <= 4; ++n) {
            const QString setup = QStringLiteral("MAINMONEY MIP_%1_%2").arg(QLatin1String(kind)).arg(n);
            QTest::newRow(qPrintable(setup)) << setup << QStringList{first, kTransfers};
        }
    }
    // Lines follow rule order: divorce, then residence and work permits, then asylum.
    QTest::newRow("divorced, foreign, asylum")
        << "PERSON PRS_FAMILY_GESCH_IS PRS_STATE_OTHER PRS_ASYL_YES"
        << QStringList{"Scheidungs- bzw. Trennungsurteil", "Aufenthaltsgenehmigung", "Arbeitsgenehmigung",
                       "Nachweis über das Vorliegen der Asylberechtigung", "Gegebenenfalls Arbeitsgenehmigung"};
    QTest::newRow("widowed") << "PERSON PRS_FAMILY_WITW_IS"
                             << QStringList{"Eheurkunde des Ehegatten", "Sterbeurkunde des Ehegatten"};
    QTest::newRow("statutory insurance by the last insurer") << "PERSON PRS_KV_NO_LAST_YES"
                                                             << QStringList{"Nachweis der gesetzlichen Krankenversicherung"};
    QTest::newRow("private insurance with three subsidies")
        << "PERSON PRS_KV_NO_PKV_YES PRS_KV_NO_PKV_KKV_FRM PRS_KV_NO_PKV_PPV_FRM PRS_KV_NO_PKV_RV_FRM"
        << QStringList{"Vertrag der privaten Krankenversicherung",
                       "   dazu Kontoauszüge mit Überweisungen der letzten 3 Monate",
                       "Antrag auf Bezuschussung: Krankenversicherungsvertrag",
                       "Antrag auf Bezuschussung: Pflegepflichtversicherung",
                       "Antrag auf Bezuschussung: Rentenversicherung"};
    // The separation column name is used as it stands; only together with the partner-insurance
    // answer does it give the line.
    QTest::newRow("separated, partner insures: both answers needed")
        << "PERSON PSR_SPLIT_YES PRS_SPLIT_KV_YES"
        << QStringList{"Getrennt lebend: Krankenversicherungsnachweis des Partners/Ehegatten"};
    QTest::newRow("separated alone gives nothing") << "PERSON PSR_SPLIT_YES" << QStringList{};
    // Pension insurance alone asks for no pension notice (a child never has one to show).
    QTest::newRow("under 23, insured with a parent, pension insured")
        << "PERSON PRS_23_NO PRS_23_KV_YES PRS_RV_YES"
        << QStringList{"unter 23 Jahre: Krankenversicherungsnachweis des Hauptversicherten"};
    // The three extra-need answers together give three lines in rule order.
    QTest::newRow("additional needs") << "MOREPOWER MOP_PREGNANT_YES MOP_BEHINDERT MMOP_NOWORK_YES"
                                      << QStringList{"Mutterpass oder Ärztliches Attest",
                                                     "Nachweis über Behinderung / Behindertenausweis",
                                                     "Ausweis mit Merkzeichen G"};
    QTest::newRow("income") << "MAINMONEY MIP_HAVE_SOLD MIP_HAVE_RENTE MIP_HAVE_SELF MIP_HAVE_ALG1_YES"
                            << QStringList{"Vom Arbeitgeber ausgefülltes Zusatzblatt 2.3 (Einkommensbescheinigung)",
                                           "Aktuellen Rentenbescheid",
                                           "Einkommensteuerbescheid des Vorjahres", "Aktuelle BWA",
                                           "Aktuellen Arbeitslosengeld-Bescheid"};
    // The maintenance-title line comes first although its flag is named last, so output order
    // follows the rules, not the setup; the fourth car flag alone is enough for the car heading.
    QTest::newRow("deductions: the fourth car and pension flags count")
        << "MAINMONEY MIP_KFZ_4 MIP_HV_2 MIP_RV_4 MIP_OTHER_MINUS_YES"
        << QStringList{"Unterhaltsurteil / Beurkundung / Unterhaltstitel", "Kraftfahrzeug Haftpflichtversicherung",
                       kTransfers, "Versicherungsnachweis (Haftpflichtversicherung)", kTransfers,
                       "Nachweis über geförderte Altersvorsorge", kTransfers};
    // Trailing and leading blanks of bank, account and other texts are dropped; the two
    // building-savings rows give one line; the giro line precedes the savings-book line, which
    // carries the " [2:0]" marker from lines().
    QTest::newRow("exemption order, giro before savings book")
        << "assets"
        << QStringList{"Banknachweis über Freistellungsauftrag",
                       "Kontoauszüge der letzten 3 Monate vollständig für Girokonto Stadtsparkasse KTO 123",
                       "Sparbuch / Nachweis über Konto Postbank KTO 987 [2:0]",
                       "Nachweis über Aktie/Wertpapier Fonds", "Versicherungsschein für Leben AG Nr. L-1",
                       "Bausparvertrag", "KFZ-Brief für Golf K-AB 1", "   - dazu Nachweis über bezahlte KFZ-Steuer",
                       "   - dazu Nachweis über bezahlte Haftpflichtversicherung",
                       "   - ODER Nachweis über Stilllegung bzw. Abmeldung",
                       "Arbeitslosengeldbescheid mit Ablaufdatum zum 31.03.2027"};
    // The first UHLESS25 row gives the school and completed-training lines, the second the
    // training line, so each young adult's flags are listed in turn.
    QTest::newRow("claims: each young adult's flags in turn")
        << "claims"
        << QStringList{"Unterhaltstitel gegen Vater, Veit", "Nachweis über Schulbesuch",
                       "Nachweis über Abschluss der Ausbildung/des Studiums", "Ausbildungs- / Studiennachweis",
                       "Nachweis auf Ansprüche gegen Arbeitgeber Bau GmbH",
                       "Nachweis über beantragte Leistungen bei Rentenkasse"};
    // The six sub-lines every accident gets below its heading.
    const QStringList accident{"   * ggf. Nachweis des Gerichts mit Aktenzeichen",
                               "   * ggf. Urteil",
                               "   * ggf. Nachweis der Polizei / Tagebuchnummer",
                               "   * ggf. Schreiben der gegnerischen Versicherung",
                               "   * ggf. Schreiben der eigenen Versicherung",
                               "   * ggf. Schreiben der Schlichtungsstelle (bei Ärztlichem Kunstfehler)"};
    // Stored ISO dates are shown as day.month.year, e.g. 2024-02-12 as 12.02.2024; a NULL date and
    // a date of one blank both give "(ohne Datum)".
    QTest::newRow("four accidents, costly nutrition")
        << "accidents"
        // Each accident's lines under its date; an accident without one says so.
        << QStringList{"Nachweise zum Unfall vom 12.02.2024:"} + accident +
               QStringList{"Nachweise zum Unfall vom 01.07.2025:"} + accident +
               QStringList{"Nachweise zum Unfall (ohne Datum):"} + accident +
               QStringList{"Nachweise zum Unfall (ohne Datum):"} + accident +
               QStringList{"Nachweise über kostenaufwändige Ernährung:",
                           "   - Vom behandelnden Arzt ausgefülltes Zusatzblatt 8 Seite 3", "   - Ärztliches Attest"};
}

// Stores the same answers or rows for Anna and Bea, then builds Anna's list only, so any line of
// Bea's would show up as an extra line.
void TestChecklist::personRules() {
    QFETCH(QString, setup);
    QFETCH(QStringList, expected);
    const QString anna = m_app; // the applicant's PERSON row has the application's identifier
    // A second person in the application, whose rows must stay out of Anna's list.
    const QString bea = person(m_app, 1, 2, QStringLiteral("Bär"), QStringLiteral("Bea"));
    // The first word picks the table or prepared set; the remaining words are column names set to
    // true.
    QStringList steps = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString table = steps.isEmpty() ? QString() : steps.takeFirst();
    // Bea has every answer and row Anna gets, so that nothing of hers may turn up in Anna's list.
    for (const QString& who : {anna, bea}) {
        // PERSON columns are set on each person's existing row, found by PRS_IDENT.
        if (table == QLatin1String("PERSON")) {
            for (const QString& column : steps)
                QVERIFY(update(QStringLiteral("PERSON"), QStringLiteral("PRS_IDENT"), who, {{column, true}}));
        } else if (table == QLatin1String("MOREPOWER") || table == QLatin1String("MAINMONEY")) {
            // MOREPOWER columns carry the prefix MOP, MAINMONEY columns MIP.
            const QString p = table == QLatin1String("MOREPOWER") ? QStringLiteral("MOP") : QStringLiteral("MIP");
            // A person has one such row; the one an application starts with is replaced.
            QVERIFY(store::execute(QStringLiteral("DELETE FROM %1 WHERE %2_INDEX_PERSON=?").arg(table, p), {who}));
            // The new row ties the person and the application; every listed column is set to true
            // on it.
            QVariantMap row{{p + QStringLiteral("_IDENT"), ident()},
                            {p + QStringLiteral("_INDEX_MAINHEADER"), m_app},
                            {p + QStringLiteral("_INDEX_PERSON"), who}};
            for (const QString& column : steps)
                row.insert(column, true);
            QVERIFY(insert(table, row));
        } else if (table == QLatin1String("assets")) {
            // Owner names are written as "Name, Vorname", the form the owner-name lists match
            // against.
            const QString owner = who == anna ? QStringLiteral("Alt, Anna") : QStringLiteral("Bär, Bea");
            // A single exemption order counted for the person gives the exemption line once.
            QVERIFY(insert(QStringLiteral("VERFREE"), {{QStringLiteral("FRA_IDENT"), ident()},
                                                       {QStringLiteral("FRA_INDEX_PERSON"), who},
                                                       {QStringLiteral("FRA_COUNT"), 1}}));
            // Bank and account carry blanks, e.g. " Postbank " and "987 ", and appear trimmed in
            // the expected line.
            QVERIFY(owned(QStringLiteral("VERSPARB"), "SPB", m_app, owner,
                          {{QStringLiteral("SPB_BANK"), QStringLiteral(" Postbank ")}, {QStringLiteral("SPB_KTO"), QStringLiteral("987 ")}}));
            QVERIFY(owned(QStringLiteral("VERGIRO"), "GRO", m_app, owner,
                          {{QStringLiteral("GRO_BANK"), QStringLiteral("Stadtsparkasse ")}, {QStringLiteral("GRO_KTO"), QStringLiteral("123 ")}}));
            QVERIFY(owned(QStringLiteral("VERAKT"), "AKT", m_app, owner, {{QStringLiteral("AKT_TYPE"), QStringLiteral("Fonds ")}}));
            QVERIFY(owned(QStringLiteral("VERKLV"), "KLV", m_app, owner,
                          {{QStringLiteral("KLV_NAME"), QStringLiteral("Leben AG ")}, {QStringLiteral("KLV_NUMMER"), QStringLiteral("L-1 ")}}));
            // Two building-savings rows for the same owner; the expected list still has one
            // "Bausparvertrag" line.
            QVERIFY(owned(QStringLiteral("VERBSPV"), "BSP", m_app, owner));
            QVERIFY(owned(QStringLiteral("VERBSPV"), "BSP", m_app, owner));
            QVERIFY(owned(QStringLiteral("VERKFZ"), "KFZ", m_app, owner,
                          {{QStringLiteral("KFZ_MODELL"), QStringLiteral("Golf ")}, {QStringLiteral("KFZ_KENNZEICHEN"), QStringLiteral("K-AB 1 ")}}));
            // The end date is stored as text with a trailing blank and appears trimmed in its
            // line.
            QVERIFY(owned(QStringLiteral("VERALG"), "ALG", m_app, owner, {{QStringLiteral("ALG_ENDE"), QStringLiteral("31.03.2027 ")}}));
        } else if (table == QLatin1String("claims")) {
            const QString owner = who == anna ? QStringLiteral("Alt, Anna") : QStringLiteral("Bär, Bea");
            // Name and first name of the maintenance debtor end up as "Vater, Veit".
            QVERIFY(owned(QStringLiteral("UHDETAIL"), "UHD", m_app, owner,
                          {{QStringLiteral("UHD_NAME"), QStringLiteral("Vater ")}, {QStringLiteral("UHD_VNAME"), QStringLiteral("Veit ")}}));
            // One young adult with two flags set.
            QVERIFY(owned(QStringLiteral("UHLESS25"), "U25", m_app, owner,
                          {{QStringLiteral("U25_AT_SCOOL_YES"), true}, {QStringLiteral("U25_ENDPROF_YES"), true}}));
            // A second young adult with a single flag.
            QVERIFY(owned(QStringLiteral("UHLESS25"), "U25", m_app, owner, {{QStringLiteral("U25_NOPROF_MAINYES"), true}}));
            // The company name's text is used trimmed in the employer-claims line.
            QVERIFY(owned(QStringLiteral("UHBOSS"), "UHB", m_app, owner, {{QStringLiteral("UHB_COMPNAY"), QStringLiteral("Bau GmbH ")}}));
            QVERIFY(owned(QStringLiteral("UHHELP"), "UHH", m_app, owner, {{QStringLiteral("UHH_SOURCE"), QStringLiteral("Rentenkasse ")}}));
        } else if (table == QLatin1String("accidents")) {
            // The third accident's date was never entered, the fourth's was cleared.
            for (const QVariant& date : {QVariant(QStringLiteral("2024-02-12")), QVariant(QStringLiteral("2025-07-01")),
                                         QVariant(), QVariant(QStringLiteral(" "))}) {
                // Each accident row belongs to the person and the application; the date column is
                // only set when the value is valid.
                QVariantMap row{{QStringLiteral("UNF_IDENT"), ident()},
                                {QStringLiteral("UNF_INDEX_MAINHEADER"), m_app},
                                {QStringLiteral("UNF_INDEX_PERSON"), who}};
                // The invalid QVariant leaves UNF_DATE unset, so the third accident has NULL; the
                // fourth stores a single blank.
                if (date.isValid())
                    row.insert(QStringLiteral("UNF_DATE"), date);
                QVERIFY(insert(QStringLiteral("UNFMAIN"), row));
            }
            // One costly-nutrition row per person gives the nutrition heading and its two
            // sub-lines.
            QVERIFY(insert(QStringLiteral("MEMBERMOREFOOT"), {{QStringLiteral("MOF_IDENT"), ident()},
                                                              {QStringLiteral("MOF_INDEX_MAINHEADER"), m_app},
                                                              {QStringLiteral("MOF_INDEX_PERSON"), who}}));
        }
    }
    QString error;
    // Passing Anna's identifier as owner builds her personal list rather than the household one.
    QVERIFY2(printing::buildChecklist(m_app, anna, &error), qPrintable(error));
    // No official forms head a person list, so the result is compared with expected alone.
    QCOMPARE(lines(), expected);
}

// Days after the fifteenth birthday: 0 means the person turns 15 today, -1 means tomorrow.
void TestChecklist::officialFormsByAgeToday_data() {
    QTest::addColumn<int>("daysAfterFifteenthBirthday");
    QTest::addColumn<QStringList>("forms");
    // At 15 the person gets the WEP and EK annexes.
    QTest::newRow("15 today") << 0 << QStringList{"   Anlage WEP – Jung, Jan", "   Anlage EK – Jung, Jan"};
    // One day short of 15 the person gets the KI annex instead.
    QTest::newRow("15 tomorrow") << -1 << QStringList{"   Anlage KI – Jung, Jan"};
}

// The list has no reference date of its own: the ages are today's, as for the forms the command line
// fills without --date and those the print dialog fills, so the list names the copies they produce.
void TestChecklist::officialFormsByAgeToday() {
    // The birth date below is today minus 15 years minus these days, so -1 puts it one day later
    // and the 15th birthday tomorrow.
    QFETCH(int, daysAfterFifteenthBirthday);
    QFETCH(QStringList, forms);
    // Today's date is read once and used for the birth date; the list computes ages against today
    // itself.
    const QDate today = QDate::currentDate();
    QVERIFY(!person(m_app, 2, 2, QStringLiteral("Jung"), QStringLiteral("Jan"),
                    store::dateValue(today.addYears(-15).addDays(-daysAfterFifteenthBirthday)))
                 .isEmpty());
    QString error;
    QVERIFY2(printing::buildChecklist(m_app, printing::householdOwner(), &error), qPrintable(error));
    // The person's forms follow the first three official-form lines and precede the last one.
    QCOMPARE(lines(), kOfficialForms.mid(0, 3) + forms + kOfficialForms.mid(3));
}

// Builds the list twice with names that need trimming and quoting; each run must replace the
// previous one's lines.
void TestChecklist::ownerNames() {
    // Owner names with an apostrophe, umlauts and the blanks the dialogs store around them.
    const QString brien = person(m_app, 2, 3, QStringLiteral("O'Brien"), QStringLiteral("Séan"));
    // The person's stored names carry leading and trailing blanks; the owner column carries
    // others, plus the blank owned adds.
    const QString ueber = person(m_app, 2, 4, QStringLiteral("  Über-Müller"), QStringLiteral("Jörg  "));
    QVERIFY(owned(QStringLiteral("VERGIRO"), "GRO", m_app, QStringLiteral("O'Brien, Séan"),
                  {{QStringLiteral("GRO_BANK"), QStringLiteral("Bank 'A' ")}, {QStringLiteral("GRO_KTO"), QStringLiteral("1 ")}}));
    QVERIFY(owned(QStringLiteral("VERGIRO"), "GRO", m_app, QStringLiteral("Über-Müller, Jörg   "),
                  {{QStringLiteral("GRO_BANK"), QStringLiteral("Bank B ")}, {QStringLiteral("GRO_KTO"), QStringLiteral("2 ")}}));
    QString error;
    // Only the giro account whose owner matches Séan's name appears, with its bank text keeping
    // its quotes.
    QVERIFY2(printing::buildChecklist(m_app, brien, &error), qPrintable(error));
    QCOMPARE(lines(), QStringList{"Kontoauszüge der letzten 3 Monate vollständig für Girokonto Bank 'A' KTO 1"});
    // The second build replaces the first, so only the Bank B line is read back.
    QVERIFY2(printing::buildChecklist(m_app, ueber, &error), qPrintable(error));
    QCOMPARE(lines(), QStringList{"Kontoauszüge der letzten 3 Monate vollständig für Girokonto Bank B KTO 2"});
}

// Builds one application's list, then another's, and checks that NOTEBOOK then holds only the
// second run's line.
void TestChecklist::onlyTheLastRun() {
    QVERIFY(store::execute(QStringLiteral("UPDATE LIVING SET LIV_RENT_YES=1 WHERE LIV_INDEX_MAINHEADER=?"), {m_app}));
    const QString other = application(QStringLiteral("Zweiter"), QStringLiteral("Zorn"), QStringLiteral("Zeno"));
    QString error;
    QVERIFY2(printing::buildChecklist(m_app, printing::householdOwner(), &error), qPrintable(error));
    // The rented flat gives three lines after the official forms.
    QCOMPARE(lines().size(), kOfficialForms.size() + 3);
    // A new applicant as he starts: statutory health (and pension) insurance.
    QVERIFY2(printing::buildChecklist(other, other, &error), qPrintable(error));
    QCOMPARE(lines(), (QStringList{"Nachweis der gesetzlichen Krankenversicherung"}));
    // Without GROUP BY SQLite returns one row; with N equal to 1, its bare columns come from the
    // only row left.
    store::Rows rows = store::select(QStringLiteral("SELECT HTV_INDEX_MAINHEADER, HTV_OWNER, COUNT(*) AS N FROM NOTEBOOK"));
    QVERIFY(rows.next());
    QCOMPARE(rows.text(QStringLiteral("HTV_INDEX_MAINHEADER")), other);
    QCOMPARE(rows.text(QStringLiteral("HTV_OWNER")), other);
    // A single row means the first run's lines are gone, not just hidden.
    QCOMPARE(rows.integer(QStringLiteral("N")), 1);
}

// An owner identifier that matches no person must give an empty list without an error.
void TestChecklist::unknownOwner() {
    // No person: every flag reads false and the owner-name lists find nobody.
    QVERIFY(owned(QStringLiteral("VERGIRO"), "GRO", m_app, QStringLiteral("Alt, Anna")));
    QString error;
    QVERIFY2(printing::buildChecklist(m_app, QStringLiteral("{00000000-0000-4000-8000-000000000000}"), &error),
             qPrintable(error));
    QCOMPARE(lines(), QStringList{});
    // An empty list is still printed.
    printing::RecordingSink sink;
    // The engine records copies into the sink instead of printing; the callback ignores any
    // message it is given.
    printing::PrintEngine engine(sink, printing::Mode::Direct, [](const QString&) {});
    QVERIFY2(engine.checklist(m_app, QStringLiteral("{00000000-0000-4000-8000-000000000000}")), qPrintable(engine.error()));
    // Even with no lines, exactly one copy is produced, under the base name NoteBook2.
    QCOMPARE(sink.copies().size(), 1);
    QCOMPARE(sink.copies().first().base, QStringLiteral("NoteBook2"));
}

// Birthday as stored and the heading expected in the printed copy.
void TestChecklist::personHeading_data() {
    QTest::addColumn<QVariant>("birthday");
    QTest::addColumn<QString>("heading");
    // The ISO date is shown as day.month.year after a dash; the closing tag proves nothing follows
    // it in the heading cell.
    QTest::newRow("born") << QVariant(QStringLiteral("2010-03-04")) << "Bär, Bea – geboren am 04.03.2010</th>";
    // No dangling "geboren am": the name alone.
    QTest::newRow("birth date unknown") << QVariant() << "Bär, Bea</th>";
    // An empty string as birthday gives the same heading as NULL.
    QTest::newRow("birth date cleared") << QVariant(QString()) << "Bär, Bea</th>";
}

// Prints Bea's list and checks the heading cell and that "geboren am" appears exactly as often as
// in the expected heading.
void TestChecklist::personHeading() {
    QFETCH(QVariant, birthday);
    QFETCH(QString, heading);
    const QString bea = person(m_app, 2, 2, QStringLiteral("Bär"), QStringLiteral("Bea"), birthday);
    // Bea gets one answer so that her list has at least one line.
    QVERIFY(update(QStringLiteral("PERSON"), QStringLiteral("PRS_IDENT"), bea, {{QStringLiteral("PRS_KV_YES"), true}}));
    printing::RecordingSink sink;
    printing::PrintEngine engine(sink, printing::Mode::Direct, [](const QString&) {});
    QVERIFY2(engine.checklist(m_app, bea), qPrintable(engine.error()));
    QCOMPARE(sink.copies().size(), 1);
    const QString html = sink.copies().first().html;
    QVERIFY2(html.contains(heading), qPrintable(html));
    // The count is 1 with a birth date and 0 without, so no other part of the copy mentions the
    // birth date.
    QCOMPARE(html.count(QStringLiteral("geboren am")), heading.count(QStringLiteral("geboren am")));
}

// A write that aborts halfway must leave the previous list untouched and leave nothing open for
// the next run.
void TestChecklist::failingWriteKeepsThePreviousList() {
    QVERIFY(store::execute(QStringLiteral("UPDATE LIVING SET LIV_RENT_YES=1 WHERE LIV_INDEX_MAINHEADER=?"), {m_app}));
    QString error;
    QVERIFY2(printing::buildChecklist(m_app, printing::householdOwner(), &error), qPrintable(error));
    const QStringList before = lines();
    // Three rent lines after the official forms.
    QCOMPARE(before.size(), kOfficialForms.size() + 3);
    // The SQLite trigger aborts any insert of the statutory-insurance line with a known message.
    QVERIFY(store::execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON NOTEBOOK "
                                          "WHEN NEW.HTV_TEXT LIKE 'Nachweis der gesetzlichen%' "
                                          "BEGIN SELECT RAISE(ABORT, 'refused on purpose'); END")));
    // The applicant now needs two lines; the first is written before the second hits the trigger.
    QVERIFY(update(QStringLiteral("PERSON"), QStringLiteral("PRS_IDENT"), m_app,
                   {{QStringLiteral("PRS_WORK_NO"), true}, {QStringLiteral("PRS_KV_YES"), true}}));
    // The build reports failure instead of leaving a partial list.
    QVERIFY(!printing::buildChecklist(m_app, m_app, &error));
    // The trigger's message is passed through in the error text.
    QVERIFY2(error.contains(QStringLiteral("refused on purpose")), qPrintable(error));
    // The household list from before is still there, so the line written before the abort was
    // taken back too.
    QCOMPARE(lines(), before);
    // Nothing was left open: the next run works.
    QVERIFY(store::execute(QStringLiteral("DROP TRIGGER refuse")));
    // After the trigger is dropped, the same build succeeds and writes both lines in rule order.
    QVERIFY2(printing::buildChecklist(m_app, m_app, &error), qPrintable(error));
    QCOMPARE(lines(), (QStringList{"Bescheinigung über Arbeitsunfähigkeit",
                                   "Nachweis der gesetzlichen Krankenversicherung"}));
}

// Checks that an export leaves the checklist out and that an import containing checklist lines is
// refused as a whole.
void TestChecklist::leftOutOfExport() {
    QVERIFY(store::execute(QStringLiteral("UPDATE LIVING SET LIV_RENT_YES=1 WHERE LIV_INDEX_MAINHEADER=?"), {m_app}));
    QString error;
    // NOTEBOOK holds lines before the export, so their absence below is not due to an empty table.
    QVERIFY2(printing::buildChecklist(m_app, printing::householdOwner(), &error), qPrintable(error));
    QByteArray json;
    // The application is exported by its name as given to application() in init.
    QVERIFY2(store::exportApplication(QStringLiteral("Nachweise"), &json, &error), qPrintable(error));
    QJsonObject document = QJsonDocument::fromJson(json).object();
    QJsonObject tables = document.value(QStringLiteral("tables")).toObject();
    QVERIFY(tables.contains(QStringLiteral("LIVING")));
    // LIVING is exported but NOTEBOOK is not.
    QVERIFY(!tables.contains(QStringLiteral("NOTEBOOK")));

    // A file that brings checklist lines is refused, and nothing is written.
    const QString fresh = ident();
    // The exported tables are replaced by one new MAINHEADER row and one NOTEBOOK row that points
    // at it.
    tables = {{QStringLiteral("MAINHEADER"),
               QJsonArray{QJsonObject{{QStringLiteral("BDG_IDENT"), fresh}, {QStringLiteral("BDG_SIGN"), QStringLiteral("Neu")}}}},
              {QStringLiteral("NOTEBOOK"),
               QJsonArray{QJsonObject{{QStringLiteral("HTV_IDENT"), ident()},
                                      {QStringLiteral("HTV_INDEX_MAINHEADER"), fresh},
                                      {QStringLiteral("HTV_TEXT"), QStringLiteral("x")}}}}};
    document.insert(QStringLiteral("tables"), tables);
    QString name;
    // The import fails and its error names the refused table.
    QVERIFY(!store::importApplication(QJsonDocument(document).toJson(), &name, &error));
    QVERIFY2(error.contains(QStringLiteral("NOTEBOOK")), qPrintable(error));
    // The MAINHEADER row from the same file was not written either, so nothing of the file is
    // kept.
    QCOMPARE(store::selectValue(QStringLiteral("SELECT COUNT(*) FROM MAINHEADER WHERE BDG_IDENT=?"), {fresh}).toInt(), 0);
}

// QTEST_MAIN supplies main, which runs every private slot, calling init before and cleanup after
// each test function.
QTEST_MAIN(TestChecklist)
#include "tst_checklist.moc"
