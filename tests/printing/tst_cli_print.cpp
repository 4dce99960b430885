// `velmora-cli print` as a user runs it: imported applications printed to PDF, the listing, the text
// of the pages (pdftotext), the margins (pdftotext -bbox), and the failures with their exit codes.

#include "Catalogue.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <memory>

namespace {

const QString kFamily = QStringLiteral("Familie O'Neill");

QString fixture(const QString& name) { return QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/") + name; }

Run run(const QString& program, const QStringList& args) { return runProgram(program, args); }

struct Listed {
    int first = 0;
    int last = 0;
    int sheet = 0;
    QString base;
    QString label;
};

QList<Listed> parseList(const QString& out) {
    QList<Listed> list;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        const QStringList pages = f.value(0).split(QLatin1Char('-'));
        list << Listed{pages.value(0).toInt(), pages.value(1).toInt(), f.value(1).toInt(), f.value(2), f.value(3)};
    }
    return list;
}

} // namespace

class TestCliPrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void familyToPdf();
    void pageText();
    void margins();
    void everyPage_data();
    void everyPage();
    void nothingProduced();
    void previewMessages();
    void failures_data();
    void failures();
    void checklistJson();
    void checklistFailures_data();
    void checklistFailures();

private:
    Run cli(const QStringList& args, const TestHome& home) const;
    bool realTemplates() const;
    std::unique_ptr<TestHome> m_home;   // the installation's templates
    std::unique_ptr<TestHome> m_probes; // a template of its own per sheet, for the failures
    QString m_pdf;
    QList<Listed> m_list;
};

Run TestCliPrint::cli(const QStringList& args, const TestHome& home) const {
    return run(QStringLiteral(VELMORA_CLI), QStringList{QStringLiteral("--home"), home.path()} + args);
}

bool TestCliPrint::realTemplates() const {
    for (const QString& base : printing::templateBases())
        if (!QFile::exists(m_home->file(QStringLiteral("Daten/Templates/%1.html").arg(base))))
            return false;
    return true;
}

void TestCliPrint::initTestCase() {
    m_home = std::make_unique<TestHome>(false);
    m_probes = std::make_unique<TestHome>(false);
    QVERIFY(m_home->ok() && m_probes->ok());
    for (const TestHome* home : {m_home.get(), m_probes.get()})
        for (const QString& f : {QStringLiteral("print-family.json"), QStringLiteral("estimate-family.json"),
                                 QStringLiteral("print-long.json")}) {
            const Run r = cli({QStringLiteral("import"), fixture(f)}, *home);
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        }
    QDir(m_probes->file(QStringLiteral("Daten/Templates"))).removeRecursively();
    QVERIFY(QDir().mkpath(m_probes->file(QStringLiteral("Daten/Templates"))));
    for (const QString& base : printing::templateBases()) {
        QFile f(m_probes->file(QStringLiteral("Daten/Templates/%1.html").arg(base)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<p>%1 {{#Kopf}}{{KOPF_ANTRAGSTELLER}}{{/Kopf}}</p>").arg(base).toUtf8());
    }
    m_pdf = m_home->file(QStringLiteral("family.pdf"));
}

void TestCliPrint::cleanupTestCase() {
    m_home.reset();
    m_probes.reset();
}

void TestCliPrint::familyToPdf() {
    QVERIFY2(realTemplates(), "every template of the installation exists");
    const Run r = cli({QStringLiteral("print"), kFamily, QStringLiteral("--complete"), QStringLiteral("--list"),
                       QStringLiteral("--pdf"), m_pdf},
                      *m_home);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.err, QString());
    m_list = parseList(r.out);

    // Every sheet is needed by this family; the per-person sheets come in the persons' order, all of a
    // person's pages of a form together.
    QStringList copies;
    for (const Listed& l : m_list)
        copies << QStringLiteral("%1 %2 %3").arg(l.sheet).arg(l.base, l.label).trimmed();
    const QStringList expectedStart{"1 HauptSeite1", "2 HauptSeite2", "3 HauptSeite3", "4 HauptSeite4",
                                    "5 HauptSeite5", "6 HauptSeite6", "7 Zusatz_1_S_1", "8 Zusatz_1_S_2",
                                    "9 Zusatz_21_S_1 O'Neill, Jürgen", "9 Zusatz_211 O'Neill, Jürgen",
                                    "10 Zusatz_21_S_2 O'Neill, Jürgen",
                                    "9 Zusatz_21_S_1 Groß & Klein, Zoë", "9 Zusatz_212 Groß & Klein, Zoë",
                                    "10 Zusatz_21_S_2 Groß & Klein, Zoë"};
    QCOMPARE(copies.mid(0, expectedStart.size()), expectedStart);
    QVERIFY(copies.contains(QStringLiteral("18 Zusatz_4_S_1 O'Neill, Jörg; O'Neill, Ömer")));
    QVERIFY(copies.contains(QStringLiteral("29 Zusatz_9_S_2 D'Angelo, Maria")));
    // Lukas's traffic accident: its pages together, without the page of another damage event.
    const qsizetype accident = copies.indexOf(QStringLiteral("32 Zusatz_10_S_1 O'Neill, Lukas"));
    QCOMPARE(copies.mid(accident, 5), (QStringList{"32 Zusatz_10_S_1 O'Neill, Lukas", "33 Zusatz_10_S_2 O'Neill, Lukas",
                                                   "34 Zusatz_10_S_3 O'Neill, Lukas", "36 Zusatz_10_S_5 O'Neill, Lukas",
                                                   "37 Zusatz_10_S_6 O'Neill, Lukas"}));
    // The checklists close it: the household's, then the persons' lists together.
    QCOMPARE(copies.mid(copies.size() - 2), (QStringList{"0 NoteBook", "0 NoteBook2"}));

    // The pages run on without a gap, and the PDF has them all.
    int next = 1;
    for (const Listed& l : m_list) {
        QCOMPARE(l.first, next);
        next = l.last + 1;
    }
    const Run info = run(QStringLiteral("pdfinfo"), {m_pdf});
    QVERIFY(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(next - 1))));
    QVERIFY(info.out.contains(QStringLiteral("pts (A4)")));
    QVERIFY2(info.out.contains(QStringLiteral("Title:           Antrag auf Leistungen – O'Neill, Jürgen")), qPrintable(info.out));
}

void TestCliPrint::pageText() {
    QVERIFY2(!m_list.isEmpty(), "needs the PDF of familyToPdf");
    const auto pagesOf = [this](int sheet, const QString& base, int copy = 0) {
        for (const Listed& l : m_list)
            if (l.sheet == sheet && l.base == base && copy-- == 0)
                return run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(l.first),
                                                          QStringLiteral("-l"), QString::number(l.last),
                                                          QStringLiteral("-layout"), m_pdf, QStringLiteral("-")})
                    .out;
        return QString();
    };
    const QString first = pagesOf(1, QStringLiteral("HauptSeite1"));
    for (const char* text : {"Hauptantrag – Antrag auf Leistungen", "O'Neill", "Jürgen", "Jobcenter Köln & Umland",
                             "31501BG0042", "Hauptantrag, Seite 1 – Velmora"})
        QVERIFY2(first.contains(QString::fromUtf8(text)), text);
    // The program's own record name and date are no part of the sheets.
    QVERIFY(!first.contains(kFamily));
    QVERIFY(!first.contains(QStringLiteral("angelegt")));
    const QString partner = pagesOf(2, QStringLiteral("HauptSeite2"));
    QVERIFY(partner.contains(QStringLiteral("Groß & Klein")));
    QVERIFY(partner.contains(QStringLiteral("Zoë")));
    QVERIFY(partner.contains(QStringLiteral("D'Souza")));
    QVERIFY(pagesOf(3, QStringLiteral("HauptSeite3")).contains(QStringLiteral("Mia <Mimi>")));
    QVERIFY(pagesOf(7, QStringLiteral("Zusatz_1_S_1")).contains(QStringLiteral("780,00")));
    QVERIFY(pagesOf(9, QStringLiteral("Zusatz_21_S_1")).contains(QStringLiteral("1.384,56")));
    QVERIFY(pagesOf(9, QStringLiteral("Zusatz_211")).contains(QStringLiteral("Zinsen & Dividenden")));
    QVERIFY(pagesOf(9, QStringLiteral("Zusatz_212"), 0).contains(QStringLiteral("612,30")));
    const QString employment = pagesOf(12, QStringLiteral("Zusatz_23_S_1")) + pagesOf(13, QStringLiteral("Zusatz_23_S_2"));
    QVERIFY(employment.contains(QStringLiteral("Fahrtkostenzuschuss")));
    QVERIFY(employment.contains(QStringLiteral("Weihnachtsgeld")));
    QVERIFY(pagesOf(18, QStringLiteral("Zusatz_4_S_1")).contains(QStringLiteral("Ömer")));
    QVERIFY(pagesOf(29, QStringLiteral("Zusatz_9_S_2")).contains(QStringLiteral("noch ungeboren")));
    QVERIFY(!pagesOf(30, QStringLiteral("Zusatz_9_S_3")).contains(QStringLiteral("noch ungeboren")));
    // The checklists: a sub-line without number and box, the items numbered without it.
    const QString household = pagesOf(0, QStringLiteral("NoteBook"));
    QVERIFY2(household.contains(QRegularExpression(QStringLiteral("1\\s+Mietvertrag\\s*☐"))), qPrintable(household));
    QVERIFY(household.contains(QRegularExpression(
        QStringLiteral("\\n\\s+dazu Kontoauszüge mit den letzten 3 Mietzahlungen *\\n"))));
    QVERIFY(household.contains(QRegularExpression(QStringLiteral("3\\s+Nachweis\\(e\\) über die Höhe weiterer Nebenkosten"))));
    // The persons' lists on shared pages, each under its person, in the order of the main form.
    const QString persons = pagesOf(0, QStringLiteral("NoteBook2"));
    QVERIFY(persons.contains(QStringLiteral("Girokonto Sparkasse Köln & Bonn")));
    QStringList headings;
    static const QRegularExpression heading(QStringLiteral("\\n\\s*([^\\n]+) – geboren am"));
    for (auto it = heading.globalMatch(persons); it.hasNext();)
        headings << it.next().captured(1).trimmed();
    QCOMPARE(headings, (QStringList{"O'Neill, Jürgen", "Groß & Klein, Zoë", "O'Neill, Mia <Mimi>", "O'Neill, Lukas",
                                    "O'Neill, Änne", "O'Neill, Jörg", "O'Neill, Ömer"}));
    QVERIFY(persons.contains(QStringLiteral("Nachweise zum Unfall vom 12.02.2024:")));
}

void TestCliPrint::margins() {
    QVERIFY2(!m_list.isEmpty(), "needs the PDF of familyToPdf");
    const Run r = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), m_pdf, QStringLiteral("-")});
    QCOMPARE(r.exitCode, 0);
    static const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const double margin = 15.0 / 25.4 * 72.0;
    const double slack = 1.0;
    double width = 0;
    double height = 0;
    int pageNumber = 0;
    int words = 0;
    for (const QString& line : r.out.split(QLatin1Char('\n'))) {
        if (const auto p = page.match(line); p.hasMatch()) {
            width = p.captured(1).toDouble();
            height = p.captured(2).toDouble();
            ++pageNumber;
        } else if (const auto w = word.match(line); w.hasMatch()) {
            ++words;
            const bool inside = w.captured(1).toDouble() >= margin - slack && w.captured(2).toDouble() >= margin - slack &&
                                w.captured(3).toDouble() <= width - margin + slack &&
                                w.captured(4).toDouble() <= height - margin + slack;
            QVERIFY2(inside, qPrintable(QStringLiteral("page %1: \"%2\" lies beyond the margin (%3)")
                                            .arg(pageNumber)
                                            .arg(w.captured(5), line.trimmed())));
        }
    }
    QVERIFY(words > 1000);
}

void TestCliPrint::everyPage_data() {
    QTest::addColumn<QString>("application");
    QTest::newRow("family") << kFamily;
    QTest::newRow("long lists, longest values") << QStringLiteral("Familie Lang");
}

// Every page of every copy can be filed again on its own: the sheet's heading, the applicant, the
// household's number, the page within its copy, whose copy it is, and the footer naming the sheet as
// the office knows it. A table that runs onto another page repeats its header row there.
void TestCliPrint::everyPage() {
    QFETCH(QString, application);
    QVERIFY2(realTemplates(), "every template of the installation exists");
    const QString pdf = m_home->file(QStringLiteral("pages.pdf"));
    const Run r = cli({QStringLiteral("print"), application, QStringLiteral("--complete"), QStringLiteral("--list"),
                       QStringLiteral("--pdf"), pdf},
                      *m_home);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QList<Listed> list = parseList(r.out);
    const QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                  .out.split(QLatin1Char('\f'));
    int continued = 0;
    for (const Listed& l : list) {
        const printing::SheetTitle title = printing::sheetTitle(l.base);
        for (int page = l.first; page <= l.last; ++page) {
            const QString text = pages.value(page - 1);
            const QString where = QStringLiteral("page %1 (%2 %3)").arg(page).arg(l.base, l.label);
            const QStringList expected{title.title,
                                       QStringLiteral("Antragsteller(in): O'Neill, Jürgen"),
                                       QStringLiteral("Nummer der Bedarfsgemeinschaft: 31501BG0042"),
                                       QStringLiteral("Seite %1 von %2").arg(page - l.first + 1).arg(l.last - l.first + 1),
                                       title.formPage + QStringLiteral(" – Velmora")};
            for (const QString& e : expected)
                QVERIFY2(text.contains(e), qPrintable(where + QStringLiteral(" lacks \"") + e + QLatin1Char('"')));
            if (!l.label.isEmpty())
                QVERIFY2(text.contains(QStringLiteral("Blatt für: ") + l.label), qPrintable(where));
            if (page > l.first && l.base == QLatin1String("Zusatz_211")) {
                ++continued;
                QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Nr\\.\\s+Art der Einkünfte\\s+Höhe monatlich"))),
                         qPrintable(where));
            }
        }
    }
    if (application != kFamily)
        QVERIFY2(continued > 0, "the sixty other incomes run onto a second page");
}

void TestCliPrint::nothingProduced() {
    // Exit code 4 tells a script that no PDF was made; an older file of that name (another family's,
    // perhaps) is left alone, neither replaced nor removed.
    const QString pdf = m_probes->file(QStringLiteral("nothing.pdf"));
    const QString older = m_probes->file(QStringLiteral("older.pdf"));
    QFile old(older);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("older");
    old.close();
    for (const QString& target : {pdf, older}) {
        const Run r = cli({QStringLiteral("print"), QStringLiteral("Familie Beispiel"), QStringLiteral("--sheet"),
                           QStringLiteral("18-19"), QStringLiteral("--list"), QStringLiteral("--pdf"), target},
                          *m_probes);
        QCOMPARE(r.exitCode, 4);
        QCOMPARE(r.out, QString());
        QCOMPARE(r.err, QStringLiteral("Es wurde kein Blatt erzeugt.\n"));
    }
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("older"));
}

void TestCliPrint::previewMessages() {
    const QString html = m_probes->file(QStringLiteral("html"));
    const Run r = cli({QStringLiteral("print"), QStringLiteral("Familie Beispiel"), QStringLiteral("--group"),
                       QStringLiteral("weitere-personen"), QStringLiteral("--as-preview"), QStringLiteral("--list"),
                       QStringLiteral("--html"), html},
                      *m_probes);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QStringLiteral("Dieses Zusatzblatt (\"Weitere Personen\") wird gemäß Ihren Angaben nicht benötigt!\n"
                                   "Dieses Zusatzblatt (\"Weitere Personen - Seite 2\") wird gemäß Ihren Angaben nicht "
                                   "benötigt!\n"));
    QCOMPARE(r.out, QStringLiteral("1-1\t18\tZusatz_4_S_1\t\n2-2\t19\tZusatz_4_S_2\t\n"));
    QCOMPARE(QDir(html).entryList(QDir::Files), (QStringList{"001_Zusatz_4_S_1.html", "002_Zusatz_4_S_2.html"}));
    QFile f(QDir(html).filePath(QStringLiteral("001_Zusatz_4_S_1.html")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("<p>Zusatz_4_S_1 Beispiel, Anna</p>"));
}

void TestCliPrint::failures_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown application") << QStringList{"print", "Niemand", "--complete", "--pdf", "@PDF"} << 1
                                         << QStringLiteral("Es gibt keinen Antrag mit dem Namen \"Niemand\".");
    QTest::newRow("sheet 38") << QStringList{"print", kFamily, "--sheet", "1-5,38", "--pdf", "@PDF"} << 2
                              << QStringLiteral("Ein Blatt 38 gibt es nicht");
    QTest::newRow("sheet beyond every number") << QStringList{"print", kFamily, "--sheet", "99999999999", "--pdf", "@PDF"} << 2
                                               << QStringLiteral("Ein Blatt 99999999999 gibt es nicht");
    QTest::newRow("unknown group") << QStringList{"print", kFamily, "--group", "kueche", "--pdf", "@PDF"} << 2
                                   << QStringLiteral("Unbekannte Gruppe „kueche“");
    QTest::newRow("nothing chosen") << QStringList{"print", kFamily, "--pdf", "@PDF"} << 2
                                    << QStringLiteral("Es fehlt, was gedruckt werden soll");
    QTest::newRow("two choices") << QStringList{"print", kFamily, "--complete", "--sheet", "1", "--pdf", "@PDF"} << 2
                                 << QStringLiteral("Nur eine der Angaben");
    QTest::newRow("deleted template") << QStringList{"print", kFamily, "--complete", "--pdf", "@PDF"} << 1
                                      << QStringLiteral("@TEMPLATE kann nicht geöffnet werden");
    QTest::newRow("unwritable file") << QStringList{"print", kFamily, "--sheet", "1", "--pdf", "@DIR/nowhere/x.pdf"}
                                     << 1 << QStringLiteral("kann nicht geschrieben werden");
}

void TestCliPrint::failures() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString pdf = m_probes->file(QStringLiteral("failure.pdf"));
    const QString removed = m_probes->file(QStringLiteral("Daten/Templates/Zusatz_3_S_2.html"));
    const bool deleting = message.startsWith(QStringLiteral("@TEMPLATE"));
    message.replace(QStringLiteral("@TEMPLATE"), removed);
    args.replaceInStrings(QStringLiteral("@PDF"), pdf).replaceInStrings(QStringLiteral("@DIR"), m_probes->path());
    // A failed print leaves an older file of that name as it was.
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("old");
    old.close();
    QByteArray keep;
    if (deleting) {
        QFile t(removed);
        QVERIFY(t.open(QIODevice::ReadOnly));
        keep = t.readAll();
        t.close();
        QVERIFY(QFile::remove(removed));
    }
    const Run r = cli(args, *m_probes);
    if (deleting) {
        QFile t(removed);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write(keep);
    }
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QFile now(pdf);
    QVERIFY(now.open(QIODevice::ReadOnly));
    QCOMPARE(now.readAll(), QByteArray("old"));
    QVERIFY(!QFile::exists(m_probes->file(QStringLiteral("nowhere"))));
}

void TestCliPrint::checklistJson() {
    const Run r = cli({QStringLiteral("checklist"), kFamily, QStringLiteral("--all"), QStringLiteral("--json")}, *m_home);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.err, QString());
    const QJsonArray lists = QJsonDocument::fromJson(r.out.toUtf8()).array();
    QStringList owners;
    for (const QJsonValue& l : lists)
        owners << l[QStringLiteral("person")].toString();
    // The persons in the order of the main form: applicant, partner, children the eldest first.
    QCOMPARE(owners, (QStringList{"", "O'Neill, Jürgen", "Groß & Klein, Zoë", "O'Neill, Mia <Mimi>", "O'Neill, Lukas",
                                  "O'Neill, Änne", "O'Neill, Jörg", "O'Neill, Ömer"}));
    QCOMPARE(lists.at(0)[QStringLiteral("owner")].toString(), QStringLiteral("ALL"));
    QCOMPARE(lists.at(1)[QStringLiteral("owner")].toString(), QStringLiteral("{F1000000-0000-4000-8000-000000000101}"));

    // The household's list opens with the official forms to attach (which of them depends on the
    // persons' ages today), then the household rents and has further costs: four lines, the sub-line
    // indented, all numbered from 1.
    const QJsonArray household = lists.at(0)[QStringLiteral("lines")].toArray();
    QStringList texts;
    for (const QJsonValue& line : household)
        texts << QStringLiteral("%1 %2").arg(line[QStringLiteral("number")].toInt()).arg(line[QStringLiteral("text")].toString());
    const int forms = int(texts.indexOf(QRegularExpression(QStringLiteral("^\\d+ Mietvertrag$"))));
    QVERIFY2(forms > 2, qPrintable(texts.join(QLatin1Char('\n'))));
    QCOMPARE(texts.first(), QStringLiteral("1 Amtliche Vordrucke 04/2025, ausgefüllt und unterschrieben:"));
    QCOMPARE(texts.at(1), QStringLiteral("2    Hauptantrag HA"));
    QCOMPARE(texts.at(forms - 1), QStringLiteral("%1    Anlage VM").arg(forms));
    QCOMPARE(texts.mid(forms), (QStringList{QStringLiteral("%1 Mietvertrag").arg(forms + 1),
                                            QStringLiteral("%1 Letzte Nebenkostenabrechnung / Verbrauchsabrechnung").arg(forms + 2),
                                            QStringLiteral("%1    dazu Kontoauszüge mit den letzten 3 Mietzahlungen").arg(forms + 3),
                                            QStringLiteral("%1 Nachweis(e) über die Höhe weiterer Nebenkosten").arg(forms + 4)}));
    const QJsonObject first = household.at(forms).toObject();
    QCOMPARE(first, (QJsonObject{{"number", forms + 1}, {"text", "Mietvertrag"}, {"flag1", true}, {"value1", 1},
                                 {"flag2", true}, {"value2", 1}}));

    // Jürgen's lists by his owner name, in the order of the rules; Mia's savings book with its flags.
    const auto textsOf = [&](int list) {
        QStringList t;
        for (const QJsonValue& line : lists.at(list)[QStringLiteral("lines")].toArray())
            t << line[QStringLiteral("text")].toString();
        return t;
    };
    const QStringList juergen = textsOf(1);
    const qsizetype giro = juergen.indexOf(QStringLiteral("Kontoauszüge der letzten 3 Monate vollständig für Girokonto "
                                                          "Sparkasse Köln & Bonn KTO 1234567"));
    const qsizetype car = juergen.indexOf(QStringLiteral("KFZ-Brief für Octavia K-JO 123"));
    const qsizetype employer = juergen.indexOf(QStringLiteral("Nachweis auf Ansprüche gegen Arbeitgeber Müller & Söhne GmbH"));
    QVERIFY2(juergen.contains(QStringLiteral("Banknachweis über Freistellungsauftrag")) && giro >= 0 && car > giro &&
                 employer > car,
             qPrintable(juergen.join(QLatin1Char('\n'))));
    const QJsonArray mia = lists.at(3)[QStringLiteral("lines")].toArray();
    const auto book = std::find_if(mia.begin(), mia.end(), [](const QJsonValue& l) {
        return l[QStringLiteral("text")].toString().startsWith(QStringLiteral("Sparbuch / Nachweis über Konto"));
    });
    QVERIFY(book != mia.end());
    QCOMPARE((*book)[QStringLiteral("flag2")].toBool(), false);
    QCOMPARE((*book)[QStringLiteral("value2")].toInt(), 0);
    QCOMPARE(textsOf(4).count(QStringLiteral("Nachweise zum Unfall vom 12.02.2024:")), 1); // Lukas had the accident

    // One person by number, as text.
    const Run one = cli({QStringLiteral("checklist"), kFamily, QStringLiteral("--person"), QStringLiteral("4")}, *m_home);
    QVERIFY2(one.exitCode == 0, qPrintable(one.err));
    // Pension insurance alone asks for no pension notice: Lukas (16) has health insurance and an accident.
    QVERIFY2(one.out.startsWith(QStringLiteral("Nachweisliste für O'Neill, Lukas\n1\tNachweis der gesetzlichen Krankenversicherung\n"
                                                 "2\tNachweise zum Unfall vom 12.02.2024:\n")),
             qPrintable(one.out));
}

void TestCliPrint::checklistFailures_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown application") << QStringList{"checklist", "Niemand"} << 1
                                         << QStringLiteral("Es gibt keinen Antrag mit dem Namen \"Niemand\".");
    QTest::newRow("unknown person") << QStringList{"checklist", kFamily, "--person", "99"} << 1
                                    << QStringLiteral("hat keine Person mit der Nummer 99");
    QTest::newRow("person that is no number") << QStringList{"checklist", kFamily, "--person", "Jürgen"} << 2
                                              << QStringLiteral("--person braucht die Nummer einer Person");
    QTest::newRow("person 0") << QStringList{"checklist", kFamily, "--person", "0"} << 2
                              << QStringLiteral("(1 für den Antragsteller)");
    QTest::newRow("person and all") << QStringList{"checklist", kFamily, "--person", "1", "--all"} << 2
                                    << QStringLiteral("Nur eine der Angaben --person und --all");
    QTest::newRow("unwritable file") << QStringList{"checklist", kFamily, "--pdf", "@DIR/nowhere/x.pdf"} << 1
                                     << QStringLiteral("kann nicht geschrieben werden");
}

void TestCliPrint::checklistFailures() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    args.replaceInStrings(QStringLiteral("@DIR"), m_home->path());
    const Run r = cli(args, *m_home);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

QTEST_MAIN(TestCliPrint)
#include "tst_cli_print.moc"
