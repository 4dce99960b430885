/*
 * Turns an application's stored data into filled official PDF forms and writes them to disk.
 * currentVersion picks the newest map folder, and neededCopies decides from the household's
 * persons which form copies are due. fillCopy fills one copy: it opens the blank PDF in a PdfForm,
 * reads the form's map, evaluates each map line through Sources and sets the matching field, then
 * gathers overflow notes and still-empty fields. fillForms runs these steps in that order and
 * keeps either every filled copy or none, and writeForms stages all PDFs in QSaveFiles before
 * committing any.
 */
#include "OfficialForms.h"

#include "OutputTarget.h"

#include "FormMap.h"
#include "FormSources.h"
#include "Formats.h"
#include "Paths.h"
#include "PdfForm.h"
#include "Sql.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <memory>
#include <vector>

namespace official {

namespace {

QString blankPath(const FormsVersion& version, const QString& form) {
    return store::programPath(QStringLiteral("Formulare/%1/%2.pdf").arg(version.folder, form));
}

QString mapPath(const FormsVersion& version, const QString& form) {
    return store::programPath(QStringLiteral("Daten/Vordrucke/%1/%2.map").arg(version.folder, form));
}

// A form takes part in a version only when its map file exists, even if its blank PDF is present;
// availableForms and neededCopies both filter on this.
bool hasMap(const FormsVersion& version, const QString& form) { return QFileInfo::exists(mapPath(version, form)); }

// The question a field belongs to: the number its description starts with ("8 - Option1 von 4 - ...").
QString question(const FieldInfo& field) { return field.description.section(QStringLiteral(" - "), 0, 0); }

} // namespace

bool currentVersion(FormsVersion* version, QString* error) {
    static const QRegularExpression name(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    QStringList folders = QDir(store::programPath(QStringLiteral("Daten/Vordrucke")))
                              .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    folders = folders.filter(name);
    if (folders.isEmpty()) {
        *error = QStringLiteral("Im Programmordner fehlen die Zuordnungen der amtlichen Vordrucke "
                                "(Daten/Vordrucke).");
        return false;
    }
    // The list is sorted by name, and with a zero-padded year and month that order is
    // chronological, so the last entry is the newest: "2024-10" sorts after "2024-09" and before
    // "2025-04". The label swaps the captures, so folder "2025-04" gives "04/2025".
    const QRegularExpressionMatch m = name.match(folders.last());
    *version = {folders.last(), m.captured(2) + QLatin1Char('/') + m.captured(1)};
    return true;
}

QString formTitle(const QString& form) {
    return form == QLatin1String("HA") ? QStringLiteral("Hauptantrag HA") : QStringLiteral("Anlage ") + form;
}

QStringList availableForms(const FormsVersion& version) {
    QStringList forms;
    for (const char* form : {"HA", "WEP", "KI", "EK", "KDU", "VM"})
        if (hasMap(version, QLatin1String(form)))
            forms << QLatin1String(form);
    return forms;
}

FormCopy formCopy(const QString& form, const QString& person, int number, const QString& personName) {
    if (person.isEmpty())
        return {form, form + QStringLiteral(".pdf"), {}, 0, {}, {}};
    // A person's copy carries the person's number in its file name: form "WEP" and number 2 give
    // "WEP-2.pdf"; an empty person above gives the household's single copy, e.g. "HA.pdf".
    return {form, QStringLiteral("%1-%2.pdf").arg(form).arg(number), person, number, personName, {}};
}

bool neededCopies(const FormsVersion& version, const QString& application, const QDate& day,
                  QList<FormCopy>* copies, QString* error) {
    copies->clear();
    Sources sources(application, {}, day);
    if (!sources.load(error))
        return false;
    // Appends a copy only when the version has a map for the form, so an absent map silently drops
    // that form instead of failing.
    const auto add = [&](const QString& form, const Person* person = nullptr, const QString& note = {}) {
        if (!hasMap(version, form))
            return;
        FormCopy c = person ? formCopy(form, person->ident, person->number, store::ownerName(person->name, person->firstName))
                            : formCopy(form);
        c.note = note;
        *copies << c;
    };
    add(QStringLiteral("HA"));
    for (const Person& p : sources.persons()) {
        // Form choice per person: any type other than 0 that passes fifteenOrOlder gets WEP, a
        // type 2 person failing it gets KI, and type 0 gets neither; every person passing it also
        // gets EK. So a type 1 person who passes gets WEP and EK, and a younger type 2 person gets
        // only KI.
        const bool older = fifteenOrOlder(p, day);
        // An invalid birthday is flagged on the copy; on EK the flag is left off for type 0.
        const QString note = p.birthday.isValid() ? QString() : QStringLiteral("Alter unbekannt");
        if (p.type != 0 && older)
            add(QStringLiteral("WEP"), &p, note);
        else if (p.type == 2)
            add(QStringLiteral("KI"), &p, note);
        if (older)
            add(QStringLiteral("EK"), &p, p.type == 0 ? QString() : note);
    }
    // KDU follows the application's BDG_LIVING_COST_YES column; OnError::Ignore keeps a failing
    // query from aborting the list.
    const bool housing = store::selectValue(QStringLiteral("SELECT BDG_LIVING_COST_YES FROM MAINHEADER WHERE BDG_IDENT=?"),
                                            {application}, store::OnError::Ignore)
                             .toBool();
    if (housing)
        add(QStringLiteral("KDU"));
    add(QStringLiteral("VM"));
    return true;
}

bool fillCopy(const FormsVersion& version, const QString& application, const FormCopy& copy, const QDate& day,
              FilledForm* filled, QString* error) {
    PdfForm pdf;
    // Blank PDF, map and sources must all load before any field is touched; a failure in any of
    // them returns with its message in error.
    if (!pdf.open(blankPath(version, copy.form), error))
        return false;
    FormMap map;
    if (!readMap(mapPath(version, copy.form), &map, error))
        return false;
    Sources sources(application, copy.person, day);
    if (!sources.load(error))
        return false;
    QHash<QString, FieldInfo> fields;
    for (const FieldInfo& f : pdf.fields())
        fields.insert(f.name, f);
    *filled = FilledForm{copy, 0, {}, {}, {}};
    for (const MapLine& line : map.lines) {
        // Prefixes a problem with the map path and the map line number, so every failure names the
        // line that caused it.
        const auto where = [&](const QString& problem) {
            return QStringLiteral("%1, Zeile %2: %3").arg(mapPath(version, copy.form)).arg(line.line).arg(problem);
        };
        if (!fields.contains(line.field)) {
            *error = where(QStringLiteral("der Vordruck hat kein Feld %1").arg(line.field));
            return false;
        }
        const FieldInfo& field = fields.value(line.field);
        // A false result means evaluate failed and has already put its message in error.
        const auto value = sources.evaluate(line, map, error);
        if (!value)
            return false;
        if (value->kind == FieldValue::None)
            continue;
        bool ok = true;
        // Text values go only into text fields; a text value for a box, a non-text value for a
        // text field, or any value for an Other field is a map error.
        if (field.kind == FieldKind::Text && value->kind == FieldValue::Text)
            ok = pdf.setText(field.name, value->text, error);
        else if (field.kind == FieldKind::CheckBox && value->kind != FieldValue::Text) {
            // A check box is ticked with its first on-value only for Yes; other non-text kinds
            // leave it unticked and uncounted.
            if (value->kind == FieldValue::Yes)
                ok = pdf.setChoice(field.name, field.onValues.value(0), error);
            else
                continue;
        } else if (field.kind == FieldKind::Radio && value->kind != FieldValue::Text)
            ok = pdf.setChoice(field.name, value->kind == FieldValue::Yes ? QStringLiteral("/0") : QStringLiteral("/1"),
                               error);
        else {
            *error = where(QStringLiteral("der Wert passt nicht zur Art des Feldes %1").arg(line.field));
            return false;
        }
        // setText or setChoice left its own message in error; it is wrapped with the map position
        // here.
        if (!ok) {
            *error = where(*error);
            return false;
        }
        ++filled->filled;
    }
    // A table with a column per person has room for a few; whoever comes after them would be lost
    // without a word.
    for (auto it = map.slotGroups.cbegin(); it != map.slotGroups.cend(); ++it) {
        const auto owners = sources.slotOwners(it.value(), error);
        if (!owners)
            return false;
        // Owners beyond the group's slot columns become notes: with 3 columns and 5 owners, mid(3)
        // yields the last 2.
        for (const QString& owner : owners->mid(slotColumns(map, it.key())))
            filled->notes << QStringLiteral("%1 von %2 (kein Platz im Vordruck: bitte auf einem Beiblatt angeben)")
                                 .arg(map.slotLabels.value(it.key()), owner);
    }
    // Open is what stays empty; a check box only while no box of its question is ticked, since the
    // other boxes of an answered question are answered by being left empty.
    QSet<QString> answered;
    // A question counts as answered when any check box sharing its description prefix holds a
    // value; boxes without a description all share the empty prefix.
    for (const FieldInfo& f : pdf.fields())
        if (f.kind == FieldKind::CheckBox && !pdf.value(f.name).isEmpty())
            answered.insert(question(f));
    for (const FieldInfo& f : pdf.fields()) {
        if (f.kind == FieldKind::Other || !pdf.value(f.name).isEmpty())
            continue;
        if (f.kind == FieldKind::CheckBox && answered.contains(question(f)))
            continue;
        filled->open << OpenField{f.name, f.description};
    }
    return pdf.save(&filled->pdf, error);
}

bool fillForms(const QString& application, const QDate& day, FormsVersion* version, QList<FilledForm>* forms,
               QString* error) {
    forms->clear();
    QList<FormCopy> copies;
    if (!currentVersion(version, error) || !neededCopies(*version, application, day, &copies, error))
        return false;
    for (const FormCopy& copy : copies) {
        FilledForm filled;
        if (!fillCopy(*version, application, copy, day, &filled, error)) {
            // Copies filled before the failure are dropped, so the caller sees either every copy
            // or none.
            forms->clear();
            return false;
        }
        *forms << filled;
    }
    return true;
}

bool writeForms(const QString& folder, const QList<FilledForm>& forms, QString* error) {
    if (!store::checkOutputFolder(folder, error))
        return false;
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(folder);
        return false;
    }
    const QDir dir(folder);
    // Every file is checked and written beside its target before the first is renamed over it, so that a
    // refusal or a failed write leaves the folder as it was.
    std::vector<std::unique_ptr<QSaveFile>> files;
    const auto cancelAll = [&files] {
        for (auto& open : files)
            open->cancelWriting();
    };
    for (const FilledForm& f : forms) {
        auto file = std::make_unique<QSaveFile>(dir.filePath(f.copy.file));
        if (!store::openOutputFile(*file, error, store::LinkAtTarget::Replace)) {
            cancelAll();
            return false;
        }
        // A short write counts as failure; this file is not in files yet, so it is cancelled on
        // its own before the others.
        if (file->write(f.pdf) != f.pdf.size()) {
            *error = QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(dir.filePath(f.copy.file));
            file->cancelWriting();
            cancelAll();
            return false;
        }
        files.push_back(std::move(file));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Commits run in form order; on a failure the files not yet committed are cancelled so
        // their temporary files do not remain.
        if (!files[i]->commit()) {
            *error = QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(files[i]->fileName());
            for (std::size_t j = i + 1; j < files.size(); ++j)
                files[j]->cancelWriting();
            return false;
        }
    }
    return true;
}

} // namespace official
