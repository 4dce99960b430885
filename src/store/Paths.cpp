/*
 * Derives every program path from one folder: VELMORA_HOME made absolute when it is set, else the
 * executable's folder. isProgramFile compares canonical paths against that folder's Daten and its
 * database.
 */
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace store {

QString programFolder()
{
    const QString home = qEnvironmentVariable("VELMORA_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString programPath(const QString& relative) { return QDir(programFolder()).filePath(relative); }

QString databasePath() { return programPath("Daten/Default/REDIR.sqlite"); }

QString schemaPath() { return programPath("Daten/Default/schema.sql"); }

bool isProgramFile(const QString& target)
{
    const QFileInfo file(target);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    const QString data = QFileInfo(store::programPath(QStringLiteral("Daten"))).canonicalFilePath();
    // Canonical paths are empty for what does not exist, so a missing Daten folder or target
    // folder never matches here.
    if (!data.isEmpty() && !folder.isEmpty() &&
        (folder == data || folder.startsWith(data + QLatin1Char('/'))))
        return true;
    const QString database = QFileInfo(store::databasePath()).canonicalFilePath();
    const QString resolved = file.canonicalFilePath();
    // A prefix test, so REDIR.sqlite-wal and REDIR.sqlite-shm beside the database also count.
    return !database.isEmpty() && !resolved.isEmpty() && resolved.startsWith(database);
}

} // namespace store
