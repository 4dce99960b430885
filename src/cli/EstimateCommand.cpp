/*
 * Implements the estimate command: it reads the name and options, opens the database and the named
 * application, runs the estimate and prints the figures as text or JSON. The run is made for the
 * chosen day and law. The requested rent level is then set on the run's input and the result
 * recomputed, so the printed figures reflect that option. The exit code is 2 on wrong arguments, 1
 * when the database, the application or the run fails, and otherwise 0 or kIncompleteExitCode,
 * depending on whether the result is complete.
 */
#include "EstimateCommand.h"

#include "Commands.h"
#include "EstimateCaptions.h"
#include "EstimateReader.h"
#include "EstimateReport.h"
#include "ServerObjects.h"
#include "Sql.h"

#include <QJsonDocument>
#include <QTextStream>
#include <optional>

namespace cli {

namespace {

const char* kEstimateUsage =
    "Aufruf: velmora-cli estimate NAME [--law current|2007] [--rent-level 1-6] [--date JJJJ-MM-TT] [--json]\n";

struct EstimateCall {
    QString name;
    // Kept 0-based, so "--rent-level 3" is stored as 2. The default 0 stands for level 1.
    int rentLevel = 0; // 0-based
    // Without --date the estimate is made for today, and without --law under the current rules.
    QDate day = QDate::currentDate();
    estimate::RuleKind law = estimate::RuleKind::Rules2023;
    bool json = false;
};

// Reads the arguments; a German message in `error` when they are wrong.
bool parse(const QStringList& args, EstimateCall* call, QString* error) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Consumes the next argument by advancing the shared loop index `i`, so a value is never
        // read again as a name. A missing value sets the message and yields nullopt.
        const auto value = [&](const QString& option) -> std::optional<QString> {
            if (i + 1 >= args.size()) {
                *error = QStringLiteral("%1 braucht einen Wert.").arg(option);
                return std::nullopt;
            }
            return args.at(++i);
        };
        if (a == QLatin1String("--json")) {
            call->json = true;
        } else if (a == QLatin1String("--law")) {
            const auto v = value(a);
            if (!v) return false;
            if (*v == QLatin1String("current")) {
                call->law = estimate::RuleKind::Rules2023;
            } else if (*v == QLatin1String("2007")) {
                call->law = estimate::RuleKind::Rules2007;
            } else {
                *error = QStringLiteral("Der Rechtsstand muss „current“ (geltendes Recht) oder „2007“ sein, "
                                        "nicht „%1“.")
                             .arg(*v);
                return false;
            }
        } else if (a == QLatin1String("--rent-level")) {
            const auto v = value(a);
            if (!v) return false;
            bool ok = false;
            const int level = v->toInt(&ok);
            // toInt fails for non-numbers such as "drei"; "0" and "7" parse but fall outside 1–6.
            if (!ok || level < 1 || level > 6) {
                *error = QStringLiteral("Die Mietstufe muss eine Zahl von 1 bis 6 sein, nicht „%1“.").arg(*v);
                return false;
            }
            call->rentLevel = level - 1;
        } else if (a == QLatin1String("--date")) {
            const auto v = value(a);
            if (!v) return false;
            if (!dateArgument(*v, &call->day, error))
                return false;
        } else if (!nameArgument(a, &call->name, error)) {
            return false;
        }
    }
    if (!nameGiven(call->name, error))
        return false;
    return true;
}

} // namespace

int runEstimate(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    EstimateCall call;
    QString error;
    if (!parse(args, &call, &error)) {
        err << error << "\n" << kEstimateUsage;
        return 2;
    }
    if (!openDatabase()) return 1;

    if (!openApplicationNamed(call.name)) return 1;
    // Read only after openApplicationNamed has stored it.
    const QString ident = MainObject->AntragIdent;

    std::optional<estimate::EstimateRun> run = estimate::RunEstimate(ident, call.day, call.law, &error);
    if (!run) {
        err << error << "\n";
        return 1;
    }
    // The run is computed first with the input's own rent level; overriding it requires recompute
    // before any figure is read.
    run->input.rentLevel = call.rentLevel;
    run->recompute();

    // The figures are printed either way; the exit code tells a script that the benefit is not among them.
    const int exitCode = run->result.complete ? 0 : kIncompleteExitCode;
    // JSON output returns the same exit code as the text output.
    if (call.json) {
        out << QString::fromUtf8(
            QJsonDocument(estimate::estimateToJson(run->result)).toJson(QJsonDocument::Indented));
        return exitCode;
    }
    // The rent level plays no part in the rules since 2023; the line names the law instead.
    const QString basis = run->result.law.current ? run->result.law.label
                                                  : QStringLiteral("Mietstufe %1").arg(call.rentLevel + 1);
    out << QStringLiteral("Voraussichtliche Leistungen: %1\n").arg(call.name)
        << QStringLiteral("berechnet für den %1, %2\n").arg(estimate::formatDate(call.day), basis)
        << estimate::captions::warning() << "\n\n"
        << estimate::estimateToText(run->result);
    return exitCode;
}

} // namespace cli
