#pragma once

#include <QDate>
#include <QStringList>

// Each command returns the process exit code: 0 on success, 1 on a refused or failed action,
// 2 on a wrong call (estimate: 3 when its result is incomplete; print and checklist: 4 when they produced
// nothing).
class InstanceLock;

namespace cli {

int runInit(const QStringList& args);
int runList(const QStringList& args);
int runExport(const QStringList& args);
int runImport(const QStringList& args);

// Opens the program folder's database as the one connection; prints why when it cannot.
bool openDatabase();
// Takes the one-writer lock of the database for a command that writes; false, with a German message
// saying what cannot be done (`action`, as in "einen Antrag übernehmen"), while the desktop program
// works on the database or when no lock can be made.
bool takeWriterLock(InstanceLock& lock, const QString& action);
// What every command that names an application shares: a word that is no option is the application's
// name, given once; an option no branch knew is an error. False with the German message.
bool nameArgument(const QString& arg, QString* name, QString* error);
// False with the German message when no name was given.
bool nameGiven(const QString& name, QString* error);
// The reference date of --date, given as YYYY-MM-DD; a German message otherwise.
bool dateArgument(const QString& arg, QDate* day, QString* error);
// Makes the application of that name the open one; false, with a German message, when there is none.
bool openApplicationNamed(const QString& name);

} // namespace cli
