#pragma once

#include <QString>
#include <QStringList>

// The fixed German texts of the estimate's grids, shared by the dialog and the command line so that
// both name every figure alike. `current` asks for the texts of the rules since 2023 where they differ
// from those of 2007.
namespace estimate::captions {

QString title();   // "Auswertungen - Bedarfsermittlung"
QString warning(); // the header's warning
QString waiting(); // the text of the waiting page
QString note(bool current = false); // the note beside the summary

// Section headings, top to bottom.
QStringList sections(bool current = false);

QStringList personColumns();         // Name, Geb. Datum, Alter, Regelbedarf
QStringList levelColumns();          // Stufe, Sofortzuschlag (rules since 2023)
QString notMember();                 // a person of 25 or more in the level column
QStringList additionalNeedColumns(); // Name ... Summe
QString hotWaterColumn();            // "Warmwasser" (rules since 2023)
QStringList additionalNeedBands();   // "Mehrbedarf durch", "Kostenaufwändige Ernährung"
QString householdHeading();          // "Hauptangaben"
QStringList householdRows(bool current = false);
QString rentHeading(); // "Unterkunftskosten"
QStringList rentRows(bool current = false);
QString heatingHeading(); // "Heizungskosten"
QStringList heatingRows(bool current = false);
QString rentLevelPrompt();
QString rentLevelNote();
QStringList rentLevels();     // "Mietstufe 1" ... "Mietstufe 6"
QStringList supplementRows(); // row 0 is the caption before any benefit row is known
QString supplementAbolished(); // the section under the rules since 2023
QStringList incomeColumns();
QString needCovered(); // a child whose own income covers its need
QStringList assetColumns();
QStringList resultRows(bool current = false);
// "Voraussichtlicher Anspruch: ", under the rules since 2023 with the benefit's name.
QString resultPrefix(const QString& benefitName = QString());
QString notComputable(); // the result label of an incomplete estimate

} // namespace estimate::captions
