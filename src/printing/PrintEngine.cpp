/*
 * Turns the catalogue's sheets and checklists of one application into rendered copies handed to a
 * PrintSink. print() sorts the chosen sheet numbers, then for each run of adjacent sheets sharing
 * a form title calls produce() on each and flush() once. produce() tests the sheet's condition,
 * fills its data sets and makes one copy, one per row, or one per group of further persons,
 * passing each through queue(). output() renders every template of a copy into the sink, numbering
 * pages across the whole run. m_application and m_kopf must be set by print() or printChecklist()
 * before anything is produced.
 */
#include "PrintEngine.h"

#include "Checklist.h"
#include "Render.h"
#include "Sql.h"

#include <QTextDocument>
#include <algorithm>
#include <utility>

namespace printing {

namespace {

const QString kDummy = QStringLiteral("DUMMY");

// Takes up to three identifiers starting at `from` and fills the rest with kDummy, so the
// statement always gets three slot values: for identifiers a to e and from 3 it gives d, e,
// kDummy.
QStringList padded(const QStringList& identifiers, int from) {
    QStringList persons = identifiers.mid(from, 3);
    while (persons.size() < 3)
        persons << kDummy;
    return persons;
}

// The first set with that name, or null; the pointer lets the caller change the set's rows in
// place.
DataSet* findSet(QList<DataSet>& sets, const QString& name) {
    for (DataSet& s : sets)
        if (s.name == name)
            return &s;
    return nullptr;
}

const DataSet* findSet(const QList<DataSet>& sets, const QString& name) {
    const auto set = std::find_if(sets.begin(), sets.end(), [&](const DataSet& s) { return s.name == name; });
    return set == sets.end() ? nullptr : &*set;
}

// The title of the sheet's first template, so the sheet must have at least one; print() groups
// adjacent sheets whose titles are equal.
QString formOf(const Sheet& sheet) { return sheetTitle(sheet.templates.first().base).title; }

// What the copies of one form are grouped by: the row the copy repeats for (the same row of the same
// statement on every page of the form).
QString keyOf(const Row& row) {
    // The values are joined with U+001F so that they cannot run together: the rows "a","bc" and
    // "ab","c" give different keys.
    QStringList values;
    for (const QVariant& v : row.values)
        values << v.toString();
    return values.join(QChar(0x1f));
}

QString labelOf(const Row& row) {
    // A row that has the Z92O_IDENT column is named by the other parent's name, any other row by
    // the person's.
    if (row.columns.contains(QStringLiteral("Z92O_IDENT")))
        return ownerName(row.text(QStringLiteral("Z92O_NAME")), row.text(QStringLiteral("Z92O_VNAME")));
    return ownerName(row.text(QStringLiteral("PRS_NAME")), row.text(QStringLiteral("PRS_VNAME")));
}

// How a checklist line is laid out, in the layout columns its statement reserves: a numbered item with
// its boxes, or a sub-line ("   dazu …") or heading ("Nachweise …:") without number and box; the first
// and last line of an owner, an owner without any line, and whether the owner's birth date is known.
void markChecklistLines(QList<Row>* rows) {
    // Writes only where the statement's columns include the layout column; a statement without,
    // say, NB_GEBOREN just leaves that mark out.
    const auto set = [](Row& row, const char* column, const QVariant& value) {
        const qsizetype i = row.columns.indexOf(QLatin1String(column));
        if (i >= 0)
            row.values[i] = value;
    };
    int number = 0;
    for (qsizetype i = 0; i < rows->size(); ++i) {
        Row& row = (*rows)[i];
        const QString owner = row.text(QStringLiteral("PRS_IDENT"));
        // First and last are found by comparing PRS_IDENT with the neighbouring rows, so each
        // owner's lines must come together.
        const bool first = i == 0 || rows->at(i - 1).text(QStringLiteral("PRS_IDENT")) != owner;
        const bool last = i + 1 == rows->size() || rows->at(i + 1).text(QStringLiteral("PRS_IDENT")) != owner;
        if (first)
            number = 0;
        const QString text = row.text(QStringLiteral("HTV_TEXT"));
        // A row without HTV_IDENT is an owner with no line: neither item nor sub-line, so it gets
        // no number.
        const bool empty = row.text(QStringLiteral("HTV_IDENT")).isEmpty();
        // Example: "Lohnnachweis" is item 1, "   dazu Bescheinigung" (leading space) and
        // "Nachweise Miete:" are sub-lines, and the next plain text is item 2.
        const bool sub = !empty && (text.startsWith(QLatin1Char(' ')) || text.trimmed().endsWith(QLatin1Char(':')));
        const bool item = !empty && !sub;
        set(row, "NB_NR", item ? QString::number(++number) : QString());
        set(row, "NB_KOPF", first);
        set(row, "NB_POSTEN", item);
        set(row, "NB_UNTER", sub);
        set(row, "NB_LEER", empty);
        set(row, "NB_ENDE", last);
        set(row, "NB_GEBOREN", !row.text(QStringLiteral("PRS_BIRTHDAY")).isEmpty());
    }
}

} // namespace

PrintEngine::PrintEngine(PrintSink& sink, Mode mode, std::function<void(const QString&)> message)
    : m_sink(sink), m_mode(mode), m_message(std::move(message)) {}

bool PrintEngine::print(const QString& application, const QList<int>& sheets) {
    m_application = application;
    if (!readKopf(application, &m_kopf, &m_error))
        return false;
    QList<int> numbers = sheets;
    // Sorting and removing duplicates make the caller's order and repeats irrelevant: 5, 3, 5
    // produces sheet 3, then sheet 5.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QList<const Sheet*> chosen;
    for (int n : numbers) {
        const Sheet* sheet = sheetByNumber(n);
        // An unknown number fails before any sheet is produced.
        if (!sheet) {
            m_error = QStringLiteral("Ein Blatt %1 gibt es nicht.").arg(n);
            return false;
        }
        chosen << sheet;
    }
    // The pages of one form are produced together and handed out by whose they are, so that a
    // person's (an accident's, another parent's) pages lie together.
    for (qsizetype i = 0; i < chosen.size();) {
        // The inner loop advances i over the run of adjacent sheets with this title; flush() then
        // outputs the run's held copies before the next form begins.
        const QString form = formOf(*chosen.at(i));
        for (; i < chosen.size() && formOf(*chosen.at(i)) == form; ++i)
            if (!produce(*chosen.at(i)))
                return false;
        if (!flush())
            return false;
    }
    return true;
}

bool PrintEngine::printChecklist(const QString& application, const Sheet& checklist, const QString& owner) {
    m_application = application;
    if (!readKopf(application, &m_kopf, &m_error))
        return false;
    QList<DataSet> sets;
    // No template check here; checklist() and allChecklists() do it before the checklist is
    // written.
    if (!checklistSets(checklist, owner, &sets))
        return false;
    return output(checklist, sets, checklistLabel(sets));
}

bool PrintEngine::checklistSets(const Sheet& checklist, const QString& owner, QList<DataSet>* sets) {
    BindValues binds;
    binds.application = m_application;
    binds.owner = owner;
    if (!fillSets(checklist, binds, false, sets))
        return false;
    if (DataSet* lines = findSet(*sets, QStringLiteral("frDBDataSet3")))
        markChecklistLines(&lines->rows);
    return true;
}

QString PrintEngine::checklistLabel(const QList<DataSet>& sets) {
    // Collects the distinct names of rows carrying PRS_NAME: one name gives the label, while none
    // (the household's lines) or two or more give an empty one.
    QStringList persons;
    for (const DataSet& set : sets)
        if (set.name == QLatin1String("frDBDataSet3"))
            for (const Row& row : set.rows)
                if (row.columns.contains(QStringLiteral("PRS_NAME")) && !persons.contains(labelOf(row)))
                    persons << labelOf(row);
    return persons.size() == 1 ? persons.first() : QString();
}

bool PrintEngine::templatesUsable(const QStringList& bases) {
    // The designer opens broken templates to mend them; every other run refuses before it writes.
    return m_mode == Mode::Design || checkTemplateFiles(bases, &m_error);
}

bool PrintEngine::checklist(const QString& application, const QString& owner) {
    const Sheet& sheet = owner == householdOwner() ? householdChecklist() : personChecklist();
    // Templates are checked before buildChecklist, so a broken template fails before the checklist
    // is written.
    if (!templatesUsable({sheet.templates.first().base}) || !buildChecklist(application, owner, &m_error))
        return false;
    return printChecklist(application, sheet, owner);
}

bool PrintEngine::allChecklists(const QString& application) {
    QList<ChecklistPerson> persons;
    // All checklist templates are checked first, then the household checklist goes out as its own
    // copy before the persons are read.
    if (!templatesUsable(checklistTemplateBases()) || !checklist(application, householdOwner()) ||
        !checklistPersons(application, &persons, &m_error))
        return false;
    if (persons.isEmpty())
        return true;
    // The persons' lists one after another on shared pages, each under its person's heading.
    QList<DataSet> sets;
    QList<Row> lines;
    // Each person's checklist is built and read in turn; only its lines are kept, since the sets
    // list is cleared for every person.
    for (const ChecklistPerson& person : persons) {
        sets.clear();
        if (!buildChecklist(application, person.ident, &m_error) ||
            !checklistSets(personChecklist(), person.ident, &sets))
            return false;
        lines += findSet(sets, QStringLiteral("frDBDataSet3"))->rows;
    }
    // The copy goes out with the last person's data sets, their lines replaced by every person's
    // lines in order; checklistLabel then gives a name only when one person is listed.
    findSet(sets, QStringLiteral("frDBDataSet3"))->rows = lines;
    return output(personChecklist(), sets, checklistLabel(sets));
}

bool PrintEngine::complete(const QString& application) {
    QList<int> all;
    for (const Sheet& sheet : catalogue())
        all << sheet.number;
    // The conjunction stops at the first failure: the templates of all sheets are checked before
    // anything is produced, and the checklists follow only a successful print.
    return templatesUsable(templateBases()) && print(application, all) && allChecklists(application);
}

bool PrintEngine::finish() { return m_sink.finish(&m_error); }

bool PrintEngine::conditionHolds(const Sheet& sheet, bool* holds) {
    // Runs a COUNT(*) statement; no row counts as 0, and a failing query sets m_error from that
    // query.
    const auto count = [this](const QString& sql, const QVariantList& values, qlonglong* n) {
        store::Rows rows = store::select(sql, values, store::OnError::Ignore);
        if (!rows.ok()) {
            m_error = databaseError(rows.query());
            return false;
        }
        *n = rows.next() ? rows.query().value(0).toLongLong() : 0;
        return true;
    };
    switch (sheet.condition) {
    case Condition::Always:
        *holds = true;
        return true;
    case Condition::Flag: {
        // The flag column's name is put into the statement text, so it is quoted as an identifier.
        // Without a MAINHEADER row the condition does not hold.
        store::Rows rows = store::select(
            QStringLiteral("SELECT %1 FROM MAINHEADER WHERE BDG_IDENT=?").arg(store::quoteIdentifier(sheet.flag)),
            {m_application}, store::OnError::Ignore);
        if (!rows.ok()) {
            m_error = databaseError(rows.query());
            return false;
        }
        *holds = rows.next() && rows.flag(sheet.flag);
        return true;
    }
    case Condition::Income: {
        qlonglong without = 0;
        qlonglong all = 0;
        // Holds when at least one income row lacks MIP_HVAE_NO: 3 rows with 2 flagged give true, 3
        // of 3 give false, and no rows give 0 equal to 0, false.
        if (!count(QStringLiteral("SELECT COUNT(*) FROM MAINMONEY WHERE MIP_INDEX_MAINHEADER=? AND MIP_HVAE_NO=?"),
                   {m_application, true}, &without) ||
            !count(QStringLiteral("SELECT COUNT(*) FROM MAINMONEY WHERE MIP_INDEX_MAINHEADER=?"), {m_application},
                   &all))
            return false;
        *holds = without != all;
        return true;
    }
    case Condition::FurtherPersons: {
        qlonglong further = 0;
        // Holds with more than three further persons, the number the main form itself holds (see
        // produce()).
        if (!count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE PRS_INDEX_MAINHEADER=? AND PRS_TYPE=2"),
                   {m_application}, &further))
            return false;
        *holds = further > 3;
        return true;
    }
    case Condition::HasRow:
    case Condition::RowQuery: {
        // RowQuery tests the statement of the sheet's data set named by rowQuery instead of
        // conditionQuery; without such a set conditionQuery stays.
        Statement statement = sheet.conditionQuery;
        if (sheet.condition == Condition::RowQuery)
            for (const DataSetSpec& spec : sheet.dataSets)
                if (spec.name == sheet.rowQuery)
                    statement = spec.statement;
        BindValues binds;
        binds.application = m_application;
        QList<Row> rows;
        if (!m_reader.read(statement, binds, &rows, &m_error))
            return false;
        *holds = !rows.isEmpty() && !rows.first().values.value(0).toString().isEmpty();
        return true;
    }
    }
    return false;
}

bool PrintEngine::furtherPersons(QStringList* identifiers, QStringList* names) {
    struct Person {
        QString ident;
        QString name;
        QDate birthday;
    };
    store::Rows rows = store::select(QStringLiteral("SELECT PRS_IDENT, PRS_NAME, PRS_VNAME, PRS_BIRTHDAY FROM PERSON "
                                                    "WHERE PRS_INDEX_MAINHEADER=? AND PRS_TYPE=2 ORDER BY PRS_NUMBER"),
                                     {m_application}, store::OnError::Ignore);
    if (!rows.ok()) {
        m_error = databaseError(rows.query());
        return false;
    }
    QList<Person> persons;
    while (rows.next())
        persons << Person{rows.text(QStringLiteral("PRS_IDENT")),
                          ownerName(rows.text(QStringLiteral("PRS_NAME")), rows.text(QStringLiteral("PRS_VNAME"))),
                          rows.date(QStringLiteral("PRS_BIRTHDAY"))};
    // The elder first; a person without a birth date after everyone with one.
    std::stable_sort(persons.begin(), persons.end(), [](const Person& a, const Person& b) {
        // Stable sorting keeps PRS_NUMBER order among equal birth dates and among all persons
        // without one.
        if (a.birthday.isValid() != b.birthday.isValid())
            return a.birthday.isValid();
        return a.birthday < b.birthday;
    });
    for (const Person& p : persons) {
        *identifiers << p.ident;
        *names << p.name;
    }
    return true;
}

bool PrintEngine::fillSets(const Sheet& sheet, const BindValues& binds, bool perRow, QList<DataSet>* sets) {
    // Only specs whose perRow matches are filled, appended in the sheet's order; at a failure the
    // sets already appended stay in the list.
    for (const DataSetSpec& spec : sheet.dataSets) {
        if (spec.perRow != perRow)
            continue;
        DataSet set;
        if (!m_reader.fill(spec, binds, &set, &m_error))
            return false;
        sets->append(set);
    }
    return true;
}

bool PrintEngine::produce(const Sheet& sheet) {
    // The designer skips the condition so that every sheet opens. In Direct mode an unneeded sheet
    // is left out silently; in any other mode the user is told and the sheet is still produced.
    if (m_mode != Mode::Design) {
        bool holds = true;
        if (!conditionHolds(sheet, &holds))
            return false;
        if (!holds) {
            if (m_mode == Mode::Direct)
                return true;
            m_message(notNeededMessage(sheet));
        }
    }
    QStringList further;
    QStringList names;
    // The further persons are read for every sheet, and the first three fill the slots of a single
    // copy.
    if (!furtherPersons(&further, &names))
        return false;
    BindValues binds;
    binds.application = m_application;
    binds.slotPersons = padded(further, 0);

    if (sheet.copies == Copies::PersonGroups) {
        // The main form holds the first three further persons; every further three get a copy.
        const int groups = std::max(1, int((further.size() - 3 + 2) / 3));
        for (int g = 0; g < groups; ++g) {
            const int from = 3 + 3 * g;
            binds.slotPersons = padded(further, from);
            QList<DataSet> sets;
            if (!fillSets(sheet, binds, false, &sets))
                return false;
            // The key is the group's index, so flush() puts group g's pages of every sheet of this
            // form together.
            if (!queue(sheet, sets, names.mid(from, 3).join(QStringLiteral("; ")), QString::number(g)))
                return false;
        }
        return true;
    }

    QList<DataSet> sets;
    if (!fillSets(sheet, binds, false, &sets))
        return false;
    if (sheet.copies == Copies::Once)
        return queue(sheet, sets, {}, {});

    const QList<Row> rows = findSet(sets, sheet.rowQuery)->rows;
    if (rows.isEmpty()) {
        // With no rows, PerRowTested tells that the sheet is not needed and every kind but PerRow
        // is dropped; PerRow, and every kind in the designer, still gives one copy with empty
        // per-row sets, queued like a once-page.
        if (m_mode != Mode::Design) {
            if (sheet.copies == Copies::PerRowTested)
                m_message(notNeededMessage(sheet));
            if (sheet.copies != Copies::PerRow)
                return true;
        }
        QList<DataSet> empty;
        for (const DataSetSpec& spec : sheet.dataSets)
            if (spec.perRow)
                empty << DataSet{spec.name, {}};
        return queue(sheet, sets + empty, {}, {});
    }
    for (const Row& row : rows) {
        // Each copy keeps only its own row in the row set, and that row's person, other-parent and
        // accident identifiers bind the per-row statements.
        QList<DataSet> copy = sets;
        findSet(copy, sheet.rowQuery)->rows = {row};
        binds.rowPerson = row.text(QStringLiteral("PRS_IDENT"));
        binds.rowOther = row.text(QStringLiteral("Z92O_IDENT"));
        binds.rowAccident = row.text(QStringLiteral("UNF_IDENT"));
        // keyOf groups this copy with the same row's copies from the form's other sheets.
        if (!fillSets(sheet, binds, true, &copy) || !queue(sheet, copy, labelOf(row), keyOf(row)))
            return false;
    }
    return true;
}

bool PrintEngine::queue(const Sheet& sheet, const QList<DataSet>& sets, const QString& label, const QString& key) {
    // A once-page before the form's first repeated page keeps its place: out at once.
    if (key.isEmpty() && m_pending.isEmpty())
        return output(sheet, sets, label);
    // Once a keyed copy is held, later once-pages are held too, so flush() can put them behind the
    // groups.
    m_pending << Pending{&sheet, sets, label, key};
    return true;
}

bool PrintEngine::flush() {
    // The once-pages after the first repeated page go behind every person's group.
    const QList<Pending> pending = std::exchange(m_pending, {});
    QStringList keys;
    QList<std::pair<qsizetype, const Pending*>> order;
    for (const Pending& p : pending) {
        if (!p.key.isEmpty() && !keys.contains(p.key))
            keys << p.key;
        // A keyed copy sorts by when its key first came, a keyless one by pending.size(), past
        // every key; stable sorting keeps production order within each. Example: A(k1), B(k2),
        // C(once), D(k1), E(k2) go out as A, D, B, E, C.
        order.append({p.key.isEmpty() ? pending.size() : keys.indexOf(p.key), &p});
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [group, p] : order)
        if (!output(*p->sheet, p->sets, p->label))
            return false;
    return true;
}

bool PrintEngine::output(const Sheet& sheet, const QList<DataSet>& sets, const QString& label) {
    // One context from all the copy's sets and the header serves every template of the sheet.
    const kainjow::mustache::data context = makeContext(sets, m_kopf);
    for (const TemplateSpec& t : sheet.templates) {
        if (m_mode != Mode::Design) {
            const DataSet* withRows = t.onlyWithRowsOf.isEmpty() ? nullptr : findSet(sets, t.onlyWithRowsOf);
            if (!t.onlyWithRowsOf.isEmpty() && (!withRows || withRows->rows.isEmpty()))
                continue;
            const DataSet* row = t.onlyWhen.isEmpty() ? nullptr : findSet(sets, sheet.rowQuery);
            // onlyWhen reads that column of the row set's first row; a missing column makes
            // indexOf -1, value() an invalid QVariant and toBool() false, so the template is
            // skipped.
            if (!t.onlyWhen.isEmpty() &&
                (!row || row->rows.isEmpty() ||
                 !row->rows.first().values.value(row->rows.first().columns.indexOf(t.onlyWhen)).toBool()))
                continue;
        }
        SheetCopy copy;
        copy.mode = m_mode;
        copy.sheet = sheet.number;
        copy.base = t.base;
        copy.templatePath = templatePath(t.base);
        copy.label = label;
        const SheetTitle title = sheetTitle(t.base);
        copy.frame = PageFrame{title.title,
                               title.formPage,
                               label,
                               m_kopf.text(QStringLiteral("KOPF_ANTRAGSTELLER")),
                               m_kopf.text(QStringLiteral("KOPF_NUMMER")),
                               m_kopf.text(QStringLiteral("KOPF_DIENSTSTELLE"))};
        if (!renderSheet(t.base, context, &copy.html, &m_error)) {
            // The designer opens a missing or broken template too, so that it can be written or mended.
            if (m_mode != Mode::Design)
                return false;
            // The designer carries on with empty HTML and no error, so the editor still opens.
            m_error.clear();
            copy.html.clear();
        }
        if (m_mode == Mode::Design)
            copy.context = std::make_shared<const kainjow::mustache::data>(context);
        const std::unique_ptr<QTextDocument> document = layoutSheet(copy.html);
        // m_pages runs over every copy of the engine, and an empty document counts as one page: at
        // m_pages 4, a 3-page copy spans pages 5 to 7.
        copy.firstPage = m_pages + 1;
        m_pages += std::max(1, document->pageCount());
        copy.lastPage = m_pages;
        if (!m_sink.add(copy, *document, &m_error))
            return false;
        // Counts templates handed to the sink; copiesProduced() reports it.
        ++m_produced;
    }
    return true;
}

} // namespace printing
