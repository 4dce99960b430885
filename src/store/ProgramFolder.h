#pragma once

#include "Paths.h"

#include <QString>

namespace store {

// Lays out the user's folder of `folders` so that the program can start: the folder itself (mode 0700
// when it is made here), SETTING.INI, and the database, created from the dictionary when it is absent.
// A complete program folder also gets a copy of every data file of the installation (Daten/, Formulare/)
// where one is missing; a layered one reads those from the installation. An existing file, the
// database above all, is never touched.
bool initializeProgramFolder(const ProgramFolders& folders, QString* error);
// A complete program folder at `target` from the files of `installation`.
bool initializeProgramFolder(const QString& target, const QString& installation, QString* error);

// Before the desktop program starts: the first start of an installed program (a layered folder without
// its database) lays out the user's folder as `velmora-cli init` does. Anywhere else nothing is created,
// since a missing database there is a fault the start reports.
bool prepareFirstStart(const ProgramFolders& folders, QString* error);

} // namespace store
