#pragma once

#include <QStringList>

namespace cli {

// velmora-cli print NAME (--complete | --sheet LIST | --group GROUP) [--as-preview] [--pdf FILE] [--list]
// [--html DIR]. Needs a QGuiApplication (fonts and the PDF writer).
int runPrint(const QStringList& args);
// velmora-cli checklist NAME [--person N | --all] [--pdf FILE] [--json]: the household's checklist, one
// person's (by number) or all of them, as text, as JSON or printed.
int runChecklist(const QStringList& args);

} // namespace cli
