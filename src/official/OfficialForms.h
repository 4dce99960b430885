#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The official forms an application needs, filled from its data: which copies (per household, per
// person by age) is decided here; which field takes which value is the data of the maps.
namespace official {

// A version of the forms: the folder Formulare/<folder>/ with the blank PDFs and
// Daten/Vordrucke/<folder>/ with one map per form; a form takes part when its map is there.
struct FormsVersion {
    QString folder; // "2025-04"
    QString label;  // "04/2025"
};
// The newest version the program folder holds.
bool currentVersion(FormsVersion* version, QString* error);

struct FormCopy {
    QString form;       // "HA", "WEP", ...
    QString file;       // "HA.pdf", "WEP-2.pdf"
    QString person;     // the copy's person for the person forms, empty for the household's
    int personNumber = 0;
    QString personName; // "Name, Vorname"
    QString note;       // e.g. "Alter unbekannt"
};

// "Hauptantrag HA", "Anlage VM", ...
QString formTitle(const QString& form);

// The forms of a version that have their map, in the order they are handed in.
QStringList availableForms(const FormsVersion& version);

// A copy of `form`: the household's, or the person's (file "<form>-<number>.pdf").
FormCopy formCopy(const QString& form, const QString& person = {}, int number = 0, const QString& personName = {});

// The copies the application needs on `day`, in the order they are handed in: HA, then per person by
// type and number WEP or KI and EK, then KDU and VM.
bool neededCopies(const FormsVersion& version, const QString& application, const QDate& day,
                  QList<FormCopy>* copies, QString* error);

struct OpenField {
    QString field;
    QString label; // the form's own description
};

struct FilledForm {
    FormCopy copy;
    int filled = 0;          // fields that received a value
    QList<OpenField> open;   // what the user still completes by hand
    QStringList notes;       // what the form has no room for, to be given on a sheet of its own
    QByteArray pdf;
};

bool fillCopy(const FormsVersion& version, const QString& application, const FormCopy& copy, const QDate& day,
              FilledForm* filled, QString* error);

// Every needed copy, filled in memory; nothing when one fails.
bool fillForms(const QString& application, const QDate& day, FormsVersion* version, QList<FilledForm>* forms,
               QString* error);

// Writes the filled forms into `folder` (created when absent), each under its file name, readable by
// its user only. Either every file is replaced or none: all are written beside their targets first and
// renamed over them at the end. Refuses the program's own folder Daten/.
bool writeForms(const QString& folder, const QList<FilledForm>& forms, QString* error);

} // namespace official
