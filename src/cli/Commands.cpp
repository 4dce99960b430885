/*
 * Shared helpers of the command-line commands, together with the init, list, export and import
 * commands. The helpers read the application name and date from the arguments, open the single
 * database connection through the global MainObject, take the writer lock, and select the named
 * application by storing its identifier and name on MainObject. openDatabase has to run before
 * openApplicationNamed, because the lookup queries that connection. Each command writes German
 * messages to stderr and its results to stdout. It returns 0 on success, 1 when an action is
 * refused or fails, and 2 on a wrong call.
 */
#include "Commands.h"

#include "InstanceLock.h"
#include "OutputTarget.h"
#include "Paths.h"
#include "ProgramFolder.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "Transfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace cli {

namespace {

// Function-local statics, so every helper in this file writes through the same stream objects,
// each created on first use.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

} // namespace

bool openDatabase()
{
    // MainObject is created only when none exists yet, so repeated calls reuse the same object and
    // its connection.
    if (!MainObject)
        MainObject = new TMainObject;
    if (MainObject->ConnectDatabase())
        return true;
    err() << "Fehler bei Verbindungsaufbau zur Datenbank!\n" << MainObject->ConnectError() << "\n";
    return false;
}

bool takeWriterLock(InstanceLock& lock, const QString& action)
{
    // Three failures are told apart: no lock could be made (the lock's own message), another
    // velmora-cli command holds it, or the desktop program holds it. The action text is placed
    // into the sentence, as in "…, bevor Sie einen Antrag übernehmen."
    if (lock.acquire())
        return true;
    if (!lock.heldByOther())
        err() << lock.message() << "\n";
    else if (lock.heldByCommandLine())
        err() << QStringLiteral("Ein anderer Befehl von velmora-cli arbeitet gerade mit dieser Datenbank. Bitte warten "
                                "Sie, bis er beendet ist, bevor Sie %1.")
                     .arg(action)
              << "\n";
    else
        err() << QStringLiteral("Velmora ist geöffnet und arbeitet mit dieser Datenbank. Bitte schließen Sie das "
                                "Programm, bevor Sie %1.")
                     .arg(action)
              << "\n";
    return false;
}

bool nameArgument(const QString& arg, QString* name, QString* error)
{
    // Command parsers test their own options before calling this, so any word starting with "--"
    // that still arrives here is an unknown option.
    if (arg.startsWith(QLatin1String("--"))) {
        *error = QStringLiteral("Unbekannte Angabe: %1").arg(arg);
        return false;
    }
    // A second bare word is refused rather than replacing the first name.
    if (!name->isEmpty()) {
        *error = QStringLiteral("Nur ein Antragsname ist möglich.");
        return false;
    }
    *name = arg;
    return true;
}

bool nameGiven(const QString& name, QString* error)
{
    if (name.isEmpty())
        *error = QStringLiteral("Der Name des Antrags fehlt.");
    return !name.isEmpty();
}

bool dateArgument(const QString& arg, QDate* day, QString* error)
{
    *day = QDate::fromString(arg, Qt::ISODate);
    // The length check also refuses any argument that is not exactly ten characters long, even
    // when Qt managed to parse a date from it.
    if (day->isValid() && arg.size() == 10)
        return true;
    *error = QStringLiteral("Das Datum muss die Form JJJJ-MM-TT haben, nicht „%1“.").arg(arg);
    return false;
}

bool openApplicationNamed(const QString& name)
{
    // The lookup is by BDG_SIGN, the visible name. An empty identifier, whether from no row or a
    // failed read, is reported as no such application.
    const QString ident = store::readText(store::selectValue(
        QStringLiteral("SELECT BDG_IDENT FROM MAINHEADER WHERE BDG_SIGN = ?"), {name}, store::OnError::Ignore));
    if (ident.isEmpty()) {
        err() << QStringLiteral("Es gibt keinen Antrag mit dem Namen \"%1\".").arg(name) << Qt::endl;
        return false;
    }
    // Both values are set; commands then read AntragIdent to address the application.
    MainObject->AntragIdent = ident;
    MainObject->AntragSign = name;
    return true;
}

int runInit(const QStringList& args)
{
    if (!args.isEmpty()) {
        err() << "init erwartet keine weiteren Angaben.\n";
        return 2;
    }
    QString error;
    // init only prepares the program folders and never opens the database.
    if (!store::initializeProgramFolder(store::programFolders(), &error)) {
        err() << error << "\n";
        return 1;
    }
    return 0;
}

int runList(const QStringList& args)
{
    if (!args.isEmpty()) {
        err() << "list erwartet keine weiteren Angaben.\n";
        return 2;
    }
    if (!openDatabase())
        return 1;
    store::Rows rows = store::select(QStringLiteral("SELECT BDG_SIGN FROM MAINHEADER ORDER BY BDG_SIGN"), {},
                                     store::OnError::Ignore);
    if (!rows.ok()) {
        err() << "Die Anträge können nicht gelesen werden.\n";
        return 1;
    }
    while (rows.next()) {
        // A name stored before control characters were refused must not steer the terminal.
        QString name = rows.text(QStringLiteral("BDG_SIGN"));
        for (QChar& c : name)
            if (c.category() == QChar::Other_Control)
                c = QChar::ReplacementCharacter;
        out() << name << "\n";
    }
    return 0;
}

int runExport(const QStringList& args)
{
    // One argument exports to stdout; two write the JSON into the named file.
    if (args.isEmpty() || args.size() > 2) {
        err() << "Aufruf: velmora-cli export NAME [DATEI]\n";
        return 2;
    }
    QString error;
    // The output file is checked before the database is opened, so a bad target fails before any
    // work is done.
    if (args.size() == 2 && !store::checkOutputFile(args.at(1), &error)) {
        err() << error << "\n";
        return 1;
    }
    if (!openDatabase())
        return 1;
    QByteArray json;
    if (!store::exportApplication(args.at(0), &json, &error)) {
        err() << error << "\n";
        return 1;
    }
    if (args.size() == 1) {
        out() << QString::fromUtf8(json);
        return 0;
    }
    if (!store::writeOutputFile(args.at(1), json, &error)) {
        err() << error << "\n";
        return 1;
    }
    return 0;
}

int runImport(const QStringList& args)
{
    if (args.size() != 1) {
        err() << "Aufruf: velmora-cli import DATEI\n";
        return 2;
    }
    const QFileInfo info(args.at(0));
    if (!info.isFile()) {
        err() << "Die Datei " << args.at(0) << " kann nicht gelesen werden"
              << (info.exists() ? " (keine gewöhnliche Datei).\n" : ".\n");
        return 1;
    }
    // The size check uses the file's metadata before reading. ">> 20" turns bytes into whole
    // mebibytes, so a limit of 16777216 bytes would print as 16.
    if (info.size() > store::kMaxImportBytes) {
        err() << "Die Datei " << args.at(0) << " ist größer als " << (store::kMaxImportBytes >> 20)
              << " MB und wird nicht übernommen.\n";
        return 1;
    }
    QFile file(args.at(0));
    if (!file.open(QIODevice::ReadOnly)) {
        err() << "Die Datei " << args.at(0) << " kann nicht gelesen werden.\n";
        return 1;
    }
    // One byte beyond the limit is enough to know that a file which grew meanwhile is too large.
    const QByteArray content = file.read(store::kMaxImportBytes + 1);
    // The desktop program writes every entry at once; an import beside it would write under its feet.
    InstanceLock lock(store::programFolder());
    // The lock is taken after the file is read and before the database is opened. `lock` stays in
    // scope until return, so it is held for the whole import.
    if (!takeWriterLock(lock, QStringLiteral("einen Antrag übernehmen")))
        return 1;
    if (!openDatabase())
        return 1;
    QString name;
    QString error;
    if (!store::importApplication(content, &name, &error)) {
        err() << error << "\n";
        return 1;
    }
    out() << "Antrag \"" << name << "\" übernommen.\n";
    return 0;
}

} // namespace cli
