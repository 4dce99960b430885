#pragma once

#include <QStringList>

namespace cli {

// The exit code of a print or checklist that produced nothing (no sheet needed, no line in any list).
constexpr int kNothingProduced = 4;

// velmora-cli print NAME (--complete | --sheet LIST | --group GROUP) [--as-preview] [--pdf FILE] [--list]
// [--html DIR]. Needs a QGuiApplication (fonts and the PDF writer).
int runPrint(const QStringList& args);
// velmora-cli checklist NAME [--person N | --all] [--pdf FILE] [--json]: the household's checklist, one
// person's (by number) or all of them, as text, as JSON or printed; kNothingProduced when no list
// holds a line.
int runChecklist(const QStringList& args);

} // namespace cli
