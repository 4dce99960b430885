#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <algorithm>

namespace store {

QStringList ProgramFolders::lookup() const
{
    if (layered)
        return {user, installation};
    return {user};
}

ProgramFolders decideProgramFolders(const QString& executableFolder, const QProcessEnvironment& environment)
{
    const QDir executable(executableFolder);
    const QString share = executable.absoluteFilePath(QStringLiteral("../share/velmora"));
    const bool installed = executable.dirName() == QLatin1String("bin") && QFileInfo(share).isDir();

    ProgramFolders folders;
    folders.installation = installed ? QDir::cleanPath(share) : executable.absolutePath();
    const QString home = environment.value(QStringLiteral("VELMORA_HOME"));
    if (!home.isEmpty()) {
        folders.user = QDir(home).absolutePath();
    } else if (installed) {
        // A relative XDG_DATA_HOME is invalid and to be ignored, as the XDG base directory rules say.
        QString data = environment.value(QStringLiteral("XDG_DATA_HOME"));
        if (!QDir::isAbsolutePath(data))
            data = QDir(environment.value(QStringLiteral("HOME"), QDir::homePath()))
                       .filePath(QStringLiteral(".local/share"));
        folders.user = QDir::cleanPath(QDir(data).filePath(QStringLiteral("velmora")));
        folders.layered = true;
    } else {
        folders.user = folders.installation;
    }
    return folders;
}

ProgramFolders programFolders()
{
    return decideProgramFolders(QCoreApplication::applicationDirPath(), QProcessEnvironment::systemEnvironment());
}

QString programFolder() { return programFolders().user; }

QString lookupPath(const ProgramFolders& folders, const QString& relative)
{
    const QStringList order = folders.lookup();
    for (const QString& folder : order) {
        const QString path = QDir(folder).filePath(relative);
        if (QFileInfo::exists(path))
            return path;
    }
    return QDir(order.last()).filePath(relative);
}

QString programPath(const QString& relative) { return lookupPath(programFolders(), relative); }

QString userPath(const QString& relative) { return QDir(programFolder()).filePath(relative); }

QStringList programFiles(const QString& relativeFolder) { return lookupFiles(programFolders(), relativeFolder); }

QStringList lookupFiles(const ProgramFolders& folders, const QString& relativeFolder)
{
    QMap<QString, QString> files;
    const QStringList order = folders.lookup();
    // The installation's first, so that the user's file of the same name replaces it.
    for (auto folder = order.crbegin(); folder != order.crend(); ++folder) {
        const QDir dir(QDir(*folder).filePath(relativeFolder));
        for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            files.insert(entry.fileName(), entry.absoluteFilePath());
    }
    QStringList names = files.keys();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList paths;
    for (const QString& name : names)
        paths << files.value(name);
    return paths;
}

QString databasePath() { return userPath(kDatabaseFile); }

} // namespace store
