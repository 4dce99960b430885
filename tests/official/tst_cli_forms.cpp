// `velmora-cli forms` as a user runs it: imported applications filled into a folder, the report, a
// second run, and the failures with their exit codes, nothing written then.

#include "OfficialTestSupport.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace officialtest;

// Runs the command-line program as a separate process against one test home that lives from
// initTestCase to cleanupTestCase, with both fixture applications imported once for the whole
// class. cli() points every run at that home, and each test passes its own temporary target
// folder. familyWithReport compares the JSON report with the PDFs actually written.
// secondRunReplaces checks that an existing file is replaced and that a repeat run writes the same
// bytes. failures and brokenBlankFormWritesNothing check exit codes, error texts and that no file
// appears, and the latter puts the blank form it damages back at the end because the home is
// shared.
class TestCliForms : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void familyWithReport();
    void secondRunReplaces();
    void failures_data();
    void failures();
    void brokenBlankFormWritesNothing();

private:
    Run cli(const QStringList& args) const;
    std::unique_ptr<TestHome> m_home;
};

// Prepends --home and the test home's path to every argument list, so each run sees the
// applications imported in initTestCase. The returned Run carries the exit code and the standard
// output and error texts that the tests read.
Run TestCliForms::cli(const QStringList& args) const {
    return runProgram(QStringLiteral(VELMORA_CLI), QStringList{QStringLiteral("--home"), m_home->path()} + args);
}

void TestCliForms::initTestCase() {
    m_home = std::make_unique<TestHome>(false);
    QVERIFY(m_home->ok());
    // Both applications are imported so that the family's forms can be checked for leaks of the
    // other application's persons.
    for (const QString& name : {QStringLiteral("forms-family.json"), QStringLiteral("forms-single.json")}) {
        const Run r = cli({QStringLiteral("import"), fixture(name)});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }
}

void TestCliForms::cleanupTestCase() { m_home.reset(); }

void TestCliForms::familyWithReport() {
    QTemporaryDir dir;
    // The target lies two levels below the temporary folder and does not exist yet, so the run has
    // to create the whole path.
    const QString target = dir.filePath(QStringLiteral("neu/Vordrucke"));
    const Run r = cli({QStringLiteral("forms"), QStringLiteral("Familie Muster"), QStringLiteral("--dir"), target,
                       QStringLiteral("--date"), QStringLiteral("2026-12-01"), QStringLiteral("--json")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(r.err.isEmpty());
    const QJsonObject report = QJsonDocument::fromJson(r.out.toUtf8()).object();
    QCOMPARE(report.value(QStringLiteral("version")).toString(), QStringLiteral("04/2025"));
    const QJsonArray forms = report.value(QStringLiteral("forms")).toArray();
    QStringList files;
    for (const QJsonValue& v : forms) {
        const QJsonObject f = v.toObject();
        files << f.value(QStringLiteral("file")).toString();
        const QString path = QDir(target).filePath(files.last());
        QVERIFY(QFileInfo::exists(path));
        // The written forms hold personal data: neither the group nor others may have read
        // permission on them.
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QMap<QString, QString> values = filledValues(file.readAll());
        // The report's count must equal the non-empty fields read back from the file: a copy with
        // nine values must report 9.
        QCOMPARE(f.value(QStringLiteral("filled")).toInt(), values.size());
        // Every open field the report lists must be empty in the written file and must have a
        // label to show the user.
        for (const QJsonValue& open : f.value(QStringLiteral("open")).toArray()) {
            QVERIFY(!values.contains(open[QStringLiteral("field")].toString()));
            QVERIFY(!open[QStringLiteral("label")].toString().isEmpty());
        }
        // The person's name on every person form; the other application's persons nowhere.
        QVERIFY(!values.values().join(QLatin1Char(' ')).contains(QStringLiteral("Weiß")));
        if (!f.value(QStringLiteral("person")).isNull()) {
            // Adult forms carry the first name in txtfBGVorname, and the child form in
            // txtfKindVorname. The fallback only applies when the first key is absent from the
            // read-back map.
            const QString name = values.value(QStringLiteral("txtfBGVorname"), values.value(QStringLiteral("txtfKindVorname")));
            // The report's person number indexes this list, and index 0 is unused: person 2 must
            // carry the list's third entry.
            QCOMPARE(name, (QStringList{"", "Max", "Erika", "Tom", "Lina"}).at(f.value(QStringLiteral("person")).toInt()));
        }
        // Only VM has a table with too few columns for this family: Lina's savings go on a sheet of their own.
        const QJsonArray notes = f.value(QStringLiteral("notes")).toArray();
        if (f.value(QStringLiteral("form")).toString() == QLatin1String("VM"))
            QCOMPARE(notes, QJsonArray{QStringLiteral("Vermögen von Muster, Lina (kein Platz im Vordruck: bitte auf "
                                                      "einem Beiblatt angeben)")});
        else
            QVERIFY(!f.contains(QStringLiteral("notes")));
        if (f.value(QStringLiteral("form")).toString() == QLatin1String("HA")) {
            QVERIFY(f.value(QStringLiteral("person")).isNull());
            QCOMPARE(values.value(QStringLiteral("txtfPersonNachname")), QStringLiteral("Muster"));
            QCOMPARE(values.value(QStringLiteral("txtfIBAN")), QStringLiteral("DE89370400440532013000"));
        }
    }
    // Household form first, then each person's forms by person number, then KDU and VM. The number
    // after the dash is the person's, as the check on forms.at(2) confirms.
    QCOMPARE(files, (QStringList{"HA.pdf", "EK-1.pdf", "WEP-2.pdf", "EK-2.pdf", "WEP-3.pdf", "EK-3.pdf", "KI-4.pdf",
                                 "KDU.pdf", "VM.pdf"}));
    // No stray files: the folder holds exactly as many files as the report lists.
    QCOMPARE(QDir(target).entryList(QDir::Files).size(), files.size());
    QCOMPARE(forms.at(2)[QStringLiteral("person")].toInt(), 2);
    QCOMPARE(forms.at(2)[QStringLiteral("form")].toString(), QStringLiteral("WEP"));
}

void TestCliForms::secondRunReplaces() {
    QTemporaryDir dir;
    const QStringList args{QStringLiteral("forms"), QStringLiteral("Jürgen Weiß"), QStringLiteral("--dir"), dir.path()};
    // A three-byte HA.pdf is put in place first, so the run has to overwrite a file that already
    // exists.
    QFile stale(dir.filePath(QStringLiteral("HA.pdf")));
    QVERIFY(stale.open(QIODevice::WriteOnly) && stale.write("alt") == 3);
    stale.close();
    Run r = cli(args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(r.out.contains(QStringLiteral("HA.pdf")));
    QFile first(dir.filePath(QStringLiteral("HA.pdf")));
    QVERIFY(first.open(QIODevice::ReadOnly));
    const QByteArray before = first.readAll();
    first.close();
    // The stale content is gone: the file now starts with the PDF header.
    QVERIFY(before.startsWith("%PDF"));
    r = cli(args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(first.open(QIODevice::ReadOnly));
    // A second run with the same arguments writes the same bytes again.
    QCOMPARE(first.readAll(), before);
    // entryList sorts by name by default, hence EK-1 before HA. The single application yields
    // exactly these three copies, and the repeat left nothing extra behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("EK-1.pdf"), QStringLiteral("HA.pdf"), QStringLiteral("VM.pdf")}));
}

void TestCliForms::failures_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // "@" and "#" are placeholders that failures() replaces. Wrong usage exits with 2, a refused
    // run with 1, and each row names a fragment that the error text must contain.
    QTest::newRow("unknown application") << QStringList{"forms", "Niemand", "--dir", "@"} << 1 << "keinen Antrag";
    QTest::newRow("no folder") << QStringList{"forms", "Jürgen Weiß"} << 2 << "Zielordner fehlt";
    QTest::newRow("no name") << QStringList{"forms", "--dir", "@"} << 2 << "Name des Antrags fehlt";
    QTest::newRow("bad date") << QStringList{"forms", "Jürgen Weiß", "--dir", "@", "--date", "1.12.2026"} << 2
                              << "JJJJ-MM-TT";
    QTest::newRow("unknown option") << QStringList{"forms", "Jürgen Weiß", "--dir", "@", "--pdf"} << 2 << "Unbekannte";
    // A target inside the program's own data folder is refused at run time, with exit code 1.
    QTest::newRow("into the program's data") << QStringList{"forms", "Jürgen Weiß", "--dir", "#"} << 1 << "Ordner Daten";
}

void TestCliForms::failures() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("ziel"));
    // "@" becomes a folder under the temporary directory that does not exist yet, and "#" becomes
    // the home's data folder.
    for (QString& a : args) {
        if (a == QLatin1String("@"))
            a = target;
        else if (a == QLatin1String("#"))
            a = m_home->file(QStringLiteral("Daten/Default"));
    }
    // A snapshot of the data folder's files, so the test can show that a refused run added nothing
    // there, which covers the "#" row.
    const QStringList before = QDir(m_home->file(QStringLiteral("Daten/Default"))).entryList(QDir::Files);
    const Run r = cli(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // Whatever the failure, the target folder must not have been created.
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(QDir(m_home->file(QStringLiteral("Daten/Default"))).entryList(QDir::Files), before);
}

void TestCliForms::brokenBlankFormWritesNothing() {
    // The test home's blank VM is renamed to ".weg" and replaced by a file that has a PDF header
    // but no valid body. The original is renamed back at the end.
    const QString blank = m_home->file(QStringLiteral("Formulare/2025-04/VM.pdf"));
    QFile::rename(blank, blank + QStringLiteral(".weg"));
    QFile broken(blank);
    QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("%PDF-1.7 kaputt") > 0);
    broken.close();
    QTemporaryDir dir;
    Run r = cli({QStringLiteral("forms"), QStringLiteral("Familie Muster"), QStringLiteral("--dir"), dir.path()});
    // One damaged blank fails the whole run: even the copies whose blanks are intact are not
    // written.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("beschädigt")), qPrintable(r.err));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // Second case: the blank is missing entirely, and the error then says "fehlt".
    QFile::remove(blank);
    r = cli({QStringLiteral("forms"), QStringLiteral("Familie Muster"), QStringLiteral("--dir"), dir.path()});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("fehlt")), qPrintable(r.err));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // Restores the original blank, because the home is shared by every slot of this class.
    QVERIFY(QFile::rename(blank + QStringLiteral(".weg"), blank));
}

QTEST_GUILESS_MAIN(TestCliForms)
#include "tst_cli_forms.moc"
