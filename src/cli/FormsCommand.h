#pragma once

#include <QStringList>

namespace cli {

// velmora-cli forms NAME --dir DIR [--date YYYY-MM-DD] [--json]: the official forms the application
// needs, filled, into DIR.
int runForms(const QStringList& args);

} // namespace cli
