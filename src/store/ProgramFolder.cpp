#include "ProgramFolder.h"

#include "Schema.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace store {

namespace {

bool isDatabaseFile(const QString& relative)
{
    return relative.startsWith(kDatabaseFile);
}

bool copyMissing(const QDir& from, const QDir& to, const QString& relative, QString* error)
{
    const QString source = from.filePath(relative);
    const QString target = to.filePath(relative);
    if (QFileInfo::exists(target))
        return true;
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!QFile::copy(source, target)) {
        if (error)
            *error = QStringLiteral("Die Datei %1 kann nicht nach %2 kopiert werden.").arg(source, target);
        return false;
    }
    // Installed files may be read-only; the copy in a program folder belongs to its user.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    return true;
}

// The user's folder is private: it holds the applications' personal data. A folder that needs a database
// and takes no file is named in the message rather than the file that could not be made in it.
bool makeUserFolder(const QString& folder, bool needsDatabase, QString* error)
{
    const QString shown = QDir::toNativeSeparators(folder);
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("Der Ordner für Ihre Antragsdaten %1 kann nicht angelegt werden. Bitte "
                                        "sorgen Sie dafür, dass Sie in seinem übergeordneten Ordner schreiben "
                                        "dürfen.")
                             .arg(shown);
            return false;
        }
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Trying is the one answer that holds for every reason (permissions, a read-only mount, another
    // effective user); the permission bits alone would not tell.
    if (needsDatabase && !QTemporaryFile(QDir(folder).filePath(QStringLiteral(".velmora-XXXXXX"))).open()) {
        if (error)
            *error = QStringLiteral("Der Ordner für Ihre Antragsdaten %1 ist schreibgeschützt. Velmora legt dort "
                                    "die Datenbank und Ihre Einstellungen ab; bitte sorgen Sie dafür, dass Sie "
                                    "in diesem Ordner schreiben dürfen.")
                         .arg(shown);
        return false;
    }
    return true;
}

} // namespace

bool initializeProgramFolder(const ProgramFolders& folders, QString* error)
{
    const QDir to(folders.user);
    const QDir from(folders.installation);
    const QString database = to.filePath(kDatabaseFile);
    if (!makeUserFolder(to.absolutePath(), !QFileInfo::exists(database), error))
        return false;
    if (to.absolutePath() != from.absolutePath()) {
        if (!folders.layered) {
            for (const QString& folder : {QStringLiteral("Daten"), QStringLiteral("Formulare")}) {
                QDirIterator it(from.filePath(folder), QDir::Files, QDirIterator::Subdirectories);
                while (it.hasNext()) {
                    const QString relative = from.relativeFilePath(it.next());
                    if (!isDatabaseFile(relative) && !copyMissing(from, to, relative, error))
                        return false;
                }
            }
        }
        if (QFileInfo::exists(from.filePath(QStringLiteral("SETTING.INI"))) &&
            !copyMissing(from, to, QStringLiteral("SETTING.INI"), error))
            return false;
    }
    // An existing database is kept as it is; but a file that only stands where it belongs, such as an
    // empty one or a folder, makes init fail rather than report a program folder that cannot start.
    if (QFileInfo::exists(database))
        return isVelmoraDatabase(database, error);
    return createDatabase(database, lookupPath(folders, QStringLiteral("Daten/Default/schema.sql")), error);
}

bool initializeProgramFolder(const QString& target, const QString& installation, QString* error)
{
    return initializeProgramFolder(ProgramFolders{installation, target, false}, error);
}

bool prepareFirstStart(const ProgramFolders& folders, QString* error)
{
    if (!folders.layered || QFileInfo::exists(QDir(folders.user).filePath(kDatabaseFile)))
        return true;
    return initializeProgramFolder(folders, error);
}

} // namespace store
