/*
 * Implements the print and checklist commands. Both parse their arguments, check every output
 * target and take the writer lock when the database will be written. They then open the named
 * application and feed a PrintEngine through a CliSink, which records every copy and, with --pdf,
 * also writes the PDF. print produces chosen sheets, a group or the complete application, then
 * deliver writes the HTML pages, finishes the engine and lists the copies. checklist builds and
 * stores the lists of the household or of persons and prints their lines as text or JSON. Both
 * return kNothingProduced when nothing came out.
 */
#include "PrintCommand.h"

#include "Catalogue.h"
#include "Checklist.h"
#include "Commands.h"
#include "InstanceLock.h"
#include "Paths.h"
#include "OutputTarget.h"
#include "PrintEngine.h"
#include "Render.h"
#include "ServerObjects.h"
#include "Sql.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <algorithm>
#include <optional>

namespace cli {

namespace {

const char* kPrintUsage = "Aufruf: velmora-cli print NAME (--complete | --sheet LISTE | --group GRUPPE) "
                          "[--as-preview] [--pdf DATEI] [--list] [--html ORDNER]\n";

struct PrintCall {
    QString name;
    // Filled by --sheet or --group; it stays empty with --complete.
    QList<int> sheets;
    bool complete = false;
    // Records that one of --complete, --sheet and --group was given, so that a second one is
    // refused.
    bool chosen = false;
    bool preview = false;
    QString pdf;
    bool list = false;
    QString html;
};

bool parse(const QStringList& args, PrintCall* call, QString* error) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const auto value = [&](const QString& option) -> std::optional<QString> {
            // An empty next argument also counts as missing here, so `--pdf ""` is a wrong call.
            if (i + 1 >= args.size() || args.at(i + 1).isEmpty()) {
                *error = QStringLiteral("%1 braucht einen Wert.").arg(option);
                return std::nullopt;
            }
            return args.at(++i);
        };
        const auto choose = [&]() {
            if (call->chosen) {
                *error = QStringLiteral("Nur eine der Angaben --complete, --sheet und --group ist möglich.");
                return false;
            }
            call->chosen = true;
            return true;
        };
        if (a == QLatin1String("--complete")) {
            // choose runs before the value is read, so "--sheet 1 --group X" fails on --group with
            // the "only one" message.
            if (!choose()) return false;
            call->complete = true;
        } else if (a == QLatin1String("--sheet")) {
            if (!choose()) return false;
            const auto v = value(a);
            // parseSheetList writes its own message on failure.
            if (!v || !printing::parseSheetList(*v, &call->sheets, error)) return false;
        } else if (a == QLatin1String("--group")) {
            if (!choose()) return false;
            const auto v = value(a);
            if (!v) return false;
            call->sheets = printing::groupSheets(*v);
            // An empty list from groupSheets means the group is unknown; the message lists the
            // keys that are known.
            if (call->sheets.isEmpty()) {
                *error = QStringLiteral("Unbekannte Gruppe „%1“; möglich sind: %2.")
                             .arg(*v, printing::groupKeys().join(QStringLiteral(", ")));
                return false;
            }
        } else if (a == QLatin1String("--as-preview")) {
            call->preview = true;
        } else if (a == QLatin1String("--list")) {
            call->list = true;
        } else if (a == QLatin1String("--pdf")) {
            const auto v = value(a);
            if (!v) return false;
            call->pdf = *v;
        } else if (a == QLatin1String("--html")) {
            const auto v = value(a);
            if (!v) return false;
            call->html = *v;
        } else if (!nameArgument(a, &call->name, error)) {
            return false;
        }
    }
    if (!nameGiven(call->name, error))
        return false;
    if (!call->chosen) {
        *error = QStringLiteral("Es fehlt, was gedruckt werden soll: --complete, --sheet oder --group.");
        return false;
    }
    return true;
}

// Every produced copy goes to the record (for --list and --html) and, with --pdf, into the file.
class CliSink : public printing::PrintSink {
public:
    explicit CliSink(const QString& pdf) {
        // The PDF sink exists only when a path was given; copies() always comes from the record.
        if (!pdf.isEmpty())
            m_pdf = std::make_unique<printing::PdfSink>(pdf);
    }
    bool add(const printing::SheetCopy& copy, QTextDocument& document, QString* error) override {
        // The record gets the copy first; because of &&, the PDF is fed only when recording
        // succeeded and the first failure stops both. finish follows the same order.
        return m_record.add(copy, document, error) && (!m_pdf || m_pdf->add(copy, document, error));
    }
    bool finish(QString* error) override { return m_record.finish(error) && (!m_pdf || m_pdf->finish(error)); }
    const QList<printing::SheetCopy>& copies() const { return m_record.copies(); }

private:
    printing::RecordingSink m_record;
    std::unique_ptr<printing::PdfSink> m_pdf;
};

// Each page is written whole or not at all; a link left in the folder is replaced, never followed.
bool writeHtml(const QString& folder, const QList<printing::SheetCopy>& copies, QString* error) {
    // The folder is checked again before it is created; mkpath also succeeds when the folder
    // already exists.
    if (!store::checkOutputFolder(folder, error))
        return false;
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(folder);
        return false;
    }
    int number = 0;
    for (const printing::SheetCopy& copy : copies) {
        // Files are numbered in production order, zero-padded to three digits, so two copies with
        // the same base stay apart, e.g. the third copy with base "x" becomes "003_x.html". The
        // first failing write stops the loop.
        const QString path = QDir(folder).filePath(
            QStringLiteral("%1_%2.html").arg(++number, 3, 10, QLatin1Char('0')).arg(copy.base));
        if (!store::writeOutputFile(path, copy.html.toUtf8(), error, store::LinkAtTarget::Replace))
            return false;
    }
    return true;
}

// Writes what was produced: the HTML files, then the PDF (committed last, so that it appears only when
// everything else succeeded too), then the list of copies.
int deliver(printing::PrintEngine& engine, const CliSink& sink, const QString& html, bool list) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    // With zero copies nothing is written and engine.finish is never called.
    if (engine.copiesProduced() == 0) {
        // An older file of the same name stays; the exit code tells a script that it is not this print.
        err << "Es wurde kein Blatt erzeugt.\n";
        return kNothingProduced;
    }
    QString error;
    if (!html.isEmpty() && !writeHtml(html, sink.copies(), &error)) {
        err << error << "\n";
        return 1;
    }
    if (!engine.finish()) {
        err << engine.error() << "\n";
        return 1;
    }
    if (list) {
        for (const printing::SheetCopy& c : sink.copies())
            out << c.firstPage << '-' << c.lastPage << '\t' << c.sheet << '\t' << c.base << '\t' << c.label << '\n';
    }
    return 0;
}

// Every target is checked before anything is produced or written into the database.
bool targetsUsable(const QString& pdf, const QString& html) {
    // One message string; the PDF check runs first and the first failing check fills it.
    QString error;
    if ((pdf.isEmpty() || store::checkOutputFile(pdf, &error)) &&
        (html.isEmpty() || store::checkOutputFolder(html, &error)))
        return true;
    QTextStream(stderr) << error << "\n";
    return false;
}

const char* kChecklistUsage = "Aufruf: velmora-cli checklist NAME [--person NUMMER | --all] [--pdf DATEI] [--json]\n";

struct ChecklistCall {
    QString name;
    int person = -1; // PRS_NUMBER; -1: the household
    bool all = false;
    QString pdf;
    bool json = false;
};

bool parse(const QStringList& args, ChecklistCall* call, QString* error) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // An empty next argument counts as no value, for both --person and --pdf.
        const bool hasValue = i + 1 < args.size() && !args.at(i + 1).isEmpty();
        if (a == QLatin1String("--person")) {
            bool ok = false;
            // With no value the number is -1 and ok stays false, so "--person", "--person 0" and
            // "--person abc" are all refused.
            const int number = hasValue ? args.at(i + 1).toInt(&ok) : -1;
            if (!ok || number < 1) {
                *error = QStringLiteral("--person braucht die Nummer einer Person (1 für den Antragsteller).");
                return false;
            }
            call->person = number;
            ++i;
        } else if (a == QLatin1String("--all")) {
            call->all = true;
        } else if (a == QLatin1String("--json")) {
            call->json = true;
        } else if (a == QLatin1String("--pdf")) {
            if (!hasValue) {
                *error = QStringLiteral("--pdf braucht einen Wert.");
                return false;
            }
            call->pdf = args.at(++i);
        } else if (!nameArgument(a, &call->name, error)) {
            return false;
        }
    }
    if (!nameGiven(call->name, error))
        return false;
    // Checked after the loop, so the conflict is found whichever option comes first.
    if (call->all && call->person >= 0) {
        *error = QStringLiteral("Nur eine der Angaben --person und --all ist möglich.");
        return false;
    }
    return true;
}

} // namespace

int runPrint(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    PrintCall call;
    QString error;
    if (!parse(args, &call, &error)) {
        err << error << "\n" << kPrintUsage;
        return 2;
    }
    // Targets are checked before the lock, the database and the engine are touched.
    if (!targetsUsable(call.pdf, call.html))
        return 1;
    // The complete print ends with the checklists, which are written into the database first.
    InstanceLock lock(store::programFolder());
    // Only the complete print takes the lock; `lock` lives to the end of the function, so it is
    // held through production and delivery.
    if (call.complete && !takeWriterLock(lock, QStringLiteral("den vollständigen Antrag drucken")))
        return 1;
    if (!openDatabase() || !openApplicationNamed(call.name)) return 1;
    const QString ident = MainObject->AntragIdent;

    CliSink sink(call.pdf);
    // Preview or direct mode as requested; engine messages go to stderr and are flushed at once,
    // so they appear while the print is running.
    printing::PrintEngine engine(sink, call.preview ? printing::Mode::Preview : printing::Mode::Direct,
                                 [&err](const QString& message) {
                                     err << message << "\n";
                                     err.flush();
                                 });
    if (!(call.complete ? engine.complete(ident) : engine.print(ident, call.sheets))) {
        err << engine.error() << "\n";
        return 1;
    }
    return deliver(engine, sink, call.html, call.list);
}

int runChecklist(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    ChecklistCall call;
    QString error;
    if (!parse(args, &call, &error)) {
        err << error << "\n" << kChecklistUsage;
        return 2;
    }
    if (!targetsUsable(call.pdf, {}))
        return 1;
    // The templates of the lists it prints, checked before any list is written into the database.
    const QStringList bases = printing::checklistTemplateBases();
    // All bases with --all, every base but the first with --person, and only the first for the
    // household list alone; e.g. bases [H, P] give [H] or [P].
    const QStringList needed = call.all ? bases : call.person >= 0 ? bases.mid(1) : bases.mid(0, 1);
    // Templates are needed only when a PDF is laid out.
    if (!call.pdf.isEmpty() && !printing::checkTemplateFiles(needed, &error)) {
        err << error << "\n";
        return 1;
    }
    // The lines are written into the database before they are printed.
    InstanceLock lock(store::programFolder());
    // Short-circuit order: lock, then connection, then application lookup.
    if (!takeWriterLock(lock, QStringLiteral("eine Nachweisliste erstellen")) || !openDatabase() ||
        !openApplicationNamed(call.name))
        return 1;
    const QString ident = MainObject->AntragIdent;

    // The owners in print order: the household, then the persons.
    QList<printing::ChecklistPerson> persons;
    if (!printing::checklistPersons(ident, &persons, &error)) {
        err << error << "\n";
        return 1;
    }
    QList<printing::ChecklistPerson> owners;
    if (call.person >= 0) {
        // The person is matched by PRS_NUMBER among the application's persons; an unknown number
        // is an error, not an empty list.
        const auto it = std::find_if(persons.begin(), persons.end(),
                                     [&](const printing::ChecklistPerson& p) { return p.number == call.person; });
        if (it == persons.end()) {
            err << QStringLiteral("Der Antrag \"%1\" hat keine Person mit der Nummer %2.")
                       .arg(call.name)
                       .arg(call.person)
                << "\n";
            return 1;
        }
        owners << *it;
    } else {
        // The household entry has empty identifier parts and number 0; with --all every person
        // follows it in the order checklistPersons gave.
        owners << printing::ChecklistPerson{printing::householdOwner(), {}, {}, 0};
        if (call.all)
            owners << persons;
    }

    CliSink sink(call.pdf);
    // Engine messages are discarded here; only engine.error() is reported.
    printing::PrintEngine engine(sink, printing::Mode::Direct, [](const QString&) {});
    QJsonArray lists;
    bool anyLine = false;
    for (const printing::ChecklistPerson& owner : owners) {
        // Laid out only when it is printed; the text and the JSON need the stored lines alone.
        QList<printing::ChecklistLine> lines;
        // Without --pdf only the lines are built and stored; with --pdf the engine builds and lays
        // them out. readChecklist then reads the lines stored by that call, so it must come after
        // it.
        const bool built = call.pdf.isEmpty() ? printing::buildChecklist(ident, owner.ident, &error)
                                              : engine.checklist(ident, owner.ident);
        if (!built || !printing::readChecklist(&lines, &error)) {
            // A message from buildChecklist or readChecklist takes precedence; otherwise the
            // engine's error is shown.
            err << (error.isEmpty() ? engine.error() : error) << "\n";
            return 1;
        }
        // True once any owner has at least one line.
        anyLine = anyLine || !lines.isEmpty();
        QJsonArray jsonLines;
        for (const printing::ChecklistLine& line : lines)
            jsonLines.append(QJsonObject{{QStringLiteral("number"), line.number},
                                         {QStringLiteral("text"), line.text},
                                         {QStringLiteral("flag1"), line.flag1},
                                         {QStringLiteral("value1"), line.value1},
                                         {QStringLiteral("flag2"), line.flag2},
                                         {QStringLiteral("value2"), line.value2}});
        lists.append(QJsonObject{{QStringLiteral("owner"), owner.ident},
                                 {QStringLiteral("person"), owner.name},
                                 {QStringLiteral("lines"), jsonLines}});
        if (!call.json) {
            // An empty owner name marks the household list.
            out << (owner.name.isEmpty() ? QStringLiteral("Nachweisliste des Haushalts")
                                         : QStringLiteral("Nachweisliste für ") + owner.name)
                << "\n";
            for (const printing::ChecklistLine& line : lines)
                out << line.number << '\t' << line.text << '\n';
        }
    }
    // All lists go out as one JSON array after the loop.
    if (call.json)
        out << QJsonDocument(lists).toJson(QJsonDocument::Indented);
    // Flushed before finishing the PDF, so the listing appears even if the PDF then fails.
    out.flush();
    if (!call.pdf.isEmpty() && !engine.finish()) {
        err << engine.error() << "\n";
        return 1;
    }
    // Lists with no line at all give kNothingProduced, even when a PDF was written.
    return anyLine ? 0 : kNothingProduced;
}

} // namespace cli
