#pragma once

#include <QVariantMap>

#include <QDate>
#include <QString>

namespace store {

enum class CreateResult { Created, EmptyName, DuplicateName, Failed };

// Creates a named application with the rows that exist once per application (MAINHEADER, MAINPERSON,
// the applicant's PERSON and MOREPOWER rows, VERMAIN, UHMAIN, LIVING, MEMBERSHIP), all keyed by one new identifier,
// in one transaction, and makes it the open application of MainObject.
CreateResult createApplication(const QString& name);

// Inserts whichever of the rows that exist once per application is missing (an imported or damaged
// application), in one transaction.
bool ensureApplicationRows(const QString& ident);

// The answers a new row of `table` starts with, by column: a person's (PERSON; the age question
// follows the birth date) and those of the once-per-application rows (VERMAIN, LIVING, MEMBERSHIP). A
// page shows them for a row that is missing, as the row will be created with them; an import gives them
// to a row whose file leaves out every column of such a question.
// For a person with a birth date, a child under 15 starts not able to work and not pension-insured.
QVariantMap startingAnswers(const QString& table, const QDate& birthday = {});

// The age the person page's age question asks about: 23 for applicant and partner (types 0 and 1), 14 for
// a further person.
int ageLimit(int personType);

// Inserts a person's PERSON row with the answers every new person starts with: they are decided here
// alone, so that what the pages show of a new person is what its row holds. Runs inside the caller's
// transaction.
bool insertPerson(const QString& ident, const QString& application, int type, int number);

// The age question answers itself from the birth date once one is stored: "Ja" when the person has
// completed the age limit of its type on `today`. A child under 15 whose ability to work and pension
// insurance still hold a new person's answers gets a child's ("Nein", with the reason "unter 15 Jahre").
// Without a birth date nothing is written; true then.
bool followAgeQuestion(const QString& person, const QDate& today = QDate::currentDate());

// Deletes a person with everything that points to it: its row in every table with a person column
// (name ending in "_INDEX_PERSON"; the tables are taken from the database itself, so a table added
// later is covered too), then its PERSON row, all in one transaction. False, with nothing deleted, when a
// statement fails (the error has been shown) or when `person` is empty or the placeholder.
bool deletePerson(const QString& person);

// Makes the stored application `ident` the open one, with its once-per-application rows complete;
// false when there is none or its rows cannot be completed (the error has been shown).
bool openApplication(const QString& ident);

} // namespace store
