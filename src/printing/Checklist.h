#pragma once

#include <QList>
#include <QString>

// The document checklist ("Nachweisliste"): the documents to attach, derived from the stored answers
// by a fixed table of rules and kept in the scratch table NOTEBOOK until the next run.
namespace printing {

// The owner of the household checklist; any other owner is a person's identifier.
QString householdOwner();

struct ChecklistLine {
    int number = 0;
    QString text; // leading blanks indent a sub-line
    bool flag1 = true;
    int value1 = 1;
    bool flag2 = true;
    int value2 = 1;
};

// Empties NOTEBOOK and writes the lines of `owner`'s checklist for the application, numbered from 1, in
// one transaction: either the whole new list is there or the previous one still is. False with the
// German message and the engine's text when a statement fails.
bool buildChecklist(const QString& application, const QString& owner, QString* error);

// The lines NOTEBOOK holds, in their order; trailing blanks removed, leading blanks kept.
bool readChecklist(QList<ChecklistLine>* lines, QString* error);

struct ChecklistPerson {
    QString ident;
    QString name; // "Name, Vorname"
    QString firstName;
    int number = 0; // PRS_NUMBER
};

// The persons whose checklists the complete print adds after the household's, in the order of the main
// form: by type, the elder first within a type, persons without a birth date last.
bool checklistPersons(const QString& application, QList<ChecklistPerson>* persons, QString* error);

// The persons the print dialog's selector offers: by name, then first name.
bool selectorPersons(const QString& application, QList<ChecklistPerson>* persons, QString* error);

} // namespace printing
