/*
 * Implements the forms command: it fills the official forms an application needs for a given day,
 * writes them into a folder and reports each form as text or JSON. Parsing requires a name and
 * --dir, while --date defaults to today. openDatabase and openApplicationNamed then set the
 * identifier that fillForms reads. The forms are written only when filling succeeded, and a
 * failure of either step returns 1 with its message.
 */
#include "FormsCommand.h"

#include "Commands.h"
#include "OfficialForms.h"
#include "ServerObjects.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace cli {

namespace {

const char* kFormsUsage = "Aufruf: velmora-cli forms NAME --dir ORDNER [--date JJJJ-MM-TT] [--json]\n";

struct FormsCall {
    QString name;
    QString dir;
    QDate day = QDate::currentDate();
    bool json = false;
};

bool parse(const QStringList& args, FormsCall* call, QString* error) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Computed before the branch; both --dir and --date take the next word and advance `i`
        // past it.
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--json")) {
            call->json = true;
        } else if (a == QLatin1String("--dir") || a == QLatin1String("--date")) {
            if (!hasValue) {
                *error = QStringLiteral("%1 braucht einen Wert.").arg(a);
                return false;
            }
            const QString v = args.at(++i);
            if (a == QLatin1String("--dir")) {
                call->dir = v;
                // continue skips the date parsing that follows for --date.
                continue;
            }
            if (!dateArgument(v, &call->day, error))
                return false;
        } else if (!nameArgument(a, &call->name, error)) {
            return false;
        }
    }
    if (!nameGiven(call->name, error))
        return false;
    // --dir has no default, so its absence is a wrong call (exit 2).
    if (call->dir.isEmpty()) {
        *error = QStringLiteral("Der Zielordner fehlt (--dir ORDNER).");
        return false;
    }
    return true;
}

// One JSON object per form: file, form, the person number (null for a household form), the count
// of filled fields and the fields left open. "note" and "notes" are added only when non-empty.
QJsonObject report(const official::FilledForm& f) {
    QJsonArray open;
    for (const official::OpenField& o : f.open)
        open.append(QJsonObject{{QStringLiteral("field"), o.field}, {QStringLiteral("label"), o.label}});
    QJsonObject form{{QStringLiteral("file"), f.copy.file},
                     {QStringLiteral("form"), f.copy.form},
                     {QStringLiteral("person"), f.copy.person.isEmpty() ? QJsonValue() : QJsonValue(f.copy.personNumber)},
                     {QStringLiteral("filled"), f.filled},
                     {QStringLiteral("open"), open}};
    if (!f.copy.note.isEmpty())
        form.insert(QStringLiteral("note"), f.copy.note);
    if (!f.notes.isEmpty())
        form.insert(QStringLiteral("notes"), QJsonArray::fromStringList(f.notes));
    return form;
}

} // namespace

int runForms(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    FormsCall call;
    QString error;
    if (!parse(args, &call, &error)) {
        err << error << "\n" << kFormsUsage;
        return 2;
    }
    // Short-circuit, so the application is looked up only after the connection is open.
    if (!openDatabase() || !openApplicationNamed(call.name))
        return 1;
    official::FormsVersion version;
    QList<official::FilledForm> forms;
    // writeForms is not reached when fillForms fails, so no folder content is written from a
    // partial fill.
    if (!official::fillForms(MainObject->AntragIdent, call.day, &version, &forms, &error) ||
        !official::writeForms(call.dir, forms, &error)) {
        err << error << "\n";
        return 1;
    }
    if (call.json) {
        QJsonArray list;
        for (const official::FilledForm& f : forms)
            list.append(report(f));
        out << QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("version"), version.label},
                                                           {QStringLiteral("forms"), list}})
                                     .toJson(QJsonDocument::Indented));
        return 0;
    }
    out << QStringLiteral("Amtliche Vordrucke %1 für \"%2\" in %3:\n").arg(version.label, call.name, call.dir);
    for (const official::FilledForm& f : forms) {
        // One line per form: file, title, " – name" only for a person's form, then the filled and
        // open counts, e.g. "FILE  TITLE – NAME: 12 Felder ausgefüllt, 3 von Hand zu ergänzen".
        // Each form's notes follow on indented lines.
        out << QStringLiteral("  %1  %2%3: %4 Felder ausgefüllt, %5 von Hand zu ergänzen\n")
                   .arg(f.copy.file, official::formTitle(f.copy.form),
                        f.copy.personName.isEmpty() ? QString() : QStringLiteral(" – ") + f.copy.personName)
                   .arg(f.filled)
                   .arg(f.open.size());
        for (const QString& note : f.notes)
            out << QStringLiteral("      %1\n").arg(note);
    }
    return 0;
}

} // namespace cli
