#pragma once

#include <QStringList>

namespace cli {

// The exit code of an estimate whose result is incomplete (a person without a usable birth date).
constexpr int kIncompleteExitCode = 3;

// velmora-cli estimate NAME [--law current|2007] [--rent-level 1-6] [--date JJJJ-MM-TT] [--json]
// The law in force on the date (the default), or the rules of 2007.
int runEstimate(const QStringList& args);

} // namespace cli
