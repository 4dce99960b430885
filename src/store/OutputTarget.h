#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

// Every file the program writes as output (PDFs, HTML pages, exports, filled forms) goes through the
// one check here, so that no output can overwrite the program's own data. A target is refused when,
// with every symbolic link on the way resolved, it is the database or one of its companions (`-wal`,
// `-shm`, `-journal`, the lock), lies inside `Daten/` or `Formulare/` of the program folder or of the
// installation, is their `SETTING.INI`, or exists as something other than an ordinary file (a folder,
// a device such as /dev/full, a FIFO, a socket). Output files hold personal data and are created with
// mode 0600, written beside the target and renamed over it only when complete.
namespace store {

// Whether `path` may receive an output file; false with a German message naming it. The file's folder
// must exist.
bool checkOutputFile(const QString& path, QString* error);
// Whether output files may be written into `folder` (created when missing): the same places are refused,
// and an existing `folder` must be a folder.
bool checkOutputFolder(const QString& folder, QString* error);

// How a symbolic link found at an output file's place is treated: a target the user named follows its
// link (checked where it points); a file the program names inside an output folder replaces the link.
enum class LinkAtTarget { Follow, Replace };

// Checks `file`'s name and opens it for writing with mode 0600; false with a German message. The caller
// writes and commits; a failed commit leaves an existing file as it was.
bool openOutputFile(QSaveFile& file, QString* error, LinkAtTarget link = LinkAtTarget::Follow);
// Checks `path` and writes `bytes` there whole or not at all, with mode 0600.
bool writeOutputFile(const QString& path, const QByteArray& bytes, QString* error,
                     LinkAtTarget link = LinkAtTarget::Follow);

} // namespace store
