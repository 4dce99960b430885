/*
 * Tests how the store decides, from an executable path and an environment, which folder holds the
 * installed program files and which holds the user's own, and how lookups then resolve files
 * across the two. decision feeds a data table through decideProgramFolders inside a fresh
 * temporary root. The other cases build ProgramFolders by hand, write files beneath them, and
 * check lookupPath, lookupFiles and prepareFirstStart against those files. Each case owns its own
 * QTemporaryDir, so no state passes from one case to the next.
 */
#include "Paths.h"
#include "ProgramFolder.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Owner read and write only. This is the exact mode the database must keep once the per-user bits
// that Qt also reports are masked out.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Every group and other bit. A user folder with any of these set could be reached by other
// accounts, and firstStartOfAnInstalledProgram rules that out.
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Creates missing parent folders first, so a case can write a deep path in one call. A failed open
// makes QVERIFY mark the test failed and return from this helper only; the calling test then
// continues.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Returns an empty array when the file cannot be opened. A lookup that names a missing file then
// compares unequal to the expected content instead of aborting the test.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class PathsTest : public QObject {
    Q_OBJECT
private slots:
    void decision_data();
    void decision();
    void userFileShadowsInstalledOne();
    void firstStartOfAnInstalledProgram();
    void noFirstStartOutsideAnInstallation();
    void readOnlyUserFolder_data();
    void readOnlyUserFolder();
};

// Folders of the table are relative to one temporary root: build/ is a build tree, usr/bin/ an
// installed executable beside usr/share/velmora, opt/bin/ a bin folder without a share folder.
void PathsTest::decision_data()
{
    // An empty velmoraHome or xdgDataHome leaves that variable unset. A leading @ stands for the
    // temporary root, so "@/xdg" becomes absolute while "xdg" stays relative. The installation and
    // user columns are paths relative to the root, and layered says whether the user folder lies
    // over the installation.
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("velmoraHome");
    QTest::addColumn<QString>("xdgDataHome");
    QTest::addColumn<QString>("installation");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("layered");

    QTest::newRow("build tree") << "build" << "" << "" << "build" << "build" << false;
    QTest::newRow("build tree, VELMORA_HOME") << "build" << "@/home" << "" << "build" << "home" << false;
    // Example: executable usr/bin with XDG_DATA_HOME=<root>/xdg gives user folder
    // <root>/xdg/velmora, layered over the installation <root>/usr/share/velmora.
    QTest::newRow("installed, XDG_DATA_HOME")
        << "usr/bin" << "" << "@/xdg" << "usr/share/velmora" << "xdg/velmora" << true;
    // Without XDG_DATA_HOME the user folder falls back to $HOME/.local/share/velmora. In decision,
    // HOME is <root>/user.
    QTest::newRow("installed, no XDG_DATA_HOME")
        << "usr/bin" << "" << "" << "usr/share/velmora" << "user/.local/share/velmora" << true;
    // A relative XDG_DATA_HOME falls back to the same HOME default, as if the variable were unset.
    QTest::newRow("installed, relative XDG_DATA_HOME is ignored")
        << "usr/bin" << "" << "xdg" << "usr/share/velmora" << "user/.local/share/velmora" << true;
    // VELMORA_HOME wins over XDG_DATA_HOME and is a complete folder on its own, so layered is
    // false even for an installed executable.
    QTest::newRow("installed, VELMORA_HOME") << "usr/bin" << "@/home" << "@/xdg" << "usr/share/velmora" << "home" << false;
    // With no share/velmora beside opt, the executable's own folder serves as both installation
    // and user folder, and XDG_DATA_HOME is not used.
    QTest::newRow("bin without share folder") << "opt/bin" << "" << "@/xdg" << "opt/bin" << "opt/bin" << false;
}

void PathsTest::decision()
{
    QFETCH(QString, executable);
    QFETCH(QString, velmoraHome);
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, installation);
    QFETCH(QString, user);
    QFETCH(bool, layered);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir dir(root.path());
    // All four candidate folders exist in every row, so the outcome depends only on the executable
    // path and the environment, not on which folders a row happens to create.
    for (const char* folder : {"build", "usr/bin", "usr/share/velmora", "opt/bin"})
        QVERIFY(dir.mkpath(QLatin1String(folder)));
    // A default-constructed QProcessEnvironment is empty, so nothing from the real environment of
    // the test run reaches the decision. Only HOME and the variables of the row are set.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("user")));
    // Replaces @ with the root path. A value without @ passes through unchanged, and that is how
    // the relative XDG_DATA_HOME row is produced.
    const auto absolute = [&](QString value) { return value.replace(QLatin1Char('@'), root.path()); };
    if (!velmoraHome.isEmpty())
        environment.insert(QStringLiteral("VELMORA_HOME"), absolute(velmoraHome));
    if (!xdgDataHome.isEmpty())
        environment.insert(QStringLiteral("XDG_DATA_HOME"), absolute(xdgDataHome));

    const store::ProgramFolders folders = store::decideProgramFolders(dir.filePath(executable), environment);
    QCOMPARE(folders.installation, dir.filePath(installation));
    QCOMPARE(folders.user, dir.filePath(user));
    QCOMPARE(folders.layered, layered);
    // lookup() lists the user folder first, then the installation only when layered. This order is
    // what lets a user's copy shadow an installed file.
    const QStringList lookup = layered ? QStringList{folders.user, folders.installation} : QStringList{folders.user};
    QCOMPARE(folders.lookup(), lookup);
}

void PathsTest::userFileShadowsInstalledOne()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir dir(root.path());
    // Installation folder share, with user folder user over it, layered.
    const store::ProgramFolders layered{dir.filePath("share"), dir.filePath("user"), true};
    const QString relative = QStringLiteral("Daten/Templates/Sheet.html");
    writeFile(dir.filePath("share/" + relative), "installed");
    writeFile(dir.filePath("share/Formulare/Abgabe.htm"), "installed");
    writeFile(dir.filePath("share/Formulare/b.htm"), "installed");
    writeFile(dir.filePath("user/Formulare/Abgabe.htm"), "changed");
    writeFile(dir.filePath("user/Formulare/C.htm"), "own");

    // Before the user has a copy, the installed file is found. After a copy is written at the same
    // relative path, the user's copy wins.
    QCOMPARE(readFile(store::lookupPath(layered, relative)), QByteArray("installed"));
    writeFile(dir.filePath("user/" + relative), "changed");
    QCOMPARE(readFile(store::lookupPath(layered, relative)), QByteArray("changed"));
    // A file found nowhere is named where the program's files belong.
    QCOMPARE(store::lookupPath(layered, QStringLiteral("Daten/Tooltips/9.htm")),
             dir.filePath("share/Daten/Tooltips/9.htm"));
    // A folder's files: both folders, the user's copy in place of the installed one, sorted ignoring case.
    QCOMPARE(store::lookupFiles(layered, QStringLiteral("Formulare")),
             (QStringList{dir.filePath("user/Formulare/Abgabe.htm"), dir.filePath("share/Formulare/b.htm"),
                          dir.filePath("user/Formulare/C.htm")}));

    // A complete program folder ($VELMORA_HOME) reads only itself, as a missing help text must show.
    const store::ProgramFolders complete{dir.filePath("share"), dir.filePath("home"), false};
    // Although share holds the file, a non-layered lookup names the path in the user folder.
    // lookupFiles finds nothing because home/Formulare was never written.
    QCOMPARE(store::lookupPath(complete, relative), dir.filePath("home/" + relative));
    QVERIFY(store::lookupFiles(complete, QStringLiteral("Formulare")).isEmpty());
}

void PathsTest::firstStartOfAnInstalledProgram()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The build tree stands in for the installation: it holds the same files.
    const store::ProgramFolders folders{QStringLiteral(VELMORA_BUILD_HOME), root.filePath("xdg/velmora"), true};
    QString error;
    // prepareFirstStart reports failure through the error string, and QVERIFY2 prints that string
    // so the cause appears in the test log.
    QVERIFY2(store::prepareFirstStart(folders, &error), qPrintable(error));

    // The user folder it creates must carry no group or other bits.
    QVERIFY(!(QFile::permissions(folders.user) & kOthers));
    const QString database = QDir(folders.user).filePath(store::kDatabaseFile);
    // Masking out ReadUser and WriteUser leaves only the owner bits. These must be exactly read
    // and write, with no execute.
    QCOMPARE(QFile::permissions(database) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), kOwnerOnly);
    QVERIFY(QFileInfo::exists(QDir(folders.user).filePath("SETTING.INI")));
    // The program's own files stay in the installation, so that an update of the package reaches the user.
    QVERIFY(!QFileInfo::exists(QDir(folders.user).filePath("Daten/Templates")));
    QVERIFY(!QFileInfo::exists(QDir(folders.user).filePath("Formulare")));

    // The next start finds the database and leaves it alone.
    const QDateTime made = QFileInfo(database).lastModified();
    // A second call must succeed without rewriting the database. The unchanged modification time
    // shows the file was not recreated.
    QVERIFY(store::prepareFirstStart(folders, &error));
    QCOMPARE(QFileInfo(database).lastModified(), made);
}

void PathsTest::noFirstStartOutsideAnInstallation()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Two non-layered cases: a folder that serves as its own installation, and a complete user
    // folder beside the build tree. Neither counts as a first start, so prepareFirstStart succeeds
    // and creates no database.
    for (const store::ProgramFolders& folders :
         {store::ProgramFolders{root.path(), root.path(), false},
          store::ProgramFolders{QStringLiteral(VELMORA_BUILD_HOME), root.filePath("home"), false}}) {
        QString error;
        QVERIFY(store::prepareFirstStart(folders, &error));
        QVERIFY(!QFileInfo::exists(QDir(folders.user).filePath(store::kDatabaseFile)));
    }
}

void PathsTest::readOnlyUserFolder_data()
{
    // exists chooses which folder is locked. If false, the parent xdg is locked, so velmora cannot
    // be created. If true, velmora itself is locked, so it exists but cannot be written.
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("message");
    QTest::newRow("cannot be made") << false << "kann nicht angelegt werden";
    QTest::newRow("read-only") << true << "ist schreibgeschützt";
}

void PathsTest::readOnlyUserFolder()
{
    QFETCH(bool, exists);
    QFETCH(QString, message);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString data = root.filePath("xdg");
    const QString user = data + QStringLiteral("/velmora");
    // Creates only the folder that will be locked; in the cannot-be-made row, velmora is left
    // absent.
    QVERIFY(QDir().mkpath(exists ? user : data));
    OtherUser other(root.path());
    const QString locked = exists ? user : data;
    // Owner read and execute only: the folder can be listed and entered but not written.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QString error;
    QVERIFY(!store::prepareFirstStart({QStringLiteral(VELMORA_BUILD_HOME), user, true}, &error));
    // The message must name the user folder as well as the reason.
    QVERIFY2(error.contains(message) && error.contains(user), qPrintable(error));
    QVERIFY(!QFileInfo::exists(QDir(user).filePath(store::kDatabaseFile)));
    // Gives write permission back so QTemporaryDir can remove the tree.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QTEST_GUILESS_MAIN(PathsTest)
#include "tst_paths.moc"
