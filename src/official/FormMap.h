#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The map of one official form: which field takes which value of the application. One text file per
// form and version (Daten/Vordrucke/<version>/<form>.map); the format is described in
// docs/architecture.md.
namespace official {

struct MapLine {
    int line = 0;    // in the file, for messages
    QString field;   // the form's field name
    QString kind;    // text, date, amount, number, tick, flag, yesno, sum, slotname, any, rule
    QStringList args;
    QStringList conditions; // after "if": the value only when all of them hold
};

struct FormMap {
    QList<MapLine> lines;
    QMap<QString, QStringList> slotGroups; // "slots NAME TABLE... = LABEL": whose entries fill a table's columns
    QMap<QString, QString> slotLabels;     // what the table lists ("Vermögen"), for the persons it has no room for
};

// How many persons a group's table has columns for: the highest number a line of the map gives it.
int slotColumns(const FormMap& map, const QString& group);

// Reads and checks a map: known kinds and rules, the right number of arguments, sources of known sets.
// A German message naming file and line in `error` otherwise.
bool readMap(const QString& path, FormMap* map, QString* error);
bool parseMap(const QString& text, FormMap* map, QString* error);

// The table and column of every source a map names, for the check against the data dictionary.
struct ColumnRef {
    QString table;
    QString column;
    int line = 0;
};
QList<ColumnRef> referencedColumns(const FormMap& map);

} // namespace official
