#pragma once

#include "Catalogue.h"
#include "DataSets.h"
#include "PrintSink.h"

#include <QList>
#include <QString>
#include <functional>

namespace printing {

// Produces sheets of the catalogue for one application into a sink. Each copy of a sheet is rendered
// from a fresh context holding exactly its own data sets.
class PrintEngine {
public:
    // `message` receives the information the dialog shows (one German text per call).
    PrintEngine(PrintSink& sink, Mode mode, std::function<void(const QString&)> message);

    // The sheets (numbers 1 to 37) in catalogue order; the copies of a form that repeats per person,
    // accident or other parent grouped by that person (all its pages, then the next's). False at the first failure (a missing or broken
    // template, a database error, a sink that cannot write), with the German message in error().
    bool print(const QString& application, const QList<int>& sheets);
    // Renders what NOTEBOOK holds as one checklist (householdChecklist(), or personChecklist() with the
    // person's identifier as owner).
    bool printChecklist(const QString& application, const Sheet& checklist, const QString& owner);
    // Builds the checklist of `owner` (householdOwner() or a person's identifier), then renders it. An
    // empty checklist is printed too; no condition is tested. The commands that write a checklist
    // first check every template they need (checkTemplateFiles), so a broken one leaves NOTEBOOK alone.
    bool checklist(const QString& application, const QString& owner);
    // The household checklist, then every person's in the order of checklistPersons(), the persons'
    // lists one after another in one copy.
    bool allChecklists(const QString& application);
    // "Komplett": sheets 1 to 37, then every checklist.
    bool complete(const QString& application);
    // Hands the copies to the sink's finish(); false when nothing was produced or the sink failed.
    bool finish();

    int copiesProduced() const { return m_produced; }
    Mode mode() const { return m_mode; }
    QString error() const { return m_error; }

private:
    bool templatesUsable(const QStringList& bases);
    bool produce(const Sheet& sheet);
    bool conditionHolds(const Sheet& sheet, bool* holds);
    bool furtherPersons(QStringList* identifiers, QStringList* names);
    // The data sets of a checklist for `owner`, its lines marked for their layout.
    bool checklistSets(const Sheet& checklist, const QString& owner, QList<DataSet>* sets);
    // The person's name when the lines are one person's; empty for the household or several persons.
    static QString checklistLabel(const QList<DataSet>& sets);
    bool fillSets(const Sheet& sheet, const BindValues& binds, bool perRow, QList<DataSet>* sets);
    bool output(const Sheet& sheet, const QList<DataSet>& sets, const QString& label);
    // A copy produce() made, held back until its form is complete; `key` names whose it is (empty for
    // a once-page).
    bool queue(const Sheet& sheet, const QList<DataSet>& sets, const QString& label, const QString& key);
    // Outputs the held copies grouped by key, in the order the keys first came.
    bool flush();

    struct Pending {
        const Sheet* sheet;
        QList<DataSet> sets;
        QString label;
        QString key;
    };

    PrintSink& m_sink;
    Mode m_mode;
    std::function<void(const QString&)> m_message;
    DataSetReader m_reader;
    QString m_application;
    Row m_kopf;
    int m_pages = 0;
    int m_produced = 0;
    QString m_error;
    QList<Pending> m_pending;
};

} // namespace printing
