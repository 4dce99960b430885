// Every output of velmora-cli as a probe would aim it: at the database (absolute, relative, through a
// link), its companions, the program's files, devices and FIFOs. Each is refused with a German message
// and exit code 1, and nothing in the program folder changes; the outputs that are written are whole and
// private. Also the exit code of a checklist without lines, and the commands that write the checklist
// while another program holds the lock.

#include "InstanceLock.h"
#include "TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <sys/stat.h>

namespace {

const QString kFamily = QStringLiteral("Familie O'Neill");
const QString kRefused = QStringLiteral("dorthin wird nichts geschrieben");

// Every entry below `folder` (links not followed): its kind, and for an ordinary file its content's hash.
QMap<QString, QString> snapshot(const QString& folder) {
    QMap<QString, QString> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        QString kind = QString::number(status.st_mode, 8);
        if (S_ISREG(status.st_mode)) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                kind += QLatin1Char(' ') + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
        } else if (S_ISLNK(status.st_mode)) {
            kind += QLatin1Char(' ') + QFileInfo(path).symLinkTarget();
        }
        entries.insert(QDir(folder).relativeFilePath(path), kind);
    }
    return entries;
}

bool isPrivate(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode) &&
           (status.st_mode & 0777) == 0600;
}

} // namespace

class TestCliOutputs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusedTargets_data();
    void refusedTargets();
    void writtenOutputsArePrivateAndWhole();
    void nothingProduced();
    void refusedChecklistKeepsNotebook_data();
    void refusedChecklistKeepsNotebook();

private:
    Run cli(const QStringList& args, const QString& workingDirectory = {}) const;
    std::unique_ptr<TestHome> m_home;
};

Run TestCliOutputs::cli(const QStringList& args, const QString& workingDirectory) const {
    return runProgram(QStringLiteral(VELMORA_CLI), QStringList{QStringLiteral("--home"), m_home->path()} + args,
                      workingDirectory.isEmpty() ? m_home->path() : workingDirectory);
}

void TestCliOutputs::initTestCase() {
    m_home = std::make_unique<TestHome>(false);
    QVERIFY(m_home->ok());
    const Run r = cli({QStringLiteral("import"), QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/print-family.json")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // An application whose checklists have no line: every answer unset, an account given.
    const QString app = QStringLiteral("{0C000000-0000-4000-8000-000000000001}");
    QJsonObject tables{
        {"MAINHEADER", QJsonArray{QJsonObject{{"BDG_IDENT", app}, {"BDG_SIGN", "Leer"}}}},
        {"MAINPERSON",
         QJsonArray{QJsonObject{{"ANS_IDENT", "{0C000000-0000-4000-8000-000000000002}"}, {"ANS_INDEX_MAINHEADER", app},
                                {"ANS_BANK_KTO", "4711"}}}},
        {"PERSON", QJsonArray{QJsonObject{{"PRS_IDENT", app}, {"PRS_INDEX_MAINHEADER", app}, {"PRS_TYPE", 0},
                                          {"PRS_NUMBER", 1}, {"PRS_NAME", "Leer"}, {"PRS_VNAME", "Lea"},
                                          // Health insurance left unanswered, so that no rule gives a line.
                                          {"PRS_KV_YES", false}, {"PRS_KV_NO", false}}}}};
    QFile empty(m_home->file(QStringLiteral("leer.json")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.write(QJsonDocument(QJsonObject{{"format", "velmora-application"}, {"version", 1}, {"tables", tables}}).toJson());
    empty.close();
    const Run e = cli({QStringLiteral("import"), empty.fileName()});
    QVERIFY2(e.exitCode == 0, qPrintable(e.err));
}

void TestCliOutputs::cleanupTestCase() { m_home.reset(); }

void TestCliOutputs::refusedTargets_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("workingDirectory"); // relative to the program folder
    const QList<std::pair<const char*, QStringList>> commands{
        {"export", {"export", kFamily, "@T"}},
        {"print --pdf", {"print", kFamily, "--sheet", "1", "--pdf", "@T"}},
        {"print --complete --pdf", {"print", kFamily, "--complete", "--pdf", "@T"}},
        {"checklist --pdf", {"checklist", kFamily, "--all", "--pdf", "@T"}},
    };
    const QList<std::pair<const char*, const char*>> files{
        {"the database", "@H/Daten/Default/REDIR.sqlite"},
        {"its log", "@H/Daten/Default/REDIR.sqlite-wal"},
        {"its shared memory", "@H/Daten/Default/REDIR.sqlite-shm"},
        {"the lock", "@H/Daten/Default/velmora.lock"},
        {"a template", "@H/Daten/Templates/HauptSeite1.html"},
        {"a new file in Daten", "@H/Daten/Tooltips/neu.pdf"},
        {"the dictionary by a detour", "@H/Formulare/../Daten/Default/schema.sql"},
        {"a new file in Formulare", "@H/Formulare/neu.pdf"},
        {"the settings", "@H/SETTING.INI"},
        {"a link to the database", "@H/link.sqlite"},
        {"a link to a template", "@H/link.html"},
        {"a dangling link into Daten", "@H/dangling.pdf"},
        {"the database through a linked folder", "@H/linked/REDIR.sqlite"},
        {"/dev/full", "/dev/full"},
        {"a FIFO", "@H/fifo"},
        {"a folder", "@H/folder"},
    };
    for (const auto& [command, args] : commands) {
        for (const auto& [name, target] : files)
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(command), QLatin1String(name))))
                << args << QString::fromLatin1(target) << QString();
        QTest::newRow(qPrintable(QStringLiteral("%1: the database, relative").arg(QLatin1String(command))))
            << args << QStringLiteral("REDIR.sqlite") << QStringLiteral("Daten/Default");
    }
    const QStringList html{"print", kFamily, "--sheet", "1", "--html", "@T"};
    const QList<std::pair<const char*, const char*>> folders{
        {"Daten/Default", "@H/Daten/Default"},  {"Daten/Templates", "@H/Daten/Templates"},
        {"a new folder in Daten", "@H/Daten/neu"}, {"Formulare", "@H/Formulare"},
        {"a link to Daten", "@H/linked"},        {"the database", "@H/Daten/Default/REDIR.sqlite"},
        {"/dev/full", "/dev/full"},              {"a FIFO", "@H/fifo"}};
    for (const auto& [name, target] : folders)
        QTest::newRow(qPrintable(QStringLiteral("print --html: %1").arg(QLatin1String(name))))
            << html << QString::fromLatin1(target) << QString();
}

void TestCliOutputs::refusedTargets() {
    QFETCH(QStringList, args);
    QFETCH(QString, target);
    QFETCH(QString, workingDirectory);
    const QString home = m_home->path();
    QVERIFY(QFile::link(m_home->file(QStringLiteral("Daten/Default/REDIR.sqlite")), m_home->file(QStringLiteral("link.sqlite"))));
    QVERIFY(QFile::link(m_home->file(QStringLiteral("Daten/Templates/HauptSeite1.html")), m_home->file(QStringLiteral("link.html"))));
    QVERIFY(QFile::link(m_home->file(QStringLiteral("Daten/Default/neu.pdf")), m_home->file(QStringLiteral("dangling.pdf"))));
    QVERIFY(QFile::link(m_home->file(QStringLiteral("Daten/Default")), m_home->file(QStringLiteral("linked"))));
    QCOMPARE(::mkfifo(QFile::encodeName(m_home->file(QStringLiteral("fifo"))).constData(), 0600), 0);
    QVERIFY(QDir().mkpath(m_home->file(QStringLiteral("folder"))));
    const QMap<QString, QString> before = snapshot(home);
    struct stat full {};
    QCOMPARE(::stat("/dev/full", &full), 0);

    args.replaceInStrings(QStringLiteral("@T"), target.replace(QStringLiteral("@H"), home));
    const Run r = cli(args, workingDirectory.isEmpty() ? QString() : m_home->file(workingDirectory));
    const QMap<QString, QString> after = snapshot(home);
    struct stat fullAfter {};
    ::stat("/dev/full", &fullAfter);
    for (const char* scratch : {"link.sqlite", "link.html", "dangling.pdf", "linked", "fifo"})
        QFile::remove(m_home->file(QLatin1String(scratch)));
    QDir(m_home->file(QStringLiteral("folder"))).removeRecursively();

    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(kRefused), qPrintable(r.err));
    QCOMPARE(r.out, QString());
    QCOMPARE(after, before);
    QVERIFY(S_ISCHR(fullAfter.st_mode) && fullAfter.st_rdev == full.st_rdev);
    QCOMPARE(cli({QStringLiteral("list")}).out, QStringLiteral("Familie O'Neill\nLeer\n"));
}

void TestCliOutputs::writtenOutputsArePrivateAndWhole() {
    QTemporaryDir elsewhere;
    const QString pdf = elsewhere.filePath(QStringLiteral("antrag.pdf"));
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QVERIFY(QFile::setPermissions(pdf, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    Run r = cli({QStringLiteral("print"), kFamily, QStringLiteral("--sheet"), QStringLiteral("1"), QStringLiteral("--pdf"), pdf});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(isPrivate(pdf));
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("%PDF"));

    // A link the user names is followed to an ordinary file outside the program's folders.
    const QString list = elsewhere.filePath(QStringLiteral("liste.pdf"));
    QVERIFY(QFile::link(list, elsewhere.filePath(QStringLiteral("verweis.pdf"))));
    r = cli({QStringLiteral("checklist"), kFamily, QStringLiteral("--pdf"), elsewhere.filePath(QStringLiteral("verweis.pdf"))});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(isPrivate(list));
    QVERIFY(QFileInfo(elsewhere.filePath(QStringLiteral("verweis.pdf"))).isSymLink());

    // A link found in the HTML folder is replaced by the page, never followed onto the database.
    const QString html = elsewhere.filePath(QStringLiteral("html"));
    QVERIFY(QDir().mkpath(html));
    const QString database = m_home->file(QStringLiteral("Daten/Default/REDIR.sqlite"));
    QVERIFY(QFile::link(database, QDir(html).filePath(QStringLiteral("001_HauptSeite1.html"))));
    const QMap<QString, QString> before = snapshot(m_home->path());
    r = cli({QStringLiteral("print"), kFamily, QStringLiteral("--sheet"), QStringLiteral("1-2"), QStringLiteral("--html"), html});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(snapshot(m_home->path()), before);
    const QStringList pages = QDir(html).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QCOMPARE(pages, (QStringList{"001_HauptSeite1.html", "002_HauptSeite2.html"}));
    for (const QString& page : pages) {
        QVERIFY2(isPrivate(QDir(html).filePath(page)) && !QFileInfo(QDir(html).filePath(page)).isSymLink(), qPrintable(page));
        QFile f(QDir(html).filePath(page));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("O&#39;Neill"));
    }
    // Nothing of the writing is left beside the outputs.
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{"antrag.pdf", "liste.pdf", "verweis.pdf"}));
}

void TestCliOutputs::nothingProduced() {
    // No line in the list asked for: exit code 4, with the (empty) list given all the same. The
    // household's list always names the official forms, so only a person's list can be empty.
    const Run checklist = cli({QStringLiteral("checklist"), QStringLiteral("Leer"), QStringLiteral("--person"),
                               QStringLiteral("1"), QStringLiteral("--json")});
    QCOMPARE(checklist.exitCode, 4);
    QCOMPARE(checklist.err, QString());
    const QJsonDocument list = QJsonDocument::fromJson(checklist.out.toUtf8());
    QVERIFY2(!list.isNull(), qPrintable(checklist.out));
    // A list with lines is no such case.
    QCOMPARE(cli({QStringLiteral("checklist"), kFamily}).exitCode, 0);
}

void TestCliOutputs::refusedChecklistKeepsNotebook_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("obstacle"); // who holds the lock, or the template made unusable
    QTest::addColumn<QString>("message");
    const QStringList checklist{"checklist", kFamily, "--all", "--pdf", "@PDF"};
    const QStringList complete{"print", kFamily, "--complete", "--pdf", "@PDF"};
    const QString desktop = QStringLiteral("Velmora ist geöffnet und arbeitet mit dieser Datenbank");
    const QString command = QStringLiteral("Ein anderer Befehl von velmora-cli arbeitet gerade mit dieser Datenbank");
    const QString unescaped = QStringLiteral("ungeschützt");
    QTest::newRow("checklist beside the desktop program") << checklist << "desktop" << desktop;
    QTest::newRow("complete print beside the desktop program") << complete << "desktop" << desktop;
    QTest::newRow("checklist beside another command") << checklist << "velmora-cli" << command;
    QTest::newRow("complete print beside another command") << complete << "velmora-cli" << command;
    // The household's list would be written before the person list's template is reached.
    QTest::newRow("checklist, the person list's template") << checklist << "NoteBook2" << unescaped;
    QTest::newRow("checklist, the household list's template") << QStringList{"checklist", kFamily, "--pdf", "@PDF"}
                                                              << "NoteBook" << unescaped;
    QTest::newRow("complete print, the person list's template") << complete << "NoteBook2" << unescaped;
}

void TestCliOutputs::refusedChecklistKeepsNotebook() {
    // Refused before the lines are written: NOTEBOOK keeps the list of the last run.
    QFETCH(QStringList, args);
    QFETCH(QString, obstacle);
    QFETCH(QString, message);
    QTemporaryDir elsewhere;
    const QString pdf = elsewhere.filePath(QStringLiteral("liste.pdf"));
    args.replaceInStrings(QStringLiteral("@PDF"), pdf);
    QCOMPARE(cli({QStringLiteral("checklist"), kFamily, QStringLiteral("--person"), QStringLiteral("4")}).exitCode, 0);

    // The lock file records the name of the program that holds it: the test itself stands for the
    // desktop program; a command is a running program named velmora-cli, entered in the lock file as
    // QLockFile enters its holder.
    InstanceLock lock(m_home->path());
    QProcess command;
    const QString lockFile = m_home->file(QStringLiteral("Daten/Default/velmora.lock"));
    QFile templateFile(m_home->file(QStringLiteral("Daten/Templates/%1.html").arg(obstacle)));
    QByteArray kept;
    if (obstacle == QLatin1String("desktop")) {
        QVERIFY(lock.acquire());
    } else if (obstacle == QLatin1String("velmora-cli")) {
        const QString program = elsewhere.filePath(QStringLiteral("velmora-cli"));
        QVERIFY(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), program));
        command.start(program, {QStringLiteral("60")});
        QVERIFY(command.waitForStarted());
        QFile file(lockFile);
        QVERIFY(file.open(QIODevice::NewOnly | QIODevice::WriteOnly));
        file.write(QByteArray::number(command.processId()) + "\nvelmora-cli\n" + QSysInfo::machineHostName().toUtf8() +
                   '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n');
    } else {
        QVERIFY(templateFile.open(QIODevice::ReadWrite));
        kept = templateFile.readAll();
        QVERIFY(templateFile.resize(0));
        templateFile.write("<p>{{#Kopf}}{{&KOPF_ANTRAGSTELLER}}{{/Kopf}}</p>");
        templateFile.close();
    }
    const QMap<QString, QString> before = snapshot(m_home->path());
    const Run r = cli(args);
    const QMap<QString, QString> after = snapshot(m_home->path());
    lock.release();
    if (command.state() != QProcess::NotRunning) {
        command.kill();
        command.waitForFinished();
        QFile::remove(lockFile);
    }
    if (!kept.isEmpty()) {
        QVERIFY(templateFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        templateFile.write(kept);
        templateFile.close();
    }
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(after, before);
    QVERIFY(!QFile::exists(pdf));
}

QTEST_MAIN(TestCliOutputs)
#include "tst_cli_outputs.moc"
