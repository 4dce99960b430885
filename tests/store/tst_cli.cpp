// velmora-cli from outside, as a probe would run it: bad files, damaged databases, a second writer.
// Every refusal has exit code 1, a German message, and leaves the stored applications as they were.

#include "InstanceLock.h"
#include "TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

const QString kStored = "{0A000000-0000-4000-8000-000000000001}";
const QString kStoredChild = "{0A000000-0000-4000-8000-000000000002}";
const QString kNew = "{0B000000-0000-4000-8000-000000000001}";
const QString kNewChild = "{0B000000-0000-4000-8000-000000000002}";

// Builds an application file with one MAINHEADER row, two PERSON rows and one VERGIRO row. The
// first person shares the application's identifier and has PRS_TYPE 0; the second is the child
// with PRS_TYPE 2, and both point at the header. `change` edits the tables before they are wrapped
// in the format and version envelope.
QByteArray applicationFile(const QString& ident, const QString& name, const QString& child,
                           const std::function<void(QJsonObject&)>& change = {})
{
    QJsonObject tables;
    tables.insert("MAINHEADER", QJsonArray{QJsonObject{{"BDG_IDENT", ident}, {"BDG_SIGN", name}}});
    tables.insert("PERSON", QJsonArray{QJsonObject{{"PRS_IDENT", ident}, {"PRS_INDEX_MAINHEADER", ident}, {"PRS_TYPE", 0}},
                                       QJsonObject{{"PRS_IDENT", child}, {"PRS_INDEX_MAINHEADER", ident}, {"PRS_TYPE", 2}}});
    // The giro identifier takes the third character of `ident`, so kStored yields
    // "{0D000000-0000-4000-8000-00000000000A}" and kNew ends in "B". Stored and new applications
    // therefore never share a giro row; with "DUMMY" the character is "M".
    tables.insert("VERGIRO", QJsonArray{QJsonObject{{"GRO_IDENT", "{0D000000-0000-4000-8000-00000000000" + ident.mid(2, 1) + "}"},
                                                    {"GRO_INDEX_MAINHEADER", ident}, {"GRO_BRUTTO", 1136.8}}});
    if (change)
        change(tables);
    return QJsonDocument(QJsonObject{{"format", "velmora-application"}, {"version", 1}, {"tables", tables}}).toJson();
}

// Returns the SHA-256 of the whole file, or an empty array when it cannot be opened, so two
// unreadable states compare equal.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Truncate replaces any earlier content, and the size comparison checks that every byte was
// written.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(content), content.size());
}

} // namespace

// Each slot builds its own program folder in m_home, drives velmora-cli through cli() and drops
// the folder again at the end.
class CliTest : public QObject {
    Q_OBJECT
private slots:
    void importRefusesFromOutside_data();
    void importRefusesFromOutside();
    void importTakesAnOverdrawnAccount();
    void listShowsNoControlCharacter();
    void exportIsPrivateAndWhole();
    void initRefusesAnIncompleteDictionary_data();
    void initRefusesAnIncompleteDictionary();
    void damagedDatabaseIsRefused_data();
    void damagedDatabaseIsRefused();
    void importWaitsForNoOtherWriter_data();
    void importWaitsForNoOtherWriter();

private:
    // Runs the command line on the test's program folder; as the user nobody when `other` is set and
    // the test runs as root, since root writes read-only files.
    Run cli(const QStringList& args, bool other = false) const;
    // Replaced at the start of every test or data row; cli() passes its path as --home.
    std::unique_ptr<TestHome> m_home;
};

// Prepends `--home <path>` to every call and returns exit code, standard output and standard error
// in that order, each read as UTF-8. setpriv is used only when running as root; otherwise `other`
// has no effect and the program runs as the current user.
Run CliTest::cli(const QStringList& args, bool other) const
{
    QProcess p;
    QStringList call = QStringList{"--home", m_home->path()} + args;
    if (other && geteuid() == 0)
        p.start("setpriv", QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", VELMORA_CLI} + call);
    else
        p.start(VELMORA_CLI, call);
    // A run still going after 60 seconds yields a default Run instead of the output of an
    // unfinished process.
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// When `special` is empty, `content` is written as the probe file; otherwise `special` names a
// kind of file made by hand. `reason` must appear in standard error.
void CliTest::importRefusesFromOutside_data()
{
    QTest::addColumn<QByteArray>("content"); // the file to import; special files by name below
    QTest::addColumn<QString>("special");
    QTest::addColumn<QString>("reason");
    // Every JSON row starts from a valid new application under kNew and breaks exactly one thing.
    const auto changed = [](const std::function<void(QJsonObject&)>& change) {
        return applicationFile(kNew, "Neu", kNewChild, change);
    };
    // Replaces VERGIRO with a single row under a fixed identifier plus the given columns. A row
    // without GRO_BRUTTO carries no amount at all.
    const auto giro = [](const QJsonObject& values) {
        return [values](QJsonObject& tables) {
            QJsonObject row{{"GRO_IDENT", "{0E000000-0000-4000-8000-000000000001}"}};
            for (auto it = values.begin(); it != values.end(); ++it)
                row.insert(it.key(), it.value());
            tables.insert("VERGIRO", QJsonArray{row});
        };
    };
    // The file's only giro row hangs off the application already stored, not the one being
    // imported.
    QTest::newRow("account for the stored application")
        << changed(giro({{"GRO_INDEX_MAINHEADER", kStored}})) << "" << "gehört nicht zum übernommenen Antrag";
    // Only the second person points at the stored header. The message counts rows from 1, so
    // PERSON index 1 is reported as "Zeile 2".
    QTest::newRow("person for the stored application") << changed([](QJsonObject& t) {
        t.insert("PERSON", QJsonArray{QJsonObject{{"PRS_IDENT", kNew}, {"PRS_INDEX_MAINHEADER", kNew}, {"PRS_TYPE", 0}},
                                      QJsonObject{{"PRS_IDENT", kNewChild}, {"PRS_INDEX_MAINHEADER", kStored}, {"PRS_TYPE", 2}}});
    }) << "" << "Tabelle PERSON, Zeile 2, Spalte PRS_INDEX_MAINHEADER";
    // The income row belongs to the new header, but its person is the stored child.
    QTest::newRow("income of a stored person") << changed([](QJsonObject& t) {
        t.insert("MONEYINANY", QJsonArray{QJsonObject{{"MIA_IDENT", "{0E000000-0000-4000-8000-000000000002}"},
                                                      {"MIA_INDEX_MAINHEADER", kNew}, {"MIA_INDEX_PERSON", kStoredChild}}});
    }) << "" << "ist keine Person des übernommenen Antrags";
    // The header identifier belongs to no application, neither stored nor in the file.
    QTest::newRow("orphan") << changed(giro({{"GRO_INDEX_MAINHEADER", "{0F000000-0000-4000-8000-000000000001}"}})) << ""
                            << "gehört nicht zum übernommenen Antrag";
    // "DUMMY" becomes the header, the first person's identifier and part of the giro identifier at
    // once; the message names the header's value.
    QTest::newRow("application DUMMY") << applicationFile("DUMMY", "Neu", kNewChild) << "" << "\"DUMMY\" ist keine Kennung";
    QTest::newRow("object as text") << changed(giro({{"GRO_INDEX_MAINHEADER", kNew}, {"GRO_BANK", QJsonObject{{"x", 1}}}}))
                                    << "" << "Spalte GRO_BANK: erwartet einen Text";
    QTest::newRow("text as amount") << changed(giro({{"GRO_INDEX_MAINHEADER", kNew}, {"GRO_BRUTTO", "viel"}})) << ""
                                    << "Spalte GRO_BRUTTO: erwartet eine Zahl";
    QTest::newRow("NUL") << changed(giro({{"GRO_INDEX_MAINHEADER", kNew}, {"GRO_BANK", QString("Bank") + QChar(0)}}))
                         << "" << "Nullzeichen";
    // At 100000 characters, the name is far beyond the 50-character limit named in the message.
    QTest::newRow("huge name") << applicationFile(kNew, QString(100000, 'N'), kNewChild) << ""
                               << "länger als 50 Zeichen";
    // The child-money amount must be refused when negative, unlike the giro balance in
    // importTakesAnOverdrawnAccount.
    QTest::newRow("negative amount") << changed([](QJsonObject& t) {
        QJsonArray headers = t.value("MAINHEADER").toArray();
        QJsonObject header = headers.first().toObject();
        header.insert("BDG_CHILDMONEY_BRUTTO", -500);
        t.insert("MAINHEADER", QJsonArray{header});
    }) << "" << "Spalte BDG_CHILDMONEY_BRUTTO: negative Beträge sind hier nicht möglich";
    // The control characters sit in the application name itself, which list later prints.
    QTest::newRow("escape sequence in the application's name")
        << applicationFile(kNew, "Neu\x1b]0;Titel\x07\x1b[2J", kNewChild) << ""
        << "Spalte BDG_SIGN: ein Name darf keine Steuerzeichen";
    // Index 1 is the child from applicationFile; the line break goes into its PRS_VNAME.
    QTest::newRow("line break in a person's name") << changed([](QJsonObject& t) {
        QJsonArray persons = t.value("PERSON").toArray();
        QJsonObject child = persons.at(1).toObject();
        child.insert("PRS_VNAME", "Kai\nZweite Zeile");
        persons.replace(1, child);
        t.insert("PERSON", persons);
    }) << "" << "Spalte PRS_VNAME: ein Name darf keine Steuerzeichen";
    QTest::newRow("a list, not an application") << QByteArray("[1,2,3]") << "" << "ist kein Velmora-Antrag";
    // The colon is missing after "format"; the parser message is expected in German, followed by a
    // character position.
    QTest::newRow("broken JSON, in German") << QByteArray("{\"format\" 1}") << ""
                                            << "kein gültiges JSON: nach einem Namen fehlt der Doppelpunkt (bei Zeichen";
    // /dev/zero never ends, so it has to be refused by its file type before anything is read.
    QTest::newRow("endless device") << QByteArray() << "/dev/zero" << "keine gewöhnliche Datei";
    // The file is made by resizing, not by writing 100 MB.
    QTest::newRow("over 100 MB") << QByteArray() << "sparse" << "größer als 100 MB";
    QTest::newRow("folder") << QByteArray() << "folder" << "keine gewöhnliche Datei";
    QTest::newRow("missing") << QByteArray() << "missing" << "kann nicht gelesen werden";
}

// Stores "Da" and keeps its export, then offers the probe. The refusal must have exit code 1 and
// the reason, and afterwards list and export must match the state before the import.
void CliTest::importRefusesFromOutside()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, special);
    QFETCH(QString, reason);
    m_home = std::make_unique<TestHome>(false);
    QVERIFY(m_home->ok());
    const QString stored = m_home->file("stored.json");
    writeFile(stored, applicationFile(kStored, "Da", kStoredChild));
    Run r = cli({"import", stored});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const Run before = cli({"export", "Da"});
    QCOMPARE(before.exitCode, 0);

    QString file = m_home->file("probe.json");
    // The device path is used as it is, in place of probe.json.
    if (special == "/dev/zero")
        file = special;
    else if (special == "sparse") {
        // "{" followed by zero bytes up to 100*1024*1024+1 = 104857601 bytes, one byte over 100
        // MB, so the size check must refuse it before any parsing.
        writeFile(file, "{");
        QVERIFY(QFile::resize(file, 100 * 1024 * 1024 + 1));
    }
    else if (special == "folder")
        QVERIFY(QDir().mkpath(file));
    else if (special.isEmpty())
        writeFile(file, content);
    r = cli({"import", file});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(reason), qPrintable(r.err));
    // Exactly one line, so nothing from the refused file was added.
    QCOMPARE(cli({"list"}).out, QString("Da\n"));
    // Byte-identical export output shows the stored rows were not touched either.
    QCOMPARE(cli({"export", "Da"}).out, before.out);
    // Drops the home so the next data row starts from a fresh one.
    m_home.reset();
}

void CliTest::importTakesAnOverdrawnAccount()
{
    // The giro balance is the one amount the dialogs take below 0; import takes it too.
    m_home = std::make_unique<TestHome>(false);
    QVERIFY(m_home->ok());
    const QString file = m_home->file("overdrawn.json");
    writeFile(file, applicationFile(kNew, "Im Minus", kNewChild, [](QJsonObject& t) {
        // Copies the only giro row, sets the overdrawn balance and puts it back as the only row.
        QJsonObject giro = t.value("VERGIRO").toArray().first().toObject();
        giro.insert("GRO_BRUTTO", -250.5);
        t.insert("VERGIRO", QJsonArray{giro});
    }));
    const Run r = cli({"import", file});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QJsonObject exported = QJsonDocument::fromJson(cli({"export", "Im Minus"}).out.toUtf8()).object();
    // -250.5 is exactly representable as a double, so it must come back unchanged through import
    // and export.
    QCOMPARE(exported.value("tables").toObject().value("VERGIRO").toArray().first().toObject().value("GRO_BRUTTO").toDouble(),
             -250.5);
    m_home.reset();
}

void CliTest::listShowsNoControlCharacter()
{
    // A name stored before such names were refused must not clear the screen of whoever lists it.
    m_home = std::make_unique<TestHome>(false);
    QVERIFY(m_home->ok());
    const QString stored = m_home->file("stored.json");
    writeFile(stored, applicationFile(kStored, "Da", kStoredChild));
    QCOMPARE(cli({"import", stored}).exitCode, 0);
    {
        // The name is written with SQL straight into the command line's database, past the import
        // checks that would refuse it.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "probe");
        db.setDatabaseName(m_home->file("Daten/Default/REDIR.sqlite"));
        QVERIFY(db.open());
        // The query and database live inside the block so that removeDatabase finds no open handle
        // on "probe".
        QSqlQuery q(db);
        // No WHERE clause is needed: only "Da" is stored.
        QVERIFY(q.prepare("UPDATE MAINHEADER SET BDG_SIGN=?"));
        q.addBindValue(QString("Da\x1b[2J\nZweite"));
        QVERIFY(q.exec());
        db.close();
    }
    QSqlDatabase::removeDatabase("probe");
    // ESC and the line break each become U+FFFD, while the printable "[2J" stays. The final "\n"
    // is list's own line separator.
    QCOMPARE(cli({"list"}).out, QString("Da\uFFFD[2J\uFFFDZweite\n"));
    m_home.reset();
}

void CliTest::initRefusesAnIncompleteDictionary_data()
{
    QTest::addColumn<QByteArray>("dictionary");
    // None of the three dictionaries defines the program's tables.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("comments only") << QByteArray("-- nothing here\n-- at all\n");
    QTest::newRow("a table that is not the program's") << QByteArray("CREATE TABLE X (A TEXT);\n");
}

void CliTest::initRefusesAnIncompleteDictionary()
{
    QFETCH(QByteArray, dictionary);
    m_home = std::make_unique<TestHome>(false);
    QVERIFY(m_home->ok());
    // The existing database is deleted, so init has to build one from the dictionary written next.
    QVERIFY(QFile::remove(m_home->file("Daten/Default/REDIR.sqlite")));
    writeFile(m_home->file("Daten/Default/schema.sql"), dictionary);
    const Run r = cli({"init"});
    QCOMPARE(r.exitCode, 1);
    // The refusal must name the data folder and say that no database will be created.
    QVERIFY2(r.err.contains("Das Datenverzeichnis") && r.err.contains("es wird keine Datenbank angelegt"), qPrintable(r.err));
    // Nothing is left: no database, not even an empty one, and nothing half made beside it.
    QCOMPARE(QDir(m_home->file("Daten/Default")).entryList({"REDIR*"}, QDir::Files | QDir::Hidden), QStringList());
    // With no database created, list must fail too.
    QCOMPARE(cli({"list"}).exitCode, 1);
    m_home.reset();
}

void CliTest::exportIsPrivateAndWhole()
{
    m_home = std::make_unique<TestHome>(false);
    QVERIFY(m_home->ok());
    const QString stored = m_home->file("stored.json");
    writeFile(stored, applicationFile(kStored, "Da", kStoredChild));
    QCOMPARE(cli({"import", stored}).exitCode, 0);
    // The target lies outside the home folder; the directory is removed when the function returns.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("da.json");
    writeFile(target, "an earlier export");
    // The earlier file is readable by others, so a bare overwrite that keeps its mode would fail
    // the check below.
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    const Run r = cli({"export", "Da", target});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const auto permissions = QFile::permissions(target);
    QVERIFY(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Owner read and write are the only permission bits allowed.
    QVERIFY(!(permissions & (QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                             QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
                             QFileDevice::ExeOther)));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QJsonObject document = QJsonDocument::fromJson(f.readAll()).object();
    QCOMPARE(document.value("tables").toObject().value("MAINHEADER").toArray().first().toObject().value("BDG_SIGN").toString(),
             QString("Da"));
    // Nothing of the writing is left beside it.
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"da.json"});
    m_home.reset();
}

void CliTest::damagedDatabaseIsRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reason");
    // Each damage kind is paired with both a reading and a creating command where it applies.
    QTest::newRow("0-byte file, list") << "empty" << "list" << "ist leer (0 Byte)";
    QTest::newRow("0-byte file, init") << "empty" << "init" << "ist leer (0 Byte)";
    QTest::newRow("folder, list") << "folder" << "list" << "liegt ein Ordner";
    QTest::newRow("folder, init") << "folder" << "init" << "liegt ein Ordner";
    QTest::newRow("read-only WAL database") << "read-only" << "list" << "kann nicht beschrieben werden";
    QTest::newRow("read-only folder") << "read-only folder" << "list" << "kann nicht beschrieben werden";
}

void CliTest::damagedDatabaseIsRefused()
{
    QFETCH(QString, damage);
    QFETCH(QString, command);
    QFETCH(QString, reason);
    m_home = std::make_unique<TestHome>(false);
    QVERIFY(m_home->ok());
    const QString db = m_home->file("Daten/Default/REDIR.sqlite");
    // The first list run creates and opens the database; each damage kind is then applied to that
    // file.
    QCOMPARE(cli({"list"}).exitCode, 0); // leaves the database in WAL mode
    if (damage == "empty" || damage == "folder") {
        QVERIFY(QFile::remove(db));
        if (damage == "empty")
            writeFile(db, {});
        else
            QVERIFY(QDir().mkpath(db));
    }
    // Only the read-only rows run as nobody, because root writes read-only files.
    const bool other = damage.startsWith("read-only");
    if (other && geteuid() == 0) {
        // The user nobody owns the program folder and may not write what is made read-only.
        QVERIFY(QProcess::execute("chown", {"-R", "65534:65534", m_home->path()}) == 0);
    }
    if (damage == "read-only")
        QVERIFY(QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    if (damage == "read-only folder")
        QVERIFY(QFile::setPermissions(m_home->file("Daten/Default"), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                                      QFileDevice::ReadOther | QFileDevice::ExeOther));
    // For a folder the hash is empty before and after, so only the isDir and size checks say
    // anything there.
    const QByteArray before = fileHash(db);
    const qint64 size = QFileInfo(db).size();
    const Run r = cli({command}, other);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(reason), qPrintable(r.err));
    // The refused command must neither turn the folder back into a file nor create a file in its
    // place.
    QCOMPARE(QFileInfo(db).isDir(), damage == "folder");
    QCOMPARE(QFileInfo(db).size(), size);
    QCOMPARE(fileHash(db), before);
    // Write access to the data folder is restored in every row, damaged or not, before the home is
    // dropped.
    QFile::setPermissions(m_home->file("Daten/Default"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_home.reset();
}

void CliTest::importWaitsForNoOtherWriter_data()
{
    QTest::addColumn<bool>("readOnlyProgramFolder");
    // Each case runs twice: with a writable home and with a home whose owner may only read and
    // enter it.
    QTest::newRow("program folder writable") << false;
    QTest::newRow("program folder read-only") << true;
}

void CliTest::importWaitsForNoOtherWriter()
{
    QFETCH(bool, readOnlyProgramFolder);
    m_home = std::make_unique<TestHome>(false);
    QVERIFY(m_home->ok());
    const QString stored = m_home->file("stored.json");
    writeFile(stored, applicationFile(kStored, "Da", kStoredChild));
    QCOMPARE(cli({"import", stored}).exitCode, 0);
    const QString probe = m_home->file("neu.json");
    writeFile(probe, applicationFile(kNew, "Neu", kNewChild));
    // The command line runs as the user nobody where the test runs as root, so that the read-only
    // program folder binds it; the desktop program's lock is taken by the test itself.
    if (geteuid() == 0)
        QVERIFY(QProcess::execute("chown", {"-R", "65534:65534", m_home->path()}) == 0);
    // Mode 0505 on the home itself; the import below must still succeed once the lock is gone.
    if (readOnlyProgramFolder)
        QVERIFY(QFile::setPermissions(m_home->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                          QFileDevice::ReadOther | QFileDevice::ExeOther));
    // Holds the same lock the desktop program takes on this home while the command line runs
    // beside it.
    InstanceLock desktop(m_home->path());
    QVERIFY(desktop.acquire());
    // All three runs happen before any check, because a failing QCOMPARE returns early and would
    // skip the release below.
    const Run refused = cli({"import", probe}, true);
    const Run listed = cli({"list"}, true);
    desktop.release();
    const Run imported = cli({"import", probe}, true);
    // Write access is restored before the checks for the same reason, so a failure cannot leave
    // the home read-only.
    QFile::setPermissions(m_home->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains("Velmora ist geöffnet"), qPrintable(refused.err));
    // Reading commands may run beside it.
    QCOMPARE(listed.exitCode, 0);
    QCOMPARE(listed.out, QString("Da\n"));
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    // The stored application comes first, then the new one, proving the second import went
    // through.
    QCOMPARE(cli({"list"}).out, QString("Da\nNeu\n"));
    m_home.reset();
}

// Runs the slots with a core application only, without a GUI.
QTEST_GUILESS_MAIN(CliTest)
#include "tst_cli.moc"
