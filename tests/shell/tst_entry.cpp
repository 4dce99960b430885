// Entries a counsellor can trust, through every page of every dialog the main window hosts: an amount
// is read alike in every field and cell, and a text that is no amount changes nothing; a page opened and
// left without an edit writes nothing. And the texts the user reads are spelt right.
#include "Application.h"
#include "DataDialog.h"
#include "Editors.h"
#include "FixedGrid.h"
#include "Formats.h"
#include "KeyedGrid.h"
#include "MainFormUnit.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TestHome.h"
#include "WriteGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTreeWidget>
#include <QDirIterator>
#include <QtTest>
#include <functional>

namespace {

const QString kFamily = QStringLiteral("{F1000000-0000-4000-8000-000000000001}");
const QString kUnreadable = QStringLiteral("kein gültiger Betrag");

// Every question answered "Ja" shows the fields behind it.
void answerAllYes(QWidget* content) {
    for (QCheckBox* box : content->findChildren<QCheckBox*>())
        if (box->isVisible() && box->isEnabled() && !box->isChecked() &&
            (box->text().startsWith(QLatin1String("Ja")) || box->objectName().endsWith(QLatin1String("Yes"))))
            clickBox(box);
    QCoreApplication::processEvents();
}

struct Amount {
    const char* typed;
    const char* shown;
    double value;
};
// What people mean by what they type.
const Amount kReadable[] = {
    {"1.234,56", "1.234,56", 1234.56},
    {"1234,56", "1.234,56", 1234.56},
    {"1234.56", "1.234,56", 1234.56},
    {"1.234", "1.234,00", 1234.0},
};
// Texts that are no amount: the letter O for a zero, a dot too many, a letter.
const char* const kNoAmounts[] = {"6OO,00", "1.234.5", "8O"};

} // namespace

class EntryTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyAmountIsReadAlike();
    void pagesLeftWithoutEditsWriteNothing_data();
    void pagesLeftWithoutEditsWriteNothing();
    void everyTickedBoxIsStored_data();
    void everyTickedBoxIsStored();
    void typingARowWithTabFillsThatRow();
    void listCellsOpenByKeyboardAndMouse();
    void theWindowStaysOnTheScreen();
    void theProgramsTextsAreSpeltRight();

private:
    // The open application in the main window, as the header's "open" button shows it.
    void openInWindow();
    // A new application, or the family imported, opened in the window.
    bool openNewOrImported(bool imported);
    // Each page of each dialog the main window hosts, shown in turn.
    void forEveryPage(const std::function<void(DataDialog*, int page)>& visit);
    QStringList checkField(MoneyEdit* edit);
    // Empty and `*money` false for a column that is no amount.
    QStringList checkCell(TabLeavingGrid* grid, int column, bool* money);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<TMainFormDlg> m_form;
};

void EntryTest::init() {
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->ok());
    m_messages = std::make_unique<ScriptedMessages>();
    m_messages->setFallback(store::Answer::Cancel); // nothing the walk meets may delete anything
    m_form = std::make_unique<TMainFormDlg>();
    m_form->FirstActivation = false;
    QVERIFY(MainObject->ConnectDatabase());
    MainObject->UserIdent = TMainObject::NewRowIdent();
    m_form->resize(1024, 768);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void EntryTest::cleanup() {
    m_form.reset();
    m_messages.reset();
    m_home.reset();
}

void EntryTest::openInWindow() {
    // Opened from the header as a user opens it; the application is already chosen.
    m_form->Steps.executeMode = [](int) { return true; };
    m_form->Image4->setVisible(true);
    m_form->Image4->setEnabled(true);
    QTest::mouseClick(m_form->Image4, Qt::LeftButton);
}

bool EntryTest::openNewOrImported(bool imported) {
    const bool opened = imported ? importFixture(QStringLiteral("print-family.json")) && store::openApplication(kFamily)
                                 : !createTestApplication(QStringLiteral("Neu")).isEmpty();
    if (opened)
        openInWindow();
    return opened;
}

void EntryTest::forEveryPage(const std::function<void(DataDialog*, int)>& visit) {
    store::DialogRegistry& registry = store::DialogRegistry::instance();
    for (int panel = 0; panel < m_form->MainBar->panelCount(); ++panel) {
        if (!registry.hasFactory(panel)) continue;
        DataDialog* dialog = registry.dialog(panel);
        for (int page = 0; dialog && page < dialog->pageCount(); ++page) {
            dialog->ShowPage(page);
            QCoreApplication::processEvents();
            visit(dialog, page);
        }
    }
}

// An amount field: a text that is no amount keeps the amount on screen and in the store and says so;
// the notations people use are read as they mean them.
QStringList EntryTest::checkField(MoneyEdit* edit) {
    QStringList faults;
    typeInto(edit, QStringLiteral("450,50"));
    edit->clearFocus();
    const QStringList stored = databaseDump();
    for (const char* typed : kNoAmounts) {
        m_messages->clear();
        typeInto(edit, QString::fromLatin1(typed));
        edit->clearFocus();
        if (edit->text() != QLatin1String("450,50"))
            faults << QStringLiteral("„%1“ shows „%2“").arg(QLatin1String(typed), edit->text());
        if (!m_messages->texts().join(QLatin1Char('\n')).contains(kUnreadable))
            faults << QStringLiteral("„%1“ is taken without a message").arg(QLatin1String(typed));
        if (const QString changed = difference(stored, databaseDump()); !changed.isEmpty())
            faults << QStringLiteral("„%1“ changes the store:\n%2").arg(QLatin1String(typed), changed);
    }
    for (const Amount& amount : kReadable) {
        typeInto(edit, QString::fromLatin1(amount.typed));
        edit->clearFocus();
        if (edit->text() != QLatin1String(amount.shown) || edit->value() != amount.value)
            faults << QStringLiteral("„%1“ is read as %2").arg(QLatin1String(amount.typed), edit->text());
        typeInto(edit, QStringLiteral("450,50")); // the dump below shows the next amount's own row
        edit->clearFocus();
    }
    return faults;
}

// A money cell: the same reader; a cell keeps its amount for a text that is no amount.
QStringList EntryTest::checkCell(TabLeavingGrid* grid, int column, bool* money) {
    QStringList faults;
    const auto typeCell = [grid, column](const QString& text) {
        grid->setFocus();
        grid->setCurrentCell(0, column);
        grid->editItem(grid->item(0, column));
        QWidget* opened = grid->indexWidget(grid->model()->index(0, column));
        auto* editor = qobject_cast<MoneyEdit*>(opened);
        if (!editor) {
            if (opened) QTest::keyClick(opened, Qt::Key_Escape);
            return false;
        }
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        return true;
    };
    const auto cellAmount = [grid, column] { return grid->item(0, column)->data(Qt::EditRole).toDouble(); };
    *money = typeCell(QStringLiteral("450,50"));
    if (!*money) return {};
    for (const char* typed : kNoAmounts) {
        m_messages->clear();
        typeCell(QString::fromLatin1(typed));
        if (cellAmount() != 450.5)
            faults << QStringLiteral("column %1: „%2“ makes %3").arg(column).arg(QLatin1String(typed)).arg(cellAmount());
        if (!m_messages->texts().join(QLatin1Char('\n')).contains(kUnreadable))
            faults << QStringLiteral("column %1: „%2“ is taken without a message").arg(column).arg(QLatin1String(typed));
    }
    for (const Amount& amount : kReadable) {
        typeCell(QString::fromLatin1(amount.typed));
        if (cellAmount() != amount.value)
            faults << QStringLiteral("column %1: „%2“ is read as %3")
                          .arg(column)
                          .arg(QLatin1String(amount.typed))
                          .arg(cellAmount());
    }
    return faults;
}

void EntryTest::everyAmountIsReadAlike() {
    QVERIFY(importFixture(QStringLiteral("print-family.json")));
    QVERIFY(store::openApplication(kFamily));
    openInWindow();
    QStringList faults;
    int fields = 0;
    int cells = 0;
    forEveryPage([&](DataDialog* dialog, int page) {
        QWidget* content = dialog->pageWidget(page);
        answerAllYes(content);
        const QString where = QStringLiteral("%1, page %2").arg(dialog->objectName()).arg(page);
        for (MoneyEdit* edit : content->findChildren<MoneyEdit*>()) {
            if (!edit->isVisible() || !edit->isEnabled() || edit->isReadOnly()) continue;
            ++fields;
            for (const QString& fault : checkField(edit))
                faults << QStringLiteral("%1, %2: %3").arg(where, edit->objectName(), fault);
        }
        for (TabLeavingGrid* grid : content->findChildren<TabLeavingGrid*>()) {
            if (!grid->isVisible() || grid->rowCount() == 0) continue;
            for (int column = 0; column < grid->columnCount(); ++column) {
                if (grid->isColumnHidden(column) || grid->cellWidget(0, column) ||
                    !(grid->item(0, column)->flags() & Qt::ItemIsEditable))
                    continue;
                bool money = false;
                const QStringList cellFaults = checkCell(grid, column, &money);
                cells += money ? 1 : 0;
                for (const QString& fault : cellFaults)
                    faults << QStringLiteral("%1, %2: %3").arg(where, grid->objectName(), fault);
            }
            grid->clearFocus();
        }
    });
    for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
    // The walk met the housing, income and community fields and the asset, claims and income cells.
    QVERIFY2(fields >= 12 && cells >= 20, qPrintable(QStringLiteral("%1 fields, %2 columns").arg(fields).arg(cells)));
}

void EntryTest::pagesLeftWithoutEditsWriteNothing_data() {
    QTest::addColumn<bool>("imported");
    QTest::newRow("new application") << false;
    QTest::newRow("imported application") << true;
}

// Every page opened, each of its grids entered and left, and the dialog left: the database is as it
// was, byte for byte (an unanswered answer stays unanswered, an empty text NULL, rows keep their keys).
void EntryTest::pagesLeftWithoutEditsWriteNothing() {
    QFETCH(bool, imported);
    QVERIFY(openNewOrImported(imported));
    const QStringList before = databaseDump();
    QStringList visited;
    forEveryPage([&](DataDialog* dialog, int page) {
        visited << QStringLiteral("%1 %2").arg(dialog->objectName()).arg(page);
        for (TabLeavingGrid* grid : dialog->pageWidget(page)->findChildren<TabLeavingGrid*>()) {
            if (!grid->isVisible()) continue;
            grid->setFocus();
            if (grid->rowCount() > 0) grid->setCurrentCell(0, 0);
            grid->clearFocus();
        }
    });
    for (int panel = 0; panel < m_form->MainBar->panelCount(); ++panel)
        if (DataDialog* dialog = store::DialogRegistry::instance().dialog(panel, false)) dialog->deactivate();
    QVERIFY(visited.size() > 30);
    const QString changed = difference(before, databaseDump());
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
}

namespace {

// Boxes and choices whose columns their groups compute from several controls, so that the group binds
// no box to them.
const std::pair<const char*, const char*> kComputedBoxes[] = {
    {"SchoolBox", "PRS_AZUBI_YES"},      {"VocationalBox", "PRS_AZUBI_PROF"},   {"NoEducationBox", "PRS_AZUBI_NO"},
    {"RvBund", "PRS_RV_YES_RVBUND"},     {"RvKnapp", "PRS_RV_YES_RVKNAPP"},     {"RvApplied", "PRS_RV_NO_ANTRAG_IS"},
    {"RvToApply", "PRS_RV_NO_ANTRAG_WANT"}, {"RvExempt", "PRS_RV_NO_MUSTNOT"}, {"RvNever", "PRS_RV_NO_NEVER"},
    {"PersonsNo", "LIV_PERSON_NO"},
    {"FamilySingle", "PRS_FAMILY_LEDIG"},     {"FamilyMarried", "PRS_FAMILY_MARIED"},
    {"FamilyPartnership", "PRS_FAMILY_PARTNER_IS"}, {"FamilySeparated", "PRS_FAMILY_PARTNER_SPLIT"},
    {"FamilyDivorced", "PRS_FAMILY_GESCH_IS"}, {"FamilyWidowed", "PRS_FAMILY_WITW_IS"},
};

} // namespace

void EntryTest::everyTickedBoxIsStored_data() {
    pagesLeftWithoutEditsWriteNothing_data();
}

// Every page of every dialog, for every person of the list: each box a page shows ticked or not is
// what its column holds (a missing row holds the answers it will be created with). A "Nein" on the
// screen that nobody stored would be printed as no answer, or as another one.
void EntryTest::everyTickedBoxIsStored() {
    QFETCH(bool, imported);
    QVERIFY(openNewOrImported(imported));
    QStringList faults;
    int boxes = 0;
    const auto compare = [&](DataDialog* dialog, int page, const QString& who) {
        QWidget* content = dialog->pageWidget(page);
        for (const WriteGroup* group : dialog->findChildren<WriteGroup*>()) {
            const QString key = group->key();
            store::Rows row = store::select(
                QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(store::quoteIdentifier(group->table()),
                                                                   store::quoteIdentifier(group->keyColumn())),
                {key});
            const bool missing = !row.next();
            QVector<std::pair<QAbstractButton*, QString>> boxesOfGroup;
            for (const WriteGroup::BoxColumn& bound : group->boxes())
                boxesOfGroup.append({bound.box, bound.column});
            for (const auto& [name, column] : kComputedBoxes)
                if (group->columns().contains(QLatin1String(column)))
                    if (auto* box = content->findChild<QAbstractButton*>(QLatin1String(name)))
                        boxesOfGroup.append({box, QLatin1String(column)});
            for (const auto& [box, column] : boxesOfGroup) {
                if (!content->isAncestorOf(box) || !box->isVisibleTo(content)) continue;
                ++boxes;
                const QVariant value = missing ? store::startingAnswers(group->table()).value(column)
                                               : row.value(column);
                const bool holds = value.toBool();
                if (box->isChecked() != holds)
                    faults << QStringLiteral("%1 page %2%3: „%4“ (%5) shows %6, %7 holds %8")
                                  .arg(dialog->objectName())
                                  .arg(page)
                                  .arg(who, box->text(), box->objectName())
                                  .arg(box->isChecked() ? QStringLiteral("ticked") : QStringLiteral("empty"),
                                       column, missing ? QStringLiteral("no row") : value.toString());
            }
        }
    };
    forEveryPage([&](DataDialog* dialog, int page) {
        auto* persons = dialog->findChild<QTreeWidget*>(QStringLiteral("PersonMainTRee"));
        if (!persons) {
            compare(dialog, page, QString());
            return;
        }
        for (int i = 0; i < persons->topLevelItemCount(); ++i) {
            persons->setCurrentItem(persons->topLevelItem(i));
            QCoreApplication::processEvents();
            compare(dialog, page, QStringLiteral(", person %1").arg(i + 1));
        }
    });
    for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
    QVERIFY2(boxes > (imported ? 200 : 80), qPrintable(QStringLiteral("%1 boxes compared").arg(boxes)));
}

namespace {

// What a grid shows, cell by cell.
QStringList cellsOf(const TabLeavingGrid* grid) {
    QStringList cells;
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->data(Qt::EditRole).toString() : QString());
    return cells;
}

// What a user types into a cell of this kind; empty for a choice, which Tab passes.
QString typedFor(const TabLeavingGrid* grid, int column) {
    if (auto* keyed = qobject_cast<const KeyedGrid*>(grid)) {
        switch (keyed->gridColumns().at(column).kind) {
        case KeyedCell::Text: return QStringLiteral("Wert%1").arg(column);
        case KeyedCell::Money: return QStringLiteral("2.800,%1").arg(column % 90 + 10);
        default: return {};
        }
    }
    switch (static_cast<const FixedGrid*>(grid)->gridColumns().at(column).kind) {
    case CellKind::Text: return QStringLiteral("Wert%1").arg(column);
    case CellKind::Money: return QStringLiteral("2.800,%1").arg(column % 90 + 10);
    case CellKind::Date:
    case CellKind::DateText: return QStringLiteral("01.02.20%1").arg(column % 90 + 10);
    default: return {};
    }
}

// The cell as the grid holds what was typed.
QString heldAs(const QVariant& cell) {
    if (cell.typeId() == QMetaType::Double) return store::formatAmount(cell.toDouble());
    if (cell.typeId() == QMetaType::QDate) return store::formatDate(cell.toDate());
    return cell.toString();
}

} // namespace

// Every keyed and fixed grid of the claims dialog typed through a row with real key presses, Tab from
// cell to cell: each typed value lands in its own cell of that row, and no other grid changes.
void EntryTest::typingARowWithTabFillsThatRow() {
    QVERIFY(importFixture(QStringLiteral("print-family.json")));
    QVERIFY(store::openApplication(kFamily));
    openInWindow();
    DataDialog* claims = store::DialogRegistry::instance().dialog(3);
    QVERIFY(claims);
    QStringList faults;
    int grids = 0;
    for (int page = 0; page < 2; ++page) {
        claims->ShowPage(page);
        QCoreApplication::processEvents();
        const QList<TabLeavingGrid*> all = claims->pageWidget(page)->findChildren<TabLeavingGrid*>();
        for (TabLeavingGrid* grid : all) {
            if (!grid->isVisible() || grid->rowCount() == 0) continue;
            QMap<TabLeavingGrid*, QStringList> others;
            for (TabLeavingGrid* other : all)
                if (other != grid) others.insert(other, cellsOf(other));
            QMap<int, QString> typed;
            grid->setFocus(Qt::TabFocusReason);
            int column = 0;
            while (column < grid->columnCount() &&
                   (grid->isColumnHidden(column) || !(grid->item(0, column)->flags() & Qt::ItemIsEditable)))
                ++column;
            grid->setCurrentCell(0, column);
            for (int step = 0; step < 40 && grid->currentRow() == 0; ++step) {
                const int at = grid->currentColumn();
                const QString text = (grid->item(0, at)->flags() & Qt::ItemIsEditable) ? typedFor(grid, at) : QString();
                if (!text.isEmpty()) {
                    // Key by key to whatever has the focus, as a keyboard types: the first key opens
                    // the cell's editor, the others go into it.
                    for (const QChar c : text)
                        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                    typed.insert(at, text);
                }
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCoreApplication::processEvents();
                if (!grid->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != grid) break;
            }
            grid->clearFocus();
            ++grids;
            for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
                const QString held = heldAs(grid->item(0, it.key())->data(Qt::EditRole));
                if (held != it.value())
                    faults << QStringLiteral("%1, column %2: typed „%3“, holds „%4“")
                                  .arg(grid->objectName())
                                  .arg(it.key())
                                  .arg(it.value(), held);
            }
            // Nothing typed here lands in another grid (the other parents' names do appear in the grids
            // below theirs, as part of a name).
            for (auto it = others.cbegin(); it != others.cend(); ++it) {
                const QStringList now = cellsOf(it.key());
                for (int i = 0; i < now.size(); ++i)
                    for (const QString& value : typed)
                        if (now.at(i) != it.value().value(i) &&
                            (now.at(i) == value || store::formatAmount(now.at(i).toDouble()) == value))
                            faults << QStringLiteral("„%1“ typed into %2 landed in %3")
                                          .arg(value, grid->objectName(), it.key()->objectName());
            }
        }
    }
    QVERIFY(grids >= 6);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The owner drop-downs of the asset and claims grids, and every other cell chosen from a list: Alt+Down
// and a click on the arrow the cell shows open the list, which stays open with its editor (the list is
// a window of its own, and opening it is no leaving of the grid); the owner columns show whole names.
void EntryTest::listCellsOpenByKeyboardAndMouse() {
    QVERIFY(importFixture(QStringLiteral("print-family.json")));
    QVERIFY(store::openApplication(kFamily));
    openInWindow();
    QStringList faults;
    int owners = 0;
    int lists = 0;
    for (const int panel : {2, 3}) {
        DataDialog* dialog = store::DialogRegistry::instance().dialog(panel);
        QVERIFY(dialog);
        for (int page = 0; page < dialog->pageCount(); ++page) {
            dialog->ShowPage(page);
            answerAllYes(dialog->pageWidget(page));
            for (TabLeavingGrid* grid : dialog->pageWidget(page)->findChildren<TabLeavingGrid*>()) {
                if (!grid->isVisible() || grid->rowCount() == 0) continue;
                auto* fixed = qobject_cast<FixedGrid*>(grid);
                auto* keyed = qobject_cast<KeyedGrid*>(grid);
                for (int column = 0; column < grid->columnCount(); ++column) {
                    const QModelIndex cell = grid->model()->index(0, column);
                    if (grid->isColumnHidden(column) || !(cell.flags() & Qt::ItemIsEditable)) continue;
                    const bool isOwner = fixed && fixed->gridColumns().at(column).persons;
                    const bool isList =
                        isOwner || (fixed && QList<CellKind>{CellKind::Pick, CellKind::Choice, CellKind::ChoicePair,
                                                             CellKind::PersonIdent}
                                                 .contains(fixed->gridColumns().at(column).kind)) ||
                        (keyed && QList<KeyedCell>{KeyedCell::Choice, KeyedCell::YesNo}.contains(
                                      keyed->gridColumns().at(column).kind));
                    if (!isList) continue;
                    const QString where =
                        QStringLiteral("%1 page %2, %3 column %4").arg(dialog->objectName()).arg(page).arg(grid->objectName()).arg(column);
                    if (isOwner) {
                        ++owners;
                        int widest = 0;
                        for (const QString& name : fixed->personNames())
                            widest = qMax(widest, grid->fontMetrics().horizontalAdvance(name));
                        if (grid->columnWidth(column) <= widest) faults << where + QStringLiteral(": names cut off");
                    }
                    for (const bool mouse : {false, true}) {
                        grid->setFocus();
                        grid->setCurrentCell(0, column);
                        if (mouse) {
                            grid->setCurrentCell(0, 0);
                            const QRect rect = grid->visualRect(cell);
                            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                              QPoint(rect.right() - 4, rect.center().y()));
                        } else {
                            QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
                        }
                        auto* combo = qobject_cast<QComboBox*>(grid->indexWidget(cell));
                        const QString how = mouse ? QStringLiteral("a click on the arrow") : QStringLiteral("Alt+Down");
                        if (!combo) {
                            faults << QStringLiteral("%1: %2 opens no list").arg(where, how);
                            continue;
                        }
                        QTRY_VERIFY2(combo->view()->isVisible(), qPrintable(where + QStringLiteral(": ") + how));
                        QCoreApplication::processEvents();
                        if (grid->indexWidget(cell) != combo)
                            faults << QStringLiteral("%1: the list closes its cell after %2").arg(where, how);
                        combo->hidePopup();
                        QTest::keyClick(combo, Qt::Key_Escape);
                        grid->clearFocus();
                        ++lists;
                    }
                }
            }
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY(owners >= 5);
    QVERIFY(lists >= 20);
}

// At a 1024×768 screen, every page of every dialog reached by forward and back, across the dialogs,
// and a switch of application: the window never grows beyond the screen's available area, so that
// forward, back and the status bar stay in view.
void EntryTest::theWindowStaysOnTheScreen() {
    QVERIFY(importFixture(QStringLiteral("print-family.json")));
    QVERIFY(store::openApplication(kFamily));
    QScreen* screen = m_form->screen();
    QCOMPARE(screen->availableGeometry().size(), QSize(1024, 768));
    QStringList faults;
    const auto check = [&](const QString& where) {
        QCoreApplication::processEvents();
        if (const QString fault = offScreen(m_form.get(), where); !fault.isEmpty()) faults << fault;
    };
    check(QStringLiteral("at the start"));
    openInWindow();
    check(QStringLiteral("with the application open"));
    // Forward through every page of every chained dialog, then back again.
    for (const bool forward : {true, false}) {
        for (int press = 0; press < 200; ++press) {
            auto* active = qobject_cast<DataDialog*>(m_form->MdiArea->activeSubWindow()
                                                         ? m_form->MdiArea->activeSubWindow()->widget()
                                                         : nullptr);
            if (!active) break;
            QToolButton* button = forward ? active->SpeedButton1 : active->SpeedButton2;
            if (!button || !button->isVisible()) break;
            const QString from = QStringLiteral("%1 page %2").arg(active->objectName()).arg(active->currentPage());
            QTest::mouseClick(button, Qt::LeftButton);
            check(QStringLiteral("%1 from %2").arg(forward ? QStringLiteral("forward") : QStringLiteral("back"), from));
        }
    }
    QVERIFY(!createTestApplication(QStringLiteral("Zweiter Antrag")).isEmpty());
    QTest::mouseClick(m_form->Image4, Qt::LeftButton);
    check(QStringLiteral("after switching the application"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The program's own texts, printed sheets and checklist lines: misspellings once found stay away.
void EntryTest::theProgramsTextsAreSpeltRight() {
    static const char* const kMisspelt[] = {
        "Passwortwiderholung", "Gebrtsdatum", "Verwandschaftsverh", "foigende", "Neuestes Buch", "Zwöftes Buch",
        "Merkkennzeichen", "Merkkenzeichen", "Merkkennzeiche ", "Sebsteinschätzung", "Diffrenz", "finden sie",
        "Sozialvericherung", "z.B.", "z,B.", "krankenersichert", "1/4 Jährlich", "1/4 jährlich", "gesammleten",
        "Informationnen", "Colitus", "kostenaufändige", "beahndelnden", "ausgefüültes", "Krankenversicherungdnachweis",
        "Pacheinnahmen", "SChenkung", "Stillegung", "Einkommenssteuerbescheid", "Antragerstellung", "leichtgemacht",
        "Velmora 2007", "Bedarfsgemeinschft", "Hilfebedürtigkeit", "Verantwortung- und", "gesetzlichern",
        "Benennen sie", "Name. Vorname", "Einkommen,  2.2", "Absetzungsmögl.  von", "Arbeitsunfall  von",
        "Verkehrsunfall  von", "Schadenereignis  von", "Haftpflicht- versicherung", "o.ä.", "u.ä.", "regelmäßig order",
        "Vericherungs", "Verischerungs", "famielien", "Grundstück- ", "Stell- platz", "Rentenversicherungen ?",
        "Auseinandersetzung ,"};
    QStringList found;
    for (const char* folder : {"src", "data"}) {
        QDirIterator it(QStringLiteral(VELMORA_SOURCE_DIR "/") + QLatin1String(folder),
                        {"*.cpp", "*.h", "*.html", "*.htm", "*.json", "*.lst"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (const char* wrong : kMisspelt)
                if (text.contains(QString::fromUtf8(wrong)))
                    found << QStringLiteral("%1: „%2“").arg(it.filePath(), QString::fromUtf8(wrong));
        }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_MAIN(EntryTest)
#include "tst_entry.moc"
