// The dialog "Voraussichtliche Leistungen" on imported fixture applications: what it shows, and that a
// diet or rent-level choice made with the keyboard recomputes every figure at once.

#include "ResultMainNew.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TestHome.h"
#include "Transfer.h"

#include <QFile>
#include <QSettings>
#include <QTest>

namespace {

// Keys of the fixture applications imported in init; a test picks one by handing it to open, which
// stores it in MainObject->AntragIdent.
const QString kFamily = QStringLiteral("{E5710000-0000-4000-8000-000000000001}");
const QString kKarla = QStringLiteral("{E5710000-0000-4000-8000-000000000101}");
const QString kNoBirthday = QStringLiteral("{E5710000-0000-4000-8000-000000000201}");
const QString kDemir = QStringLiteral("{E5710000-0000-4000-8000-000000000301}");

// The open is checked before importApplication runs, so an unreadable fixture never reaches the
// importer; on any failure the file name and the importer's error text are logged, and the
// caller's QVERIFY then fails init.
bool import(const QString& name)
{
    QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/") + name);
    QString sign, error;
    const bool ok = f.open(QIODevice::ReadOnly) && store::importApplication(f.readAll(), &sign, &error);
    if (!ok) qWarning("%s: %s", qPrintable(name), qPrintable(error));
    return ok;
}

// Returns an empty string for a cell without an item, so a comparison against a missing cell fails
// as a plain mismatch instead of dereferencing a null item.
QString cell(QTableWidget* t, int row, int column)
{
    const QTableWidgetItem* item = t->item(row, column);
    return item ? item->text() : QString();
}

// A choice made as a user makes it: focus the list and move with the keyboard.
void choose(QComboBox* box, int index)
{
    // Home first resets the list to its first entry, so the final index depends only on the number
    // of Down presses and not on the previous choice; the QCOMPARE fails the calling test when the
    // list has fewer than index + 1 entries.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), index);
}

// A reference date typed as a user types it, ended with Enter.
void typeDay(QLineEdit* field, const QString& text)
{
    // selectAll makes the typed text replace the previous day instead of being appended to it.
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Enter);
}

} // namespace

// init and cleanup build and destroy the home, the message script and the dialog around every
// slot, so database edits made in one test never reach the next.
class TestResultDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsEveryFigure();
    void dietChoiceRecomputes();
    void rentLevelRecomputes();
    void everyVisitRecomputesFromTheDatabase();
    void incompleteShowsNoAmount();
    void figuresAreReadWithTheKeyboardInReadingOrder();
    void missingParameterFile();
    void lawInForceOnTheDay();

private:
    // The dialog takes the application from the global MainObject, so the key is set before
    // ShowPage; the wait for exposure lets the keyboard helpers act on a visible window.
    void open(const QString& application);
    // Created in this order in init and reset in reverse order in cleanup, so the dialog goes
    // first and the home it was built on goes last.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<TResultMainNewDlg> m_dialog;
};

void TestResultDialog::init()
{
    // ok() is checked before anything else, because every import and the settings file below write
    // into this home.
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->ok());
    m_messages = std::make_unique<ScriptedMessages>();
    // All four fixtures share one home, so a single dialog can switch between applications, as
    // everyVisitRecomputesFromTheDatabase does.
    for (const char* f : {"estimate-family.json", "estimate-benefit.json", "estimate-nobirthday.json",
                          "estimate-current.json"})
        QVERIFY(import(QString::fromLatin1(f)));
    // The setting is written before the dialog is created, so anything the dialog reads from
    // SETTING.INI at construction already sees it.
    QSettings(m_home->file(QStringLiteral("SETTING.INI")), QSettings::IniFormat)
        .setValue(QStringLiteral("MONEY/CHILD"), QStringLiteral("{E5710000-0000-4000-8000-000000000002}"));
    m_dialog = std::make_unique<TResultMainNewDlg>();
    // A fixed computation day keeps every age-dependent figure stable; the age 40 in the first
    // person's row holds only for this day.
    m_dialog->setComputationDay(QDate(2024, 6, 15));
    // These figures are those of the rules of 2007; today's law has its own cases.
    m_dialog->LawChoice->setCurrentIndex(TResultMainNewDlg::Law2007);
    // A fixed size keeps the layout, and any screenshot taken later, the same from run to run.
    m_dialog->resize(1300, 900);
}

void TestResultDialog::cleanup()
{
    // Reset in reverse order of creation, the dialog before the message script and the home.
    m_dialog.reset();
    m_messages.reset();
    m_home.reset();
}

void TestResultDialog::open(const QString& application)
{
    // Must be set before ShowPage, which reads the current application from MainObject.
    MainObject->AntragIdent = application;
    m_dialog->ShowPage(0);
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

void TestResultDialog::showsEveryFigure()
{
    open(kFamily);
    TResultMainNewDlg* d = m_dialog.get();
    QCOMPARE(d->Label1->text(), QStringLiteral("Auswertungen - Bedarfsermittlung"));
    QCOMPARE(d->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
             QStringLiteral("Achtung! Aus der Berechnung ergibt sich kein rechtsverbindlicher Anspruch! "
                            "Die ermittelten Werte stellen lediglich grobe Schätzungen dar!"));
    QCOMPARE(d->PageControl1->currentIndex(), 0);

    // The family application yields one row per person, four in all.
    QCOMPARE(d->PersonTree->rowCount(), 4);
    const QStringList first{cell(d->PersonTree, 0, 0), cell(d->PersonTree, 0, 1), cell(d->PersonTree, 0, 2),
                            cell(d->PersonTree, 0, 3)};
    // Columns: name, birthday, age on the computation day and the standard benefit as displayed.
    QCOMPARE(first, (QStringList{"Beispiel, Anna", "20.05.1984", "40", "312,00 €"}));
    QCOMPARE(cell(d->PersonTree, 2, 0), QStringLiteral("Beispiel, David"));
    QCOMPARE(cell(d->PersonTree, 3, 3), QStringLiteral("208,00 €"));
    // Column 4 stays hidden even though column 5 next to it is filled for every person.
    QVERIFY(d->PersonTree->isColumnHidden(4));
    QCOMPARE(cell(d->PersonTree, 1, 5), QStringLiteral("Partner(in)"));
    // The sum labels use a thousands separator and put no blank before the euro sign, unlike the
    // table cells.
    QCOMPARE(d->rSatzSumme->text(), QStringLiteral("1.110,00€"));

    QCOMPARE(d->MorePowerTree->rowCount(), 4);
    QCOMPARE(cell(d->MorePowerTree, 1, 1), QStringLiteral("53,04 €"));
    QCOMPARE(d->dietChoice(1)->currentText(), QStringLiteral("Keine (hier auswählen)"));
    // Twenty-one entries: the "Keine" entry at index 0 and twenty diets, so index 20, used in the
    // other tests, is the last diet.
    QCOMPARE(d->dietChoice(1)->count(), 21);
    QCOMPARE(d->MorePowerSumme->text(), QStringLiteral("53,04€"));

    QCOMPARE(d->ComboBox1->currentText(), QStringLiteral("Mietstufe 1"));
    QCOMPARE(cell(d->MainLiv, 2, 0), QStringLiteral("Personen gesamt"));
    QCOMPARE(cell(d->MainLiv, 2, 1), QStringLiteral("5,00"));
    QCOMPARE(cell(d->ColdLiv, 1, 1), QStringLiteral("510,00 €"));
    QCOMPARE(cell(d->ColdLiv, 4, 1), QStringLiteral("408,00 €"));
    QCOMPARE(cell(d->HotLiv, 5, 1), QStringLiteral("18,24 €"));
    QCOMPARE(cell(d->HotLiv, 6, 1), QStringLiteral("77,76 €"));
    QCOMPARE(d->ColdLiv->item(4, 0)->background().color(), QColor(251, 255, 204));
    // The 408.00 rent from ColdLiv row 4 plus the 77.76 heating from HotLiv row 6 gives 485.76.
    QCOMPARE(d->LivingCost->text(), QStringLiteral("485,76€"));
    QCOMPARE(cell(d->LivingLevel, 4, 5), QStringLiteral("710,00 €"));

    // With no stored date and amount the text keeps its gaps, and the supplement sum below is
    // 0,00€.
    QCOMPARE(cell(d->AlgTree, 0, 0), QStringLiteral("letzter Bezug am in Höhe von monatlich"));
    QCOMPARE(d->ALGSumme->text(), QStringLiteral("0,00€"));

    QCOMPARE(d->EkTree->rowCount(), 5);
    QCOMPARE(cell(d->EkTree, 4, 0), QStringLiteral("Gesamt"));
    QCOMPARE(cell(d->EkTree, 4, 3), QStringLiteral("264,80 €"));
    // The household's 1048 of income, less the 264.80 of the Gesamt row, leaves 783.20 to be
    // counted.
    QCOMPARE(d->EKSumme->text(), QStringLiteral("783,20€"));
    QCOMPARE(cell(d->VermTree, 0, 1), QStringLiteral("5.250,00 €"));
    QCOMPARE(cell(d->VermTree, 4, 3), QStringLiteral("17.750,00 €"));
    QCOMPARE(d->VermSumme->text(), QStringLiteral("0,00€"));

    QCOMPARE(cell(d->ResultTree, 0, 0), QStringLiteral("Summe Regelbedarf"));
    QCOMPARE(cell(d->ResultTree, 6, 1), QStringLiteral("865,60 €"));
    QCOMPARE(d->ResultTree->item(0, 1)->background().color(), QColor(0, 255, 0));
    QCOMPARE(d->ResultTree->item(4, 0)->background().color(), QColor(255, 0, 0));
    // 1110.00 + 53.04 + 485.76 + 0.00 - 783.20 - 0.00 = 865.60, the same amount as ResultTree row
    // 6.
    QCOMPARE(d->REsultSumme->text(), QStringLiteral("Voraussichtlicher Anspruch: 865,60€"));
    // A complete fixture must raise no message at all.
    QVERIFY(m_messages->texts().isEmpty());
}

void TestResultDialog::dietChoiceRecomputes()
{
    // Karla: claim 347 + 305 = 652 against 800 of benefit. Zöliakie raises the claim by 66.47, so
    // the supplement falls to 0.66 * 81.53 and the result follows both.
    open(kKarla);
    TResultMainNewDlg* d = m_dialog.get();
    // Before any diet the supplement is 0.66 * (800 - 652) = 97.68, so 347 + 305 + 97.68 - 650 =
    // 99.68.
    QCOMPARE(d->REsultSumme->text(), QStringLiteral("Voraussichtlicher Anspruch: 99,68€"));
    choose(d->dietChoice(0), 20);

    // The diet amount appears in both amount columns of the person's row and in the sum.
    QCOMPARE(cell(d->MorePowerTree, 0, 5), QStringLiteral("66,47 €"));
    QCOMPARE(cell(d->MorePowerTree, 0, 6), QStringLiteral("66,47 €"));
    QCOMPARE(d->MorePowerSumme->text(), QStringLiteral("66,47€"));
    // 652 + 66.47 = 718.47, the claim the supplement is now measured against.
    QCOMPARE(cell(d->AlgTree, 2, 1), QStringLiteral("718,47 €"));
    QCOMPARE(cell(d->AlgTree, 6, 1), QStringLiteral("53,81 €"));
    QCOMPARE(d->ALGSumme->text(), QStringLiteral("53,81€"));
    QCOMPARE(cell(d->ResultTree, 1, 1), QStringLiteral("66,47 €"));
    QCOMPARE(cell(d->ResultTree, 3, 1), QStringLiteral("53,81 €"));
    // 347 + 66.47 + 305 + 53.8098 - 650
    QCOMPARE(d->REsultSumme->text(), QStringLiteral("Voraussichtlicher Anspruch: 122,28€"));

    // Going back to "Keine" restores exactly the first amount, so no part of the diet choice
    // survives in the computation.
    choose(d->dietChoice(0), 0);
    QCOMPARE(d->REsultSumme->text(), QStringLiteral("Voraussichtlicher Anspruch: 99,68€"));
}

void TestResultDialog::rentLevelRecomputes()
{
    // With a rent of 300 Karla's housing need follows the ceiling: 270 at Mietstufe 1, 300 at 4.
    QVERIFY(store::execute(QStringLiteral("UPDATE LIVING SET LIV_RENT_BRUTTO = ? WHERE LIV_INDEX_MAINHEADER = ?"),
                           {300.0, kKarla}));
    open(kKarla);
    TResultMainNewDlg* d = m_dialog.get();
    QCOMPARE(cell(d->ColdLiv, 4, 1), QStringLiteral("270,00 €"));
    // 91.08 = 0.66 * (800 - 662), where 662 = 347 + 270 + 45; the 45 of heating is what LivingCost
    // adds to the 300 below.
    QCOMPARE(cell(d->AlgTree, 6, 1), QStringLiteral("91,08 €"));

    // Index 3 is "Mietstufe 4", counting from "Mietstufe 1" at index 0.
    choose(d->ComboBox1, 3);
    QCOMPARE(cell(d->ColdLiv, 1, 1), QStringLiteral("300,00 €"));
    QCOMPARE(cell(d->ColdLiv, 4, 1), QStringLiteral("300,00 €"));
    QCOMPARE(d->LivingCost->text(), QStringLiteral("345,00€"));
    QCOMPARE(cell(d->AlgTree, 2, 1), QStringLiteral("692,00 €"));
    // 0.66 * (800 - 692) = 71.28, with 692 = 347 + 345.
    QCOMPARE(cell(d->AlgTree, 6, 1), QStringLiteral("71,28 €"));
    QCOMPARE(cell(d->ResultTree, 2, 1), QStringLiteral("345,00 €"));
    // 347 + 345 + 71.28 - 650
    QCOMPARE(d->REsultSumme->text(), QStringLiteral("Voraussichtlicher Anspruch: 113,28€"));
}

void TestResultDialog::everyVisitRecomputesFromTheDatabase()
{
    open(kFamily);
    TResultMainNewDlg* d = m_dialog.get();
    // Both choices are changed first, to show that the next ShowPage does not carry them over.
    choose(d->dietChoice(0), 20);
    choose(d->ComboBox1, 5);
    QCOMPARE(d->REsultSumme->text(), QStringLiteral("Voraussichtlicher Anspruch: 956,07€"));

    // Anna earns 100 more: 1148 for the household, exemption 274.80, 873.20 count.
    QVERIFY(store::execute(QStringLiteral("UPDATE SOLDMONEY SET SDL_BRUTTO = ? WHERE SDL_INDEX_PERSON = ?"),
                           {1100.0, kFamily}));
    // A second ShowPage on the same application recomputes from the database and resets the diet
    // and rent-level choices to index 0.
    d->ShowPage(0);
    QCOMPARE(d->ComboBox1->currentIndex(), 0);
    QCOMPARE(d->dietChoice(0)->currentIndex(), 0);
    QCOMPARE(d->EKSumme->text(), QStringLiteral("873,20€"));
    // Only the counted income changed, by 873.20 - 783.20 = 90, so the result falls from 865.60 to
    // 775.60.
    QCOMPARE(d->REsultSumme->text(), QStringLiteral("Voraussichtlicher Anspruch: 775,60€"));

    // Another application in the same dialog shows only its own persons.
    open(kKarla);
    // The single-person application leaves no row of the family behind in any table.
    QCOMPARE(d->PersonTree->rowCount(), 1);
    QCOMPARE(d->MorePowerTree->rowCount(), 1);
    QCOMPARE(d->EkTree->rowCount(), 2);
    QCOMPARE(cell(d->AlgTree, 0, 0), QStringLiteral("letzter Bezug am 31.03.2024 in Höhe von monatl."));
    open(kFamily);
    // Switching back restores the gapped text, so the date shown for the other application was not
    // left over.
    QCOMPARE(cell(d->AlgTree, 0, 0), QStringLiteral("letzter Bezug am in Höhe von monatlich"));

    // Runs only when the environment variable names a target file; the enlarged window takes in
    // every table.
    if (!qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOT")) {
        choose(d->dietChoice(1), 12);
        d->resize(1400, 2900);
        QVERIFY(d->grab().save(qEnvironmentVariable("VELMORA_SCREENSHOT")));
    }
}

void TestResultDialog::incompleteShowsNoAmount()
{
    open(kNoBirthday);
    TResultMainNewDlg* d = m_dialog.get();
    const QString problem = QStringLiteral("Fehler bei der Berechnung der Vermögensfreigrenze! Geburtsdatum fehlt oder "
                                           "ist fehlerhaft von: Muster, Max");
    // Exactly one message, the missing birthday, and it comes as Information, not as Error.
    QCOMPARE(m_messages->texts(), QStringList{problem});
    QCOMPARE(m_messages->shown().first().kind, store::MessageKind::Information);
    QCOMPARE(cell(d->PersonTree, 0, 1), QString());
    QCOMPARE(cell(d->PersonTree, 0, 2), QString());
    // The result row shows a dash instead of an amount, and the sum label keeps the reason in its
    // tooltip.
    QCOMPARE(cell(d->ResultTree, 6, 1), QStringLiteral("–"));
    QCOMPARE(d->REsultSumme->text(), QStringLiteral("Der voraussichtliche Anspruch konnte nicht berechnet werden."));
    QCOMPARE(d->REsultSumme->toolTip(), problem);
}

void TestResultDialog::figuresAreReadWithTheKeyboardInReadingOrder()
{
    open(kFamily);
    TResultMainNewDlg* d = m_dialog.get();
    // Key clicks reach the focused widget only in the active window, so exposure alone is not
    // enough here.
    QVERIFY(QTest::qWaitForWindowActive(d));
    const QString housing = QStringLiteral("Leistung für Unterkunft und Heizung – ");
    // Top to bottom: the diet choices stand in the additional needs, above the rent level.
    const QList<QPair<QWidget*, QString>> stops{
        {d->PersonTree, "Regelleistungen"},
        {d->MorePowerTree, "Mehrbedarfe"},
        {d->dietChoice(0), "Kostenaufwändige Ernährung – Beispiel, Anna"},
        {d->dietChoice(1), "Kostenaufwändige Ernährung – " + cell(d->MorePowerTree, 1, 0)},
        {d->dietChoice(2), "Kostenaufwändige Ernährung – " + cell(d->MorePowerTree, 2, 0)},
        {d->dietChoice(3), "Kostenaufwändige Ernährung – " + cell(d->MorePowerTree, 3, 0)},
        {d->ComboBox1, "Wählen Sie die für Sie zutreffende Mietstufe aus"},
        {d->MainLiv, housing + "Hauptangaben"},
        {d->ColdLiv, housing + "Unterkunftskosten"},
        {d->HotLiv, housing + "Heizungskosten"},
        {d->AlgTree, "Befristeter Zuschlag nach Bezug von Arbeitslosengeld"},
        {d->EkTree, "Anzurechnende Einkommen"},
        {d->VermTree, "Anzurechnendes Vermögen"},
        {d->ResultTree, "Zusammenfassung – Voraussichtlicher Anspruch"}};
    // TabFocusReason sets focus as a Tab would, so the walk starts as a user's would.
    d->PersonTree->setFocus(Qt::TabFocusReason);
    for (const auto& [widget, name] : stops) {
        QCOMPARE(QApplication::focusWidget(), widget);
        QCOMPARE(widget->accessibleName(), name);
        // After each Tab the next iteration checks where focus landed; the Tab sent from
        // ResultTree is not checked.
        QTest::keyClick(widget, Qt::Key_Tab);
    }
    // Inside a table the arrow keys move from figure to figure; Tab went on to the next table.
    d->EkTree->setFocus(Qt::TabFocusReason);
    // The starting column is read instead of assumed, so only the step to the right is checked.
    const int column = d->EkTree->currentColumn();
    QTest::keyClick(d->EkTree, Qt::Key_Down);
    QCOMPARE(d->EkTree->currentRow(), 1);
    QTest::keyClick(d->EkTree, Qt::Key_Right);
    QCOMPARE(d->EkTree->currentColumn(), column + 1);
    // Arrow keys move inside the table and never hand focus to the next widget.
    QCOMPARE(QApplication::focusWidget(), d->EkTree);
}

void TestResultDialog::missingParameterFile()
{
    // The removal must succeed, or the test would run with the file still there and prove nothing.
    QVERIFY(QFile::remove(m_home->file(QStringLiteral("Daten/Default/Leistungsparameter.json"))));
    open(kFamily);
    TResultMainNewDlg* d = m_dialog.get();
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown().first().kind, store::MessageKind::Error);
    QVERIFY(m_messages->texts().first().startsWith(QStringLiteral("Die Parameterdatei der Leistungsberechnung fehlt")));
    QCOMPARE(d->PersonTree->rowCount(), 0);
    // Unlike the missing birthday, the sum reads 0,00€ here instead of a sentence, and result()
    // reports failure.
    QCOMPARE(d->REsultSumme->text(), QStringLiteral("0,00€"));
    QVERIFY(!d->result());
}

void TestResultDialog::lawInForceOnTheDay()
{
    // Familie Demir on 01.05.2023 under the law in force: Bürgergeld, levels 2, 2, 4, 6.
    m_dialog->setComputationDay(QDate(2023, 5, 1));
    open(kDemir);
    TResultMainNewDlg* d = m_dialog.get();
    choose(d->LawChoice, TResultMainNewDlg::LawCurrent);
    // Enter follows the keyboard choice, as a user would confirm the list.
    QTest::keyClick(d->LawChoice, Qt::Key_Enter);
    QCOMPARE(d->LawChoice->currentText(), QStringLiteral("geltendes Recht (Stand 01.01.2023)"));
    QCOMPARE(d->LawLabel->text(), QStringLiteral("Bürgergeld, Stand 01.01.2023"));
    QCOMPARE(d->findChild<QLabel*>(QStringLiteral("Label3"))->text().left(45),
             QStringLiteral("Die Berechnung geht von einem Erstantrag aus:"));
    // The level column 6 is shown only under the current law; the 2007 choice below hides it
    // again.
    QVERIFY(!d->PersonTree->isColumnHidden(6));
    QCOMPARE(d->PersonTree->horizontalHeaderItem(6)->text(), QStringLiteral("Stufe"));
    QCOMPARE(cell(d->PersonTree, 2, 6), QStringLiteral("4"));
    QCOMPARE(cell(d->PersonTree, 2, 3), QStringLiteral("420,00 €"));
    // Column 7 holds a further 20,00 € for the person beside the standard benefit of column 3.
    QCOMPARE(cell(d->PersonTree, 2, 7), QStringLiteral("20,00 €"));
    QCOMPARE(d->rSatzSumme->text(), QStringLiteral("1.680,00€"));
    // Under the current law the rent level cannot be chosen and the unemployment supplement table
    // gives way to the notice label.
    QVERIFY(!d->ComboBox1->isEnabled());
    QVERIFY(d->AlgTree->isHidden());
    QVERIFY(d->AlgAbolished->isVisible());
    QCOMPARE(d->AlgAbolished->text(), QStringLiteral("entfällt (seit 01.01.2011 abgeschafft)"));
    QCOMPARE(cell(d->ColdLiv, 1, 0), QStringLiteral("tatsächliche Kosten (Karenzzeit)"));
    QCOMPARE(cell(d->ColdLiv, 4, 1), QStringLiteral("850,00 €"));
    QCOMPARE(d->EKSumme->text(), QStringLiteral("836,00€"));
    QCOMPARE(cell(d->ResultTree, 0, 0), QStringLiteral("Summe Regelbedarf und Sofortzuschlag"));
    QCOMPARE(d->REsultSumme->text(), QStringLiteral("Voraussichtlicher Anspruch auf Bürgergeld: 1.824,00€"));

    // The day after the reform: the new name, Emil now at level 5.
    typeDay(d->DayEdit, QStringLiteral("01.12.2026"));
    QCOMPARE(d->LawLabel->text(), QStringLiteral("Grundsicherungsgeld, Stand 01.07.2026"));
    QCOMPARE(cell(d->PersonTree, 3, 6), QStringLiteral("5"));
    QCOMPARE(d->REsultSumme->text(),
             QStringLiteral("Voraussichtlicher Anspruch auf Grundsicherungsgeld: 2.059,00€"));
    QVERIFY(m_messages->texts().isEmpty());

    // A day that is no date is refused with a message and computes nothing.
    typeDay(d->DayEdit, QStringLiteral("31.02.2026"));
    QCOMPARE(m_messages->texts(),
             QStringList{QStringLiteral("Der Stichtag „31.02.2026“ ist kein Datum. Geben Sie ihn in der Form "
                                        "TT.MM.JJJJ ein; berechnet bleibt der 01.12.2026.")});
    QCOMPARE(d->LawLabel->text(), QStringLiteral("Grundsicherungsgeld, Stand 01.07.2026"));
    // Cleared so the next comparison sees only the message of the next step.
    m_messages->clear();

    // Before 2023 no law in force is stored: a message, and no figures.
    typeDay(d->DayEdit, QStringLiteral("31.12.2022"));
    QCOMPARE(m_messages->texts(),
             QStringList{QStringLiteral("Für Stichtage vor dem 01.01.2023 ist kein geltendes Recht hinterlegt; "
                                        "wählen Sie den Rechtsstand 2007.")});
    QCOMPARE(d->PersonTree->rowCount(), 0);
    QVERIFY(d->LawLabel->text().isEmpty());

    // The rules of 2007 are there for that day.
    choose(d->LawChoice, TResultMainNewDlg::Law2007);
    QTest::keyClick(d->LawChoice, Qt::Key_Enter);
    QCOMPARE(d->LawLabel->text(),
             QStringLiteral("Arbeitslosengeld II, Rechtsstand 2007 (wie im Programm beschrieben)"));
    QCOMPARE(d->PersonTree->rowCount(), 4);
    QVERIFY(d->PersonTree->isColumnHidden(6));
    QCOMPARE(cell(d->PersonTree, 0, 3), QStringLiteral("312,00 €"));
    QVERIFY(d->ComboBox1->isEnabled());
    QVERIFY(d->AlgTree->isVisible());
    QCOMPARE(cell(d->ResultTree, 0, 0), QStringLiteral("Summe Regelbedarf"));
    QVERIFY(d->REsultSumme->text().startsWith(QStringLiteral("Voraussichtlicher Anspruch: ")));

    // Only with the environment variable set; returns to a day the current law covers before the
    // grab.
    if (!qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOT_CURRENT")) {
        typeDay(d->DayEdit, QStringLiteral("01.05.2023"));
        choose(d->LawChoice, TResultMainNewDlg::LawCurrent);
        QTest::keyClick(d->LawChoice, Qt::Key_Enter);
        d->resize(1024, 2600);
        QVERIFY(d->grab().save(qEnvironmentVariable("VELMORA_SCREENSHOT_CURRENT")));
    }
}

QTEST_MAIN(TestResultDialog)
#include "tst_result_dialog.moc"
