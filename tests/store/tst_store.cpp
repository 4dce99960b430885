#include "Formats.h"
#include "InstanceLock.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "Settings.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TestHome.h"
#include "Transfer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// A table whose columns must appear in a fixed order, with that order given as column names. The
// entries come from an included list.
struct PositionalTable {
    const char* table;
    std::vector<const char*> columns;
};

// positionalTablesHaveTheirPhysicalOrder compares each entry with tableColumns as an ordered list.
// The database's column order must match the listing exactly, not just the set of names.
const std::vector<PositionalTable> kPositionalTables = {
#include "positional_tables.inc"
};

// SHA-256 of the whole file. The tests use it to prove a file was left byte for byte unchanged.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Runs a query that yields one value and converts it to int. An empty result gives 0.
int count(const QString& sql, const store::Values& values = {})
{
    return store::selectValue(sql, values).toInt();
}

} // namespace

// Each private slot is one test. A slot with a _data twin runs once per row of that table.
class StoreTest : public QObject {
    Q_OBJECT
private slots:
    void positionalTablesHaveTheirPhysicalOrder();
    void freshDatabaseNeedsNoUpgrade();
    void upgradeAddsWhatIsMissing();
    void upgradeCompletesEveryPartialState_data();
    void upgradeCompletesEveryPartialState();
    void newRowIdentHasRegistryForm();
    void connectRefusesWhatCannotWork_data();
    void connectRefusesWhatCannotWork();
    void oneWriterPerDatabase_data();
    void oneWriterPerDatabase();
    void initRefusesWhatIsNoDatabase_data();
    void initRefusesWhatIsNoDatabase();
    void initLeavesAnExistingDatabaseAlone();
    void textsComeBackAsTyped();
    void transactionKeepsTheOldStateOnFailure();
    void refusedCommitIsAFailure_data();
    void refusedCommitIsAFailure();
    void exportImportRoundTripCoversEveryTable();
    void importRefusesAndWritesNothing_data();
    void importRefusesAndWritesNothing();
    void importTakesWhatBelongsToTheApplication();
    void importGivesLeftOutAnswersTheirStartingAnswer();
    void amountsAreReadInGerman_data();
    void amountsAreReadInGerman();
    void storedAmountsThatAreNoNumberReadAsZero_data();
    void storedAmountsThatAreNoNumberReadAsZero();
    void settingsAreWrittenOrSayWhyNot();
    void amountsAreShownInGerman();
};

void StoreTest::positionalTablesHaveTheirPhysicalOrder()
{
    // TestHome sets up a program folder with a database for this case. Every case checks ok()
    // before it touches the store.
    TestHome home;
    QVERIFY(home.ok());
    for (const PositionalTable& t : kPositionalTables) {
        QStringList expected;
        for (const char* c : t.columns)
            expected << QString::fromLatin1(c);
        QCOMPARE(store::tableColumns(QString::fromLatin1(t.table)), expected);
    }
}

void StoreTest::freshDatabaseNeedsNoUpgrade()
{
    TestHome home;
    QVERIFY(home.ok());
    QVERIFY(store::tableColumns("VERKLV").contains("KLV_ISRENTE"));
    QVERIFY(store::tableColumns("UHMAIN").contains("UHM_COUNSEL_YES"));
    QVERIFY(store::tableColumns("UHMAIN").contains("UHM_COUNSEL_NO"));
    QVERIFY(store::tableColumns("PERSON").contains("PRS_AZUBI_PROF"));
    QVERIFY(store::tableColumns("PERSON").contains("PRS_KV_NO_PKV_RV"));
    // A fresh database already holds the placeholder person DUMMY with type -1, and its
    // user_version equals the dictionary version, so nothing is left for the upgrade to do.
    QCOMPARE(count("SELECT count(*) FROM PERSON WHERE PRS_IDENT='DUMMY' AND PRS_ISDUMMY AND PRS_TYPE=-1"), 1);
    QCOMPARE(store::selectValue("PRAGMA user_version").toInt(), store::kDictionaryVersion);

    const QStringList columns = store::tableColumns("PERSON") + store::tableColumns("UHMAIN");
    // An upgrade on a fresh database must add no columns and no rows. The column lists stay
    // identical, and the placeholder remains the only person.
    QVERIFY(MainObject->UpgradeSchema());
    QCOMPARE(store::tableColumns("PERSON") + store::tableColumns("UHMAIN"), columns);
    QCOMPARE(count("SELECT count(*) FROM PERSON"), 1);
}

void StoreTest::upgradeAddsWhatIsMissing()
{
    TestHome home;
    QVERIFY(home.ok());
    // createTestApplication returns the new application's identifier. The insert ties a VERKLV row
    // to that application through KLV_INDEX_MAINHEADER.
    const QString app = createTestApplication();
    QVERIFY(store::execute("INSERT INTO VERKLV (KLV_IDENT, KLV_INDEX_MAINHEADER) VALUES ('K1', ?)", {app}));
    // Make the database older: the columns the upgrade adds and the placeholder row go.
    for (const auto& [table, column] : std::vector<std::pair<QString, QString>>{{"VERKLV", "KLV_ISRENTE"},
                                                                                {"UHMAIN", "UHM_COUNSEL_YES"},
                                                                                {"UHMAIN", "UHM_COUNSEL_NO"},
                                                                                {"PERSON", "PRS_AZUBI_PROF"},
                                                                                {"PERSON", "PRS_KV_NO_PKV_RV"}})
        QVERIFY(store::execute(QString("ALTER TABLE %1 DROP COLUMN %2").arg(table, column)));
    // Removing the placeholder and resetting user_version to 0 makes the database look as though
    // the upgrade had never run.
    QVERIFY(store::execute("DELETE FROM PERSON WHERE PRS_IDENT='DUMMY'"));
    QVERIFY(store::execute("PRAGMA user_version = 0"));

    QVERIFY(MainObject->UpgradeSchema());
    QVERIFY(store::tableColumns("VERKLV").contains("KLV_ISRENTE"));
    // The existing row K1 receives 0 in the column the upgrade added back.
    QCOMPARE(store::selectValue("SELECT KLV_ISRENTE FROM VERKLV WHERE KLV_IDENT='K1'").toInt(), 0);
    // The one UHMAIN row gets the re-added counsel answers YES 0 and NO 1.
    QCOMPARE(count("SELECT count(*) FROM UHMAIN WHERE UHM_COUNSEL_YES=0 AND UHM_COUNSEL_NO=1"), 1);
    // The count of 2 is the application's person plus the recreated placeholder. Both have the new
    // columns set to 0.
    QCOMPARE(count("SELECT count(*) FROM PERSON WHERE PRS_AZUBI_PROF=0 AND PRS_KV_NO_PKV_RV=0"), 2);
    QCOMPARE(count("SELECT count(*) FROM PERSON WHERE PRS_IDENT='DUMMY' AND PRS_ISDUMMY=1 AND PRS_NUMBER=-1"), 1);
    // A new row reads the default, as it does in a fresh database.
    QVERIFY(store::execute("INSERT INTO VERKLV (KLV_IDENT, KLV_INDEX_MAINHEADER) VALUES ('K2', ?)", {app}));
    QCOMPARE(store::selectValue("SELECT KLV_ISRENTE FROM VERKLV WHERE KLV_IDENT='K2'").toInt(), 0);

    const QStringList columnsAfterFirst = store::tableColumns("UHMAIN") + store::tableColumns("PERSON");
    // A second upgrade finds nothing to do: the column lists match, and there is still exactly one
    // placeholder.
    QVERIFY(MainObject->UpgradeSchema());
    QCOMPARE(store::tableColumns("UHMAIN") + store::tableColumns("PERSON"), columnsAfterFirst);
    QCOMPARE(count("SELECT count(*) FROM PERSON WHERE PRS_IDENT='DUMMY'"), 1);
}

namespace {

// The columns of every table by name, and every row of the tables the upgrade touches.
struct DatabaseState {
    // Per table, its column names as a set, so two snapshots compare equal regardless of column
    // order.
    QMap<QString, QSet<QString>> columns;
    // Per table, each row as the list of all its column values. This is filled only for VERKLV,
    // UHMAIN and PERSON.
    QMap<QString, QList<QVariantList>> rows;
    bool operator==(const DatabaseState& o) const { return columns == o.columns && rows == o.rows; }
};

// Reads every table name from sqlite_master, then the full rows of the three tables the upgrade
// touches, ordered by their first column. Two snapshots of the same data therefore compare equal
// regardless of storage order.
DatabaseState databaseState()
{
    DatabaseState state;
    store::Rows tables = store::select("SELECT name FROM sqlite_master WHERE type='table'");
    while (tables.next()) {
        const QString table = tables.text("name");
        const QStringList columns = store::tableColumns(table);
        state.columns[table] = QSet<QString>(columns.begin(), columns.end());
    }
    for (const char* table : {"VERKLV", "UHMAIN", "PERSON"}) {
        store::Rows rows = store::select(QString("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
        while (rows.next()) {
            QVariantList row;
            // The column count comes from the query's record. A table that gained a column yields
            // longer rows and compares unequal.
            for (int c = 0; c < rows.query().record().count(); ++c)
                row << rows.query().value(c);
            state.rows[QLatin1String(table)] << row;
        }
    }
    return state;
}

} // namespace

void StoreTest::upgradeCompletesEveryPartialState_data()
{
    QTest::addColumn<QStringList>("missing"); // "TABLE.COLUMN", or "placeholder" for the DUMMY person
    QTest::newRow("KLV_ISRENTE") << QStringList{"VERKLV.KLV_ISRENTE"};
    QTest::newRow("UHM_COUNSEL_YES") << QStringList{"UHMAIN.UHM_COUNSEL_YES"};
    QTest::newRow("UHM_COUNSEL_NO") << QStringList{"UHMAIN.UHM_COUNSEL_NO"};
    QTest::newRow("PRS_AZUBI_PROF") << QStringList{"PERSON.PRS_AZUBI_PROF"};
    QTest::newRow("PRS_KV_NO_PKV_RV") << QStringList{"PERSON.PRS_KV_NO_PKV_RV"};
    QTest::newRow("placeholder row") << QStringList{"placeholder"};
    // All six removals together: the oldest state the upgrade must complete.
    QTest::newRow("everything") << QStringList{"VERKLV.KLV_ISRENTE", "UHMAIN.UHM_COUNSEL_YES", "UHMAIN.UHM_COUNSEL_NO",
                                               "PERSON.PRS_AZUBI_PROF", "PERSON.PRS_KV_NO_PKV_RV", "placeholder"};
}

void StoreTest::upgradeCompletesEveryPartialState()
{
    QFETCH(QStringList, missing);
    TestHome home;
    QVERIFY(home.ok());
    const QString app = createTestApplication();
    // K1 starts with KLV_ISRENTE 1, and the stored answers below differ from what the upgrade
    // fills in. A kept value can therefore be told apart from a default.
    QVERIFY(store::execute("INSERT INTO VERKLV (KLV_IDENT, KLV_INDEX_MAINHEADER, KLV_ISRENTE) VALUES ('K1', ?, 1)", {app}));
    // Stored answers the upgrade must keep where it has nothing to add.
    QVERIFY(store::execute("UPDATE UHMAIN SET UHM_COUNSEL_YES=1, UHM_COUNSEL_NO=0"));
    QVERIFY(store::execute("UPDATE PERSON SET PRS_AZUBI_PROF=1, PRS_KV_NO_PKV_RV=1 WHERE PRS_IDENT=?", {app}));
    // Snapshot taken before anything is removed. After the upgrade, the columns must return to
    // exactly this set.
    const DatabaseState fresh = databaseState();
    // Each part either deletes the placeholder or drops one column, splitting at the dot. For
    // example, "PERSON.PRS_AZUBI_PROF" becomes table PERSON and column PRS_AZUBI_PROF.
    for (const QString& part : missing) {
        if (part == "placeholder")
            QVERIFY(store::execute("DELETE FROM PERSON WHERE PRS_IDENT='DUMMY'"));
        else
            QVERIFY(store::execute(QString("ALTER TABLE %1 DROP COLUMN %2").arg(part.section('.', 0, 0), part.section('.', 1))));
    }
    // user_version 0 makes the upgrade check every part rather than trust the stored version.
    QVERIFY(store::execute("PRAGMA user_version = 0"));

    QVERIFY(MainObject->UpgradeSchema());
    const DatabaseState upgraded = databaseState();
    // Only the columns are compared with the fresh snapshot. Row values differ wherever the
    // upgrade gave a dropped column its starting value.
    QCOMPARE(upgraded.columns, fresh.columns);
    QCOMPARE(count("SELECT count(*) FROM PERSON WHERE PRS_IDENT='DUMMY' AND PRS_ISDUMMY=1 AND PRS_TYPE=-1"), 1);
    QCOMPARE(store::selectValue("PRAGMA user_version").toInt(), store::kDictionaryVersion);
    const auto value = [](const QString& sql, const store::Values& values = {}) { return store::selectValue(sql, values).toInt(); };
    // What was missing reads as the upgrade gives it; what was there is kept.
    QCOMPARE(value("SELECT KLV_ISRENTE FROM VERKLV WHERE KLV_IDENT='K1'"), missing.contains("VERKLV.KLV_ISRENTE") ? 0 : 1);
    // The two counsel columns are judged together by whether YES was dropped. If YES was dropped,
    // the expected values are YES 0 and NO 1. If only NO was dropped, the expected values are
    // still YES 1 and NO 0, as stored.
    const bool yesMissing = missing.contains("UHMAIN.UHM_COUNSEL_YES");
    QCOMPARE(value("SELECT UHM_COUNSEL_YES FROM UHMAIN"), yesMissing ? 0 : 1);
    QCOMPARE(value("SELECT UHM_COUNSEL_NO FROM UHMAIN"), yesMissing ? 1 : 0);
    QCOMPARE(value("SELECT PRS_AZUBI_PROF FROM PERSON WHERE PRS_IDENT=?", {app}), missing.contains("PERSON.PRS_AZUBI_PROF") ? 0 : 1);
    QCOMPARE(value("SELECT PRS_KV_NO_PKV_RV FROM PERSON WHERE PRS_IDENT=?", {app}),
             missing.contains("PERSON.PRS_KV_NO_PKV_RV") ? 0 : 1);
    // When only the placeholder was removed, the person count returns to the fresh count, so
    // exactly one placeholder was recreated.
    if (missing == QStringList{"placeholder"})
        QCOMPARE(upgraded.rows.value("PERSON").size(), fresh.rows.value("PERSON").size());

    // A second run changes nothing, and the program starts on the upgraded database.
    QVERIFY(MainObject->UpgradeSchema());
    QVERIFY(databaseState() == upgraded);
    // The later checks run on a newly created and connected MainObject, so ConnectDatabase must
    // accept the upgraded file and a further upgrade must still change nothing.
    delete MainObject;
    MainObject = new TMainObject;
    QVERIFY2(MainObject->ConnectDatabase(), qPrintable(MainObject->ConnectError()));
    QVERIFY(MainObject->UpgradeSchema());
    QVERIFY(databaseState() == upgraded);
}

void StoreTest::newRowIdentHasRegistryForm()
{
    // Braces around 32 upper-case hex digits grouped 8-4-4-4-12: 38 characters in all.
    const QRegularExpression form("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    QSet<QString> seen;
    // A thousand draws, none repeated. This checks the form, and uniqueness within one run.
    for (int i = 0; i < 1000; ++i) {
        const QString id = TMainObject::NewRowIdent();
        QCOMPARE(id.size(), 38);
        QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
        QVERIFY(!seen.contains(id));
        seen.insert(id);
    }
}

void StoreTest::connectRefusesWhatCannotWork_data()
{
    // fault names how the database file or its folder is spoiled before connecting. reason is a
    // fragment the connect error must contain.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing" << "fehlt";
    QTest::newRow("not a database") << "text" << "ist keine Datenbank";
    QTest::newRow("empty file") << "empty" << "ist leer (0 Byte)";
    QTest::newRow("folder") << "folder" << "liegt ein Ordner";
    QTest::newRow("database of another program") << "foreign" << "keine Velmora-Datenbank (die Tabelle USERS fehlt)";
    QTest::newRow("newer dictionary") << "newer" << "neueren Programmversion";
    QTest::newRow("read-only file") << "read-only file" << "kann nicht beschrieben werden";
    QTest::newRow("read-only folder") << "read-only folder" << "kann nicht beschrieben werden";
    QTest::newRow("locked by another program") << "locked" << "wird gerade von einem anderen Programm benutzt";
}

void StoreTest::connectRefusesWhatCannotWork()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    TestHome home;
    QVERIFY(home.ok());
    createTestApplication("Bleibt");
    // Closed once in WAL mode, as the program leaves it.
    delete MainObject;
    MainObject = nullptr;
    const QString db = home.file("Daten/Default/REDIR.sqlite");
    const QString folder = home.file("Daten/Default");
    // These faults start from no file. missing leaves it absent, text and empty write a new file,
    // folder puts a directory at the path, and foreign creates a new database without the
    // program's tables.
    if (fault == "missing" || fault == "text" || fault == "empty" || fault == "folder" || fault == "foreign")
        QVERIFY(QFile::remove(db));
    if (fault == "text" || fault == "empty") {
        QFile f(db);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The text file is not empty, so it must be refused as no database rather than as an empty
        // file.
        if (fault == "text")
            f.write(QByteArray("Das ist keine Datenbank, nur ein Text.\n").repeated(200));
    }
    if (fault == "folder")
        QVERIFY(QDir().mkpath(db));
    if (fault == "foreign" || fault == "newer") {
        const QString name = "foreign";
        {
            // The connection lives in its own scope, so no QSqlDatabase or QSqlQuery copy is left
            // alive when removeDatabase runs.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", name);
            other.setDatabaseName(db);
            QVERIFY(other.open());
            QSqlQuery q(other);
            // foreign adds a table but no USERS table. newer sets user_version to 99, which the
            // connect must treat as written by a newer program version.
            QVERIFY(q.exec(fault == "foreign" ? "CREATE TABLE NOTES (TEXT)" : "PRAGMA user_version = 99"));
        }
        QSqlDatabase::removeDatabase(name);
    }
    // Another program in the middle of writing, past the busy timeout.
    const QString writer = "writer";
    // The writer connection is set up for every fault but opened only for locked. There, BEGIN
    // IMMEDIATE takes the write lock and holds it across the connect attempt.
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", writer);
    other.setDatabaseName(db);
    QSqlQuery holding(other);
    if (fault == "locked") {
        QVERIFY(other.open());
        QVERIFY(holding.exec("BEGIN IMMEDIATE"));
    }
    // Hash and size are taken before the attempt. A missing file or a folder gets an empty hash,
    // so afterwards only files that existed are compared.
    const QByteArray before = QFileInfo(db).isFile() ? fileHash(db) : QByteArray();
    const qint64 sizeBefore = QFileInfo(db).size();
    QString error;
    {
        OtherUser user(home.path());
        if (fault == "read-only file")
            QVERIFY(QFile::setPermissions(db, QFileDevice::ReadOwner));
        if (fault == "read-only folder")
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        MainObject = new TMainObject;
        const bool connected = MainObject->ConnectDatabase();
        // The error text is read from the object, so it is taken before the object is deleted.
        error = MainObject->ConnectError();
        delete MainObject;
        MainObject = nullptr;
        QVERIFY(!connected);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The writer is rolled back, its query finished, and every handle to the connection dropped
    // before removeDatabase.
    if (fault == "locked")
        holding.exec("ROLLBACK");
    holding.finish();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(writer);
    QVERIFY2(error.contains(reason), qPrintable(error));
    // The failed connect must leave the path as it was: a folder stays a folder, a missing file is
    // not created, and a file that existed keeps its size and hash.
    QCOMPARE(QFileInfo(db).isDir(), fault == "folder");
    QCOMPARE(QFileInfo::exists(db), fault != "missing");
    if (!before.isEmpty() || fault == "empty") {
        QCOMPARE(QFileInfo(db).size(), sizeBefore);
        QCOMPARE(fileHash(db), before);
    }
}

void StoreTest::oneWriterPerDatabase_data()
{
    QTest::addColumn<QString>("readOnly"); // the folder made read-only, relative to the program folder
    QTest::addColumn<QString>("lockFolder"); // where the lock then lies
    // With writable folders, the lock lies beside the database. A read-only program folder still
    // leaves Daten/Default writable, so the lock stays there. A read-only database folder moves
    // the lock to the fallback path.
    QTest::newRow("writable") << "" << "Daten/Default";
    QTest::newRow("read-only program folder") << "." << "Daten/Default";
    // The place beside the database taken: /tmp/velmora-<uid>/, whatever the runtime folder says.
    QTest::newRow("read-only database folder") << "Daten/Default" << "";
}

void StoreTest::oneWriterPerDatabase()
{
    QFETCH(QString, readOnly);
    QFETCH(QString, lockFolder);
    TestHome home(false);
    QVERIFY(home.ok());
    // XDG_RUNTIME_DIR is saved, pointed at an owner-only folder under the home, and restored when
    // the case ends.
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    const QString runtime = home.file("run");
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    {
        OtherUser user(home.path());
        if (!readOnly.isEmpty())
            QVERIFY(QFile::setPermissions(home.file(readOnly), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Two locks on the same folder in one process. The second tries after the runtime variable
        // has changed, which shows the lock's place does not depend on that variable.
        InstanceLock first(home.path());
        InstanceLock second(home.path());
        const bool firstTaken = first.acquire();
        // A program started with another runtime folder finds the same lock.
        qputenv("XDG_RUNTIME_DIR", home.file("elsewhere").toLocal8Bit());
        const bool secondTaken = second.acquire();
        const bool secondHeld = second.heldByOther();
        const QString secondMessage = second.message();
        // Lock files are looked for where the row expects them: either the fallback path alone or
        // every .lock file in the given folder. Exactly one must exist.
        const QStringList lockFiles = lockFolder.isEmpty() ? QStringList{first.fallbackPath()}
                                                           : QDir(home.file(lockFolder)).entryList({"*.lock"}, QDir::Files);
        // Whether the fallback file exists, and its folder's mode, are both read while the first
        // lock is still held.
        const bool fallbackUsed = QFile::exists(first.fallbackPath());
        const QFileDevice::Permissions fallbackFolder = QFile::permissions(QFileInfo(first.fallbackPath()).path());
        first.release();
        // Once the first lock is released, the second acquires, so release frees the lock for the
        // next instance.
        const bool secondAfterRelease = second.acquire();
        second.release();
        QFile::setPermissions(home.file(readOnly), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        // The checks come after all cleanup, so a failing check cannot leave a folder read-only or
        // a lock held.
        QVERIFY(firstTaken);
        QVERIFY(!secondTaken);
        QVERIFY(secondHeld);
        QVERIFY(secondMessage.startsWith("Velmora ist bereits geöffnet."));
        QCOMPARE(lockFiles.size(), 1);
        QCOMPARE(fallbackUsed, lockFolder.isEmpty());
        // Only its user may enter the folder of the fallback lock.
        QCOMPARE(fallbackFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        QVERIFY(secondAfterRelease);
    }
    qputenv("XDG_RUNTIME_DIR", runtimeBefore);
}

void StoreTest::initRefusesWhatIsNoDatabase_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("empty file") << false;
    QTest::newRow("folder") << true;
}

void StoreTest::initRefusesWhatIsNoDatabase()
{
    QFETCH(bool, folder);
    TestHome home(false);
    QVERIFY(home.ok());
    const QString db = home.file("Daten/Default/REDIR.sqlite");
    // The database is replaced by a zero-byte file or by a folder of the same name.
    QVERIFY(QFile::remove(db));
    if (folder) {
        QVERIFY(QDir().mkpath(db));
    } else {
        QFile f(db);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QString error;
    QVERIFY(!store::initializeProgramFolder(home.path(), QStringLiteral(VELMORA_BUILD_HOME), &error));
    QVERIFY2(error.contains(folder ? "liegt ein Ordner" : "ist leer"), qPrintable(error));
    QCOMPARE(QFileInfo(db).isDir(), folder);
    QCOMPARE(QFileInfo(db).size(), folder ? QFileInfo(db).size() : 0);
}

void StoreTest::initLeavesAnExistingDatabaseAlone()
{
    TestHome home;
    QVERIFY(home.ok());
    createTestApplication("Bleibt");
    delete MainObject;
    MainObject = nullptr;
    const QString db = home.file("Daten/Default/REDIR.sqlite");
    // Only its user may read the database (mode 0600).
    const auto permissions = QFile::permissions(db);
    QVERIFY(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(!(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                             QFileDevice::WriteOther | QFileDevice::ExeOwner)));
    const QByteArray before = fileHash(db);
    QString error;
    // initializeProgramFolder succeeds on a folder that already has a database and must leave that
    // file's bytes untouched.
    QVERIFY(store::initializeProgramFolder(home.path(), QStringLiteral(VELMORA_BUILD_HOME), &error));
    QCOMPARE(fileHash(db), before);
}

void StoreTest::textsComeBackAsTyped()
{
    TestHome home;
    QVERIFY(home.ok());
    // The name mixes quotes, an apostrophe and non-ASCII letters, and it must come back unchanged.
    const QString app = createTestApplication("O'Brien \"Müller\" Straße");
    const QString typed = QString::fromUtf8("D'Alembert-Jäger, Öß  ");
    // textValue prepares the typed text for storage. Reading it back gives the text without its
    // trailing blanks.
    QVERIFY(store::execute("UPDATE MAINPERSON SET ANS_LASTNAME=? WHERE ANS_IDENT=?", {store::textValue(typed), app}));
    store::Rows rows = store::select("SELECT ANS_LASTNAME FROM MAINPERSON WHERE ANS_IDENT=?", {app});
    QVERIFY(rows.next());
    QCOMPARE(rows.text("ANS_LASTNAME"), typed.trimmed());
    // Trailing blanks do not matter in comparisons, as with fixed-width text columns.
    QCOMPARE(count("SELECT count(*) FROM MAINPERSON WHERE ANS_LASTNAME=?", {typed.trimmed()}), 1);
    // The application's name is found by an exact comparison on MAINHEADER.BDG_SIGN.
    QCOMPARE(count("SELECT count(*) FROM MAINHEADER WHERE BDG_SIGN=?", {QString("O'Brien \"Müller\" Straße")}), 1);
}

void StoreTest::transactionKeepsTheOldStateOnFailure()
{
    TestHome home;
    QVERIFY(home.ok());
    // Records the messages the store shows, so they can be counted below.
    ScriptedMessages messages;
    const QString app = createTestApplication();
    // The first statement succeeds and the second fails. inTransaction must then return false,
    // show one error, and undo the first update.
    QVERIFY(!store::inTransaction([&] {
        return store::execute("UPDATE MAINPERSON SET ANS_LASTNAME='X' WHERE ANS_IDENT=?", {app}) &&
               store::execute("INSERT INTO NO_SUCH_TABLE VALUES (1)");
    }));
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown().first().kind, store::MessageKind::Error);
    // The last name is empty again, so the update to X did not stay.
    QCOMPARE(store::readText(store::selectValue("SELECT ANS_LASTNAME FROM MAINPERSON WHERE ANS_IDENT=?", {app})),
             QString());
}

namespace {

// One column as SQLite reports it: its name and its declared type in upper case.
struct DictionaryColumn {
    QString name;
    QString type;
};

// Columns in declaration order (cid), so the i-th name lines up with the i-th value built from the
// list.
QList<DictionaryColumn> dictionaryColumns(const QString& table)
{
    QList<DictionaryColumn> columns;
    store::Rows rows = store::select("SELECT name, upper(type) AS type FROM pragma_table_info(?) ORDER BY cid", {table});
    while (rows.next())
        columns.append({rows.text("name"), rows.text("type")});
    return columns;
}

// The tables of the dictionary that hold rows of an application, each with the condition that finds them
// (one `?` for the application's identifier): its application column, or the person column for tables
// tied to the application only through a person.
QMap<QString, QString> applicationTables()
{
    QMap<QString, QString> tables;
    store::Rows rows = store::select("SELECT name FROM sqlite_master WHERE type='table'");
    while (rows.next()) {
        const QString table = rows.text("name");
        QString application, person;
        // The application and person columns are found by suffix. If a table has both, the
        // application column is the one used below.
        for (const DictionaryColumn& c : dictionaryColumns(table)) {
            if (c.name.endsWith("_INDEX_MAINHEADER"))
                application = c.name;
            if (c.name.endsWith("_INDEX_PERSON"))
                person = c.name;
        }
        // MAINHEADER is keyed by its own identifier. Tables with neither column, as well as
        // NOTEBOOK, are left out, so they never take part in export comparisons.
        if (table == "MAINHEADER")
            tables.insert(table, "BDG_IDENT=?");
        else if (table == "NOTEBOOK")
            continue; // the checklist's lines of the last print run: scratch, part of no application
        else if (!application.isEmpty())
            tables.insert(table, application + "=?");
        else if (!person.isEmpty())
            tables.insert(table, person + " IN (SELECT PRS_IDENT FROM PERSON WHERE PRS_INDEX_MAINHEADER=?)");
    }
    return tables;
}

// Every row of an application, table by table, all columns, in key order.
QMap<QString, QList<QVariantList>> applicationRows(const QString& app)
{
    QMap<QString, QList<QVariantList>> all;
    const QMap<QString, QString> tables = applicationTables();
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        // Each table's condition is spliced in with a single ? bound to app. ORDER BY 1 sorts on
        // the first column, so rows before export and after import line up one to one.
        store::Rows rows = store::select(QString("SELECT * FROM %1 WHERE %2 ORDER BY 1").arg(it.key(), it.value()), {app});
        while (rows.next()) {
            QVariantList row;
            for (int c = 0; c < rows.query().record().count(); ++c)
                row << rows.query().value(c);
            all[it.key()] << row;
        }
    }
    return all;
}

// A value of the column's type that no default produces.
QVariant sampleValue(const QString& table, const DictionaryColumn& c)
{
    // BOOLEAN gives true, INTEGER 7, DOUBLE 1234.56 and DATE a fixed day. Any other type gets text
    // made of the table name, an apostrophe, a non-ASCII letter and a trailing blank, which
    // exercises quoting and trimming on the way through.
    if (c.type.startsWith("BOOLEAN"))
        return true;
    if (c.type == "INTEGER")
        return 7;
    if (c.type == "DOUBLE")
        return 1234.56;
    if (c.type == "DATE")
        return "2020-01-31";
    return QString("%1 O'Groß ").arg(table);
}

} // namespace

void StoreTest::refusedCommitIsAFailure_data()
{
    // report chooses OnError::Report or OnError::Ignore. With Ignore, the failed commit must show
    // no message but still return false.
    QTest::addColumn<bool>("report");
    QTest::newRow("reported") << true;
    QTest::newRow("guarded") << false;
}

void StoreTest::refusedCommitIsAFailure()
{
    QFETCH(bool, report);
    TestHome home;
    QVERIFY(home.ok());
    ScriptedMessages messages;
    const QString app = createTestApplication();
    // A deferred constraint is checked only by COMMIT: every statement succeeds, the commit does not.
    QVERIFY(store::execute("PRAGMA foreign_keys = ON"));
    QVERIFY(store::execute("CREATE TABLE PARENT_ROWS (ID TEXT PRIMARY KEY)"));
    QVERIFY(store::execute("CREATE TABLE CHILD_ROWS (PARENT TEXT REFERENCES PARENT_ROWS (ID) "
                           "DEFERRABLE INITIALLY DEFERRED)"));
    // workDone records that the body itself succeeded. This separates a refused commit from a
    // failed statement.
    bool workDone = false;
    const bool committed = store::inTransaction(
        [&] {
            workDone = store::execute("UPDATE MAINPERSON SET ANS_LASTNAME='Verloren ' WHERE ANS_IDENT=?", {app}) &&
                       store::execute("INSERT INTO CHILD_ROWS VALUES ('nobody')");
            return workDone;
        },
        report ? store::OnError::Report : store::OnError::Ignore);
    QVERIFY(workDone);
    QVERIFY(!committed);
    QCOMPARE(messages.shown().size(), report ? 1 : 0);
    // When reported, the one message must name the FOREIGN KEY failure.
    if (report)
        QVERIFY2(messages.texts().first().contains("FOREIGN KEY"), qPrintable(messages.texts().first()));
    // Nothing of the work stayed, and no transaction is left open: the next one starts and commits.
    QCOMPARE(count("SELECT count(*) FROM CHILD_ROWS"), 0);
    QCOMPARE(store::readText(store::selectValue("SELECT ANS_LASTNAME FROM MAINPERSON WHERE ANS_IDENT=?", {app})),
             QString());
    // A following transaction commits, so the failed one left no transaction open.
    QVERIFY(store::inTransaction([] { return store::execute("INSERT INTO PARENT_ROWS VALUES ('P')"); }));
    // Reconnecting shows what reached the file: the parent row committed afterwards is kept, and
    // the child row is not.
    delete MainObject;
    MainObject = new TMainObject;
    QVERIFY(MainObject->ConnectDatabase());
    QCOMPARE(count("SELECT count(*) FROM PARENT_ROWS"), 1);
    QCOMPARE(count("SELECT count(*) FROM CHILD_ROWS"), 0);
}

void StoreTest::exportImportRoundTripCoversEveryTable()
{
    QByteArray json;
    QMap<QString, QList<QVariantList>> rowsBefore;
    QString app;
    QStringList tables;
    {
        // The source home lives only in this block. json, rowsBefore, app and tables carry the
        // results out to the target home.
        TestHome source;
        QVERIFY(source.ok());
        app = createTestApplication("Familie Groß");
        createTestApplication("Andere"); // not exported
        // One child identifier shared by every _INDEX_PERSON column, so every person reference
        // points to the PERSON row inserted below.
        const QString child = TMainObject::NewRowIdent();
        tables = applicationTables().keys();
        // One filled row in every table of an application; the rows that exist once per application are
        // filled where they stand.
        for (const QString& table : tables) {
            const QList<DictionaryColumn> columns = dictionaryColumns(table);
            QStringList names;
            store::Values values;
            for (const DictionaryColumn& c : columns) {
                QVariant v = sampleValue(table, c);
                // Index columns get real identifiers: application columns and any other _INDEX_
                // column get the application, and person columns get the child. Every reference
                // therefore resolves on import.
                if (c.name.endsWith("_INDEX_MAINHEADER"))
                    v = app;
                else if (c.name.endsWith("_INDEX_PERSON"))
                    v = child;
                else if (c.name.contains("_INDEX_")) // another row of the application
                    v = app;
                names << store::quoteIdentifier(c.name);
                values << v;
            }
            // MAINHEADER already has the application's row, so it is updated instead of inserted.
            // BDG_IDENT and the name that exportApplication looks up are left as they are.
            if (table == "MAINHEADER") {
                QStringList assignments;
                store::Values kept;
                for (int i = 0; i < columns.size(); ++i) {
                    if (columns.at(i).name == "BDG_IDENT" || columns.at(i).name == "BDG_SIGN")
                        continue;
                    assignments << names.at(i) + "=?";
                    kept << values.at(i);
                }
                QVERIFY(store::execute(QString("UPDATE MAINHEADER SET %1 WHERE BDG_IDENT=?").arg(assignments.join(',')),
                                       kept << app));
                continue;
            }
            // The first column is the row key: PERSON uses the child's identifier, and every other
            // table gets a fresh one.
            values[0] = table == "PERSON" ? child : TMainObject::NewRowIdent();
            if (table == "PERSON") {
                // names holds quoted identifiers, so the lookups use the quoted form. Type 2 and
                // the cleared placeholder flag make the row a child that import accepts.
                values[names.indexOf("\"PRS_TYPE\"")] = 2;
                values[names.indexOf("\"PRS_ISDUMMY\"")] = false;
            }
            // One ? per column; three columns, for example, give VALUES (?,?,?).
            QVERIFY2(store::execute(QString("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(table, names.join(','), QStringList(names.size(), "?").join(',')),
                                    values),
                     qPrintable(table));
        }
        QString error;
        QVERIFY2(store::exportApplication("Familie Groß", &json, &error), qPrintable(error));
        rowsBefore = applicationRows(app);
    }
    // Every table of an application took part, the ones tied to it only through a person too.
    QCOMPARE(rowsBefore.keys(), tables);
    QVERIFY(tables.contains("VERFREE"));
    TestHome target;
    QVERIFY(target.ok());
    QString name, error;
    // Import into an empty target home, then compare table by table, so a failure names the table
    // that lost or changed rows.
    QVERIFY2(store::importApplication(json, &name, &error), qPrintable(error));
    QCOMPARE(name, QString("Familie Groß"));
    const QMap<QString, QList<QVariantList>> rowsAfter = applicationRows(app);
    for (const QString& table : tables)
        QVERIFY2(rowsAfter.value(table) == rowsBefore.value(table), qPrintable(table));
    // The other application stayed behind.
    QCOMPARE(count("SELECT count(*) FROM MAINHEADER"), 1);
    // The one application brought two persons other than the placeholder.
    QCOMPARE(count("SELECT count(*) FROM PERSON WHERE PRS_IDENT<>'DUMMY'"), 2);
}

namespace {

const QString kOther = "{0A000000-0000-4000-8000-000000000001}";      // the stored application "Da"
const QString kOtherChild = "{0A000000-0000-4000-8000-000000000002}"; // a person of "Da"
const QString kNew = "{0B000000-0000-4000-8000-000000000001}";        // the application of the file
const QString kNewChild = "{0B000000-0000-4000-8000-000000000002}";
const QString kStranger = "{0C000000-0000-4000-8000-000000000009}"; // in neither

// Builds one JSON row from name and value pairs. A repeated name replaces the earlier value.
QJsonObject row(std::initializer_list<std::pair<QString, QJsonValue>> values)
{
    QJsonObject o;
    for (const auto& [k, v] : values)
        o.insert(k, v);
    return o;
}

// A small application as import takes it: header, applicant and one child, one income row.
QJsonObject applicationFile(const QString& ident, const QString& name, const QString& child)
{
    QJsonObject tables;
    tables.insert("MAINHEADER", QJsonArray{row({{"BDG_IDENT", ident}, {"BDG_SIGN", name}})});
    // The applicant's PERSON row uses the application's own identifier as its key, with type 0.
    // The child is type 2.
    tables.insert("PERSON", QJsonArray{row({{"PRS_IDENT", ident}, {"PRS_INDEX_MAINHEADER", ident}, {"PRS_TYPE", 0},
                                            {"PRS_NUMBER", 1}, {"PRS_NAME", "Alt "}}),
                                       row({{"PRS_IDENT", child}, {"PRS_INDEX_MAINHEADER", ident}, {"PRS_TYPE", 2},
                                            {"PRS_NUMBER", 2}, {"PRS_BIRTHDAY", "2015-03-01"}})});
    // The income row's key ends with the character at index 2 of the application identifier. Files
    // for kOther and kNew therefore carry different MIA_IDENT values and can both be imported into
    // one database.
    tables.insert("MONEYINANY", QJsonArray{row({{"MIA_IDENT", "{0D000000-0000-4000-8000-00000000000" + ident.mid(2, 1) + "}"},
                                                {"MIA_INDEX_MAINHEADER", ident}, {"MIA_INDEX_PERSON", child},
                                                {"MIA_SIGN", "Kindergeld "}, {"MIA_BRUTTO", 250.0}})});
    return tables;
}

// Wraps the tables in the envelope that import checks first: format, version 1 and the tables
// object.
QByteArray document(const QJsonObject& tables)
{
    return QJsonDocument(QJsonObject{{"format", "velmora-application"}, {"version", 1}, {"tables", tables}}).toJson();
}

// The file of the new application with one table's rows replaced or one value of a row changed.
QByteArray withRows(const QString& table, const QJsonArray& rows)
{
    QJsonObject tables = applicationFile(kNew, "Neu", kNewChild);
    tables.insert(table, rows);
    return document(tables);
}

// index is zero-based, while import's messages count rows from 1: PERSON index 1 is reported as
// row 2. An undefined value removes the column from the row, and any other value replaces or adds
// it.
QByteArray withValue(const QString& table, int index, const QString& column, const QJsonValue& value)
{
    QJsonObject tables = applicationFile(kNew, "Neu", kNewChild);
    QJsonArray rows = tables.value(table).toArray();
    QJsonObject r = rows.at(index).toObject();
    if (value.isUndefined())
        r.remove(column);
    else
        r.insert(column, value);
    rows.replace(index, r);
    tables.insert(table, rows);
    return document(tables);
}

// On failure, logs a warning and returns empty JSON, so a comparison of two exports fails instead
// of stopping the test.
QByteArray exportOf(const QString& name)
{
    QByteArray json;
    QString error;
    if (!store::exportApplication(name, &json, &error))
        qWarning("%s", qPrintable(error));
    return json;
}

} // namespace

void StoreTest::importRefusesAndWritesNothing_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");
    const QString guid = "{0E000000-0000-4000-8000-000000000001}";
    // Each row gives an import file and a fragment the error must contain. The first rows fail on
    // the envelope, and later rows fail on one table, row or value.
    QTest::newRow("not json") << QByteArray("{kein json") << "kein gültiges JSON";
    QTest::newRow("other format") << QByteArray(R"({"format":"x","version":1,"tables":{}})") << "kein Velmora-Antrag";
    QTest::newRow("tables not an object") << QByteArray(R"({"format":"velmora-application","version":1,"tables":[]})")
                                          << "kein Velmora-Antrag";
    QTest::newRow("unknown table") << withRows("NOPE", {row({{"X", 1}})}) << "Unbekannte Tabelle \"NOPE\"";
    // USERS exists in the database but is not accepted from a file, so it is reported like an
    // unknown table.
    QTest::newRow("users") << withRows("USERS", {row({{"USR_IDENT", guid}})}) << "Unbekannte Tabelle \"USERS\"";
    QTest::newRow("unknown column") << withValue("PERSON", 1, "PRS_WHAT", 1) << "Unbekannte Spalte \"PRS_WHAT\"";
    // An empty list is written, then its text in toJson's indented output is swapped for the
    // number 5. The match depends on that exact indentation.
    QTest::newRow("rows not a list") << withRows("VERGIRO", {}).replace("\"VERGIRO\": [\n        ]", "\"VERGIRO\": 5")
                                     << "keine Liste von Zeilen";
    QTest::newRow("row not an object") << withRows("VERGIRO", {QJsonValue(7)}) << "Tabelle VERGIRO, Zeile 1:";
    // The test body has already stored an application named Da.
    QTest::newRow("existing name") << document(applicationFile(kNew, "Da", kNewChild)) << "\"Da\" existiert bereits";
    QTest::newRow("existing ident") << withValue("PERSON", 1, "PRS_IDENT", kOtherChild)
                                    << QString("Die Kennung %1 (Tabelle PERSON) existiert bereits").arg(kOtherChild);
    // The child's key is set to the application key, which the applicant row already uses, so one
    // key appears twice in the file.
    QTest::newRow("key twice") << withValue("PERSON", 1, "PRS_IDENT", kNew) << "mehrfach";
    // Keys must be braced upper-case identifiers. DUMMY, lower case, missing braces, a number and
    // the unborn child's identifier are all refused as keys.
    QTest::newRow("application key DUMMY") << document(applicationFile("DUMMY", "Neu", kNewChild))
                                           << "Tabelle MAINHEADER, Zeile 1, Spalte BDG_IDENT: \"DUMMY\" ist keine Kennung";
    QTest::newRow("person key DUMMY") << withValue("PERSON", 1, "PRS_IDENT", "DUMMY")
                                      << "Tabelle PERSON, Zeile 2, Spalte PRS_IDENT: \"DUMMY\"";
    QTest::newRow("lower-case key") << withValue("PERSON", 1, "PRS_IDENT", kNewChild.toLower()) << "keine Kennung";
    QTest::newRow("key without braces") << withValue("PERSON", 1, "PRS_IDENT", kNewChild.mid(1, 36)) << "keine Kennung";
    QTest::newRow("key not text") << withValue("PERSON", 1, "PRS_IDENT", 12) << "keine Kennung";
    QTest::newRow("unborn child as key")
        << withValue("PERSON", 1, "PRS_IDENT", TMainObject::UnbornChildIdent()) << "keine Kennung";
    // Rows and persons must belong to the application being imported. Pointing at Da's identifiers
    // is refused even though those rows exist in the database.
    QTest::newRow("row of another application")
        << withValue("MONEYINANY", 0, "MIA_INDEX_MAINHEADER", kOther)
        << "Tabelle MONEYINANY, Zeile 1, Spalte MIA_INDEX_MAINHEADER: die Zeile gehört nicht zum übernommenen Antrag";
    QTest::newRow("person of another application")
        << withValue("MONEYINANY", 0, "MIA_INDEX_PERSON", kOtherChild)
        << "Tabelle MONEYINANY, Zeile 1, Spalte MIA_INDEX_PERSON: \"" + kOtherChild + "\" ist keine Person";
    QTest::newRow("person row of another application") << withValue("PERSON", 1, "PRS_INDEX_MAINHEADER", kOther)
                                                       << "gehört nicht zum übernommenen Antrag";
    // A row with no application column depends on its person. A missing, unknown or blank person
    // is refused, and the blank " " is reported as "", so it is trimmed before the check.
    QTest::newRow("orphan without application")
        << withRows("VERGIRO", {row({{"GRO_IDENT", guid}, {"GRO_OWNER", "Alt "}})})
        << "Tabelle VERGIRO, Zeile 1, Spalte GRO_INDEX_MAINHEADER: die Kennung des Antrags oder der Person fehlt";
    QTest::newRow("orphan of an unknown application")
        << withRows("VERGIRO", {row({{"GRO_IDENT", guid}, {"GRO_INDEX_MAINHEADER", kStranger}})})
        << "gehört nicht zum übernommenen Antrag";
    QTest::newRow("orphan of an unknown person") << withRows("VERFREE", {row({{"FRA_IDENT", guid}, {"FRA_INDEX_PERSON", kStranger}})})
                                                 << "Spalte FRA_INDEX_PERSON: \"" + kStranger + "\" ist keine Person";
    QTest::newRow("orphan with no person") << withRows("VERFREE", {row({{"FRA_IDENT", guid}})})
                                           << "Spalte FRA_INDEX_PERSON: die Kennung des Antrags oder der Person fehlt";
    QTest::newRow("orphan with an empty person")
        << withRows("VERFREE", {row({{"FRA_IDENT", guid}, {"FRA_INDEX_PERSON", " "}})})
        << "Spalte FRA_INDEX_PERSON: \"\" ist keine Person";
    // Neither the placeholder nor the unborn child may be an income row's person.
    // importTakesWhatBelongsToTheApplication shows the unborn child is accepted in Z92UH.
    QTest::newRow("the placeholder person") << withValue("MONEYINANY", 0, "MIA_INDEX_PERSON", "DUMMY")
                                            << "\"DUMMY\" ist keine Person";
    QTest::newRow("unborn child outside the claims")
        << withValue("MONEYINANY", 0, "MIA_INDEX_PERSON", TMainObject::UnbornChildIdent()) << "ist keine Person";
    // Z92U_INDEX_OTHER must point to a row carried in the same file.
    QTest::newRow("other reference outside the file")
        << withRows("Z92UH", {row({{"Z92U_IDENT", guid}, {"Z92U_INDEX_MAINHEADER", kNew}, {"Z92U_INDEX_PERSON", kNewChild},
                                   {"Z92U_INDEX_OTHER", kStranger}})})
        << "Spalte Z92U_INDEX_OTHER: \"" + kStranger + "\" verweist auf keine Zeile";
    // Person type is limited to 0, 1 or 2, and the placeholder flag is refused, so no file can
    // bring in a second placeholder.
    QTest::newRow("placeholder flag") << withValue("PERSON", 1, "PRS_ISDUMMY", true) << "Platzhalter";
    QTest::newRow("person type 3") << withValue("PERSON", 1, "PRS_TYPE", 3) << "Spalte PRS_TYPE: erwartet 0, 1 oder 2";
    QTest::newRow("person type -1") << withValue("PERSON", 1, "PRS_TYPE", -1) << "Spalte PRS_TYPE: erwartet 0, 1 oder 2";
    // Values are checked against the column type. Text must be a JSON string without NUL. Amounts
    // must be JSON numbers of modest size, integers must be whole and in range, and logicals must
    // be true or false, not 1 or null. Dates must be real days written YYYY-MM-DD.
    QTest::newRow("object as text") << withValue("PERSON", 1, "PRS_NAME", QJsonObject{{"a", 1}})
                                    << "Tabelle PERSON, Zeile 2, Spalte PRS_NAME: erwartet einen Text";
    QTest::newRow("number as text") << withValue("PERSON", 1, "PRS_NAME", 5) << "Spalte PRS_NAME: erwartet einen Text";
    QTest::newRow("NUL in a text") << withValue("PERSON", 1, "PRS_NAME", QString("Al") + QChar(0) + "t")
                                   << "Spalte PRS_NAME: enthält ein Nullzeichen";
    QTest::newRow("text as amount") << withValue("MONEYINANY", 0, "MIA_BRUTTO", "250") << "Spalte MIA_BRUTTO: erwartet eine Zahl";
    QTest::newRow("amount too large") << withValue("MONEYINANY", 0, "MIA_BRUTTO", 1e300) << "Spalte MIA_BRUTTO: erwartet eine Zahl";
    QTest::newRow("fraction as integer") << withValue("PERSON", 1, "PRS_NUMBER", 1.5) << "Spalte PRS_NUMBER: erwartet eine ganze Zahl";
    QTest::newRow("integer too large") << withValue("PERSON", 1, "PRS_NUMBER", 1e10) << "erwartet eine ganze Zahl";
    QTest::newRow("1 as logical") << withValue("PERSON", 1, "PRS_AZUBI_PROF", 1) << "Spalte PRS_AZUBI_PROF: erwartet true oder false";
    QTest::newRow("null as logical") << withValue("PERSON", 1, "PRS_AZUBI_PROF", QJsonValue::Null) << "erwartet true oder false";
    QTest::newRow("date that does not exist") << withValue("PERSON", 1, "PRS_BIRTHDAY", "2023-02-30")
                                              << "Spalte PRS_BIRTHDAY: erwartet ein Datum der Form JJJJ-MM-TT";
    QTest::newRow("German date") << withValue("PERSON", 1, "PRS_BIRTHDAY", "01.03.2015") << "erwartet ein Datum";
    QTest::newRow("date with time") << withValue("PERSON", 1, "PRS_BIRTHDAY", "2015-03-01T10:00:00") << "erwartet ein Datum";
    // The application name may have at most 50 characters. A name of 1 << 20, that is 1,048,576,
    // characters is refused by the same check.
    QTest::newRow("name too long") << document(applicationFile(kNew, QString(51, 'N'), kNewChild))
                                   << "Spalte BDG_SIGN: der Name ist länger als 50 Zeichen";
    QTest::newRow("huge name") << document(applicationFile(kNew, QString(1 << 20, 'N'), kNewChild)) << "länger als 50";
    // One blank byte over kMaxImportBytes. Blanks alone would not be valid JSON, so the size
    // message shows that the size is checked before parsing.
    QTest::newRow("too large") << QByteArray(store::kMaxImportBytes + 1, ' ') << "größer als 100 MB";
}

void StoreTest::importRefusesAndWritesNothing()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    TestHome home;
    QVERIFY(home.ok());
    QString name, error;
    // Each row starts from a database that already holds application Da with kOther and
    // kOtherChild, so collisions and foreign references have something to hit.
    QVERIFY2(store::importApplication(document(applicationFile(kOther, "Da", kOtherChild)), &name, &error),
             qPrintable(error));
    const QByteArray other = exportOf("Da");
    const QString everything = "SELECT (SELECT count(*) FROM MAINHEADER) + (SELECT count(*) FROM PERSON) + "
                               "(SELECT count(*) FROM MONEYINANY) + (SELECT count(*) FROM VERGIRO) + "
                               "(SELECT count(*) FROM VERFREE) + (SELECT count(*) FROM Z92UH)";
    // A refused import must write nothing. Both the row total across the affected tables and the
    // complete export of Da stay the same.
    const int before = count(everything);
    QVERIFY(!store::importApplication(json, &name, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(count(everything), before);
    QCOMPARE(exportOf("Da"), other);
}

void StoreTest::importTakesWhatBelongsToTheApplication()
{
    TestHome home;
    QVERIFY(home.ok());
    QJsonObject tables = applicationFile(kNew, "Neu", kNewChild);
    // The unborn child in the claims; a person pick left empty in a row of the application.
    tables.insert("Z92UH", QJsonArray{row({{"Z92U_IDENT", "{0E000000-0000-4000-8000-000000000001}"},
                                           {"Z92U_INDEX_MAINHEADER", kNew},
                                           {"Z92U_INDEX_PERSON", TMainObject::UnbornChildIdent()},
                                           {"Z92U_INDEX_OTHER", "{0E000000-0000-4000-8000-000000000002}"}})});
    // Provides the row that Z92U_INDEX_OTHER refers to.
    tables.insert("Z92OTH", QJsonArray{row({{"Z92O_IDENT", "{0E000000-0000-4000-8000-000000000002}"},
                                            {"Z92O_INDEX_MAINHEADER", kNew}})});
    tables.insert("MEMBERHELPPERSON", QJsonArray{row({{"MHP_IDENT", "{0E000000-0000-4000-8000-000000000003}"},
                                                      {"MHP_INDEX_MAINHEADER", kNew}, {"MHP_INDEX_PERSON", " "}})});
    // The applicant is a person of the file even where the file leaves out its row.
    tables.insert("VERFREE", QJsonArray{row({{"FRA_IDENT", "{0E000000-0000-4000-8000-000000000004}"},
                                             {"FRA_INDEX_PERSON", kNew}, {"FRA_COUNT", 2}})});
    QString name, error;
    QVERIFY2(store::importApplication(document(tables), &name, &error), qPrintable(error));
    QCOMPARE(name, QString("Neu"));
    QCOMPARE(count("SELECT count(*) FROM Z92UH WHERE Z92U_INDEX_PERSON=?", {TMainObject::UnbornChildIdent()}), 1);
    QCOMPARE(count("SELECT count(*) FROM VERFREE WHERE FRA_INDEX_PERSON=? AND FRA_COUNT=2", {kNew}), 1);
    // Two persons: the applicant and the child from applicationFile.
    QCOMPARE(count("SELECT count(*) FROM PERSON WHERE PRS_INDEX_MAINHEADER=?", {kNew}), 2);
}

// A question whose columns the file leaves out starts as a new row does; one given as neither answer stays
// unanswered.
void StoreTest::importGivesLeftOutAnswersTheirStartingAnswer()
{
    TestHome home;
    QVERIFY(home.ok());
    QJsonObject tables = applicationFile(kNew, "Neu", kNewChild);
    // The applicant gives both work answers as false, while the child leaves them out. LIVING
    // likewise gives both central-heating answers as false.
    tables.insert("PERSON", QJsonArray{row({{"PRS_IDENT", kNew}, {"PRS_INDEX_MAINHEADER", kNew}, {"PRS_TYPE", 0},
                                            {"PRS_NUMBER", 1}, {"PRS_WORK_YES", false}, {"PRS_WORK_NO", false}}),
                                       row({{"PRS_IDENT", kNewChild}, {"PRS_INDEX_MAINHEADER", kNew}, {"PRS_TYPE", 2},
                                            {"PRS_NUMBER", 2}})});
    tables.insert("LIVING", QJsonArray{row({{"LIV_IDENT", kNew}, {"LIV_INDEX_MAINHEADER", kNew},
                                            {"LIV_WARM_CENTRAL_YES", false}, {"LIV_WARM_CENTRAL_NO", false}})});
    QString name, error;
    QVERIFY2(store::importApplication(document(tables), &name, &error), qPrintable(error));
    // Joins two boolean columns with ||, so "10" means the first is set and the second is not.
    const auto answer = [](const QString& columns, const QString& table, const QString& key, const QString& ident) {
        return store::selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(columns, table, key), {ident})
            .toString();
    };
    // Given as neither: unanswered. Left out: the starting answer.
    QCOMPARE(answer("PRS_WORK_YES || PRS_WORK_NO", "PERSON", "PRS_IDENT", kNew), QString("00"));
    // Left-out pairs take their starting answer: work and health-insurance start as "10", and rent
    // and main residence both start set, "11".
    QCOMPARE(answer("PRS_WORK_YES || PRS_WORK_NO", "PERSON", "PRS_IDENT", kNewChild), QString("10"));
    QCOMPARE(answer("PRS_KV_YES || PRS_KV_NO", "PERSON", "PRS_IDENT", kNew), QString("10"));
    QCOMPARE(answer("LIV_WARM_CENTRAL_YES || LIV_WARM_CENTRAL_NO", "LIVING", "LIV_IDENT", kNew), QString("00"));
    QCOMPARE(answer("LIV_RENT_YES || LIV_MAIN_YES", "LIVING", "LIV_IDENT", kNew), QString("11"));
}

void StoreTest::amountsAreReadInGerman_data()
{
    // text is parsed; value is the expected result and readable the expected ok flag. Unreadable
    // text gives 0.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("readable");
    QTest::newRow("thousands and cents") << "1.234,56" << 1234.56 << true;
    QTest::newRow("comma") << "12,5" << 12.5 << true;
    QTest::newRow("plain") << "1234" << 1234.0 << true;
    QTest::newRow("with euro sign") << "12,50 €" << 12.5 << true;
    QTest::newRow("negative") << "-3,10" << -3.1 << true;
    QTest::newRow("letters") << "zwölf" << 0.0 << false;
    // A single dot followed by one or two digits is a decimal point, as in 1234.56 and 12.5. Three
    // digits after dots mark thousands, as in 1.234 or 1.234.567. Four digits after one dot, dots
    // in uneven groups, and a dot after a comma are all refused.
    QTest::newRow("decimal dot, two digits") << "1234.56" << 1234.56 << true;
    QTest::newRow("decimal dot, one digit") << "12.5" << 12.5 << true;
    QTest::newRow("decimal dot, negative") << "-0.75" << -0.75 << true;
    QTest::newRow("thousands dot") << "1.234" << 1234.0 << true;
    QTest::newRow("thousands dots") << "1.234.567" << 1234567.0 << true;
    QTest::newRow("dot and comma") << "1.234,5" << 1234.5 << true;
    QTest::newRow("dot after comma") << "1,234.56" << 0.0 << false;
    QTest::newRow("two decimal dots") << "1.23.45" << 0.0 << false;
    QTest::newRow("dot, three decimals of four") << "12.3456" << 0.0 << false;
    // nan, the infinities, an overflowing exponent and 400 nines are all refused rather than read
    // as a number.
    QTest::newRow("nan") << "nan" << 0.0 << false;
    QTest::newRow("inf") << "inf" << 0.0 << false;
    QTest::newRow("-inf") << "-inf" << 0.0 << false;
    QTest::newRow("exponent") << "1e999" << 0.0 << false;
    QTest::newRow("too long for a double") << QString(400, QLatin1Char('9')) << 0.0 << false;
    QTest::newRow("empty") << "" << 0.0 << false;
}

void StoreTest::amountsAreReadInGerman()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, readable);
    bool ok = false;
    QCOMPARE(store::parseAmount(text, &ok), value);
    QCOMPARE(ok, readable);
    // For each readable row, formatting the value and parsing it again must give back the same
    // value.
    if (readable)
        QCOMPARE(store::parseAmount(store::formatAmount(value)), value);
}

void StoreTest::storedAmountsThatAreNoNumberReadAsZero_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<double>("value");
    // The stored value is bound as given. A QVariant of type Double with no value binds as NULL.
    QTest::newRow("number") << QVariant(12.5) << 12.5;
    QTest::newRow("numeric text") << QVariant("12.5") << 12.5;
    QTest::newRow("NULL") << QVariant(QMetaType(QMetaType::Double)) << 0.0;
    QTest::newRow("words") << QVariant("zwölf") << 0.0;
    QTest::newRow("nan") << QVariant("nan") << 0.0;
    QTest::newRow("inf") << QVariant("inf") << 0.0;
    QTest::newRow("-inf") << QVariant("-inf") << 0.0;
    QTest::newRow("1e999") << QVariant("1e999") << 0.0;
}

void StoreTest::storedAmountsThatAreNoNumberReadAsZero()
{
    QFETCH(QVariant, stored);
    QFETCH(double, value);
    TestHome home;
    QVERIFY(home.ok());
    const QString app = createTestApplication();
    // A DOUBLE column keeps text that does not look like a number as text.
    QVERIFY(store::execute("UPDATE LIVING SET LIV_RENT_BRUTTO=? WHERE LIV_IDENT=?", {stored, app}));
    store::Rows rows = store::select("SELECT LIV_RENT_BRUTTO FROM LIVING WHERE LIV_IDENT=?", {app});
    QVERIFY(rows.next());
    // amount() turns a number or numeric text into that number, and anything else, including NULL,
    // nan, the infinities and 1e999, into 0.
    QCOMPARE(rows.amount("LIV_RENT_BRUTTO"), value);
}

void StoreTest::settingsAreWrittenOrSayWhyNot()
{
    TestHome home(false);
    QVERIFY(home.ok());
    QString error;
    QVERIFY2(store::writeSetting("MONEY", "CHILD", "{0A000000-0000-4000-8000-000000000002}", &error), qPrintable(error));
    QCOMPARE(store::readSetting("MONEY", "CHILD"), QString("{0A000000-0000-4000-8000-000000000002}"));
    // A key that was never written reads as an empty string.
    QCOMPARE(store::readSetting("MONEY", "NOTHING"), QString());
    const QString file = home.file("SETTING.INI");
    const QByteArray before = fileHash(file);
    bool written = true;
    {
        OtherUser user(home.path());
        // The file is made read-only inside OtherUser's scope and made writable again before
        // leaving it, so the checks run after cleanup.
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
        written = store::writeSetting("MONEY", "CHILD", "{0B000000-0000-4000-8000-000000000002}", &error);
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QVERIFY(!written);
    // The failed write must name the file, leave it byte for byte unchanged, and keep the earlier
    // value readable.
    QVERIFY2(error.contains("SETTING.INI") && error.contains("nicht gespeichert"), qPrintable(error));
    QCOMPARE(fileHash(file), before);
    QCOMPARE(store::readSetting("MONEY", "CHILD"), QString("{0A000000-0000-4000-8000-000000000002}"));
}

void StoreTest::amountsAreShownInGerman()
{
    // formatMoneyLabel puts € directly after the digits. formatMoneyGrid puts a blank before it
    // and rounds to cents: -1234567.891 becomes -1.234.567,89 €.
    QCOMPARE(store::formatMoneyLabel(1234.5), QString("1.234,50€"));
    QCOMPARE(store::formatMoneyGrid(-1234567.891), QString("-1.234.567,89 €"));
    // What remains of subtracting equal sums is zero, not "-0,00".
    QCOMPARE(store::formatAmount(0.1 + 0.2 - 0.3 - 1e-9), QString("0,00"));
    // -0.004 rounds to zero and is shown without a minus sign.
    QCOMPARE(store::formatAmount(-0.004), QString("0,00"));
}

QTEST_MAIN(StoreTest)
#include "tst_store.moc"
