/*
 * Turns a computed EstimateResult into text for use outside the dialog: German-formatted amounts,
 * numbers and dates, a JSON object, a plain-text report of seven sections, and the one-line result
 * label the dialog shows as well. Every figure passes through twoDecimals. The text report lays
 * out each section with TextTable, which sizes each column to its widest cell, and wraps it with
 * section(), which adds the section caption and an optional "Summe" line. Both outputs test
 * r.law.current: the 2007 shape is the base, and the rules since 2023 add fields and columns and
 * replace the supplement table by a note.
 */
#include "EstimateReport.h"

#include "EstimateCaptions.h"

#include <QJsonArray>
#include <QLocale>
#include <cmath>

namespace estimate {

namespace {

// Formats with the German locale and two decimals, so 1234.5 becomes "1.234,50", with a comma for
// decimals and a dot between thousands.
QString twoDecimals(double value) {
    // A value that rounds to nothing shows as 0,00, never as -0,00.
    if (std::fabs(value) < 0.005) value = 0;
    return QLocale(QLocale::German, QLocale::Germany).toString(value, 'f', 2);
}

// Copies the array position by position, so element i of the JSON keeps the meaning index i has in
// the struct; housing.rent[4] stays the fifth element.
template <size_t N> QJsonArray numbers(const std::array<double, N>& values) {
    QJsonArray a;
    for (double v : values)
        a.append(v);
    return a;
}

// A plain text table: amounts right-aligned, texts (the columns named in `textColumns`) left-aligned.
class TextTable {
public:
    // A header whose cells join to an empty text is not kept as a row, so such a table starts
    // directly with its data; by default only column 0 is left-aligned.
    explicit TextTable(QStringList header, QList<int> textColumns = {0})
        : m_text(std::move(textColumns)) {
        if (!header.join(QString()).isEmpty()) m_rows << header;
    }
    void add(QStringList row) { m_rows << row; }

    // Works in two passes. The first finds each column's widest cell over all rows, header
    // included. The second pads each cell to that width, indents the line by two spaces and puts
    // two spaces between columns. With the names "Max" and "Anna-Lena", the name column is nine
    // characters wide. Rows may differ in length; a shorter row simply ends early.
    QString render() const {
        QVector<int> width;
        for (const QStringList& row : m_rows) {
            width.resize(std::max<int>(width.size(), row.size()));
            for (int c = 0; c < row.size(); ++c)
                width[c] = std::max<int>(width[c], row[c].size());
        }
        QString out;
        for (const QStringList& row : m_rows) {
            QString line = QStringLiteral("  ");
            for (int c = 0; c < row.size(); ++c) {
                if (c > 0) line += QStringLiteral("  ");
                line += m_text.contains(c) ? row[c].leftJustified(width[c]) : row[c].rightJustified(width[c]);
            }
            // A left-aligned last cell is padded to its column's width, so the padding is cut to
            // end each line at its last visible character.
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            out += line + QLatin1Char('\n');
        }
        return out;
    }

private:
    QList<QStringList> m_rows;
    QList<int> m_text;
};

// The caption is taken by position from the section list of the chosen rules. An empty total
// leaves out the "Summe" line, and an empty line closes every section.
QString section(int index, const QString& body, const QString& total, bool current) {
    QString out = captions::sections(current).at(index) + QLatin1Char('\n') + body;
    if (!total.isEmpty()) out += QStringLiteral("  Summe: ") + total + QLatin1Char('\n');
    return out + QLatin1Char('\n');
}

// Captions are taken by position; a caption list shorter than the array gives empty captions
// instead of failing. `money` picks amounts with the euro sign; otherwise the figures print as
// plain numbers.
template <size_t N>
QString captionTable(const QString& heading, const QStringList& captions, const std::array<double, N>& values,
                     bool money) {
    TextTable t({heading, QString()});
    for (size_t i = 0; i < N; ++i)
        t.add({captions.value(int(i)), money ? formatMoney(values[i], true) : formatNumber(values[i])});
    return t.render();
}

} // namespace

// With `grid` the euro sign stands apart ("12,50 €"), as in the tables; without it the sign
// follows the amount directly ("12,50€").
QString formatMoney(double amount, bool grid) {
    return twoDecimals(amount) + (grid ? QStringLiteral(" €") : QStringLiteral("€"));
}

QString formatNumber(double value) {
    return twoDecimals(value);
}

QString formatDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QJsonObject estimateToJson(const EstimateResult& r) {
    // The output of the 2007 rules keeps its shape; the rules since 2023 add their own fields.
    const bool current = r.law.current;
    QJsonArray persons;
    for (const PersonRate& p : r.persons) {
        // A missing birth date or age becomes JSON null rather than an empty text or zero, so it
        // cannot be taken for a real value.
        QJsonObject o{{QStringLiteral("name"), p.name},
                      {QStringLiteral("birthday"),
                       p.birthDate.isValid() ? QJsonValue(p.birthDate.toString(Qt::ISODate)) : QJsonValue()},
                      {QStringLiteral("age"), p.age ? QJsonValue(*p.age) : QJsonValue()},
                      {QStringLiteral("type"), p.type},
                      {QStringLiteral("rate"), p.rate}};
        // These keys exist only under the rules since 2023; the 2007 output has none of them.
        if (current) {
            o.insert(QStringLiteral("member"), p.member);
            o.insert(QStringLiteral("level"), p.level ? QJsonValue(*p.level) : QJsonValue());
            o.insert(QStringLiteral("childSupplement"), p.childSupplement);
            o.insert(QStringLiteral("housing"), p.housing);
            o.insert(QStringLiteral("need"), p.need);
        }
        persons.append(o);
    }
    QJsonArray needs;
    for (const AdditionalNeed& a : r.additionalNeeds) {
        QJsonObject o{{QStringLiteral("name"), a.name},
                      {QStringLiteral("pregnancy"), a.pregnancy},
                      {QStringLiteral("singleParent"), a.singleParent},
                      {QStringLiteral("disability"), a.disability},
                      {QStringLiteral("diet"), a.diet},
                      {QStringLiteral("total"), a.total}};
        if (current) o.insert(QStringLiteral("hotWater"), a.hotWater);
        needs.append(o);
    }
    QJsonArray income;
    for (const IncomeRow& i : r.income) {
        QJsonObject o{{QStringLiteral("name"), i.name},
                      {QStringLiteral("income"), i.income},
                      {QStringLiteral("deductions"), i.deductions},
                      {QStringLiteral("exemption"), i.exemption},
                      {QStringLiteral("counted"), i.counted}};
        if (current) {
            o.insert(QStringLiteral("needCovered"), i.needCovered);
            o.insert(QStringLiteral("childBenefit"), i.childBenefit);
            o.insert(QStringLiteral("childBenefitSurplus"), i.childBenefitSurplus);
        }
        income.append(o);
    }
    QJsonArray assets;
    for (const AssetRow& a : r.assets) {
        assets.append(QJsonObject{{QStringLiteral("name"), a.name},
                                  {QStringLiteral("assets"), a.assets},
                                  {QStringLiteral("deductions"), a.deductions},
                                  {QStringLiteral("allowance"), a.allowance},
                                  {QStringLiteral("counted"), a.counted}});
    }
    QJsonObject out{
        {QStringLiteral("persons"), persons},
        {QStringLiteral("additionalNeeds"), needs},
        {QStringLiteral("housing"), QJsonObject{{QStringLiteral("household"), numbers(r.housing.household)},
                                                {QStringLiteral("rent"), numbers(r.housing.rent)},
                                                {QStringLiteral("heating"), numbers(r.housing.heating)},
                                                {QStringLiteral("total"), r.housing.total}}},
        {QStringLiteral("supplement"), numbers(r.supplement.rows)},
        {QStringLiteral("income"), income},
        {QStringLiteral("assets"), assets},
        {QStringLiteral("result"), numbers(r.result)},
        {QStringLiteral("complete"), r.complete},
        {QStringLiteral("problems"), QJsonArray::fromStringList(r.problems)}};
    // Only results of the rules since 2023 name their law; the 2007 output has no "law" key.
    if (current)
        out.insert(QStringLiteral("law"),
                   QJsonObject{{QStringLiteral("kind"), QStringLiteral("2023")},
                               {QStringLiteral("valid_from"), r.law.validFrom.toString(Qt::ISODate)},
                               {QStringLiteral("label"), r.law.label}});
    return out;
}

// An incomplete result never shows an amount, only the not-computable text. Under the 2007 rules
// the prefix gets no benefit name.
QString resultLabel(const EstimateResult& r) {
    return r.complete ? captions::resultPrefix(r.law.current ? r.law.benefitName : QString()) +
                            formatMoney(r.result[ResultBenefit])
                      : captions::notComputable();
}

// Writes sections 0 to 6 in order. Then come the result label, each problem indented on its own
// line, and the note of the chosen rules.
QString estimateToText(const EstimateResult& r) {
    const bool current = r.law.current;
    QString out;

    QStringList personColumns = captions::personColumns();
    if (current) personColumns << captions::levelColumns();
    // Column 4 is the level, which may hold the not-member text, so it is left-aligned like the
    // names.
    TextTable persons(personColumns, {0, 4});
    for (const PersonRate& p : r.persons) {
        QStringList row{p.name, formatDate(p.birthDate), p.age ? QString::number(*p.age) : QString(),
                        formatMoney(p.rate, true)};
        if (current)
            row << (p.level ? QString::number(*p.level) : p.age ? captions::notMember() : QString())
                << formatMoney(p.childSupplement, true);
        persons.add(row);
    }
    out += section(0, persons.render(), formatMoney(r.ratesTotal), current);

    QStringList needColumns = captions::additionalNeedColumns();
    // The hot-water caption goes just before the last caption, the total, matching the row built
    // below, which appends the hot water before the total.
    if (current) needColumns.insert(needColumns.size() - 1, captions::hotWaterColumn());
    TextTable needs(needColumns, {0, 4});
    for (const AdditionalNeed& a : r.additionalNeeds) {
        QStringList row{a.name, formatMoney(a.pregnancy, true), formatMoney(a.singleParent, true),
                        formatMoney(a.disability, true), a.dietText, formatMoney(a.diet, true)};
        if (current) row << formatMoney(a.hotWater, true);
        needs.add(row << formatMoney(a.total, true));
    }
    out += section(1, needs.render(), formatMoney(r.additionalNeedsTotal), current);

    out += section(2,
                   captionTable(captions::householdHeading(), captions::householdRows(current),
                                r.housing.household, false) +
                       captionTable(captions::rentHeading(), captions::rentRows(current), r.housing.rent, true) +
                       captionTable(captions::heatingHeading(), captions::heatingRows(current),
                                    r.housing.heating, true),
                   formatMoney(r.housing.total), current);

    if (current) {
        // Under the rules since 2023 the section holds only the note that the supplement is
        // abolished, with no total.
        out += section(3, QStringLiteral("  ") + captions::supplementAbolished() + QLatin1Char('\n'), QString(),
                       current);
    } else {
        QStringList supplementCaptions = captions::supplementRows();
        supplementCaptions[0] = r.supplement.firstCaption;
        TextTable supplement({QString(), QString()});
        for (size_t i = 0; i < r.supplement.rows.size(); ++i)
            supplement.add({supplementCaptions.value(int(i)), formatMoney(r.supplement.rows[i], true)});
        // The total is rows[6], the first-year row in Supplement's order, not the last row; the
        // dialog shows the same figure.
        out += section(3, supplement.render(), formatMoney(r.supplement.rows[6]), current);
    }

    // Column 5 holds the need-covered note, which only rows with needCovered carry.
    TextTable income(captions::incomeColumns(), {0, 5});
    for (const IncomeRow& i : r.income) {
        QStringList row{i.name, formatMoney(i.income, true), formatMoney(i.deductions, true),
                        formatMoney(i.exemption, true), formatMoney(i.counted, true)};
        if (i.needCovered) row << captions::needCovered();
        income.add(row);
    }
    // The last row is the household's "Gesamt", so its counted income is the total; an empty list
    // gives 0.
    out += section(4, income.render(), formatMoney(r.income.empty() ? 0 : r.income.back().counted), current);

    TextTable assets(captions::assetColumns());
    for (const AssetRow& a : r.assets)
        assets.add({a.name, formatMoney(a.assets, true), formatMoney(a.deductions, true),
                    formatMoney(a.allowance, true), formatMoney(a.counted, true)});
    out += section(5, assets.render(), formatMoney(r.assets.empty() ? 0 : r.assets.back().counted), current);

    TextTable result({QStringLiteral("Bezeichnung"), QStringLiteral("Betrag")});
    const QStringList resultCaptions = captions::resultRows(current);
    for (size_t i = 0; i < r.result.size(); ++i) {
        // The expected benefit of an incomplete result shows as a dash, never as an amount.
        const bool unknown = i == ResultBenefit && !r.complete;
        result.add(
            {resultCaptions.value(int(i)), unknown ? QStringLiteral("–") : formatMoney(r.result[i], true)});
    }
    out += section(6, result.render(), QString(), current);

    out += resultLabel(r) + QLatin1Char('\n');
    for (const QString& problem : r.problems)
        out += QStringLiteral("  ") + problem + QLatin1Char('\n');
    out += QLatin1Char('\n') + captions::note(current) + QLatin1Char('\n');
    return out;
}

} // namespace estimate
