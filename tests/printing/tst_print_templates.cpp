// The templates of the installation against the engine: each exists and passes the engine's template
// check, each section names a data set its sheet fills (or Kopf), and each variable a column of that data
// set's statement, taken from the statement itself on an empty database. Then the check itself: what a
// user could put into a template to print unescaped, read files, exhaust memory or hang printing.

#include "Catalogue.h"
#include "DataSets.h"
#include "Render.h"
#include "Sql.h"
#include "TestHome.h"

#include <QDir>
#include <QImage>
#include <QUrl>
#include <sys/stat.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <QTest>
#include <kainjow/mustache.hpp>

namespace {

// The template as kept in the source tree. onlyOrdinaryFiles restores the file at
// printing::templatePath from it.
QString templateFile(const QString& base) {
    return QStringLiteral(VELMORA_SOURCE_DIR "/data/Daten/Templates/") + base + QStringLiteral(".html");
}

// The sheets that load a template (a checklist, or one sheet; sheet 9 has three templates).
QList<const printing::Sheet*> sheetsOf(const QString& base) {
    // A sheet is added once for each of its template specs that matches, but a checklist only when
    // its first template matches.
    QList<const printing::Sheet*> sheets;
    for (const printing::Sheet& s : printing::catalogue())
        for (const printing::TemplateSpec& t : s.templates)
            if (t.base == base)
                sheets << &s;
    for (const printing::Sheet* s : {&printing::householdChecklist(), &printing::personChecklist()})
        if (s->templates.first().base == base)
            sheets << s;
    return sheets;
}

// Runs the statement on the empty database with the application bound to "{LINT}". The result has
// no rows, but its record still names every column. On failure *error gets the SQL and the set is
// empty.
QSet<QString> columnsOf(const printing::Statement& statement, QString* error) {
    printing::BindValues binds;
    binds.application = QStringLiteral("{LINT}");
    store::Rows rows = store::select(statement.sql, printing::bindValues(statement, binds), store::OnError::Ignore);
    if (!rows.ok()) {
        *error = statement.sql;
        return {};
    }
    const QSqlRecord record = rows.query().record();
    // _NR is accepted in every data set although no statement selects it.
    QSet<QString> columns{QStringLiteral("_NR")};
    for (int i = 0; i < record.count(); ++i)
        columns.insert(record.fieldName(i));
    return columns;
}

} // namespace

class TestPrintTemplates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void lint_data();
    void lint();
    void check_data();
    void check();
    void onlyOrdinaryFiles_data();
    void onlyOrdinaryFiles();
    void resourcesOnlyFromPictures();

private:
    // Created once in initTestCase and dropped in cleanupTestCase, so every row of every test
    // shares one home; onlyOrdinaryFiles restores what it changes.
    std::unique_ptr<TestHome> m_home;
};

void TestPrintTemplates::initTestCase() {
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->ok());
}

void TestPrintTemplates::cleanupTestCase() { m_home.reset(); }

void TestPrintTemplates::lint_data() {
    QTest::addColumn<QString>("base");
    for (const QString& base : printing::templateBases())
        QTest::newRow(qPrintable(base)) << base;
}

void TestPrintTemplates::lint() {
    QFETCH(QString, base);
    QFile file(templateFile(base));
    QVERIFY2(file.exists(), qPrintable(QStringLiteral("template %1 is missing").arg(base)));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QString text = QString::fromUtf8(file.readAll());

    QString error;
    // Passing the engine's own check comes first; the tag walk below only adds the naming rules.
    QVERIFY2(printing::checkTemplate(text, file.fileName(), &error), qPrintable(error));

    // What each data set offers, from the statements of every sheet that loads the template.
    QHash<QString, QSet<QString>> offered;
    for (const printing::Sheet* sheet : sheetsOf(base)) {
        for (const printing::DataSetSpec& spec : sheet->dataSets) {
            QString error;
            // Merged across sheets: a name passes if any sheet loading this template offers it in
            // that data set. The error is declared per statement so each failure is reported
            // alone.
            offered[spec.name] += columnsOf(spec.statement, &error);
            QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("statement fails: ") + error));
        }
    }
    // Kopf is a fixed set of three names, not a statement. The assignment replaces anything a data
    // set of that name offered.
    offered[QStringLiteral("Kopf")] = QSet<QString>{QStringLiteral("KOPF_NUMMER"), QStringLiteral("KOPF_DIENSTSTELLE"),
                                                    QStringLiteral("KOPF_ANTRAGSTELLER")};
    // A template that no sheet or checklist loads fails here.
    QVERIFY(!sheetsOf(base).isEmpty());

    // Walk the tags: the innermost data set (or Kopf) section is the scope of every name inside it.
    static const QRegularExpression tag(QStringLiteral("\\{\\{\\s*([#^/!>=]?)\\s*([^}]*?)\\s*\\}\\}"));
    QStringList scopes;   // open data set sections
    QStringList sections; // every open section
    QStringList problems;
    auto it = tag.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString kind = m.captured(1);
        const QString name = m.captured(2);
        // 1-based line of the tag: newlines before the match plus one.
        const int line = int(text.left(m.capturedStart()).count(QLatin1Char('\n'))) + 1;
        const auto problem = [&](const QString& what) {
            problems << QStringLiteral("line %1: {{%2%3}} %4").arg(line).arg(kind, name, what);
        };
        if (kind == QLatin1String("!"))
            continue;
        // Partials and delimiter changes are refused. After a delimiter change, later tags would
        // no longer match this expression and would go unchecked.
        if (kind == QLatin1String(">") || kind == QLatin1String("=")) {
            problem(QStringLiteral("is not allowed"));
            continue;
        }
        if (kind == QLatin1String("/")) {
            // A closing tag pops only when it matches the innermost open section; any other
            // closing tag is ignored. A scope is popped only when that same section opened it.
            if (!sections.isEmpty() && sections.last() == name) {
                sections.removeLast();
                if (!scopes.isEmpty() && scopes.last() == name)
                    scopes.removeLast();
            }
            continue;
        }
        // For example {{#Kopf}} opens the Kopf scope, and {{KOPF_NUMMER}} inside it is then
        // checked against Kopf's names.
        const bool opensScope = (kind == QLatin1String("#") || kind == QLatin1String("^")) && offered.contains(name);
        if (opensScope) {
            sections << name;
            scopes << name;
            continue;
        }
        // Every other name, whether a variable or a section over a column, must be a column of the
        // innermost scope. Such sections go on sections only, so their closing tag leaves scopes
        // alone.
        if (scopes.isEmpty())
            problem(QStringLiteral("names no data set of this sheet and stands outside every data set"));
        else if (!offered.value(scopes.last()).contains(name))
            problem(QStringLiteral("is no column of %1").arg(scopes.last()));
        if (kind == QLatin1String("#") || kind == QLatin1String("^"))
            sections << name;
    }
    QVERIFY2(problems.isEmpty(), qPrintable(templateFile(base) + QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

void TestPrintTemplates::check_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    // Refusals are matched as parts of the German message, not as whole messages.
    const QString unescaped = QStringLiteral("ungeschützt");
    QTest::newRow("escaped variable") << "<p>{{#Kopf}}{{ KOPF_NUMMER }}{{/Kopf}}</p>" << "";
    // Text inside a comment is no tag, so the ampersand there is accepted.
    QTest::newRow("comment") << "<p>{{! a {{& note }}</p>" << "";
    QTest::newRow("triple") << "<p>{{{KOPF_NUMMER}}}</p>" << unescaped;
    QTest::newRow("ampersand") << "<p>{{&KOPF_NUMMER}}</p>" << unescaped;
    QTest::newRow("ampersand after a blank") << "<p>{{ &KOPF_NUMMER}}</p>" << unescaped;
    QTest::newRow("ampersand after a line break") << "<p>{{\n\t& KOPF_NUMMER }}</p>" << unescaped;
    QTest::newRow("triple after a comment") << "{{! x }}{{{y}}}" << unescaped;
    QTest::newRow("changed delimiters") << "{{=<% %>=}}<p><%&KOPF_NUMMER%></p>" << "Klammern";
    QTest::newRow("changed delimiters with blanks") << "{{ =| |= }}" << "Klammern";
    QTest::newRow("unclosed section, in German") << "<p>{{#Kopf}}offen</p>" << "ein Abschnitt wird nicht geschlossen (Zeile 1";
    QTest::newRow("unclosed tag, with its line") << "<p>\n\n{{Kopf</p>" << "nicht mit }} geschlossen (Zeile 3";
    QTest::newRow("64 nested sections") << QString("{{#a}}").repeated(64) + QString("{{/a}}").repeated(64) << "";
    QTest::newRow("65 nested sections") << QString("{{#a}}").repeated(65) + QString("{{/a}}").repeated(65)
                                        << "mehr als 64 Abschnitte";
    // Sections left unclosed still fail on depth, since the 65th opening comes before the end of
    // the text.
    QTest::newRow("50,000 nested sections") << QString("{{#a}}").repeated(50000) << "mehr als 64 Abschnitte";
    QTest::newRow("64 nested divs") << QString("<div>").repeated(64) + QString("</div>").repeated(64) << "";
    QTest::newRow("50,000 nested divs") << QString("<div>").repeated(50000) << "mehr als 64 HTML-Elemente";
    QTest::newRow("3,000 nested tables") << QString("<table><tr><td>").repeated(3000) << "mehr als 64 HTML-Elemente";
    // Five hundred rows of unclosed cells and paragraphs stay accepted: siblings that close each
    // other do not add depth.
    QTest::newRow("many cells and paragraphs side by side")
        << QString("<table>") + QString("<tr><td>a<td>b<p>c<p>d").repeated(500) + QString("</table>") << "";
    // 1,048,577 one-byte characters, one byte over 1024 KB.
    QTest::newRow("larger than 1 MB") << QString(1024 * 1024 + 1, QLatin1Char('x')) << "größer als 1024 KB";
}

void TestPrintTemplates::check() {
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    QString error;
    const bool accepted = printing::checkTemplate(text, QStringLiteral("Probe.html"), &error);
    QCOMPARE(accepted, refusal.isEmpty());
    if (!accepted) {
        // Every refusal starts with the same German phrase and the file name given to the check.
        QVERIFY2(error.startsWith(QStringLiteral("Die Vorlage Probe.html ")), qPrintable(error));
        QVERIFY2(error.contains(refusal), qPrintable(error));
    }
    // Printing goes through the same check, and what it fills in is escaped.
    QString html;
    // A value with markup characters. Whether the text is rendered or refused, the raw "<b>" must
    // never reach html.
    const kainjow::mustache::data context{"Kopf", kainjow::mustache::data{"KOPF_NUMMER", "<b>&"}};
    // renderText must accept exactly the texts checkTemplate accepts.
    QCOMPARE(printing::renderText(text, QStringLiteral("Probe.html"), context, &html, &error), accepted);
    QVERIFY(!html.contains(QStringLiteral("<b>")));
}

void TestPrintTemplates::onlyOrdinaryFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("FIFO") << "fifo" << "keine gewöhnliche Datei";
    QTest::newRow("link to /dev/zero") << "zero" << "keine gewöhnliche Datei";
    QTest::newRow("folder") << "folder" << "keine gewöhnliche Datei";
    QTest::newRow("50 MB") << "large" << "größer als 1024 KB";
    QTest::newRow("missing") << "missing" << "kann nicht geöffnet werden";
}

void TestPrintTemplates::onlyOrdinaryFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    const QString path = printing::templatePath(QStringLiteral("HauptSeite1"));
    // Requires the file to exist, so each earlier row must have restored it.
    QVERIFY(QFile::remove(path));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("large")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 50 MB of zeros by resizing, without writing them.
        QVERIFY(f.resize(50 * 1024 * 1024));
    }
    QString html;
    QString error;
    const bool rendered = printing::renderSheet(QStringLiteral("HauptSeite1"), {}, &html, &error);
    QString checked;
    const bool checkedOk = printing::checkTemplateFiles({QStringLiteral("HauptSeite1")}, &checked);
    // The installation's template back for the next case.
    QFile::remove(path);
    QDir(path).removeRecursively();
    QVERIFY(QFile::copy(templateFile(QStringLiteral("HauptSeite1")), path));
    QVERIFY(!rendered);
    QVERIFY(!checkedOk);
    // Rendering and the file check must refuse with the same message, naming the path and the
    // reason.
    QCOMPARE(checked, error);
    QVERIFY2(error.contains(path) && error.contains(refusal), qPrintable(error));
}

void TestPrintTemplates::resourcesOnlyFromPictures() {
    // The document every sheet is laid out in, as an <img>, a CSS url() or a <link> would ask it: a
    // picture of the program, and the same picture outside Daten/Bilder.
    QImage image(4, 3, QImage::Format_RGB32);
    // A tiny picture, saved once inside and once outside Daten/Bilder.
    image.fill(Qt::red);
    const QString picture = m_home->file(QStringLiteral("Daten/Bilder/probe.png"));
    const QString outside = m_home->file(QStringLiteral("Daten/Default/probe.png"));
    QVERIFY(image.save(picture) && image.save(outside));
    // A link inside Daten/Bilder whose target lies outside it; it appears in the refused list
    // below.
    QVERIFY(QFile::link(outside, m_home->file(QStringLiteral("Daten/Bilder/link.png"))));
    const std::unique_ptr<QTextDocument> document = printing::layoutSheet(QStringLiteral("<p>leer</p>"));
    const auto loads = [&](int type, const QString& url) { return document->resource(type, QUrl(url)).isValid(); };
    // Both the relative path and a file URL to the picture inside Daten/Bilder load.
    QVERIFY(loads(QTextDocument::ImageResource, QStringLiteral("Daten/Bilder/probe.png")));
    QVERIFY(loads(QTextDocument::ImageResource, QUrl::fromLocalFile(picture).toString()));
    // Refused: the outside copy by URL and by relative path, a ".." escape, the link, system
    // files, an HTTP address and the folder itself.
    for (const QString& url : {QUrl::fromLocalFile(outside).toString(), QStringLiteral("Daten/Default/probe.png"),
                               QStringLiteral("Daten/Bilder/../Default/probe.png"), QStringLiteral("Daten/Bilder/link.png"),
                               QStringLiteral("file:///etc/passwd"), QStringLiteral("/etc/passwd"),
                               QStringLiteral("http://localhost/probe.png"), QStringLiteral("Daten/Bilder")})
        QVERIFY2(!loads(QTextDocument::ImageResource, url), qPrintable(url));
    // The same allowed picture, asked for as a style sheet, loads nothing.
    QVERIFY(!loads(QTextDocument::StyleSheetResource, QStringLiteral("Daten/Bilder/probe.png")));
}

QTEST_MAIN(TestPrintTemplates)
#include "tst_print_templates.moc"
