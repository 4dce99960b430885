#include "InstanceLock.h"

#include "Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString databaseOf(const QString& programFolder)
{
    return QDir(programFolder).absoluteFilePath(store::kDatabaseFile);
}

// A folder of this user alone: made with mode 0700, or found so (not a link, owned by the user).
bool privateFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    ::mkdir(name.constData(), 0700);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    return (status.st_mode & 077) == 0 || ::chmod(name.constData(), 0700) == 0;
}

} // namespace

InstanceLock::InstanceLock(const QString& programFolder) : m_folder(programFolder) {}

QString InstanceLock::fallbackPath() const
{
    // Not the runtime folder: the desktop program and a command started elsewhere may see different ones.
    const QString folder = QStringLiteral("/tmp/velmora-%1").arg(::geteuid());
    if (!privateFolder(folder))
        return {};
    const QString database = databaseOf(m_folder);
    const QString canonical = QFileInfo(database).canonicalFilePath();
    const QByteArray key = QCryptographicHash::hash((canonical.isEmpty() ? QDir::cleanPath(database) : canonical).toUtf8(),
                                                    QCryptographicHash::Sha256);
    return QDir(folder).filePath(QStringLiteral("%1.lock").arg(QString::fromLatin1(key.toHex().left(32))));
}

bool InstanceLock::acquire()
{
    m_message.clear();
    m_heldByOther = false;
    m_heldByCommandLine = false;
    if (m_lock && m_lock->isLocked())
        return true;
    QStringList tried;
    const QString beside = QDir(m_folder).absoluteFilePath(QStringLiteral("Daten/Default/velmora.lock"));
    for (int place = 0; place < 2; ++place) {
        // The fallback is asked for only when the database's folder admits no lock file.
        const QString path = place == 0 ? beside : fallbackPath();
        if (path.isEmpty())
            continue;
        tried << QDir::toNativeSeparators(path);
        auto lock = std::make_unique<QLockFile>(path);
        // The lock is held for the whole run; only a lock left by a program that no longer runs is stale.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            return true;
        }
        if (lock->error() == QLockFile::LockFailedError) {
            m_heldByOther = true;
            qint64 pid = 0;
            QString host;
            QString application;
            lock->getLockInfo(&pid, &host, &application);
            m_heldByCommandLine = application == commandLineName();
            m_message = m_heldByCommandLine
                            ? QStringLiteral("Velmora kann gerade nicht geöffnet werden.\n\n"
                                             "Ein Befehl von velmora-cli (Prozess %1) arbeitet mit dem Programmordner\n"
                                             "%2\n\nBitte warten Sie, bis er beendet ist, und starten Sie Velmora "
                                             "dann erneut.")
                                  .arg(pid)
                                  .arg(QDir::toNativeSeparators(m_folder))
                            : QStringLiteral("Velmora ist bereits geöffnet.\n\n"
                                             "Das Programm arbeitet schon mit dem Programmordner\n%1\n\n"
                                             "Ein zweites Programmfenster würde dieselben Antragsdaten gleichzeitig "
                                             "bearbeiten, und die Eingaben würden sich gegenseitig überschreiben. "
                                             "Bitte arbeiten Sie in dem bereits geöffneten Fenster weiter.")
                                  .arg(QDir::toNativeSeparators(m_folder));
            return false;
        }
        // No lock file can be made here (a read-only folder): the next place.
    }
    m_message = QStringLiteral("Velmora kann nicht gestartet werden.\n\n"
                               "Die Sperrdatei, die ein zweites gleichzeitiges Arbeiten mit denselben "
                               "Antragsdaten verhindert, kann an keinem dieser Orte angelegt werden:\n%1\n\n"
                               "Bitte sorgen Sie dafür, dass der Ordner der Datenbank beschreibbar ist.")
                    .arg(tried.join(QLatin1Char('\n')));
    return false;
}

void InstanceLock::release()
{
    if (m_lock)
        m_lock->unlock();
}
