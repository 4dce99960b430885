/*
 * Decides whether an output path may be written, then writes it through QSaveFile. checkPlace
 * resolves the path through links and asks protectedPlace whether the result is one of the
 * program's own files. It then uses stat to check that an existing target is of the wanted kind,
 * and checkOutputFile also requires the parent folder to exist. openOutputFile runs that check,
 * then opens the resolved path with owner-only permissions, and writeOutputFile writes and commits
 * on top of it. Every refusal fills the caller's error string with a German message and returns
 * false.
 */
#include "OutputTarget.h"

#include "InstanceLock.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace store {

namespace {

// The absolute path `path` stands for once every symbolic link is followed, as the writing itself
// would follow them; parts that do not exist yet are kept as named below the deepest existing folder.
QString resolved(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    // Only the final component is followed link by link here, for at most 64 hops, so a cycle of
    // links still ends; the folders above it are resolved by canonicalFilePath below.
    for (int hops = 0; hops < 64; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            break;
        current = info.symLinkTarget();
    }
    current = QDir::cleanPath(current);
    QString missing;
    // A dangling link counts as present, so its name is kept rather than climbed past. Example:
    // for /srv/out/new/a.pdf where only /srv/out exists, missing becomes new/a.pdf and the result
    // is the canonical /srv/out followed by /new/a.pdf.
    while (!QFileInfo(current).exists() && !QFileInfo(current).isSymLink() && current != QLatin1String("/")) {
        const QFileInfo info(current);
        missing = missing.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + missing;
        current = info.absolutePath();
    }
    const QString existing = QFileInfo(current).canonicalFilePath();
    const QString base = existing.isEmpty() ? current : existing;
    if (missing.isEmpty())
        return base;
    return base == QLatin1String("/") ? base + missing : base + QLatin1Char('/') + missing;
}

bool within(const QString& path, const QString& folder)
{
    // The added slash keeps a sibling such as /p/Datenbank from counting as inside /p/Daten.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The program's own files no output may replace, from the program folder and the installation.
QString protectedPlace(const QString& target, const QString& shown)
{
    // Both sides are resolved paths, so a link or a relative name that leads to the database is
    // caught as well.
    const QString database = resolved(databasePath());
    for (const char* companion : {"", "-wal", "-shm", "-journal"})
        if (target == database + QLatin1String(companion))
            return QStringLiteral("%1 ist die Datenbank des Programms oder eine ihrer Begleitdateien").arg(shown);
    if (target == resolved(InstanceLock(programFolder()).fallbackPath()))
        return QStringLiteral("%1 ist die Sperrdatei des Programms").arg(shown);
    const ProgramFolders program = programFolders();
    // Installed, the installation holds nothing but the program's own files.
    if (program.layered && within(target, resolved(program.installation)))
        return QStringLiteral("%1 liegt im Installationsordner des Programms").arg(shown);
    QStringList folders = program.lookup();
    // A build tree run with $VELMORA_HOME elsewhere still has its own files beside the executable.
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
    for (const QString& folder : folders) {
        for (const QString& data : {QStringLiteral("Daten"), QStringLiteral("Formulare")})
            if (within(target, resolved(QDir(folder).filePath(data))))
                return QStringLiteral("%1 liegt im Ordner %2 des Programms").arg(shown, data);
        if (target == resolved(QDir(folder).filePath(QStringLiteral("SETTING.INI"))))
            return QStringLiteral("%1 ist die Einstellungsdatei des Programms").arg(shown);
    }
    return {};
}

// What `path` names, with the place a link leads to, for the messages.
QString shownName(const QString& path, const QString& target)
{
    const QString named = QDir::toNativeSeparators(path);
    if (QFileInfo(path).absoluteFilePath() == target)
        return named;
    return QStringLiteral("%1 (die Verknüpfung führt zu %2)").arg(named, QDir::toNativeSeparators(target));
}

bool refused(const QString& reason, QString* error)
{
    *error = reason + QStringLiteral("; dorthin wird nichts geschrieben. Bitte wählen Sie einen anderen Ort.");
    return false;
}

// Checks the place an output goes to; `target` receives it with every link resolved.
bool checkPlace(const QString& path, bool folder, QString* target, QString* error)
{
    if (path.isEmpty()) {
        *error = QStringLiteral("Es fehlt der Name der Datei, in die geschrieben werden soll.");
        return false;
    }
    *target = resolved(path);
    const QString shown = shownName(path, *target);
    if (const QString place = protectedPlace(*target, shown); !place.isEmpty())
        return refused(place, error);
    // A failing stat, as for a file not yet made, passes the check: only an existing target must
    // be of the wanted kind.
    struct stat status {};
    if (::stat(QFile::encodeName(*target).constData(), &status) == 0) {
        if (folder && !S_ISDIR(status.st_mode))
            return refused(QStringLiteral("%1 ist kein Ordner").arg(shown), error);
        if (!folder && !S_ISREG(status.st_mode))
            return refused(QStringLiteral("%1 ist keine gewöhnliche Datei, sondern ein Ordner, ein Gerät, eine "
                                          "Pipe oder ein Socket")
                               .arg(shown),
                           error);
    }
    return true;
}

} // namespace

bool checkOutputFile(const QString& path, QString* error)
{
    QString target;
    if (!checkPlace(path, false, &target, error))
        return false;
    // The folder is taken from the resolved target, so for a link to a file elsewhere it is the
    // folder the link leads to that must exist.
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir()) {
        *error = QStringLiteral("Die Datei %1 kann nicht geschrieben werden: den Ordner %2 gibt es nicht.")
                     .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
        return false;
    }
    return true;
}

bool checkOutputFolder(const QString& folder, QString* error)
{
    QString target;
    return checkPlace(folder, true, &target, error);
}

bool openOutputFile(QSaveFile& file, QString* error, LinkAtTarget link)
{
    const QString path = file.fileName();
    // With Replace, a link standing at the name is removed first, so the check and the write then
    // concern the plain name instead of the place the link led to.
    if (link == LinkAtTarget::Replace && QFileInfo(path).isSymLink() && !QFile::remove(path)) {
        *error = QStringLiteral("Die Verknüpfung %1 kann nicht ersetzt werden.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!checkOutputFile(path, error))
        return false;
    // Written where the check looked, not where a link put there meanwhile would lead.
    file.setFileName(resolved(path));
    // Owner read and write only, since output holds personal data; on either failure cancelWriting
    // marks the save so that nothing replaces an existing file.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *error = QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

bool writeOutputFile(const QString& path, const QByteArray& bytes, QString* error, LinkAtTarget link)
{
    QSaveFile file(path);
    if (!openOutputFile(file, error, link))
        return false;
    // A short write counts as a failure too; commit is the step that puts the finished file in
    // place of the target, so until it succeeds the old file stays as it was.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace store
