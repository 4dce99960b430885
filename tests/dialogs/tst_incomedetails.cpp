/*
 * Tests five income-detail dialogs through their shared IncomeDetailDialog interface, driving each
 * the way a user would and then checking the rows that closing wrote to that dialog's table.
 * makeMember builds a dialog from a name, and every data function loops over kMembers, so each
 * case runs once per dialog. showAndClose queues the test body on a zero timer so that it runs
 * inside the dialog's modal loop, then closes the dialog. typeCell fills grid cells through their
 * real editors. Queries take the table name, column prefix and field names from kind(), so one
 * check fits every dialog. init gives each data row a fresh TestHome and test application, and
 * cleanup drops them.
 */
#include "MoneyInputAny.h"
#include "MoneyInputOne.h"
#include "MoneyOutAny.h"
#include "ServerObjects.h"
#include "SoldInputAny.h"
#include "SoldMoneyInOne.h"
#include "Sql.h"
#include "TestHome.h"

#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The names every data function iterates; rowIsStoredByItsDecidingAmount_data also compares
// against "SoldMoneyInOne" to pick the one-off-only cases.
const QStringList kMembers = {QStringLiteral("MoneyInputAny"), QStringLiteral("MoneyInputOne"),
                              QStringLiteral("MoneyOutAny"), QStringLiteral("SoldInputAny"),
                              QStringLiteral("SoldMoneyInOne")};

// Any name the first four checks do not match, a misspelled one included, yields a
// TSoldMoneyInOneDlg, so a typo silently tests that dialog again.
std::unique_ptr<IncomeDetailDialog> makeMember(const QString& name) {
    if (name == QLatin1String("MoneyInputAny")) return std::make_unique<TMoneyInputAnyDlg>();
    if (name == QLatin1String("MoneyInputOne")) return std::make_unique<TMoneyInputOneDlg>();
    if (name == QLatin1String("MoneyOutAny")) return std::make_unique<TMoneyOutAnyDlg>();
    if (name == QLatin1String("SoldInputAny")) return std::make_unique<TSoldInputAnyDlg>();
    return std::make_unique<TSoldMoneyInOneDlg>();
}

// The visible editor of the grid's current cell.
QWidget* openEditor(FixedGrid* grid) {
    // Searches every descendant of the viewport but accepts only its direct children that are
    // visible line or spin editors, returning the first match, or nullptr when no cell editor is
    // open.
    for (QWidget* w : grid->viewport()->findChildren<QWidget*>())
        if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)) &&
            w->parentWidget() == grid->viewport())
            return w;
    return nullptr;
}

// Types into a cell as a user does: select it, let its editor open, replace what it shows. Umlauts go in
// with setText, which QTest cannot type. The editor stays open, as when the user clicks elsewhere next.
void typeCell(FixedGrid* grid, int row, int column, const QString& text) {
    // Focus comes first, then the cell is selected; when that alone opens no editor, edit() is
    // asked to open one for the same index.
    grid->setFocus();
    grid->setCurrentCell(row, column);
    QWidget* editor = openEditor(grid);
    if (!editor) {
        grid->edit(grid->model()->index(row, column));
        editor = openEditor(grid);
    }
    // In this void helper QVERIFY2 returns from typeCell only, but QtTest still records the
    // failure for the running test.
    QVERIFY2(editor, "no cell editor opened");
    // selectAll before typing makes the keystrokes replace the shown value instead of adding to
    // it.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor)) {
        spin->selectAll();
        QTest::keyClicks(spin, text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // Only text whose every character is below 128 is typed key by key; "Prämie", for example,
        // contains 'ä' and goes in through setText.
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii) {
            line->selectAll();
            QTest::keyClicks(line, text);
        } else {
            line->setText(text);
        }
    }
}

// The first column's field holds the kind text in every dialog these tests use.
QString kindOf(const IncomeDetailDialog& d) {
    return d.kind().columns.first().field;
}
// The deciding column is the amount that decides whether a row is stored at all.
QString amountColumnOf(const IncomeDetailDialog& d) {
    return d.kind().columns.at(d.kind().decidingColumn).field;
}
// The one-off payments carry a gross amount beside the deciding net amount.
int grossColumnOf(const IncomeDetailDialog& d) {
    // Returns the first Money column other than the deciding one, or -1 when there is none;
    // callers test for -1 to skip the gross steps on dialogs without a gross amount.
    for (int c = 0; c < d.kind().columns.size(); ++c)
        if (c != d.kind().decidingColumn && d.kind().columns.at(c).kind == CellKind::Money) return c;
    return -1;
}

// One stored row as the tests read it: its kind text and its deciding amount.
struct StoredRow {
    QString kind;
    double amount;
};

// With prefix p, the filter column is p_INDEX_PERSON and the order column is p_SIGN, so the list
// comes back in the order of that column.
QList<StoredRow> storedRows(const IncomeDetailDialog& d, const QString& person) {
    const QString p = d.kind().prefix;
    store::Rows rows = store::select(
        QStringLiteral("SELECT * FROM %1 WHERE %2_INDEX_PERSON=? ORDER BY %2_SIGN").arg(d.kind().table, p),
        {person});
    QList<StoredRow> list;
    // rows.text gives the kind without the blank the store appends; rowIsStoredByItsDecidingAmount
    // compares it against rows.value, which keeps the blank.
    while (rows.next())
        list << StoredRow{rows.text(kindOf(d)), rows.amount(amountColumnOf(d))};
    return list;
}

// Counts a person's rows in the dialog's table, using the same table and prefix as storedRows.
int storedCount(const IncomeDetailDialog& d, const QString& person) {
    return store::selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2_INDEX_PERSON=?")
                                  .arg(d.kind().table, d.kind().prefix),
                              {person})
        .toInt();
}

} // namespace

// QtTest calls each slot once per row of its _data companion, and init and cleanup around every
// one of those calls.
class IncomeDetailsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionTitleAndNote_data();
    void captionTitleAndNote();
    void rowIsStoredByItsDecidingAmount_data();
    void rowIsStoredByItsDecidingAmount();
    void rowsComeBackSortedFromTheTop_data();
    void rowsComeBackSortedFromTheTop();
    void everyWayOfClosingStoresTheList_data();
    void everyWayOfClosingStoresTheList();
    void listsOfTwoPersonsAreIndependent_data();
    void listsOfTwoPersonsAreIndependent();
    void clearButtonsEmptyAfterConfirmation_data();
    void clearButtonsEmptyAfterConfirmation();
    void failedRewriteKeepsTheOldList();

private:
    // Shows the dialog modally, runs `whileOpen` inside it, and closes it with "Schließen" unless
    // `whileOpen` closed it. Returns whether the dialog was still open when `whileOpen` ended.
    bool showAndClose(IncomeDetailDialog& d, const QString& person, const std::function<void()>& whileOpen,
                      const QString& name = QStringLiteral("Muster Max"));

    // Owns the test environment of one data row; created in init and destroyed in cleanup.
    std::unique_ptr<TestHome> m_home;
    // The ident returned by createTestApplication; the tests pass it as both the application and
    // the person.
    QString m_application;
};

// Runs before every data row, so no case sees rows that another case stored.
void IncomeDetailsTest::init() {
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->ok());
    m_application = createTestApplication();
    QVERIFY(!m_application.isEmpty());
}

void IncomeDetailsTest::cleanup() {
    m_home.reset();
}

// The timer uses the dialog as its context and fires once Show has entered the dialog's event
// loop. If the dialog is not the active modal widget by then, it is rejected at once, whileOpen
// never runs and false is returned. The lambda captures locals by reference, so it must run before
// Show returns.
bool IncomeDetailsTest::showAndClose(IncomeDetailDialog& d, const QString& person,
                                     const std::function<void()>& whileOpen, const QString& name) {
    bool stillOpen = false;
    QTimer::singleShot(0, &d, [&] {
        if (QApplication::activeModalWidget() != &d) {
            d.reject();
            return;
        }
        whileOpen();
        // Sampled after whileOpen, so a body that closed the dialog itself returns false and is
        // not followed by a second click on "Schließen".
        stillOpen = d.isVisible();
        if (stillOpen)
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
    });
    // Arguments are application, person and the display name; blocks until the dialog closes.
    d.Show(m_application, person, name);
    return stillOpen;
}

// The SoldMoneyInOne note is the irregular note with a colon appended, while MoneyInputOne shows
// it without one.
void IncomeDetailsTest::captionTitleAndNote_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QStringList>("columns");
    const QString regular = QStringLiteral("Geben Sie hier Einkommen wie z. B. Unterhaltsleistungen, "
                                           "Einkünfte aus Vermietung und Verpachtung an:");
    const QString irregular = QStringLiteral(
        "Geben Sie hier Einkommen an, die nicht regelmäßig erzielt werden, z. B. Steuerrückerstattungen");
    QTest::newRow("MoneyInputAny") << "MoneyInputAny"
                                   << "TMoneyInputAnyDlg"
                                   << "Sonstige Einkommen"
                                   << "Sonstige Einkommen von Müller Jörg" << regular
                                   << QStringList{"Art der Einkünfte", "Höhe monatlich"};
    QTest::newRow("MoneyInputOne") << "MoneyInputOne"
                                   << "TMoneyInputOneDlg"
                                   << "Sonstige Einkommen"
                                   << "Sonstige Einkommen von Müller Jörg" << irregular
                                   << QStringList{"Art der Einkünfte", "Zeitraum von", "Zeitraum bis",
                                                  "Zugeflossen am", "Höhe monatlich"};
    QTest::newRow("MoneyOutAny") << "MoneyOutAny"
                                 << "TMoneyOutAnyDlg"
                                 << "Weitere Absetzungsmöglichkeiten"
                                 << "Weitere Absetzungsmögl. von Müller Jörg"
                                 << QStringLiteral("Geben Sie hier Absetzungen wie z. B. Unterhaltsleistungen an "
                                                   "Angehörige an:")
                                 << QStringList{"Art",   "Name",          "Vorname", "Verwandt. -Verhältn.",
                                                "Grund", "Höhe monatlich"};
    QTest::newRow("SoldInputAny") << "SoldInputAny"
                                  << "TSoldInputAnyDlg"
                                  << "Weitere laufende Leistungen"
                                  << "weit. lauf. Leistungen von Müller Jörg" << regular
                                  << QStringList{"Art der Einkünfte", "Höhe monatlich"};
    QTest::newRow("SoldMoneyInOne") << "SoldMoneyInOne"
                                    << "TSoldMoneyInOneDlg"
                                    << "Einmalzahlungen"
                                    << "Einmalzahlungen von Müller Jörg" << irregular + QLatin1Char(':')
                                    << QStringList{"Art der Einkünfte", "Fälligkeit", "Bruttobetrag",
                                                   "Nettobetrag"};
}

// The title label is read while the dialog is open; the caption, note and column headers are
// checked after Show has returned.
void IncomeDetailsTest::captionTitleAndNote() {
    QFETCH(QString, member);
    auto d = makeMember(member);
    QString title;
    // "Müller Jörg" is the display name, which is why every expected title ends with it.
    showAndClose(
        *d, m_application,
        [&] {
            title = d->findChild<QLabel*>(QStringLiteral("TitleLabel"))->text();
            QCOMPARE(d->grid()->rowCount(), 20);
            QVERIFY(d->isModal());
        },
        QStringLiteral("Müller Jörg"));
    QTEST(d->objectName(), "objectName");
    QTEST(d->windowTitle(), "caption");
    QTEST(title, "title");
    QTEST(d->findChild<QLabel*>(QStringLiteral("NoteLabel"))->text(), "note");
    QStringList captions;
    // One caption is collected per grid column, so the expected list must match the column count
    // exactly, and each column needs a header item.
    for (int c = 0; c < d->grid()->columnCount(); ++c)
        captions << d->grid()->horizontalHeaderItem(c)->text();
    QTEST(captions, "columns");
    QCOMPARE(d->findChild<QToolButton*>(QStringLiteral("ClearRowButton"))->toolTip(),
             QStringLiteral("Inhalt der aktuellen Zeile löschen"));
    QCOMPARE(d->findChild<QToolButton*>(QStringLiteral("ClearAllButton"))->toolTip(),
             QStringLiteral("Inhalt der gesamten Tabelle löschen"));
}

// One row per member and case; cases flagged oneOffOnly are added for SoldMoneyInOne alone, giving
// 5×6+3 = 33 rows.
void IncomeDetailsTest::rowIsStoredByItsDecidingAmount_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("amount"); // typed into the deciding amount; empty: left as it is
    QTest::addColumn<QString>("gross");  // typed into the gross amount of one-off payments
    QTest::addColumn<bool>("stored");
    QTest::addColumn<double>("storedAmount");
    QTest::addColumn<double>("storedGross");
    struct Case {
        const char* name;
        const char* kind;
        const char* amount;
        const char* gross;
        bool stored;
        double amountValue;
        double grossValue;
        bool oneOffOnly;
    };
    // The expectations say that only a positive deciding amount makes a row stored: 0, empty and
    // -25,50 are dropped, an amount without a kind is stored, and a gross amount alone stores
    // nothing. German notation is parsed, so "1.234,56" becomes 1234.56.
    const Case cases[] = {
        {"kind with amount 0", "Unterhalt", "0", "", false, 0, 0, false},
        {"kind without amount", "Unterhalt", "", "", false, 0, 0, false},
        {"negative amount", "Unterhalt", "-25,50", "", false, 0, 0, false},
        {"German amount", "Unterhalt für Jörg's Kind", "1.234,56", "", true, 1234.56, 0, false},
        {"one decimal", "Miete", "12,5", "", true, 12.5, 0, false},
        {"amount without kind", "", "40", "", true, 40, 0, false},
        {"gross only", "Weihnachtsgeld", "", "800", false, 0, 0, true},
        {"net only", "Urlaubsgeld", "350", "", true, 350, 0, true},
        {"gross and net", "Prämie", "300", "450", true, 300, 450, true},
    };
    for (const QString& member : kMembers)
        for (const Case& c : cases) {
            if (c.oneOffOnly && member != QLatin1String("SoldMoneyInOne")) continue;
            QTest::addRow("%s: %s", qPrintable(member), c.name)
                << member << QString::fromUtf8(c.kind) << QString::fromUtf8(c.amount)
                << QString::fromUtf8(c.gross) << c.stored << c.amountValue << c.grossValue;
        }
}

// Everything is typed into row 4, so the stored row does not depend on the row the user chose.
void IncomeDetailsTest::rowIsStoredByItsDecidingAmount() {
    QFETCH(QString, member);
    QFETCH(QString, kind);
    QFETCH(QString, amount);
    QFETCH(QString, gross);
    QFETCH(bool, stored);
    QFETCH(double, storedAmount);
    QFETCH(double, storedGross);
    auto d = makeMember(member);
    const int grossColumn = grossColumnOf(*d);
    showAndClose(*d, m_application, [&] {
        if (!kind.isEmpty()) typeCell(d->grid(), 4, 0, kind);
        if (!gross.isEmpty()) typeCell(d->grid(), 4, grossColumn, gross);
        // The deciding amount is typed last and its editor stays open, so the row is checked only
        // through what closing commits from that pending edit.
        if (!amount.isEmpty()) typeCell(d->grid(), 4, d->kind().decidingColumn, amount);
    });
    const QString p = d->kind().prefix;
    // No ORDER BY is needed, because at most one row is expected for this person.
    store::Rows rows = store::select(
        QStringLiteral("SELECT * FROM %1 WHERE %2_INDEX_PERSON=?").arg(d->kind().table, p), {m_application});
    QCOMPARE(rows.next(), stored);
    if (!stored) return;
    QCOMPARE(rows.text(kindOf(*d)), kind);
    // The raw value carries one appended blank: "Miete" is stored as "Miete ".
    QCOMPARE(rows.value(kindOf(*d)).toString(), kind + QLatin1Char(' '));
    QCOMPARE(rows.amount(amountColumnOf(*d)), storedAmount);
    QCOMPARE(rows.text(p + QStringLiteral("_INDEX_MAINHEADER")), m_application);
    // Each stored row gets an ident of exactly 38 characters.
    QCOMPARE(rows.text(p + QStringLiteral("_IDENT")).size(), 38);
    // storedGross is 0 where no gross was typed, so "net only" also checks that the gross column
    // holds 0.
    if (grossColumn >= 0) QCOMPARE(rows.amount(d->kind().columns.at(grossColumn).field), storedGross);
    // Every text cell of the row is written, an empty one as a single blank.
    for (const GridColumn& c : d->kind().columns)
        if (c.kind == CellKind::Text && c.field != kindOf(*d))
            QCOMPARE(rows.value(c.field).toString(), QStringLiteral(" "));
    // Exactly one row: the 19 empty grid rows store nothing.
    QVERIFY(!rows.next());
}

void IncomeDetailsTest::rowsComeBackSortedFromTheTop_data() {
    QTest::addColumn<QString>("member");
    for (const QString& member : kMembers)
        QTest::newRow(qPrintable(member)) << member;
}

// Rows are typed at grid rows 3 and 7; when the dialog is shown again they must fill rows 0 and 1,
// "Abfindung" first, with nothing below them.
void IncomeDetailsTest::rowsComeBackSortedFromTheTop() {
    QFETCH(QString, member);
    auto d = makeMember(member);
    const int amount = d->kind().decidingColumn;
    const int gross = grossColumnOf(*d);
    showAndClose(*d, m_application, [&] {
        typeCell(d->grid(), 3, 0, QStringLiteral("Zinsen"));
        typeCell(d->grid(), 3, amount, QStringLiteral("10"));
        typeCell(d->grid(), 7, 0, QStringLiteral("Abfindung"));
        typeCell(d->grid(), 7, amount, QStringLiteral("20"));
        // On the one-off dialog the gross amount is typed after the net amount, so the net edit is
        // committed by moving on and the gross editor is left open at close.
        if (gross >= 0)
            typeCell(d->grid(), 7, gross, QStringLiteral("25")); // one-off: gross after net, still editing
    });
    QCOMPARE(storedCount(*d, m_application), 2);

    QStringList kinds;
    QList<double> amounts;
    int filledBelow = 0;
    showAndClose(*d, m_application, [&] {
        for (int r = 0; r < 2; ++r) {
            kinds << d->grid()->text(r, 0);
            amounts << d->grid()->amount(r, amount);
        }
        // A bool adds as 0 or 1, so filledBelow counts the rows from 2 up to kRows-1 that are
        // filled or have any kind text.
        for (int r = 2; r < IncomeDetailDialog::kRows; ++r)
            filledBelow += d->grid()->isRowFilled(r) || !d->grid()->text(r, 0).isEmpty();
    });
    QCOMPARE(kinds, (QStringList{"Abfindung", "Zinsen"}));
    QCOMPARE(amounts, (QList<double>{20, 10}));
    QCOMPARE(filledBelow, 0);
}

// Five members times three ways of closing make 15 rows.
void IncomeDetailsTest::everyWayOfClosingStoresTheList_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("how");
    for (const QString& member : kMembers)
        for (const char* how : {"Schließen", "window close button", "Escape"})
            QTest::addRow("%s: %s", qPrintable(member), how) << member << QString::fromUtf8(how);
}

// Calls Show directly instead of showAndClose so that each way of closing can be chosen; unlike
// showAndClose, there is no check of the active modal widget.
void IncomeDetailsTest::everyWayOfClosingStoresTheList() {
    QFETCH(QString, member);
    QFETCH(QString, how);
    auto d = makeMember(member);
    int result = -1;
    QTimer::singleShot(0, d.get(), [&] {
        typeCell(d->grid(), 0, 0, QStringLiteral("Wohngeld"));
        typeCell(d->grid(), 0, d->kind().decidingColumn, QStringLiteral("99,90"));
        if (how == QLatin1String("Schließen"))
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
        else if (how == QLatin1String("Escape")) {
            d->grid()->setCurrentCell(5, 0); // Escape inside a cell editor only drops that edit
            QTest::keyClick(d.get(), Qt::Key_Escape);
        } else
            d->close(); // the close event the window manager sends
        // The fallback reject makes Show return even if the chosen way did not close the dialog;
        // the stored-row checks below then decide.
        if (d->isVisible()) d->reject();
    });
    result = d->Show(m_application, m_application, QStringLiteral("Muster Max"));
    // Only "Schließen" has a defined result to check; the other two ways are judged by the stored
    // rows alone.
    if (how == QLatin1String("Schließen")) QCOMPARE(result, int(QDialog::Accepted));
    const QList<StoredRow> rows = storedRows(*d, m_application);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().kind, QStringLiteral("Wohngeld"));
    // "99,90" typed in German notation is stored as 99.9.
    QCOMPARE(rows.first().amount, 99.9);
}

// Uses the same data: one row per member.
void IncomeDetailsTest::listsOfTwoPersonsAreIndependent_data() {
    rowsComeBackSortedFromTheTop_data();
}

void IncomeDetailsTest::listsOfTwoPersonsAreIndependent() {
    QFETCH(QString, member);
    auto d = makeMember(member);
    const int amount = d->kind().decidingColumn;
    // A second person under the same application, so both lists live in one table and differ only
    // in the person index.
    const QString partner = TMainObject::NewRowIdent();
    showAndClose(*d, m_application, [&] {
        typeCell(d->grid(), 0, 0, QStringLiteral("Antragsteller"));
        typeCell(d->grid(), 0, amount, QStringLiteral("100"));
    });
    QStringList seen;
    showAndClose(
        *d, partner,
        [&] {
            // Read before anything is typed; the expected single empty string shows that the
            // applicant's row does not appear in the partner's grid.
            seen << d->grid()->text(0, 0);
            typeCell(d->grid(), 0, 0, QStringLiteral("Partnerin"));
            typeCell(d->grid(), 0, amount, QStringLiteral("200"));
        },
        QStringLiteral("Muster Erika"));
    QCOMPARE(seen, QStringList{QString()});
    // Each person's list holds exactly its own row: "Antragsteller" for the applicant and the
    // amount 200 for the partner.
    QCOMPARE(storedRows(*d, m_application).size(), 1);
    QCOMPARE(storedRows(*d, m_application).first().kind, QStringLiteral("Antragsteller"));
    QCOMPARE(storedRows(*d, partner).size(), 1);
    QCOMPARE(storedRows(*d, partner).first().amount, 200.0);

    // Emptying one person's list leaves the other's.
    ScriptedMessages messages;
    showAndClose(*d, partner, [&] {
        QTest::mouseClick(d->findChild<QToolButton*>(QStringLiteral("ClearAllButton")), Qt::LeftButton);
    });
    // Only the partner's rows are gone; the applicant keeps the single row stored at the start.
    QCOMPARE(storedCount(*d, partner), 0);
    QCOMPARE(storedCount(*d, m_application), 1);
}

// Four rows per member; "left" lists the kinds still stored afterwards, ordered as storedRows
// reads them.
void IncomeDetailsTest::clearButtonsEmptyAfterConfirmation_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("left");
    const QString rowQuestion = QStringLiteral("Wollen Sie den Inhalt der Zeile löschen?");
    const QString allQuestion = QStringLiteral("Wollen Sie den gesamten Inhalt der Tabelle löschen?");
    for (const QString& member : kMembers) {
        QTest::addRow("%s: row, Ja", qPrintable(member))
            << member << "ClearRowButton" << true << rowQuestion << QStringList{"Zinsen"};
        QTest::addRow("%s: row, Nein", qPrintable(member))
            << member << "ClearRowButton" << false << rowQuestion << QStringList{"Miete", "Zinsen"};
        QTest::addRow("%s: all, Ja", qPrintable(member))
            << member << "ClearAllButton" << true << allQuestion << QStringList{};
        QTest::addRow("%s: all, Nein", qPrintable(member))
            << member << "ClearAllButton" << false << allQuestion << QStringList{"Miete", "Zinsen"};
    }
}

// The first session stores two rows; the second clicks a clear button with the current cell on the
// "Miete" row, and the scripted answer decides the outcome.
void IncomeDetailsTest::clearButtonsEmptyAfterConfirmation() {
    QFETCH(QString, member);
    QFETCH(QString, button);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QStringList, left);
    auto d = makeMember(member);
    const int amount = d->kind().decidingColumn;
    showAndClose(*d, m_application, [&] {
        typeCell(d->grid(), 0, 0, QStringLiteral("Miete"));
        typeCell(d->grid(), 0, amount, QStringLiteral("300"));
        typeCell(d->grid(), 1, 0, QStringLiteral("Zinsen"));
        typeCell(d->grid(), 1, amount, QStringLiteral("5"));
    });

    ScriptedMessages messages;
    // Exactly one answer is queued, matching the one confirmation the click must ask.
    messages.answer({yes ? store::Answer::Yes : store::Answer::No});
    showAndClose(*d, m_application, [&] {
        d->grid()->setCurrentCell(0, amount); // the row of "Miete", first after sorting
        QTest::mouseClick(d->findChild<QToolButton*>(button), Qt::LeftButton);
    });
    // Exactly one message is expected, with the question's text and the yes/no confirmation kind.
    QCOMPARE(messages.texts(), QStringList{question});
    QCOMPARE(messages.shown().first().kind, store::MessageKind::ConfirmYesNo);
    QStringList kinds;
    for (const StoredRow& r : storedRows(*d, m_application))
        kinds << r.kind;
    QCOMPARE(kinds, left);
}

// The members share one TestHome because init runs once for this function. The trigger name
// "refuse" is reused, so each pass must drop its trigger before the next pass creates it again.
void IncomeDetailsTest::failedRewriteKeepsTheOldList() {
    for (const QString& member : kMembers) {
        auto d = makeMember(member);
        const int amount = d->kind().decidingColumn;
        // First "Alt" with amount 1 is stored. Then a trigger is added that refuses any insert
        // whose kind column equals 'Kaputt ', with the blank the store appends.
        showAndClose(*d, m_application, [&] {
            typeCell(d->grid(), 0, 0, QStringLiteral("Alt"));
            typeCell(d->grid(), 0, amount, QStringLiteral("1"));
        });
        // The engine refuses one row of the next list, as a full disk or a broken file would.
        QVERIFY(
            store::execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 WHEN NEW.%2 = 'Kaputt ' "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                               .arg(d->kind().table, kindOf(*d))));
        // Collects the error the refused rewrite shows instead of letting a real message box
        // block.
        ScriptedMessages messages;
        QList<StoredRow> whileRefused;
        bool stayedOpen = false;
        QString typed;
        showAndClose(*d, m_application, [&] {
            // Row 0 keeps its stored amount 1 and only its kind becomes "Neu"; row 1 gets "Kaputt"
            // with amount 2, the insert the trigger refuses.
            typeCell(d->grid(), 0, 0, QStringLiteral("Neu"));
            typeCell(d->grid(), 1, 0, QStringLiteral("Kaputt"));
            typeCell(d->grid(), 1, amount, QStringLiteral("2"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
            // The user is told, the dialog stays open with what was typed, the old list is kept.
            stayedOpen = d->isVisible();
            typed = d->grid()->text(1, 0);
            // Read while the dialog is still open: the table still holds only "Alt", so the failed
            // rewrite changed nothing.
            whileRefused = storedRows(*d, m_application);
            // Dropping the trigger here means the close that showAndClose then performs, since the
            // dialog is still open, succeeds.
            QVERIFY(store::execute(QStringLiteral("DROP TRIGGER refuse")));
        });
        QVERIFY(stayedOpen);
        QCOMPARE(typed, QStringLiteral("Kaputt"));
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().kind, store::MessageKind::Error);
        QCOMPARE(whileRefused.size(), 1);
        QCOMPARE(whileRefused.first().kind, QStringLiteral("Alt"));
        // Once the engine accepts the list again, closing stores it.
        const QList<StoredRow> rows = storedRows(*d, m_application);
        QCOMPARE(rows.size(), 2);
    }
}

// Creates the application object and runs every private slot of the test class.
QTEST_MAIN(IncomeDetailsTest)
#include "tst_incomedetails.moc"
