/*
 * Reads a text mapping of form fields to their sources. Each line, with everything after '#'
 * dropped, is either "slots GROUP TABLES... = LABEL" or "FIELD KIND ARGS... [if CONDITIONS...]".
 * parseMap first collects every line and only then checks each one against the rules of its kind,
 * so sum and slotname lines may name slot groups declared further down. readMap adds reading the
 * file and names it in the error; slotColumns and referencedColumns answer questions about an
 * already parsed map.
 */
#include "FormMap.h"

#include "FormSources.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace official {

namespace {

bool isSetName(const QString& name) {
    for (const SourceSet& set : sourceSets())
        if (set.name == name)
            return true;
    return false;
}

// "set.COLUMN" of a known set.
bool isSetColumn(const QString& ref) {
    const qsizetype dot = ref.indexOf(QLatin1Char('.'));
    // The dot must have a set name before it and a column after it; the set name must match one of
    // sourceSets().
    return dot > 0 && dot + 1 < ref.size() && isSetName(ref.left(dot));
}

// "TABLE.COLUMN" of a list table.
bool isTableColumn(const QString& ref) {
    // Table and column are uppercase letters, digits and underscores; the column may also hold
    // hyphens.
    static const QRegularExpression form(QStringLiteral("^[A-Z0-9_]+\\.[A-Z0-9_-]+$"));
    return form.match(ref).hasMatch();
}

// "[!]set.COLUMN" or "[!]rows:TABLE", or several of them joined by "|" (one of them holds).
bool isCondition(const QString& ref) {
    for (const QString& part : ref.split(QLatin1Char('|'))) {
        const QString r = part.startsWith(QLatin1Char('!')) ? part.mid(1) : part;
        // Every "|" alternative must be valid on its own, with "!" stripped first. A "rows:" part
        // needs a table name after the prefix, so "!rows:" alone is rejected.
        if (r.startsWith(QLatin1String("rows:")) ? r.size() <= 5 : !isSetColumn(r))
            return false;
    }
    return true;
}

bool isCount(const QString& text) {
    bool ok = false;
    // "0", negative numbers and non-numbers all fail.
    const int n = text.toInt(&ok);
    return ok && n > 0;
}

// What is wrong with a line, empty when nothing.
QString check(const MapLine& l, const FormMap& map) {
    const QStringList& a = l.args;
    // Holds for an empty argument list, so each kind checks for emptiness separately.
    const auto all = [&](bool (*test)(const QString&)) {
        for (const QString& s : a)
            if (!test(s))
                return false;
        return true;
    };
    // slot(at) needs a slot group declared by a slots line at position `at` and a positive count
    // right after it.
    const auto slot = [&](int at) { return map.slotGroups.contains(a.value(at)) && isCount(a.value(at + 1)); };
    for (const QString& c : l.conditions)
        if (!isCondition(c))
            return QStringLiteral("nach if stehen Bedingungen, nicht %1").arg(c);
    if (l.kind == QLatin1String("text") || l.kind == QLatin1String("date") || l.kind == QLatin1String("amount") ||
        l.kind == QLatin1String("number"))
        return !a.isEmpty() && all(isSetColumn) ? QString() : QStringLiteral("erwartet Quellen der Form satz.SPALTE");
    if (l.kind == QLatin1String("tick") || l.kind == QLatin1String("flag"))
        return !a.isEmpty() && all(isCondition) ? QString() : QStringLiteral("erwartet Bedingungen");
    if (l.kind == QLatin1String("yesno"))
        return (a.size() == 1 || a.size() == 2) && all(isCondition)
                   ? QString()
                   : QStringLiteral("erwartet eine Bedingung für Ja und eine für Nein");
    // A sum is a list table column, optionally followed by a slot group and the number of its
    // columns.
    if (l.kind == QLatin1String("sum"))
        return (a.size() == 1 || (a.size() == 3 && slot(1))) && isTableColumn(a.value(0))
                   ? QString()
                   : QStringLiteral("erwartet TABELLE.SPALTE [GRUPPE NUMMER]");
    if (l.kind == QLatin1String("slotname"))
        return a.size() == 2 && slot(0) ? QString() : QStringLiteral("erwartet GRUPPE NUMMER");
    if (l.kind == QLatin1String("any"))
        return a.size() == 1 && isTableColumn(a.value(0)) ? QString() : QStringLiteral("erwartet TABELLE.SPALTE");
    if (l.kind == QLatin1String("rule")) {
        if (a.isEmpty() || !ruleNames().contains(a.first()))
            return QStringLiteral("unbekannte Regel %1").arg(a.value(0));
        if (a.size() - 1 != ruleArgumentCount(a.first()))
            return QStringLiteral("die Regel %1 erwartet %2 Angaben").arg(a.first()).arg(ruleArgumentCount(a.first()));
        // The choices of a rule, where it has any, restrict its first argument after the rule
        // name.
        const QStringList choices = ruleChoices(a.first());
        if (!choices.isEmpty() && !choices.contains(a.value(1)))
            return QStringLiteral("die Regel %1 kennt %2 nicht").arg(a.first(), a.value(1));
        return {};
    }
    // Kinds that none of the branches above know are rejected.
    return QStringLiteral("unbekannte Art %1").arg(l.kind);
}

} // namespace

bool parseMap(const QString& text, FormMap* map, QString* error) {
    *map = FormMap();
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList fields;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        // The line has been trimmed, so splitting at runs of whitespace yields no empty words.
        const QStringList words = line.split(blanks);
        if (words.first() == QLatin1String("slots")) {
            // The label names the entries of a person the table has no column for.
            const qsizetype label = words.indexOf(QStringLiteral("="));
            // "=" at index 3 or later leaves room for the group name and at least one table, and
            // it may not be the last word. Example: "slots G T1 T2 = some label" gives group G,
            // tables T1 and T2, label "some label".
            if (label < 3 || label == words.size() - 1) {
                *error = QStringLiteral("Zeile %1: slots erwartet einen Namen, Tabellen und nach = eine Bezeichnung")
                             .arg(i + 1);
                return false;
            }
            map->slotGroups.insert(words.at(1), words.mid(2, label - 2));
            map->slotLabels.insert(words.at(1), words.mid(label + 1).join(QLatin1Char(' ')));
            continue;
        }
        if (words.size() < 2) {
            *error = QStringLiteral("Zeile %1: Feld ohne Quelle").arg(i + 1);
            return false;
        }
        // Field names must be unique; slots lines have no field, so they never count here.
        if (fields.contains(words.at(0))) {
            *error = QStringLiteral("Zeile %1: das Feld %2 steht schon weiter oben").arg(i + 1).arg(words.at(0));
            return false;
        }
        fields << words.at(0);
        QStringList args = words.mid(2);
        // Only the first "if" divides the line. Example: "F tick a.X if b.Y" gives args [a.X] and
        // conditions [b.Y].
        const qsizetype when = args.indexOf(QStringLiteral("if"));
        const QStringList conditions = when < 0 ? QStringList() : args.mid(when + 1);
        if (when >= 0)
            args = args.mid(0, when);
        // Line numbers are stored 1-based, as the error messages report them.
        map->lines << MapLine{i + 1, words.at(0), words.at(1), args, conditions};
    }
    for (const MapLine& l : map->lines) {
        const QString problem = check(l, *map);
        if (!problem.isEmpty()) {
            *error = QStringLiteral("Zeile %1 (%2): %3").arg(l.line).arg(l.field, problem);
            return false;
        }
    }
    return true;
}

bool readMap(const QString& path, FormMap* map, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Die Zuordnung %1 fehlt oder kann nicht gelesen werden.").arg(path);
        return false;
    }
    // The file is decoded as UTF-8.
    if (!parseMap(QString::fromUtf8(file.readAll()), map, error)) {
        *error = QStringLiteral("Die Zuordnung %1 ist fehlerhaft: %2").arg(path, *error);
        return false;
    }
    return true;
}

int slotColumns(const FormMap& map, const QString& group) {
    int columns = 0;
    for (const MapLine& l : map.lines) {
        // The group name stands first in a slotname line and second, after TABLE.COLUMN, in a sum
        // line. The result is the largest count any such line gives; example: "sum T.C G 3" and
        // "slotname G 5" give 5, and a group no line uses gives 0.
        const qsizetype at = l.kind == QLatin1String("slotname") ? 0 : l.kind == QLatin1String("sum") ? 1 : -1;
        if (at >= 0 && l.args.value(at) == group)
            columns = std::max(columns, l.args.value(at + 1).toInt());
    }
    return columns;
}

QList<ColumnRef> referencedColumns(const FormMap& map) {
    QList<ColumnRef> refs;
    // A "rows:" reference yields a table with no column; a set column is resolved to its set's
    // table; other TABLE.COLUMN words are taken as they stand; anything else adds nothing.
    const auto add = [&](QString ref, int line) {
        if (ref.startsWith(QLatin1Char('!')))
            ref = ref.mid(1);
        if (ref.startsWith(QLatin1String("rows:"))) {
            refs << ColumnRef{ref.mid(5), {}, line};
            return;
        }
        const qsizetype dot = ref.indexOf(QLatin1Char('.'));
        if (dot <= 0)
            return;
        for (const SourceSet& set : sourceSets())
            if (set.name == ref.left(dot)) {
                refs << ColumnRef{set.table, ref.mid(dot + 1), line};
                return;
            }
        if (isTableColumn(ref))
            refs << ColumnRef{ref.left(dot), ref.mid(dot + 1), line};
    };
    // Slot tables come from slots lines, which keep no line number, so they carry 0.
    for (auto it = map.slotGroups.cbegin(); it != map.slotGroups.cend(); ++it)
        for (const QString& table : it.value())
            refs << ColumnRef{table, {}, 0};
    // Arguments and conditions are both scanned, each split at "|", so every alternative of a
    // condition is listed too.
    for (const MapLine& l : map.lines)
        for (const QString& a : l.args + l.conditions)
            for (const QString& part : a.split(QLatin1Char('|')))
                add(part, l.line);
    return refs;
}

} // namespace official
