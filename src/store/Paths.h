#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace store {

// Where the program's own files lie and where the user's files go. Every path to a data file is
// decided here and nowhere else.
struct ProgramFolders {
    // The program's own files: templates, help texts, lists, the data dictionary, the parameter file,
    // the blank forms and their maps, pictures. `velmora-cli init` copies from here.
    QString installation;
    // What the user writes: the database, SETTING.INI, the lock, templates changed in design mode.
    QString user;
    // Installed, the user's folder holds only what the user wrote and every other file is read from
    // the installation. Otherwise (the build tree, $VELMORA_HOME) the user's folder is a complete
    // program folder on its own, as `init` lays it out.
    bool layered = false;

    // The folders a file is looked up in, the user's first.
    QStringList lookup() const;
};

// The decision: an executable in a `bin/` whose `../share/velmora` exists is installed, with the user's
// folder $XDG_DATA_HOME/velmora (default ~/.local/share/velmora); $VELMORA_HOME, when set, is the user's
// folder of a complete program folder; otherwise the executable's folder is both.
ProgramFolders decideProgramFolders(const QString& executableFolder, const QProcessEnvironment& environment);
// The decision for this process.
ProgramFolders programFolders();

// The user's folder (see ProgramFolders::user).
QString programFolder();
// A file or folder the program reads, e.g. programPath("Daten/Tooltips/1001.htm"): the user's copy when
// there is one, else the installation's. A file found nowhere gets the path it would have in the
// last folder looked in, so that a message names where it belongs.
QString programPath(const QString& relative);
// The same lookup for an explicit decision.
QString lookupPath(const ProgramFolders& folders, const QString& relative);
// A file the program writes, e.g. a template saved in design mode: always in the user's folder.
QString userPath(const QString& relative);
// The files of a folder of the program, e.g. programFiles("Formulare"): the user's and the
// installation's together, a user's file hiding the installation's of the same name; sorted by name.
QStringList programFiles(const QString& relativeFolder);
QStringList lookupFiles(const ProgramFolders& folders, const QString& relativeFolder);
// The database, relative to the user's folder.
inline const QString kDatabaseFile = QStringLiteral("Daten/Default/REDIR.sqlite");
QString databasePath();

} // namespace store
