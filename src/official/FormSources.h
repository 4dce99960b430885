#pragma once

#include "FormMap.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

// Where the values of the maps come from: named row sets of the application (each one fixed statement
// with bound values), the lists of the assets dialog, and the named rules for what a map cannot say.
namespace official {

// A map source "set.COLUMN" reads the first row of one of these statements.
struct SourceSet {
    QString name;
    QString table;
};
const QList<SourceSet>& sourceSets();
QStringList ruleNames();
int ruleArgumentCount(const QString& rule);
// The words a rule takes as its argument (liveswith, relation, income); empty when it takes sources.
QStringList ruleChoices(const QString& rule);

// One person of the application, in type and number order.
struct Person {
    QString ident;
    int type = 0; // 0 applicant, 1 partner, 2 further person
    int number = 0;
    QString name;      // family name
    QString firstName;
    QDate birthday;
    QString relation;  // PRS_VERWANDT
};

// Whether a person counts as 15 or older on `day` for the copies of the forms; a person without birth
// date counts so when applicant or partner, a further person then counts as under 15.
bool fifteenOrOlder(const Person& person, const QDate& day);

// A field's value: a text, or the answer Ja (a ticked box) or Nein; None leaves the field empty.
struct FieldValue {
    enum Kind { None, Text, Yes, No } kind = None;
    QString text;
    static FieldValue of(const QString& text) { return text.isEmpty() ? FieldValue{} : FieldValue{Text, text}; }
    static FieldValue answer(bool yes) { return {yes ? Yes : No, {}}; }
};

class Sources {
public:
    // `person` is the copy's person for the forms that exist once per person, empty for the household's.
    Sources(const QString& application, const QString& person, const QDate& day);

    bool load(QString* error); // the persons of the application
    const QList<Person>& persons() const { return m_persons; }
    QDate day() const { return m_day; }

    // The value of one map line; a German message when a statement fails.
    std::optional<FieldValue> evaluate(const MapLine& line, const FormMap& map, QString* error);
    // The persons ("Name, Vorname") who own an entry of one of the tables, in type and number order.
    std::optional<QStringList> slotOwners(const QStringList& tables, QString* error);

private:
    std::optional<QVariant> column(const QString& reference, QString* error);
    std::optional<bool> condition(const QString& reference, QString* error);
    std::optional<QList<QVariantMap>> rows(const QString& table, QString* error);
    std::optional<FieldValue> rule(const QString& name, const QStringList& args, QString* error);
    std::optional<FieldValue> income(const QString& kind, QString* error);
    std::optional<bool> hasIncome(const QString& kind, QString* error);
    // The texts of the copy's person's entries of further income, lower case.
    std::optional<QStringList> incomeTexts(QString* error);

    QString m_application;
    QString m_person;
    QDate m_day;
    QList<Person> m_persons;
    QHash<QString, QVariantMap> m_sets;          // loaded rows of the named sets
    QHash<QString, QList<QVariantMap>> m_tables; // the application's rows of a list table
};

} // namespace official
