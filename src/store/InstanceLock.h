#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// One writer per database: the desktop program writes every entry at once, so two windows on one
// database would overwrite each other's entries, and a command that writes must not run beside it.
// The lock lies beside the database (Daten/Default/velmora.lock); where that folder admits no lock file,
// in /tmp/velmora-<user id>/ (mode 0700) under a name made from the database's canonical path alone, so
// that every process of the user finds the same lock whatever its environment.
class InstanceLock {
public:
    explicit InstanceLock(const QString& programFolder);
    // False when another running program holds the lock, or when no lock file can be made at all;
    // message() then says so in German, naming what holds it.
    bool acquire();
    void release();
    // Whether the last acquire failed because another program holds the lock.
    bool heldByOther() const { return m_heldByOther; }
    // Whether that holder is a command of velmora-cli (otherwise the desktop program).
    bool heldByCommandLine() const { return m_heldByCommandLine; }
    QString message() const { return m_message; }
    // The place of the lock where the database's folder admits none; empty when that place is unusable
    // (its folder belongs to another user or cannot be made private).
    QString fallbackPath() const;

    // The program name of the command line, as the lock records its holder (the executable's name).
    static QString commandLineName() { return QStringLiteral("velmora-cli"); }

private:
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QString m_message;
    bool m_heldByOther = false;
    bool m_heldByCommandLine = false;
};
