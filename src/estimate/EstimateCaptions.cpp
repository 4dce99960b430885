/*
 * Hands out the fixed German texts of the estimate's grids, each function building its string or
 * list anew on every call and storing nothing between calls. Where the wording of the rules since
 * 2023 differs from that of 2007, a `current` flag picks one of two texts. Lists keep the
 * top-to-bottom or left-to-right order in which the grids show them, so a caller matches a caption
 * to a figure by its position.
 */
#include "EstimateCaptions.h"

namespace estimate::captions {

QString title() {
    return QStringLiteral("Auswertungen - Bedarfsermittlung");
}

QString warning() {
    return QStringLiteral("Achtung! Aus der Berechnung ergibt sich kein rechtsverbindlicher Anspruch! "
                          "Die ermittelten Werte stellen lediglich grobe Schätzungen dar!");
}

QString waiting() {
    return QStringLiteral("...Berechnung läuft bitte warten...");
}

// Two separate notes rather than one with a variant: the current one says that housing costs are
// taken as they are and lists what the estimate leaves out, the older one lists other omissions.
QString note(bool current) {
    if (current)
        return QStringLiteral("Die Berechnung geht von einem Erstantrag aus: Kosten der Unterkunft und Heizung "
                              "in tatsächlicher Höhe (Karenzzeit); das Jobcenter prüft ihre Angemessenheit. "
                              "Nicht berücksichtigt: Bildung und Teilhabe, Wohngeld und Kinderzuschlag, "
                              "einmalige Einnahmen.");
    return QStringLiteral(
        "Die Berechnung berücksichtigt nicht den eventuellen Kinderzuschlag oder eventuelle "
        "Zuschüsse bei der Befreiung von der Versicherungspflicht und eventuelle geförderte "
        "Altersvorsorge.");
}

// Seven headings; only the first changes with `current`, and the supplement heading stays in both
// sets although the current computation fills that section with zeros and the abolition caption.
QStringList sections(bool current) {
    return {current ? QStringLiteral("Regelbedarfe") : QStringLiteral("Regelleistungen"),
            QStringLiteral("Mehrbedarfe"),
            QStringLiteral("Leistung für Unterkunft und Heizung"),
            QStringLiteral("Befristeter Zuschlag nach Bezug von Arbeitslosengeld"),
            QStringLiteral("Anzurechnende Einkommen"),
            QStringLiteral("Anzurechnendes Vermögen"),
            QStringLiteral("Zusammenfassung")};
}

QStringList personColumns() {
    return {QStringLiteral("Name, Vorname"), QStringLiteral("Geb. Datum"), QStringLiteral("Alter"),
            QStringLiteral("Regelbedarf")};
}

QStringList levelColumns() {
    return {QStringLiteral("Stufe"), QStringLiteral("Sofortzuschlag")};
}

// Stands in place of a level for a non-member. In the current computation that is a further person
// of 25 or more, or anyone without a valid birth date.
QString notMember() {
    return QStringLiteral("kein Mitglied der Bedarfsgemeinschaft");
}

QString hotWaterColumn() {
    return QStringLiteral("Warmwasser");
}

QStringList additionalNeedColumns() {
    return {
        QStringLiteral("Name, Vorname"), QStringLiteral("Schwangersch."), QStringLiteral("Alleinerziehend"),
        QStringLiteral("Behinderung"),   QStringLiteral("Art"),           QStringLiteral("Betrag"),
        QStringLiteral("Summe")};
}

QStringList additionalNeedBands() {
    return {QStringLiteral("Mehrbedarf durch"), QStringLiteral("Kostenaufwändige Ernährung")};
}

QString householdHeading() {
    return QStringLiteral("Hauptangaben");
}

// Five rows; under the current rules the adequate area is marked as unchecked, and
// ComputeCurrentEstimate sets that figure to 0.
QStringList householdRows(bool current) {
    return {QStringLiteral("Personen der Bedarfsgem."), QStringLiteral("sonstige Personen"),
            QStringLiteral("Personen gesamt"), QStringLiteral("Wohnfläche"),
            current ? QStringLiteral("angemessene Wohnfläche (nicht geprüft)")
                    : QStringLiteral("angemessene Wohnfläche")};
}

QString rentHeading() {
    return QStringLiteral("Unterkunftskosten");
}

// Under the rules since 2023 the actual costs count during the grace period, and the other persons'
// part is their per-head share.
QString actualCosts() {
    return QStringLiteral("tatsächliche Kosten (Karenzzeit)");
}

QString othersShares() {
    return QStringLiteral("abzüglich Anteile der Personen außerhalb der Bedarfsgem.");
}

// Five rows in the order of the five rent figures ComputeCurrentEstimate fills: cost, what counts,
// what is recognised, the others' part and the household's need. Rows 1 and 3 reuse actualCosts
// and othersShares under `current`, so rent and heating read alike.
QStringList rentRows(bool current) {
    return {QStringLiteral("Miete bzw. Zinsen (Kaltmiete inklusive Nebenkosten ohne Heizungskosten)"),
            current ? actualCosts() : QStringLiteral("angemessene Kosten sind"),
            QStringLiteral("als Bedarf anzuerkennen"),
            current ? othersShares() : QStringLiteral("abzüglich Mietanteile andere Personen"),
            QStringLiteral("Unterkunftsbedarf der Bedarfsgemeinschaft")};
}

QString heatingHeading() {
    return QStringLiteral("Heizungskosten");
}

// Seven rows in the order of the seven heating figures. The hot-water row reads "kein Abzug" under
// the current rules, where ComputeCurrentEstimate puts 0 in that figure, and "-18%" under the
// older ones.
QStringList heatingRows(bool current) {
    return {QStringLiteral("anfallende Heizungskosten"),
            current ? actualCosts() : QStringLiteral("angemessene Kosten sind"),
            QStringLiteral("als Bedarf anzuerkennen"),
            current ? othersShares() : QStringLiteral("abzüglich Mietanteile andere Personen"),
            QStringLiteral("anzurechnende Heizungskosten der Bedarfsgemeinschaft"),
            current ? QStringLiteral("Warmwasserbereitung über Heizung (kein Abzug)")
                    : QStringLiteral("Warmwasserbereitung über Heizung (-18%)"),
            QStringLiteral("anzurechnende Kosten für Heizung und Warmwasser")};
}

QString rentLevelPrompt() {
    return QStringLiteral("Wählen Sie die für Sie zutreffende Mietstufe aus:");
}

QString rentLevelNote() {
    return QStringLiteral(
        "Die Liste der Orte mit den jeweiligen Mietspiegeln finden Sie im Bereich Drucken / "
        "Originalformulare");
}

// Positions 0 to 5 hold "Mietstufe 1" to "Mietstufe 6", so a list index equals the 0..5 level that
// RentCeiling takes.
QStringList rentLevels() {
    QStringList levels;
    for (int i = 1; i <= 6; ++i)
        levels << QStringLiteral("Mietstufe %1").arg(i);
    return levels;
}

// Eight rows; the first is a caption that the computation may replace, as ComputeCurrentEstimate
// does with supplementAbolished.
QStringList supplementRows() {
    return {QStringLiteral("letzter Bezug am in Höhe von monatlich"),
            QStringLiteral("bisheriges Wohngeld"),
            QStringLiteral("Anspruch Arbeitslosengeld II und Sozialgeld"),
            QStringLiteral("Differenz aus Arbeitslosengeld und ALG II Anspruch * 2/3"),
            QStringLiteral("Zuschlag Kinder (60,00€ je Kind)"),
            QStringLiteral("Maximaler Höchstbetrag"),
            QStringLiteral("Zuschlag im ersten Jahr"),
            QStringLiteral("Zuschlag im zweiten Jahr")};
}

QString supplementAbolished() {
    return QStringLiteral("entfällt (seit 01.01.2011 abgeschafft)");
}

// Shown for a child whose income row has needCovered set, which the current computation does when
// the child's own income reaches its whole need.
QString needCovered() {
    return QStringLiteral("Bedarf gedeckt");
}

QStringList incomeColumns() {
    return {QStringLiteral("Name, Vorname"), QStringLiteral("Summe Einkommen"),
            QStringLiteral("Summe Absetzung"), QStringLiteral("Freibetrag"),
            QStringLiteral("Anzur. Einkommen")};
}

QStringList assetColumns() {
    return {QStringLiteral("Name, Vorname"), QStringLiteral("Summe Vermögen"),
            QStringLiteral("Summe Absetzung"), QStringLiteral("Freibetrag"),
            QStringLiteral("Anzur. Vermögen")};
}

// Seven rows ending with the claim; rows 0 and 3 change with `current`, the first because the
// current standard-needs total includes the child supplement.
QStringList resultRows(bool current) {
    return {current ? QStringLiteral("Summe Regelbedarf und Sofortzuschlag") : QStringLiteral("Summe Regelbedarf"),
            QStringLiteral("Summe Mehrbedarfe"),
            QStringLiteral("Summe Unterkunft und Heizung"),
            current ? QStringLiteral("Befristeter Zuschlag")
                    : QStringLiteral("Summe Zuschlag Arbeitslosengeld (erstes Jahr)"),
            QStringLiteral("Summe anzurechnendes Einkommen"),
            QStringLiteral("Summe anzurechnendes Vermögen"),
            QStringLiteral("Voraussichtlicher Anspruch")};
}

// An empty name gives the plain prefix, so a caller without a benefit name can leave the argument
// out.
QString resultPrefix(const QString& benefitName) {
    if (!benefitName.isEmpty()) return QStringLiteral("Voraussichtlicher Anspruch auf %1: ").arg(benefitName);
    return QStringLiteral("Voraussichtlicher Anspruch: ");
}

// The label for an estimate whose `complete` flag is false; the current computation clears that
// flag as soon as any problem text is recorded.
QString notComputable() {
    return QStringLiteral("Der voraussichtliche Anspruch konnte nicht berechnet werden.");
}

} // namespace estimate::captions
