// A new user's walk through the whole program at 1024×768, with real key presses and clicks: a couple
// with children of 4 and 16, a Minijob, unemployment benefit, a rented flat, savings, a car, a
// maintenance claim and a traffic accident. After each part the database holds every typed value in
// its column and nothing else changed; after every step the window stays inside the screen; after a
// restart the pages show what was typed. The parts build on one another and run in order.
#include "DataDialog.h"
#include "Editors.h"
#include "FixedGrid.h"
#include "Formats.h"
#include "KeyedGrid.h"
#include "MainChoice.h"
#include "MainFormUnit.h"
#include "OpenAntrag.h"
#include "PersonMainForm.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TestHome.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSqlRecord>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <functional>

namespace {

const QString kName = QStringLiteral("Familie Krüger");
const QString kApplicant = QStringLiteral("Krüger, Thomas");
const QString kPartner = QStringLiteral("Krüger, Sabine");

enum Panel { Persons = 1, Assets = 2, Claims = 3, Housing = 4 };
enum PersonPage { PersonalData = 0, IncomeBasics = 5, Employment = 7 };
enum AssetPage { Savings = 3, Cars = 10, UnemploymentBenefit = 12 };

// Runs `step` on the next modal dialog of class `T` once it is shown (a modal dialog runs its own
// event loop, so the test's steps inside it come from a timer).
template <typename T>
void inNextModal(const std::function<void(T*)>& step) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        step(dialog);
    });
    timer->start(20);
}

// A date `years` full years and `days` days before today.
QDate bornAgo(int years, int days) {
    return QDate::currentDate().addYears(-years).addDays(-days);
}

// One cell of a row typed through with Tab: a text typed, an entry chosen from the cell's list, or
// nothing (Tab passes it).
struct Cell {
    QString typed;
    QString chosen;
};
Cell typed(const QString& text) { return {text, {}}; }
Cell chosen(const QString& entry) { return {{}, entry}; }
const Cell kPass{};

// The open list of a cell: a click on the arrow the cell shows opens it, as a user clicks it.
QComboBox* openList(TabLeavingGrid* grid, int row, int column) {
    const QRect rect = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 4, rect.center().y()));
    return qobject_cast<QComboBox*>(grid->indexWidget(grid->model()->index(row, column)));
}

// Chooses `entry` in an open list with a click on it; false when the list does not offer it.
bool clickEntry(QComboBox* combo, const QString& entry) {
    const int index = combo->findText(entry);
    if (index < 0 || !combo->view()->isVisible()) return false;
    // A list ignores a release that follows its opening within a double click's time.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    const QModelIndex item = combo->view()->model()->index(index, combo->modelColumn());
    combo->view()->scrollTo(item);
    // The pointer goes to the entry first, as a hand moves it there, then clicks.
    const QPoint at = combo->view()->visualRect(item).center();
    QTest::mouseMove(combo->view()->viewport(), at);
    QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, at);
    return combo->currentText() == entry;
}

// Types `cells` into `row` of `grid` from `column` on, as a user does: a click into the first cell, then
// key by key to whatever has the focus (the first key opens the cell's editor), Tab after each cell.
// Lists are opened with their arrow and an entry clicked. Returns the faults met on the way.
QStringList typeRow(TabLeavingGrid* grid, int row, int column, const QList<Cell>& cells) {
    QStringList faults;
    if (!grid->isVisible()) return {grid->objectName() + QStringLiteral(": not on screen")};
    grid->setFocus(Qt::MouseFocusReason);
    const QRect first = grid->visualRect(grid->model()->index(row, column));
    if (cells.first().chosen.isEmpty()) QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, first.center());
    for (int i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells.at(i);
        const int at = i == 0 ? column : grid->currentColumn();
        const QString where = QStringLiteral("%1 row %2 column %3").arg(grid->objectName()).arg(row).arg(at);
        QWidget* focus = QApplication::focusWidget();
        if (i > 0 && (grid->currentRow() != row || (focus != grid && !grid->isAncestorOf(focus)))) {
            faults << QStringLiteral("%1: the focus left the row").arg(where);
            break;
        }
        if (!cell.chosen.isEmpty()) {
            QComboBox* combo = openList(grid, row, at);
            if (!combo || !QTest::qWaitFor([combo] { return combo->view()->isVisible(); }, 1000) ||
                !clickEntry(combo, cell.chosen))
                faults << QStringLiteral("%1: „%2“ cannot be chosen").arg(where, cell.chosen);
        } else {
            for (const QChar c : cell.typed) typeKeys(QApplication::focusWidget(), QString(c));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    return faults;
}

// "Ja" ticked with a click unless the page shows it ticked already.
void answerYes(QCheckBox* yes) {
    QVERIFY(yes && yes->isVisible());
    if (!yes->isChecked()) clickBox(yes);
    QVERIFY(yes->isChecked());
}

// The changes between two dumps outside `allowed`: a row added to a table not in `allowed` (as
// "TABLE"), a column of an earlier row changed that is not in it (as "TABLE.COLUMN"), a row gone.
QStringList unexpectedChanges(const QStringList& before, const QStringList& after, const QStringList& allowed) {
    QStringList faults;
    for (const QString& line : difference(before, after).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("+ "))) {
            if (!allowed.contains(line.mid(2).section(QLatin1Char(' '), 0, 0))) faults << line;
        } else if (line.startsWith(QLatin1String("- "))) {
            faults << line;
        } else {
            const QString table = line.section(QLatin1Char(' '), 0, 0);
            const QString change = line.section(QStringLiteral(": "), 1);
            const QString column = change.section(QLatin1Char('='), 0, 0);
            // A group of fields is written as a whole; an empty text it stores as one blank reads as
            // the empty text it was (in a table the part writes to).
            const bool written = std::any_of(allowed.cbegin(), allowed.cend(), [&table](const QString& entry) {
                return entry.section(QLatin1Char('.'), 0, 0) == table;
            });
            if (written && change == QStringLiteral("%1=NULL -> %1= (QString)").arg(column)) continue;
            if (!allowed.contains(table + QLatin1Char('.') + column)) faults << line;
        }
    }
    return faults;
}

// The first row `sql` selects, by column name; empty when there is none.
QVariantMap rowOf(const QString& sql, const store::Values& values) {
    QVariantMap row;
    store::Rows rows = store::select(sql, values);
    if (!rows.next()) return row;
    const QSqlRecord record = rows.query().record();
    for (int i = 0; i < record.count(); ++i) row.insert(record.fieldName(i), record.value(i));
    return row;
}

} // namespace

class WalkTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void createTheApplication();
    void enterThePersons_data();
    void enterThePersons();
    void enterThePartnersMinijob();
    void enterTheUnemploymentBenefit();
    void enterTheHousing();
    void enterSavingsAndCar();
    void enterTheMaintenanceClaim();
    void enterTheTrafficAccident();
    void aRestartShowsWhatWasTyped();

private:
    // A new main window going through the start sequence; the start screen, the disclaimer and the
    // login are other tests' business.
    void startWindow(int choice);
    // The bar item `item` of `panel` clicked; the window stays on the screen.
    DataDialog* goTo(int panel, int item);
    bool onScreen(const QString& where);
    QWidget* page(DataDialog* dialog);
    template <typename T>
    T* field(DataDialog* dialog, const char* name) {
        return page(dialog)->findChild<T*>(QString::fromLatin1(name));
    }
    // The person of the persons list whose row shows `name` ("Name, Vorname") chosen with a click.
    bool choosePerson(TPersonMainFormDlg* persons, const QString& name);
    void typeField(QLineEdit* edit, const QString& text);
    // Every change since the part began lies in `allowed`, and the window stayed on the screen.
    void expectOnly(const QStringList& allowed);
    QString person(const QString& name);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<TMainFormDlg> m_form;
    QStringList m_before;
    QStringList m_screenFaults;
};

void WalkTest::initTestCase() {
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->ok());
    m_messages = std::make_unique<ScriptedMessages>();
    m_messages->setFallback(store::Answer::Cancel); // nothing on the walk may delete anything
    MainObject->UserIdent = TMainObject::NewRowIdent();
}

void WalkTest::init() {
    // Each part is compared with what the parts before it left, whatever became of them.
    if (MainObject) m_before = databaseDump();
    m_screenFaults.clear();
}

void WalkTest::cleanupTestCase() {
    m_form.reset();
    m_messages.reset();
    m_home.reset();
}

void WalkTest::startWindow(int choice) {
    m_form = std::make_unique<TMainFormDlg>();
    m_form->Steps.showStartScreen = [] {};
    m_form->Steps.showDisclaimer = [] { return true; };
    m_form->Steps.login = [] { return true; };
    m_form->Steps.askNextStep = [choice] { return choice; };
    m_form->show();
}

bool WalkTest::onScreen(const QString& where) {
    QCoreApplication::processEvents();
    const QString fault = offScreen(m_form.get(), where);
    if (!fault.isEmpty()) m_screenFaults << fault;
    return fault.isEmpty();
}

DataDialog* WalkTest::goTo(int panel, int item) {
    if (m_form->MainBar->openPanel() != panel) QTest::mouseClick(m_form->MainBar->panelButton(panel), Qt::LeftButton);
    QAbstractButton* button = m_form->MainBar->itemButton(panel, item);
    QTest::mouseClick(button, Qt::LeftButton);
    onScreen(QStringLiteral("%1 / %2").arg(m_form->MainBar->panelButton(panel)->text(), button->text()));
    DataDialog* dialog = store::DialogRegistry::instance().dialog(panel, false);
    return dialog && dialog->currentPage() == item ? dialog : nullptr;
}

QWidget* WalkTest::page(DataDialog* dialog) {
    return dialog->pageWidget(dialog->currentPage());
}

bool WalkTest::choosePerson(TPersonMainFormDlg* persons, const QString& name) {
    QTreeWidget* list = persons->PersonMainTRee;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->text(1) + QStringLiteral(", ") + item->text(2) != name) continue;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        return persons->currentPosition() == i;
    }
    return false;
}

void WalkTest::typeField(QLineEdit* edit, const QString& text) {
    QVERIFY2(edit && edit->isVisible() && edit->isEnabled(), edit ? qPrintable(edit->objectName()) : "no field");
    QTest::mouseClick(edit, Qt::LeftButton);
    typeInto(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

void WalkTest::expectOnly(const QStringList& allowed) {
    const QStringList now = databaseDump();
    const QStringList faults = unexpectedChanges(m_before, now, allowed);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("changed beyond what was typed:\n") + faults.join(QLatin1Char('\n'))));
    QVERIFY2(m_screenFaults.isEmpty(), qPrintable(m_screenFaults.join(QLatin1Char('\n'))));
}

QString WalkTest::person(const QString& name) {
    return store::selectValue(QStringLiteral("SELECT PRS_IDENT FROM PERSON WHERE PRS_INDEX_MAINHEADER=? AND "
                                             "TRIM(PRS_NAME) || ', ' || TRIM(PRS_VNAME) = ?"),
                              {MainObject->AntragIdent, name})
        .toString()
        .trimmed();
}

// No application yet: the start leads to "Neuen Antrag anlegen", where the user names the application.
void WalkTest::createTheApplication() {
    inNextModal<TOpenAntragDlg>([](TOpenAntragDlg* dialog) {
        typeKeys(dialog->Edit1, kName);
        QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
    });
    startWindow(-1);
    QTRY_COMPARE(m_form->Label1->text().section(QStringLiteral(" vom "), 0, 0), QStringLiteral("Antrag ") + kName);
    QCOMPARE(m_form->screen()->availableGeometry().size(), QSize(1024, 768));
    QVERIFY(onScreen(QStringLiteral("with the new application")));
    QCOMPARE(store::selectValue(QStringLiteral("SELECT BDG_SIGN FROM MAINHEADER WHERE BDG_IDENT=?"), {MainObject->AntragIdent})
                 .toString(),
             kName);
}

// The applicant's names, then "Neu" for the partner and each child, their data typed field by field.
void WalkTest::enterThePersons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QDate>("birthday");
    QTest::addColumn<bool>("female");
    QTest::addColumn<QString>("relation"); // typed for a further person
    QTest::addColumn<int>("type");         // 0: the applicant, whose row exists; else "Neu" adds the person
    QTest::newRow("applicant") << "Krüger" << "Thomas" << QDate(1985, 11, 2) << false << "" << 0;
    QTest::newRow("partner") << "Krüger" << "Sabine" << QDate(1988, 5, 17) << true << "" << 1;
    QTest::newRow("son of 16") << "Krüger" << "Jörg" << bornAgo(16, 40) << false << "Sohn" << 2;
    QTest::newRow("daughter of 4") << "D'Souza" << "Mia" << bornAgo(4, 100) << true << "Tochter" << 2;
}

// The persons page: "Neu" for each further person, whose type follows from the order; name, first name
// and birth date typed one after the other with Tab, the sex clicked.
void WalkTest::enterThePersons() {
    QFETCH(QString, name);
    QFETCH(QString, firstName);
    QFETCH(QDate, birthday);
    QFETCH(bool, female);
    QFETCH(QString, relation);
    QFETCH(int, type);
    auto* persons = qobject_cast<TPersonMainFormDlg*>(goTo(Persons, PersonalData));
    QVERIFY(persons);
    if (type != 0) {
        const int count = persons->PersonMainTRee->topLevelItemCount();
        QTest::mouseClick(persons->NewButton, Qt::LeftButton);
        QCOMPARE(persons->PersonMainTRee->topLevelItemCount(), count + 1);
    }
    auto* nameEdit = field<QLineEdit>(persons, "NameEdit");
    QTest::mouseClick(nameEdit, Qt::LeftButton);
    for (const auto& [expected, text] : {std::pair{"NameEdit", name}, {"FirstNameEdit", firstName},
                                         {"BirthdayEdit", store::formatDate(birthday)}}) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), QLatin1String(expected));
        typeInto(qobject_cast<QLineEdit*>(focus), text);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    clickBox(field<QCheckBox>(persons, female ? "FemaleBox" : "MaleBox"));
    if (!relation.isEmpty()) typeField(field<QLineEdit>(persons, "RelationEdit"), relation);
    QVERIFY(onScreen(firstName));

    const QVariantMap row = rowOf(QStringLiteral("SELECT * FROM PERSON WHERE PRS_IDENT=?"), {persons->currentPerson()});
    QVERIFY2(!row.isEmpty(), "no row");
    QCOMPARE(row.value("PRS_NAME").toString().trimmed(), name);
    QCOMPARE(row.value("PRS_VNAME").toString().trimmed(), firstName);
    QCOMPARE(store::readDate(row.value("PRS_BIRTHDAY")), birthday);
    QCOMPARE(row.value("PRS_TYPE").toInt(), type);
    QCOMPARE(row.value("PRS_FEMALE").toBool(), female);
    QCOMPARE(row.value("PRS_MAN").toBool(), !female);
    QCOMPARE(row.value("PRS_VERWANDT").toString().trimmed(), relation);
    // A child under 15 can neither work nor pay into the pension insurance; the others start able to.
    const bool child = birthday.addYears(15) > QDate::currentDate();
    QCOMPARE(row.value("PRS_WORK_YES").toBool(), !child);
    QCOMPARE(row.value("PRS_WORK_NO").toBool(), child);
    QCOMPARE(row.value("PRS_WORK_NO_SIGN").toString().trimmed(), child ? QStringLiteral("unter 15 Jahre") : QString());
    QCOMPARE(row.value("PRS_RV_NO").toBool(), child);
    // The list shows the person as typed.
    QTreeWidgetItem* listed = persons->PersonMainTRee->currentItem();
    QVERIFY(listed);
    QCOMPARE(listed->text(1) + QLatin1Char('|') + listed->text(2) + QLatin1Char('|') + listed->text(3),
             name + QLatin1Char('|') + firstName + QLatin1Char('|') + store::formatDate(birthday));
    expectOnly({"PERSON", "MOREPOWER", "PERSON.PRS_NAME", "PERSON.PRS_VNAME", "PERSON.PRS_BIRTHDAY", "PERSON.PRS_MAN",
                "PERSON.PRS_FEMALE", "PERSON.PRS_23_YES", "PERSON.PRS_23_NO"});
}

// The partner's Minijob: "Arbeitsentgelt aus einer Beschäftigung" on the income basics, then the month
// and the amounts on the employment page.
void WalkTest::enterThePartnersMinijob() {
    auto* persons = qobject_cast<TPersonMainFormDlg*>(goTo(Persons, IncomeBasics));
    QVERIFY(persons);
    QVERIFY(choosePerson(persons, kPartner));
    clickBox(field<QCheckBox>(persons, "EmployedBox"));
    QVERIFY(goTo(Persons, Employment));
    QCOMPARE(persons->currentDisplayName(), QStringLiteral("Krüger Sabine"));
    clickBox(field<QCheckBox>(persons, "PayMonthBox"));
    auto* month = field<QComboBox>(persons, "PayMonthCombo");
    QVERIFY(month->isVisible());
    QTest::mouseClick(month, Qt::LeftButton);
    QTRY_VERIFY(month->view()->isVisible());
    QVERIFY(clickEntry(month, QStringLiteral("Oktober")));
    auto* year = field<QSpinBox>(persons, "PayMonthYearSpin");
    QTest::mouseClick(year, Qt::LeftButton);
    QTest::keyClick(year, Qt::Key_A, Qt::ControlModifier);
    typeKeys(year, QString::number(QDate::currentDate().year()));
    QTest::keyClick(year, Qt::Key_Tab);
    typeField(field<QLineEdit>(persons, "GrossEdit"), QStringLiteral("538,00"));
    typeField(field<QLineEdit>(persons, "NetAmountEdit"), QStringLiteral("538,00"));
    const QString sabine = person(kPartner);
    const QVariantMap basics =
        rowOf(QStringLiteral("SELECT * FROM MAINMONEY WHERE MIP_INDEX_PERSON=?"), {sabine});
    QVERIFY2(!basics.isEmpty(), "no row");
    QCOMPARE(basics.value("MIP_HAVE_SOLD").toBool(), true);
    const QVariantMap pay = rowOf(QStringLiteral("SELECT * FROM SOLDMONEY WHERE SDL_INDEX_PERSON=?"), {sabine});
    QVERIFY2(!pay.isEmpty(), "no row");
    QCOMPARE(pay.value("SDL_MONTH_YES").toBool(), true);
    QCOMPARE(pay.value("SDL_MONTH_SIGN").toString().trimmed(), QStringLiteral("Oktober"));
    QCOMPARE(pay.value("SDL_MONTH_YEAR").toInt(), QDate::currentDate().year());
    QCOMPARE(store::readAmount(pay.value("SDL_BRUTTO")), 538.0);
    QCOMPARE(store::readAmount(pay.value("SDL_NETTO")), 538.0);
    expectOnly({"MAINMONEY", "SOLDMONEY"});
}

// The applicant's unemployment benefit: its amounts on the income basics, and the assets page's own
// question with a row of its list. The applicant's question about basic income support in the last
// three months (MAINHEADER) is another question and stays as it was.
void WalkTest::enterTheUnemploymentBenefit() {
    auto* persons = qobject_cast<TPersonMainFormDlg*>(goTo(Persons, IncomeBasics));
    QVERIFY(persons);
    QVERIFY(choosePerson(persons, kApplicant));
    clickBox(field<QCheckBox>(persons, "Alg1Box"));
    typeField(field<QLineEdit>(persons, "Alg1DayEdit"), QStringLiteral("58,20"));
    typeField(field<QLineEdit>(persons, "Alg1MonthEdit"), QStringLiteral("1.180,40"));
    const QString thomas = person(kApplicant);
    const QVariantMap basics = rowOf(QStringLiteral("SELECT * FROM MAINMONEY WHERE MIP_INDEX_PERSON=?"), {thomas});
    QVERIFY2(!basics.isEmpty(), "no row");
    QCOMPARE(basics.value("MIP_HAVE_ALG1_YES").toBool(), true);
    QCOMPARE(store::readAmount(basics.value("MIP_ALG1_DAY_MAX")), 58.2);
    QCOMPARE(store::readAmount(basics.value("MIP_ALG1_DAY_BRUTTO")), 1180.4);

    DataDialog* assets = goTo(Assets, UnemploymentBenefit);
    QVERIFY(assets);
    answerYes(field<QCheckBox>(assets, "AlgYes"));
    auto* grid = field<FixedGrid>(assets, "AlgGrid");
    QVERIFY(grid->isVisible());
    const QStringList faults = typeRow(grid, 0, 0,
                                       {chosen(kApplicant), typed(QStringLiteral("123D456789")),
                                        typed(QStringLiteral("31.03.2027")), chosen(QStringLiteral("täglich")),
                                        typed(QStringLiteral("39,35"))});
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY(goTo(Assets, Cars)); // leaving the page saves its list
    QCOMPARE(store::selectValue(QStringLiteral("SELECT VEM_ALG_YES FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=?"),
                                {MainObject->AntragIdent})
                 .toBool(),
             true);
    const QVariantMap row = rowOf(QStringLiteral("SELECT * FROM VERALG WHERE ALG_INDEX_MAINHEADER=?"), {MainObject->AntragIdent});
    QVERIFY2(!row.isEmpty(), "no row");
    QCOMPARE(row.value("ALG_OWNER").toString().trimmed(), kApplicant);
    QCOMPARE(row.value("ALG_KDNR").toString().trimmed(), QStringLiteral("123D456789"));
    QCOMPARE(row.value("ALG_ENDE").toString().trimmed(), QStringLiteral("31.03.2027"));
    QCOMPARE(row.value("ALG_TAG").toBool(), true);
    QCOMPARE(row.value("ALG_WOCHE").toBool(), false);
    QCOMPARE(store::readAmount(row.value("ALG_BRUTTO")), 39.35);
    // The cells passed by: unanswered and empty, not "Nein" or 0.
    QVERIFY(!row.value("ALG_WOHN_YES").toBool() && !row.value("ALG_WOHN_NO").toBool());
    QVERIFY(!row.value("ALG_SPERR_DUR_YES").toBool() && !row.value("ALG_SPERR_YES").toBool());
    expectOnly({"MAINMONEY", "VERALG", "VERMAIN.VEM_ALG_YES", "VERMAIN.VEM_ALG_NO"});
}

// The rented flat: rent, heating and other costs.
void WalkTest::enterTheHousing() {
    DataDialog* housing = goTo(Housing, 0);
    QVERIFY(housing);
    const auto tick = [&](const char* box) {
        auto* b = field<QCheckBox>(housing, box);
        if (!b->isChecked()) clickBox(b);
    };
    tick("RentBox");
    typeField(field<QLineEdit>(housing, "RentAmountEdit"), QStringLiteral("450,50"));
    tick("WarmBox");
    typeField(field<QLineEdit>(housing, "WarmAmountEdit"), QStringLiteral("85,00"));
    tick("OtherCostsBox");
    typeField(field<QLineEdit>(housing, "OtherCostsAmountEdit"), QStringLiteral("62,30"));
    QVERIFY(onScreen(QStringLiteral("housing typed")));
    const QVariantMap row = rowOf(QStringLiteral("SELECT * FROM LIVING WHERE LIV_INDEX_MAINHEADER=?"), {MainObject->AntragIdent});
    QVERIFY2(!row.isEmpty(), "no row");
    QCOMPARE(row.value("LIV_RENT_YES").toBool(), true);
    QCOMPARE(row.value("LIV_OWNER_YES").toBool(), false);
    QCOMPARE(store::readAmount(row.value("LIV_RENT_BRUTTO")), 450.5);
    QCOMPARE(row.value("LIV_WARM_YES").toBool(), true);
    QCOMPARE(store::readAmount(row.value("LIV_WARM_BRUTTO")), 85.0);
    QCOMPARE(row.value("LIV_OTHER_YES").toBool(), true);
    QCOMPARE(store::readAmount(row.value("LIV_OTHER_BRUTTO")), 62.3);
    QStringList allowed{"LIVING"};
    for (const char* column :
         {"LIV_RENT_YES", "LIV_OWNER_YES", "LIV_RENT_BRUTTO", "LIV_OWNER_BRUTTO", "LIV_WARM_YES", "LIV_WARM_BRUTTO",
          "LIV_WARM_NAME", "LIV_WARM_PAUSCH_OLD", "LIV_WARM_PAUSCH_BRUTTO", "LIV_OTHER_YES", "LIV_OTHER_BRUTTO",
          "LIV_ANY_BRUTTO", "LIV_PERSON_COUNT", "LIV_PERSON_NAME", "LIV_MAIN_YES",
          // the heating costs bring the answers on hot water and own fuel that the page then shows
          "LIV_WARM_CENTRAL_YES", "LIV_WARM_CENTRAL_NO", "LIV_WARM_OWN_YES", "LIV_WARM_OWN_NO"})
        allowed << QStringLiteral("LIVING.") + QLatin1String(column);
    expectOnly(allowed);
}

// A savings book of the partner and the applicant's car, each a row of its list with the owner chosen.
void WalkTest::enterSavingsAndCar() {
    DataDialog* assets = goTo(Assets, Savings);
    QVERIFY(assets);
    answerYes(field<QCheckBox>(assets, "SparbYes")); // the question a new application starts with "Ja"
    QStringList faults = typeRow(field<FixedGrid>(assets, "SparbGrid"), 0, 0,
                                 {chosen(kPartner), typed(QStringLiteral("Sparkasse Köln")),
                                  typed(QStringLiteral("987654321")), typed(QStringLiteral("3,10")),
                                  typed(QStringLiteral("2.500,00"))});
    QVERIFY(goTo(Assets, Cars));
    answerYes(field<QCheckBox>(assets, "KfzYes"));
    faults << typeRow(field<FixedGrid>(assets, "KfzGrid"), 0, 0,
                      {chosen(kApplicant), typed(QStringLiteral("Opel")), typed(QStringLiteral("Corsa")),
                       typed(QStringLiteral("K-TK 412")), typed(QStringLiteral("12")), typed(QStringLiteral("148000")),
                       typed(QStringLiteral("1.900,00"))});
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY(goTo(Assets, Savings)); // leaving the page saves its list
    const QString application = MainObject->AntragIdent;
    const QVariantMap book = rowOf(QStringLiteral("SELECT * FROM VERSPARB WHERE SPB_INDEX_MAINHEADER=?"), {application});
    QVERIFY2(!book.isEmpty(), "no row");
    QCOMPARE(book.value("SPB_OWNER").toString().trimmed(), kPartner);
    QCOMPARE(book.value("SPB_BANK").toString().trimmed(), QStringLiteral("Sparkasse Köln"));
    QCOMPARE(book.value("SPB_KTO").toString().trimmed(), QStringLiteral("987654321"));
    QCOMPARE(store::readAmount(book.value("SPB_ZINS")), 3.1);
    QCOMPARE(store::readAmount(book.value("SPB_BRUTTO")), 2500.0);
    const QVariantMap car = rowOf(QStringLiteral("SELECT * FROM VERKFZ WHERE KFZ_INDEX_MAINHEADER=?"), {application});
    QVERIFY2(!car.isEmpty(), "no row");
    QCOMPARE(car.value("KFZ_OWNER").toString().trimmed(), kApplicant);
    QCOMPARE(car.value("KFZ_HERSTELLER").toString().trimmed(), QStringLiteral("Opel"));
    QCOMPARE(car.value("KFZ_MODELL").toString().trimmed(), QStringLiteral("Corsa"));
    QCOMPARE(car.value("KFZ_KENNZEICHEN").toString().trimmed(), QStringLiteral("K-TK 412"));
    QCOMPARE(car.value("KFZ_ALTER").toString().trimmed().toInt(), 12);
    QCOMPARE(car.value("KFZ_KMSTAND").toString().trimmed().toInt(), 148000);
    QCOMPARE(store::readAmount(car.value("KFZ_BRUTTO")), 1900.0);
    const QVariantMap answers = rowOf(QStringLiteral("SELECT * FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=?"), {application});
    QVERIFY2(!answers.isEmpty(), "no row");
    QCOMPARE(answers.value("VEM_SPARB_YES").toBool(), true);
    QCOMPARE(store::readAmount(answers.value("VEM_SPARB_BRUTTO")), 2500.0);
    QCOMPARE(answers.value("VEM_KFZ_YES").toBool(), true);
    QCOMPARE(store::readAmount(answers.value("VEM_KFZ_BRUTTO")), 1900.0);
    expectOnly({"VERSPARB", "VERKFZ", "VERMAIN.VEM_SPARB_YES", "VERMAIN.VEM_SPARB_NO", "VERMAIN.VEM_SPARB_BRUTTO",
                "VERMAIN.VEM_KFZ_YES", "VERMAIN.VEM_KFZ_NO", "VERMAIN.VEM_KFZ_BRUTTO"});
}

// The child of 4 has her father outside the household: the question, the child's assignment, the
// father typed through the parents' grid with Tab, and the maintenance he pays.
void WalkTest::enterTheMaintenanceClaim() {
    DataDialog* claims = goTo(Claims, 0);
    QVERIFY(claims);
    const auto box = [&](const char* name) {
        for (QCheckBox* b : page(claims)->findChildren<QCheckBox*>())
            if (b->isVisible() && b->objectName() == QLatin1String(name)) return b;
        return static_cast<QCheckBox*>(nullptr);
    };
    QVERIFY(box("UHM_MAIN_U18_YES"));
    clickBox(box("UHM_MAIN_U18_YES"));
    auto* children = field<KeyedGrid>(claims, "PregChildTree");
    int mia = -1;
    for (int r = 0; r < children->rowCount(); ++r)
        if (children->text(r, 0).startsWith(QLatin1String("D'Souza"))) mia = r;
    QVERIFY(mia >= 0);
    QStringList faults = typeRow(children, mia, 1, {chosen(QStringLiteral("unehellich"))});
    QTest::mouseClick(field<QToolButton>(claims, "AddParentButton"), Qt::LeftButton);
    auto* parents = field<KeyedGrid>(claims, "PregOtherTree");
    QCOMPARE(parents->rowCount(), 1);
    // A new parent holds no answers, and shows none.
    QCOMPARE(parents->text(0, 6) + QLatin1Char('|') + parents->text(0, 10), QStringLiteral("|"));
    faults << typeRow(parents, 0, 0,
                      {typed(QStringLiteral("Brenner")), typed(QStringLiteral("Marco")), typed(QStringLiteral("03.07.1984")),
                       typed(QStringLiteral("Hauptstraße 5")), typed(QStringLiteral("50667")), typed(QStringLiteral("Köln")),
                       chosen(QStringLiteral("Arbeitnehmertätigkeit")), kPass, typed(QStringLiteral("2.800,00")),
                       chosen(QStringLiteral("Vater"))});
    auto* pregnancy = field<KeyedGrid>(claims, "PregSumTree");
    QVERIFY(pregnancy->isVisible());
    faults << typeRow(pregnancy, 0, 1, {chosen(QStringLiteral("Brenner, Marco"))});
    auto* maintenance = field<KeyedGrid>(claims, "UHChildTree");
    faults << typeRow(maintenance, 0, 4, {chosen(QStringLiteral("Ja")), typed(QStringLiteral("236,00"))});
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY(goTo(Claims, 1)); // leaving the page saves its grids
    const QString application = MainObject->AntragIdent;
    QCOMPARE(store::selectValue(QStringLiteral("SELECT UHM_MAIN_U18_YES FROM UHMAIN WHERE UHM_INDEX_MAINHEADER=?"), {application})
                 .toBool(),
             true);
    const QVariantMap father = rowOf(QStringLiteral("SELECT * FROM Z92OTH WHERE Z92O_INDEX_MAINHEADER=?"), {application});
    QVERIFY2(!father.isEmpty(), "no row");
    QCOMPARE(father.value("Z92O_NAME").toString().trimmed(), QStringLiteral("Brenner"));
    QCOMPARE(father.value("Z92O_VNAME").toString().trimmed(), QStringLiteral("Marco"));
    QCOMPARE(father.value("Z92O_BIRTHDAY").toString().trimmed(), QStringLiteral("03.07.1984"));
    QCOMPARE(father.value("Z92O_STREET").toString().trimmed(), QStringLiteral("Hauptstraße 5"));
    QCOMPARE(father.value("Z92O_ZIP").toString().trimmed(), QStringLiteral("50667"));
    QCOMPARE(father.value("Z92O_TOWN").toString().trimmed(), QStringLiteral("Köln"));
    QCOMPARE(father.value("Z92O_WORKER").toBool(), true);
    QCOMPARE(store::readAmount(father.value("Z92O_BRUTTO")), 2800.0);
    QCOMPARE(father.value("Z92O_ISVATHER").toBool(), true);
    QCOMPARE(father.value("Z92O_ISMOTHER").toBool(), false);
    const QVariantMap claim = rowOf(QStringLiteral("SELECT * FROM Z92UH WHERE Z92U_INDEX_PERSON=?"), {person(QStringLiteral("D'Souza, Mia"))});
    QVERIFY2(!claim.isEmpty(), "no row");
    QCOMPARE(claim.value("Z92U_TYPE").toInt(), 0);
    QCOMPARE(claim.value("Z92U_INDEX_OTHER").toString().trimmed(), father.value("Z92O_IDENT").toString().trimmed());
    QCOMPARE(claim.value("Z92U_C_BRI_YES").toBool(), true);
    QCOMPARE(claim.value("Z92U_C_BRI_NO").toBool(), false);
    QCOMPARE(store::readAmount(claim.value("Z92U_C_BRI_BRUTTO")), 236.0);
    // The father's income is no maintenance paid, and answers nobody gave stay unanswered.
    QVERIFY(store::readAmount(claim.value("Z92U_BRING_BRUTTO")) != 2800.0);
    for (const char* advance : {"Z92U_C_JA_NO", "Z92U_C_JA_LFD", "Z92U_C_JA_ANTRAG", "Z92U_C_JA_CLOSED"})
        QVERIFY2(!claim.value(advance).toBool(), advance);
    for (const char* pair : {"URTEIL", "C_FOR", "C_GER", "C_NOG"})
        QVERIFY2(!claim.value(QStringLiteral("Z92U_%1_YES").arg(QLatin1String(pair))).toBool() &&
                     !claim.value(QStringLiteral("Z92U_%1_NO").arg(QLatin1String(pair))).toBool(),
                 pair);
    expectOnly({"UHMAIN.UHM_MAIN_U18_YES", "Z92UH", "Z92OTH"});
}

// A traffic accident of the applicant: date and place on the page, the kind in the main data, and in
// the traffic dialog the vehicle and a few fields, closed with Escape.
void WalkTest::enterTheTrafficAccident() {
    DataDialog* claims = goTo(Claims, 2);
    QVERIFY(claims);
    clickBox(field<QCheckBox>(claims, "UHM_UNF_YES"));
    auto* list = field<QTreeWidget>(claims, "UnfallTree");
    QTreeWidgetItem* thomas = nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == kApplicant) thomas = list->topLevelItem(i);
    QVERIFY(thomas);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(thomas).center());
    clickBox(field<QCheckBox>(claims, "UnfallYesBox"));
    const QDate day = QDate::currentDate().addMonths(-5);
    typeField(field<QLineEdit>(claims, "UNF_DATE"), store::formatDate(day));
    auto* place = field<QPlainTextEdit>(claims, "UNF_LOCATION");
    QTest::mouseClick(place->viewport(), Qt::LeftButton);
    typeKeys(place, QStringLiteral("Kreuzung Ringstraße/Lindenallee, Köln"));
    QTest::keyClick(place, Qt::Key_Tab);

    inNextModal<QDialog>([](QDialog* main) {
        clickBox(main->findChild<QCheckBox*>(QStringLiteral("UNF_IS_TRAFFIC")));
        QTest::mouseClick(main->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
    });
    QTest::mouseClick(field<QPushButton>(claims, "UnfallMainButton"), Qt::LeftButton);
    QVERIFY(field<QPushButton>(claims, "UnfallDetailButton")->isEnabled());
    bool noKindTicked = false;
    bool driverShown = false;
    inNextModal<QDialog>([&noKindTicked, &driverShown](QDialog* traffic) {
        const auto box = [traffic](const char* name) { return traffic->findChild<QCheckBox*>(QString::fromLatin1(name)); };
        noKindTicked = !box("UTR_PUBLIC_BUS")->isChecked() && !box("UTR_KFZ_PKW")->isChecked();
        clickBox(box("UTR_KFZ_YES"));
        clickBox(box("UTR_KFZ_PKW"));
        driverShown = box("UTR_KFZ_FAHRER")->isVisible() && box("UTR_KFZ_FAHRER")->isChecked(); // a car's rule
        auto* plate = traffic->findChild<QLineEdit*>(QStringLiteral("UTR_KFZ_KENNZEICHEN"));
        QTest::mouseClick(plate, Qt::LeftButton);
        typeKeys(plate, QStringLiteral("K-TK 412"));
        auto* description = traffic->findChild<QPlainTextEdit*>(QStringLiteral("UNF_DESCRIP"));
        QTest::mouseClick(description->viewport(), Qt::LeftButton);
        typeKeys(description, QStringLiteral("Vorfahrt missachtet, Seitenaufprall."));
        QTest::keyClick(description, Qt::Key_Escape);
    });
    QTest::mouseClick(field<QPushButton>(claims, "UnfallDetailButton"), Qt::LeftButton);
    QVERIFY(onScreen(QStringLiteral("after the accident dialogs")));
    QVERIFY2(noKindTicked, "the traffic dialog starts with a vehicle type ticked");
    QVERIFY(driverShown);
    const QString applicant = person(kApplicant);
    const QVariantMap main = rowOf(QStringLiteral("SELECT * FROM UNFMAIN WHERE UNF_INDEX_PERSON=?"), {applicant});
    QVERIFY2(!main.isEmpty(), "no row");
    QCOMPARE(store::readDate(main.value("UNF_DATE")), day);
    QCOMPARE(main.value("UNF_LOCATION").toString().trimmed(), QStringLiteral("Kreuzung Ringstraße/Lindenallee, Köln"));
    QCOMPARE(main.value("UNF_IS_TRAFFIC").toBool(), true);
    QCOMPARE(main.value("UNF_IS_WORK").toBool(), false);
    QCOMPARE(main.value("UNF_DESCRIP").toString().trimmed(), QStringLiteral("Vorfahrt missachtet, Seitenaufprall."));
    const QVariantMap traffic = rowOf(QStringLiteral("SELECT * FROM UNFKFZ WHERE UTR_INDEX_PERSON=?"), {applicant});
    QVERIFY2(!traffic.isEmpty(), "no row");
    QCOMPARE(traffic.value("UTR_KFZ_YES").toBool(), true);
    QCOMPARE(traffic.value("UTR_KFZ_PKW").toBool(), true);
    QCOMPARE(traffic.value("UTR_KFZ_FAHRER").toBool(), true);
    QCOMPARE(traffic.value("UTR_PUBLIC_BUS").toBool(), false);
    QCOMPARE(traffic.value("UTR_KFZ_KENNZEICHEN").toString().trimmed(), QStringLiteral("K-TK 412"));
    // The accident answer writes the hidden maintenance pair as "Nein", as it always does; nothing
    // prints it.
    expectOnly({"UHMAIN.UHM_UNF_YES", "UHMAIN.UHM_UNF_NO", "UHMAIN.UHM_UNTERHALT_YES", "UHMAIN.UHM_UNTERHALT_NO", "MAINHEADER.BDG_THIRD_UNFALL_YES",
                "MAINHEADER.BDG_THIRD_UNFALL_NO", "MAINHEADER.BDG_UNTERH_YES", "MAINHEADER.BDG_UNTERH_NO", "UNFMAIN",
                "UNFKFZ"});
}

// The window closed as the user closes it, and the program started again with the application opened
// from the list: the pages show what was typed.
void WalkTest::aRestartShowsWhatWasTyped() {
    m_messages->answer({store::Answer::Yes}); // "Wollen Sie Ihre Arbeit beenden?"
    m_form->close();
    QVERIFY(!m_form->isVisible());
    m_form.reset();
    MainObject = new TMainObject;
    QVERIFY(MainObject->ConnectDatabase());
    MainObject->UserIdent = TMainObject::NewRowIdent();
    QCOMPARE(unexpectedChanges(m_before, databaseDump(), {}), QStringList());

    inNextModal<TOpenAntragDlg>([](TOpenAntragDlg* dialog) {
        QListWidgetItem* item = dialog->MainList->findItems(kName, Qt::MatchExactly).value(0);
        if (item) QTest::mouseClick(dialog->MainList->viewport(), Qt::LeftButton, {}, dialog->MainList->visualItemRect(item).center());
        QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton);
    });
    startWindow(TMainChoiceDlg::OpenApplication);
    QTRY_VERIFY(m_form->Label1->text().startsWith(QStringLiteral("Antrag ") + kName));
    QVERIFY(onScreen(QStringLiteral("after the restart")));

    auto* persons = qobject_cast<TPersonMainFormDlg*>(goTo(Persons, PersonalData));
    QVERIFY(persons);
    QVERIFY(choosePerson(persons, QStringLiteral("D'Souza, Mia")));
    QCOMPARE(field<QLineEdit>(persons, "RelationEdit")->text(), QStringLiteral("Tochter"));
    QCOMPARE(field<QLineEdit>(persons, "BirthdayEdit")->text(), store::formatDate(bornAgo(4, 100)));
    QVERIFY(goTo(Persons, Employment));
    QVERIFY(choosePerson(persons, kPartner));
    QCOMPARE(field<QLineEdit>(persons, "GrossEdit")->text(), QStringLiteral("538,00"));
    QCOMPARE(field<QComboBox>(persons, "PayMonthCombo")->currentText(), QStringLiteral("Oktober"));
    QVERIFY(goTo(Persons, IncomeBasics));
    QVERIFY(choosePerson(persons, kApplicant));
    QVERIFY(field<QCheckBox>(persons, "Alg1Box")->isChecked());
    QCOMPARE(field<QLineEdit>(persons, "Alg1MonthEdit")->text(), QStringLiteral("1.180,40"));

    DataDialog* housing = goTo(Housing, 0);
    QVERIFY(housing);
    QCOMPARE(field<QLineEdit>(housing, "RentAmountEdit")->text(), QStringLiteral("450,50"));
    QCOMPARE(field<QLineEdit>(housing, "OtherCostsAmountEdit")->text(), QStringLiteral("62,30"));

    DataDialog* assets = goTo(Assets, Savings);
    QVERIFY(assets);
    auto* books = field<FixedGrid>(assets, "SparbGrid");
    QVERIFY(books->isVisible());
    QCOMPARE(books->text(0, 0), kPartner);
    QCOMPARE(books->text(0, 1), QStringLiteral("Sparkasse Köln"));
    QVERIFY(goTo(Assets, Cars));
    QCOMPARE(field<FixedGrid>(assets, "KfzGrid")->text(0, 3), QStringLiteral("K-TK 412"));
    QVERIFY(goTo(Assets, UnemploymentBenefit));
    QVERIFY(field<QCheckBox>(assets, "AlgYes")->isChecked());
    QCOMPARE(field<FixedGrid>(assets, "AlgGrid")->text(0, 1), QStringLiteral("123D456789"));

    DataDialog* claims = goTo(Claims, 0);
    QVERIFY(claims);
    auto* parents = field<KeyedGrid>(claims, "PregOtherTree");
    QCOMPARE(parents->rowCount(), 1);
    QCOMPARE(parents->text(0, 0), QStringLiteral("Brenner"));
    QCOMPARE(parents->text(0, 1), QStringLiteral("Marco"));
    QVERIFY(goTo(Claims, 2));
    auto* list = field<QTreeWidget>(claims, "UnfallTree");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == kApplicant)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(i)).center());
    QVERIFY(field<QCheckBox>(claims, "UnfallYesBox")->isChecked());
    QCOMPARE(field<QPlainTextEdit>(claims, "UNF_LOCATION")->toPlainText(), QStringLiteral("Kreuzung Ringstraße/Lindenallee, Köln"));
    // Looking writes nothing, and the window stayed on the screen throughout.
    expectOnly({});
}

QTEST_MAIN(WalkTest)
#include "tst_walk.moc"
