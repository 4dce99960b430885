// The persons dialog's frame: the person list, adding and deleting persons, the page table, forward and
// back, and the relationship lists.
#include "tst_personmainform.h"

#include "Application.h"
#include "Paths.h"
#include "Schema.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTextDocument>

namespace {

// Column indexes of the person list as the tests read them through f.cell; a fifth column, index
// 4, is expected to be hidden.
enum { TypeColumn, NameColumn, FirstNameColumn, BirthdayColumn };

// Reads the first value of a one-value query as an int; a NULL or non-numeric result comes back as
// 0 through toInt.
int count(const QString& sql, const store::Values& values) {
    return store::selectValue(sql, values).toInt();
}

// Records what the navigation bar was asked to show.
class RecordingBar : public NavigationMarker {
public:
    // Appends each request in order, so tests check the latest step with marks.last().
    void markItem(int panel, int item) override { marks << qMakePair(panel, item); }
    // Each entry pairs a panel number with an item number; for this dialog the item is its page,
    // e.g. (1, 3) after stepping to page 3.
    QList<QPair<int, int>> marks;
};

// A neighbouring dialog in the bar that records which of its pages was asked for.
class NeighbourDialog : public DataDialog {
public:
    // Builds a dialog with `pages` empty pages titled "Seite 0", "Seite 1" and so on, so its last
    // page index is pages - 1.
    NeighbourDialog(int panel, int pages)
        : DataDialog(panel, QStringLiteral("Neighbour%1").arg(panel)) {
        for (int i = 0; i < pages; ++i)
            addPage({QStringLiteral("Seite %1").arg(i), 0, new QWidget, {}});
    }
    // Records the index before handing on to DataDialog::ShowPage, so a test sees which page a
    // forward or back step opened in this dialog.
    void ShowPage(int index) override {
        shown << index;
        DataDialog::ShowPage(index);
    }
    // Indexes in the order they were requested; a single step from the persons dialog should leave
    // exactly one entry.
    QList<int> shown;
};

// Every table that holds rows of a person besides PERSON, with its person column, as the database's
// own dictionary names them.
QList<std::pair<QString, QString>> personTables() {
    // Pairs of table name and person column; a table with two columns ending in _INDEX_PERSON
    // would appear twice.
    QList<std::pair<QString, QString>> tables;
    // Sorting by name gives a fixed order that tablesWithRowsOf and allPersonTables share, so
    // their lists can be compared with QCOMPARE.
    store::Rows rows = store::select(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    while (rows.next()) {
        const QString table = rows.text(QStringLiteral("name"));
        // PERSON is left out even if it has such a column, because its rows are counted by
        // PRS_IDENT in the tests.
        for (const QString& column : store::tableColumns(table))
            if (table != QLatin1String("PERSON") && column.endsWith(QLatin1String("_INDEX_PERSON")))
                tables.append({table, column});
    }
    return tables;
}

// One row of the person in every such table, with its application where the table has a column for it.
void giveRowsInEveryTable(const QString& application, const QString& person) {
    // Inserts only the key, the person column and any application column; every other column takes
    // its default, so tables with NOT NULL columns lacking defaults would fail here.
    for (const auto& [table, column] : personTables()) {
        const QStringList columns = store::tableColumns(table);
        // The table's first column is taken as its key and gets a fresh ident, so each call adds
        // new rows and never collides with earlier ones.
        QStringList names{columns.first(), column};
        store::Values values{TMainObject::NewRowIdent(), person};
        // Every column ending in _INDEX_MAINHEADER is tied to the application, so the rows count
        // as belonging to it and not to another application.
        for (const QString& c : columns)
            if (c.endsWith(QLatin1String("_INDEX_MAINHEADER"))) {
                names << c;
                values << application;
            }
        // One placeholder per column name keeps names and values aligned; the table name is the
        // failure text, and a failed insert ends this helper early while QTest records the
        // failure.
        QVERIFY2(store::execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(table, names.join(','), QStringList(names.size(), QStringLiteral("?")).join(',')),
                                values),
                 qPrintable(table));
    }
}

// The tables that hold at least one row of the person.
QStringList tablesWithRowsOf(const QString& person) {
    // Keeps the order of personTables, so a person with rows everywhere gives exactly
    // allPersonTables().
    QStringList tables;
    // The table and column names come from sqlite_master, not from the test, and only the person
    // ident is bound.
    for (const auto& [table, column] : personTables())
        if (count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(table, column), {person}) > 0)
            tables << table;
    return tables;
}

// Names only, in the same order as personTables; the expected result when a person has a row in
// every table.
QStringList allPersonTables() {
    QStringList tables;
    for (const auto& entry : personTables())
        tables << entry.first;
    return tables;
}

} // namespace

class PersonMainFormTest : public QObject {
    Q_OBJECT
private slots:
    void newApplicationShowsTheApplicant();
    void newPersonsAreNumberedPerApplication();
    void aDoubleClickOnNeuAddsOnePerson();
    void renamedApplicantShowsOnTheNextVisit();
    void applicantCannotBeDeleted();
    void deletingRemovesThePersonsRows_data();
    void deletingRemovesThePersonsRows();
    void deletingIsAllOrNothing();
    void typeChangeReordersTheListAndKeepsThePosition();
    void noSecondApplicantCanBeChosen();
    void choosingAnotherPersonReloadsThePage();
    void namesRefuseControlCharacters();
    void pagesHaveTheirTitlesAndHelp();
    void forwardAndBackChainThePages();
    void anotherApplicationRefillsTheList();
    void loadingWritesNothing();
    void relationListIsReadLineByLine();
    void brokenRelationListStopsTheLoad_data();
    void brokenRelationListStopsTheLoad();
    void householdIsAsLeftAfterARestart();
};

// The names are stored with trailing blanks, which the list and title must drop when the page is
// shown again.
void PersonMainFormTest::renamedApplicantShowsOnTheNextVisit() {
    PersonsFixture f(QStringLiteral("Alt"), QStringLiteral("Anna"));
    // The applicant dialog stores the applicant's names in the person row too.
    QVERIFY(store::execute(QStringLiteral("UPDATE PERSON SET PRS_NAME='Neu ', PRS_VNAME='Berta ' WHERE PRS_IDENT=?"),
                           {f.application}));
    // Showing a page again reads the list from the database, which is how the changed names reach
    // the first row.
    f.dialog->ShowPage(1);
    QCOMPARE(f.cell(0, NameColumn), QStringLiteral("Neu"));
    QCOMPARE(f.cell(0, FirstNameColumn), QStringLiteral("Berta"));
    QCOMPARE(f.dialog->currentPerson(), f.application);
    // Only the start of the title is checked, because the page part after the names depends on
    // page 1.
    QVERIFY(f.dialog->Label1->text().startsWith(QStringLiteral("Personen - Neu Berta")));
}

// An apostrophe and an umlaut in the names check that they reach the list, the title and the name
// field unchanged.
void PersonMainFormTest::newApplicationShowsTheApplicant() {
    PersonsFixture f(QStringLiteral("O'Brien"), QStringLiteral("Jürgen"));
    QCOMPARE(f.rows(), 1);
    QCOMPARE(f.cell(0, TypeColumn), QStringLiteral("Antragsteller(in)"));
    QCOMPARE(f.cell(0, NameColumn), QStringLiteral("O'Brien"));
    QCOMPARE(f.cell(0, FirstNameColumn), QStringLiteral("Jürgen"));
    // A new applicant has no birthday, so that cell stays empty instead of showing a placeholder
    // date.
    QCOMPARE(f.cell(0, BirthdayColumn), QString());
    QVERIFY(f.list()->isColumnHidden(4));
    QCOMPARE(f.ident(0), f.application);
    QCOMPARE(f.dialog->currentPerson(), f.application);
    QCOMPARE(f.dialog->currentDisplayName(), QStringLiteral("O'Brien Jürgen"));
    // The title is "Personen - ", then name and first name, then " - " and the page title.
    QCOMPARE(f.dialog->Label1->text(), QStringLiteral("Personen - O'Brien Jürgen - Allgemein"));
    QCOMPARE(f.find<QLineEdit>("NameEdit")->text(), QStringLiteral("O'Brien"));

    auto* type = f.find<QComboBox>("TypeCombo");
    QCOMPARE(type->currentText(), QStringLiteral("Antragsteller(in)"));
    // The applicant's type cannot be changed, so the combo is disabled for that row.
    QVERIFY(!type->isEnabled());
    QVERIFY(f.dialog->NewButton->isEnabled());
    QVERIFY(f.dialog->DeleteButton->isEnabled());
    // New and Delete are enabled on page 0 and disabled on page 1, so persons are only added or
    // removed on the first page.
    f.showPage(1);
    QVERIFY(!f.dialog->NewButton->isEnabled());
    QVERIFY(!f.dialog->DeleteButton->isEnabled());
}

// The double click must add exactly one person, not one per press, and leave the button ready for
// the next single click.
void PersonMainFormTest::aDoubleClickOnNeuAddsOnePerson() {
    PersonsFixture f;
    f.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.dialog.get()));
    // As the window system delivers it: press, release, press again within the interval.
    QWidget* neu = f.dialog->NewButton;
    // The click goes to the window and is mapped from the button's centre, so it passes through
    // the dialog's own event routing instead of being sent straight to the button.
    QTest::mouseDClick(f.dialog->windowHandle(), Qt::LeftButton, {},
                       neu->mapTo(f.dialog.get(), neu->rect().center()));
    QCOMPARE(f.rows(), 2);
    QCOMPARE(store::selectValue("SELECT COUNT(*) FROM PERSON WHERE PRS_INDEX_MAINHEADER=?", {f.application}).toInt(),
             2);
    // The button takes the next click again.
    QVERIFY(f.dialog->NewButton->isEnabled());
    QTest::mouseClick(f.dialog->NewButton, Qt::LeftButton);
    QCOMPARE(f.rows(), 3);
}

// The person number counts within one application: applicant 1, partner 2, then 3, 4 and so on,
// however high another application's numbers go.
void PersonMainFormTest::newPersonsAreNumberedPerApplication() {
    PersonsFixture f;
    // Another application with three persons must not raise this one's numbers.
    const QString own = f.application;
    const QString other = createTestApplication(QStringLiteral("Anderer Antrag"));
    // The other application gets persons numbered 2 to 4 with type 2, the highest numbers in the
    // table before the first add.
    for (int number = 2; number <= 4; ++number)
        QVERIFY(store::execute(
            QStringLiteral("INSERT INTO PERSON (PRS_IDENT,PRS_INDEX_MAINHEADER,PRS_TYPE,PRS_NUMBER) "
                           "VALUES (?, ?, 2, ?)"),
            {TMainObject::NewRowIdent(), other, number}));
    // Makes the fixture's application the current one again, so the following adds go to it.
    MainObject->AntragIdent = own;

    // The first added person gets number 2 and type 1 (partner) and is tied to the own
    // application; a MOREPOWER row keyed by the person's ident is created with it.
    const QString partner = f.addPerson();
    QCOMPARE(stored(partner, "PRS_TYPE").toInt(), 1);
    QCOMPARE(stored(partner, "PRS_NUMBER").toInt(), 2);
    QCOMPARE(stored(partner, "PRS_INDEX_MAINHEADER").toString(), own);
    QCOMPARE(stored(partner, "PRS_ISDUMMY").toBool(), false);
    QCOMPARE(storedNeed(partner, "MOP_IDENT").toString(), partner);
    QCOMPARE(storedNeed(partner, "MOP_INDEX_MAINHEADER").toString(), own);
    // The new person is focused and shown.
    QCOMPARE(f.rows(), 2);
    QCOMPARE(f.list()->currentItem(), f.list()->topLevelItem(1));
    QCOMPARE(f.cell(1, TypeColumn), QStringLiteral("Partner(in)"));
    QVERIFY(f.find<QComboBox>("TypeCombo")->isEnabled());

    const QString third = f.addPerson();
    QCOMPARE(stored(third, "PRS_TYPE").toInt(), 2);
    QCOMPARE(stored(third, "PRS_NUMBER").toInt(), 3);
    QCOMPARE(f.cell(2, TypeColumn), QStringLiteral("Weitere Person"));

    // Deleting the partner frees number 2, which the next add must not take again.
    f.selectRow(1);
    f.messages.answer({store::Answer::Yes});
    clickBox(f.dialog->DeleteButton);
    QCOMPARE(count("SELECT COUNT(*) FROM PERSON WHERE PRS_IDENT=?", {partner}), 0);

    // Numbers are never reused, and without a number-2 person the next one is no partner.
    const QString fourth = f.addPerson();
    // After the delete the numbers in use are 1 and 3, so the fourth person gets 4, and with no
    // number-2 person present it becomes type 2, not a partner.
    QCOMPARE(stored(fourth, "PRS_TYPE").toInt(), 2);
    QCOMPARE(stored(fourth, "PRS_NUMBER").toInt(), 4);
    QCOMPARE(stored(third, "PRS_NUMBER").toInt(), 3);
    QCOMPARE(f.rows(), 3);
}

// The applicant row is refused with an information message before any confirmation is asked, and
// nothing is deleted.
void PersonMainFormTest::applicantCannotBeDeleted() {
    PersonsFixture f;
    f.addPerson();
    f.selectRow(0);
    clickBox(f.dialog->DeleteButton);
    QCOMPARE(f.messages.texts(),
             QStringList{QStringLiteral("Der/Die Antragsteller(in) kann nicht gelöscht werden!")});
    QCOMPARE(f.messages.shown().first().kind, store::MessageKind::Information);
    QCOMPARE(count("SELECT COUNT(*) FROM PERSON WHERE PRS_INDEX_MAINHEADER=?", {f.application}), 2);
    // The applicant's only rows outside PERSON are in MOREPOWER, and they stay.
    QCOMPARE(tablesWithRowsOf(f.application), QStringList{QStringLiteral("MOREPOWER")});
}

// The deletion follows the answer to the confirmation: Yes deletes, Cancel keeps everything.
void PersonMainFormTest::deletingRemovesThePersonsRows_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    // Answers are stored as int, as the data table column type requires, and turned back into
    // store::Answer in the test.
    QTest::newRow("Ja") << int(store::Answer::Yes) << true;
    QTest::newRow("Abbrechen") << int(store::Answer::Cancel) << false;
}

void PersonMainFormTest::deletingRemovesThePersonsRows() {
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    PersonsFixture f;
    const QString partner = f.addPerson();
    const QString child = f.addPerson();
    // Both the partner and a second person get a row in every person table, so the test can tell
    // that only the chosen person's rows go.
    giveRowsInEveryTable(f.application, partner);
    giveRowsInEveryTable(f.application, child);
    // Claims, accidents, community and assets among them, not only the income tables.
    QVERIFY(allPersonTables().size() > 9);
    QCOMPARE(tablesWithRowsOf(partner), allPersonTables());

    // Row 1 is the partner: row 0 is the applicant and the child, added later, is row 2.
    f.selectRow(1);
    QCOMPARE(f.dialog->currentPerson(), partner);
    f.messages.answer({store::Answer(answer)});
    clickBox(f.dialog->DeleteButton);

    // Exactly one message, the confirmation, appears in either case; no error or success message
    // follows.
    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.shown().first().kind, store::MessageKind::ConfirmYesCancel);
    QCOMPARE(f.messages.texts().first(),
             QStringLiteral("ACHTUNG!\nSind Sie sicher, dass Sie die ausgewählte Person "
                            "löschen wollen?\n\nAlle gesammelten Informationen werden "
                            "unwiederbringlich gelöscht!"));
    // All or nothing: after Yes no table holds a row of the partner, after Cancel every table
    // still does.
    QCOMPARE(tablesWithRowsOf(partner), deleted ? QStringList() : allPersonTables());
    QCOMPARE(count("SELECT COUNT(*) FROM PERSON WHERE PRS_IDENT=?", {partner}), deleted ? 0 : 1);
    // Nothing of the others goes, and their numbers stay.
    QCOMPARE(tablesWithRowsOf(child), allPersonTables());
    QCOMPARE(tablesWithRowsOf(f.application), QStringList{QStringLiteral("MOREPOWER")});
    // The child keeps number 3 although number 2 is gone, so remaining persons are not renumbered.
    QCOMPARE(stored(child, "PRS_NUMBER").toInt(), 3);
    QCOMPARE(f.rows(), deleted ? 2 : 3);
    // After a delete the focus goes back to the applicant; after Cancel it stays on the partner.
    QCOMPARE(f.dialog->currentPerson(), deleted ? f.application : partner);
}

void PersonMainFormTest::deletingIsAllOrNothing() {
    PersonsFixture f;
    const QString partner = f.addPerson();
    // No row is selected before the delete, so the newly added partner, still current, is the one
    // deleted.
    giveRowsInEveryTable(f.application, partner);
    // The last statement fails: the ones before it must not stay done.
    QVERIFY(store::execute("CREATE TRIGGER keep_person BEFORE DELETE ON PERSON BEGIN "
                           "SELECT RAISE(ABORT, 'Person gesperrt'); END"));
    f.messages.answer({store::Answer::Yes});
    clickBox(f.dialog->DeleteButton);

    // Two messages: the confirmation, then an error carrying the database's own abort text.
    QCOMPARE(f.messages.shown().size(), 2);
    QCOMPARE(f.messages.shown().last().kind, store::MessageKind::Error);
    QVERIFY(f.messages.texts().last().contains(QStringLiteral("Person gesperrt")));
    // Every other table still holds the partner's row, so the earlier deletions were undone
    // together with the failed one.
    QCOMPARE(tablesWithRowsOf(partner), allPersonTables());
    QCOMPARE(count("SELECT COUNT(*) FROM PERSON WHERE PRS_IDENT=?", {partner}), 1);
    QCOMPARE(f.rows(), 2);
    QCOMPARE(f.dialog->currentPerson(), partner);
}

// The list is ordered by type, and after a type change the focus stays at the same row position,
// not on the same person.
void PersonMainFormTest::typeChangeReordersTheListAndKeepsThePosition() {
    PersonsFixture f;
    const QString second = f.addPerson();
    typeText(f.find<QLineEdit>("NameEdit"), QStringLiteral("Zwei"));
    const QString third = f.addPerson();
    typeText(f.find<QLineEdit>("NameEdit"), QStringLiteral("Drei"));
    auto* type = f.find<QComboBox>("TypeCombo");

    // Row 1 is "Zwei", the partner; making it a further person keeps it at row 1 because "Drei" is
    // also a further person and was added later.
    f.selectRow(1);
    choose(type, TPersonMainFormDlg::FurtherPerson);
    QCOMPARE(stored(second, "PRS_TYPE").toInt(), 2);
    QCOMPARE(f.cell(1, NameColumn), QStringLiteral("Zwei"));

    // "Drei" becomes the partner and moves up; the focus stays at position 2, now on "Zwei".
    f.selectRow(2);
    QCOMPARE(f.dialog->currentPerson(), third);
    // Making "Drei" the partner moves it to row 1 and pushes "Zwei" down to row 2, where the focus
    // stays.
    choose(type, TPersonMainFormDlg::Partner);
    QCOMPARE(stored(third, "PRS_TYPE").toInt(), 1);
    QCOMPARE(f.cell(1, NameColumn), QStringLiteral("Drei"));
    QCOMPARE(f.cell(1, TypeColumn), QStringLiteral("Partner(in)"));
    QCOMPARE(f.cell(2, NameColumn), QStringLiteral("Zwei"));
    QCOMPARE(f.dialog->currentPosition(), 2);
    QCOMPARE(f.dialog->currentPerson(), second);
    // The fields and type combo are loaded for "Zwei" because the person at the kept position is
    // loaded again after the reorder.
    QCOMPARE(f.find<QLineEdit>("NameEdit")->text(), QStringLiteral("Zwei"));
    QCOMPARE(type->currentIndex(), int(TPersonMainFormDlg::FurtherPerson));
    // A further person gets this relationship label, unlike the partner's "Ich lebe zusammen mit".
    QCOMPARE(f.find<QLabel>("RelationLabel")->text(), QStringLiteral("Verwandtschaftsverh."));
}

// The applicant entry of the type combo is disabled for any added person, so no application ever
// has two type-0 rows.
void PersonMainFormTest::noSecondApplicantCanBeChosen() {
    PersonsFixture f;
    f.addPerson();
    auto* model = qobject_cast<QStandardItemModel*>(f.find<QComboBox>("TypeCombo")->model());
    QVERIFY(model);
    QVERIFY(!model->item(TPersonMainFormDlg::Applicant)->isEnabled());
    QVERIFY(model->item(TPersonMainFormDlg::Partner)->isEnabled());
    // A deleted applicant would take the application's own rows with it.
    QCOMPARE(
        count("SELECT COUNT(*) FROM PERSON WHERE PRS_INDEX_MAINHEADER=? AND PRS_TYPE=0", {f.application}), 1);
}

// Each paste is refused as a whole with one message, the field keeps its text and the stored value
// stays as typed.
void PersonMainFormTest::namesRefuseControlCharacters() {
    // A pasted line break, tab or escape sequence would split the name in lists and steer a terminal.
    PersonsFixture f;
    const QString partner = f.addPerson();
    // The same three pastes are tried on the name field and the first-name field, each against its
    // own PERSON column.
    for (const auto& [field, column] : {std::pair{"NameEdit", "PRS_NAME"}, std::pair{"FirstNameEdit", "PRS_VNAME"}}) {
        auto* edit = f.find<QLineEdit>(field);
        typeText(edit, QStringLiteral("Schmidt"));
        for (const QString& pasted : {QStringLiteral("\nZweite Zeile"), QStringLiteral("\x1b]0;Titel\x07"),
                                      QStringLiteral("\tTab")}) {
            // Messages are cleared per paste so each paste must produce exactly one message of its
            // own.
            f.messages.clear();
            QGuiApplication::clipboard()->setText(pasted);
            // Puts the cursor at the end without selecting, so the paste would append to "Schmidt"
            // instead of replacing it.
            edit->end(false);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(edit->text(), QStringLiteral("Schmidt"));
            QCOMPARE(f.messages.texts().size(), 1);
            QVERIFY(f.messages.texts().first().contains(QStringLiteral("Steuerzeichen")));
            // The stored value is compared trimmed because stored text may carry a trailing blank,
            // as "Kiel " does elsewhere.
            QCOMPARE(stored(partner, QLatin1String(column)).toString().trimmed(), QStringLiteral("Schmidt"));
        }
    }
}

void PersonMainFormTest::choosingAnotherPersonReloadsThePage() {
    PersonsFixture f;
    const QString partner = f.addPerson();
    typeText(f.find<QLineEdit>("NameEdit"), QStringLiteral("Schmidt"));
    typeText(f.find<QLineEdit>("FirstNameEdit"), QStringLiteral("Paul"));
    // Values are seeded with trailing blanks; the field must show them trimmed.
    seed(partner, "PRS_KV_SIGN=?", {"BKK Nord "});
    seed(f.application, "PRS_KV_SIGN=?", {"AOK Bayern "});

    f.showPage(1);
    auto* fund = f.find<QLineEdit>("KvSignYes");
    QCOMPARE(fund->text(), QStringLiteral("BKK Nord"));
    QCOMPARE(f.dialog->Label1->text(),
             QStringLiteral("Personen - Schmidt Paul - Krankenversicherung Seite 1"));

    // Choosing the applicant keeps page 1 open and reloads its fields and the title with the
    // applicant's values.
    f.selectRow(0);
    QCOMPARE(f.dialog->currentPerson(), f.application);
    QCOMPARE(fund->text(), QStringLiteral("AOK Bayern"));
    QCOMPARE(f.dialog->Label1->text(),
             QStringLiteral("Personen - Müller Anna - Krankenversicherung Seite 1"));
    QCOMPARE(f.dialog->currentPage(), 1);

    // Keyboard navigation in the list is a choice too.
    f.list()->setFocus();
    // From row 0 the down key selects row 1, the partner, and that must reload the page just like
    // a click.
    QTest::keyClick(f.list(), Qt::Key_Down);
    QCOMPARE(f.dialog->currentPerson(), partner);
    QCOMPARE(fund->text(), QStringLiteral("BKK Nord"));
}

// Each of the eight pages sets its own title suffix and help numbers: page p uses help topic 2003
// + p and the tooltip file 1003 + p, e.g. page 3 gives 2006 and 1006.htm.
void PersonMainFormTest::pagesHaveTheirTitlesAndHelp() {
    PersonsFixture f;
    const QStringList suffixes = {" - Allgemein",
                                  " - Krankenversicherung Seite 1",
                                  " - Krankenversicherung Seite 2",
                                  " - Rentenversicherung",
                                  " - Mehrbedarf",
                                  " - Einkommen - Basisangaben",
                                  " - Einkommen aus Selbständigkeit",
                                  " - Einkommen aus Beschäftigung"};
    QList<int> autoHelp;
    QList<int> detailedHelp;
    // Both help hooks are replaced by lambdas that record the topic number instead of showing
    // help.
    store::help().showHelpAuto = [&](int n) { autoHelp << n; };
    store::help().showHelp = [&](int n) { detailedHelp << n; };
    QCOMPARE(f.dialog->pageCount(), 8);
    // Walking from page 7 down to 0 makes each step a real page change away from the page the
    // fixture starts on.
    for (int page = 7; page >= 0; --page) {
        f.showPage(page);
        QCOMPARE(f.dialog->currentPage(), page);
        QCOMPARE(f.dialog->Label1->text(), QStringLiteral("Personen - Müller Anna") + suffixes.at(page));
        QCOMPARE(autoHelp.last(), 2003 + page);
        QFile shortHelp(store::programPath(QStringLiteral("Daten/Tooltips/%1.htm").arg(1003 + page)));
        QVERIFY(shortHelp.open(QIODevice::ReadOnly));
        // The tooltip file is read as HTML and compared as plain text, so markup differences in
        // the browser do not matter; an empty file fails the check.
        QTextDocument expected;
        expected.setHtml(QString::fromUtf8(shortHelp.readAll()));
        QVERIFY(!expected.toPlainText().trimmed().isEmpty());
        QCOMPARE(f.dialog->WebBrowser1->toPlainText(), expected.toPlainText());
        clickBox(f.dialog->HelpButton);
        QCOMPARE(detailedHelp.last(), 2003 + page);
    }
    // The hooks capture local lists by reference, so they are reset before those lists go out of
    // scope.
    store::help() = {};
}

// Forward and back step through this dialog's pages and past its ends into the neighbouring
// dialogs: panel 0 before it, panel 2 after it.
void PersonMainFormTest::forwardAndBackChainThePages() {
    PersonsFixture f;
    RecordingBar bar;
    // The bar lives on the stack, so it is detached again at the end of the test.
    MainObject->Navigation = &bar;
    store::DialogRegistry& registry = store::DialogRegistry::instance();
    registry.clear();
    NeighbourDialog* applicant = nullptr;
    // The applicant dialog has two pages, so stepping back from page 0 must open its last page,
    // index 1.
    registry.registerFactory(0, [&] { return applicant = new NeighbourDialog(0, 2); });

    for (int page = 1; page <= 7; ++page) {
        clickBox(f.dialog->SpeedButton1);
        QCOMPARE(f.dialog->currentPage(), page);
        // This dialog is panel 1, so each step marks (1, page) in the navigation bar.
        QCOMPARE(bar.marks.last(), qMakePair(1, page));
        QVERIFY(!f.dialog->NewButton->isEnabled());
    }
    // No assets dialog yet: forward on the last page stays without a message.
    clickBox(f.dialog->SpeedButton1);
    QCOMPARE(f.dialog->currentPage(), 7);
    QVERIFY(f.messages.texts().isEmpty());

    NeighbourDialog* assets = nullptr;
    // Once a factory for panel 2 exists, forward from page 7 builds that dialog and opens its
    // first page.
    registry.registerFactory(2, [&] { return assets = new NeighbourDialog(2, 13); });
    clickBox(f.dialog->SpeedButton1);
    QVERIFY(assets);
    QCOMPARE(assets->shown, QList<int>{0});
    QCOMPARE(bar.marks.last(), qMakePair(2, 0));

    for (int page = 6; page >= 0; --page) {
        clickBox(f.dialog->SpeedButton2);
        QCOMPARE(f.dialog->currentPage(), page);
        QCOMPARE(bar.marks.last(), qMakePair(1, page));
    }
    // Back on page 0, New and Delete are enabled again.
    QVERIFY(f.dialog->NewButton->isEnabled());
    QVERIFY(f.dialog->DeleteButton->isEnabled());
    clickBox(f.dialog->SpeedButton2);
    QVERIFY(applicant);
    QCOMPARE(applicant->shown, QList<int>{1});
    QCOMPARE(bar.marks.last(), qMakePair(0, 1));

    // The factories capture local pointers, so the registry is cleared before the dialogs they
    // built are deleted.
    registry.clear();
    delete applicant;
    delete assets;
    MainObject->Navigation = nullptr;
}

// Showing page 0 after another application is created fills the list from that application, whose
// only person is its own applicant.
void PersonMainFormTest::anotherApplicationRefillsTheList() {
    PersonsFixture f;
    const QString first = f.application;
    f.addPerson();
    const QString second = createTestApplication(QStringLiteral("Zweiter Antrag"));
    // The second application's person is seeded with a name, so the name field shows which person
    // was loaded.
    seed(second, "PRS_NAME=?", {"Neumann "});
    f.showPage(0);
    QCOMPARE(f.rows(), 1);
    QCOMPARE(f.dialog->currentPerson(), second);
    QCOMPARE(f.find<QLineEdit>("NameEdit")->text(), QStringLiteral("Neumann"));
    typeText(f.find<QLineEdit>("BirthTownEdit"), QStringLiteral("Kiel"));
    // The field is stored with a trailing blank, and only on the second application's person; the
    // first one's birth town stays NULL.
    QCOMPARE(stored(second, "PRS_BIRTHTOWN").toString(), QStringLiteral("Kiel "));
    QVERIFY(stored(first, "PRS_BIRTHTOWN").isNull());
}

// Showing pages and switching persons only loads: the PERSON and MOREPOWER rows must be the same
// before and after.
void PersonMainFormTest::loadingWritesNothing() {
    PersonsFixture f;
    const QString partner = f.addPerson();
    // Each row becomes its values joined with '|', with rows ordered by the first column, so two
    // snapshots compare row by row.
    const auto snapshot = [] {
        QStringList rows;
        for (const char* table : {"PERSON", "MOREPOWER"}) {
            store::Rows r =
                store::select(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
            while (r.next()) {
                QStringList values;
                for (int i = 0; i < r.query().record().count(); ++i)
                    values << r.query().value(i).toString();
                rows << values.join('|');
            }
        }
        return rows;
    };
    const QStringList before = snapshot();
    // Every page is visited with both persons selected in turn, ending on row 1, the partner.
    for (int page = 0; page < 8; ++page) {
        f.showPage(page);
        f.selectRow(0);
        f.selectRow(1);
    }
    QCOMPARE(snapshot(), before);
    QCOMPARE(f.dialog->currentPerson(), partner);
}

// The partner's relationship list is read from a text file with CRLF line ends; blank lines are
// skipped and the carriage returns dropped.
void PersonMainFormTest::relationListIsReadLineByLine() {
    PersonsFixture f;
    QFile list(store::programPath("Daten/Default/OtherPList.lst"));
    QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Four entries, then an empty line; the combo must end up with exactly those four.
    list.write("mit Ehegatte\r\nmit Lebenspartner\r\nVerantwortungsgemeinschaft\r\nsonstige Person\r\n\r\n");
    list.close();
    f.addPerson();
    auto* relation = f.find<QComboBox>("RelationCombo");
    QCOMPARE(f.find<QLabel>("RelationLabel")->text(), QStringLiteral("Ich lebe zusammen mit"));
    QCOMPARE(relation->count(), 4);
    QCOMPARE(relation->itemText(3), QStringLiteral("sonstige Person"));
    // A new partner has no relationship flag set, so no entry is chosen.
    QCOMPARE(relation->currentIndex(), -1);
    // Each entry sets its own flag and clears the others: entry 3 sets PSR_IS_OTHER, entry 0 sets
    // PRS_IS_NOSPLIT_HUSBAND and clears PSR_IS_OTHER.
    choose(relation, 3);
    const QString partner = f.dialog->currentPerson();
    QCOMPARE(stored(partner, "PSR_IS_OTHER").toBool(), true);
    QCOMPARE(stored(partner, "PRS_IS_PARTNER").toBool(), false);
    choose(relation, 0);
    QCOMPARE(stored(partner, "PRS_IS_NOSPLIT_HUSBAND").toBool(), true);
    QCOMPARE(stored(partner, "PSR_IS_OTHER").toBool(), false);
    // Reloading the page picks the entry from the stored flags.
    f.showPage(0);
    QCOMPARE(relation->currentIndex(), 0);

    // The applicant uses the other list, with "Ich bin" as label; entry 0 is chosen for the new
    // applicant.
    f.selectRow(0);
    QCOMPARE(f.find<QLabel>("RelationLabel")->text(), QStringLiteral("Ich bin"));
    QCOMPARE(relation->itemText(1), QStringLiteral("alleinstehend"));
    QCOMPARE(relation->currentIndex(), 0);
    // Entry 2 sets PRS_IS_ALONEMOTHER and clears PRS_IS_ALONE.
    choose(relation, 2);
    QCOMPARE(stored(f.application, "PRS_IS_ALONE").toBool(), false);
    QCOMPARE(stored(f.application, "PRS_IS_ALONEMOTHER").toBool(), true);
    f.showPage(0);
    QCOMPARE(relation->currentIndex(), 2);
}

void PersonMainFormTest::brokenRelationListStopsTheLoad_data() {
    QTest::addColumn<QString>("file");
    // An empty content means the file is removed and not written again.
    QTest::addColumn<QByteArray>("content"); // empty: the file is missing
    QTest::addColumn<bool>("partner");
    QTest::addColumn<QString>("says");
    QTest::newRow("applicant list missing")
        << "MainPList.lst" << QByteArray() << false << "ist nicht vorhanden";
    QTest::newRow("partner list missing")
        << "OtherPList.lst" << QByteArray() << true << "ist nicht vorhanden";
    // Two entries remain once the empty line is dropped, and the message must state that count.
    QTest::newRow("partner list too short")
        << "OtherPList.lst" << QByteArray("eins\nzwei\n\n") << true << "enthält 2 Einträge";
}

// A missing or too short relationship list stops loading the person with an error naming the file,
// and nothing is shown or written until the list is back.
void PersonMainFormTest::brokenRelationListStopsTheLoad() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, partner);
    QFETCH(QString, says);
    PersonsFixture f;
    const QString person = partner ? f.addPerson() : f.application;
    // The birth town is typed and stored ("Bonn ") before the list breaks; it must survive the
    // failed load.
    typeText(f.find<QLineEdit>("BirthTownEdit"), QStringLiteral("Bonn"));
    // Row 0 is selected first, so choosing the person afterwards is a real change for the partner
    // case; showPage(0) then loads again in both cases.
    f.selectRow(0);
    const QString path = store::programPath("Daten/Default/" + file);
    QFile original(path);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // The original list is kept in memory to write back later in the test.
    const QByteArray entries = original.readAll();
    original.close();
    QFile::remove(path);
    if (!content.isEmpty()) {
        QFile list(path);
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(content);
    }
    // Messages are cleared here so the first message checked comes from the failed load.
    f.messages.clear();
    f.selectRow(partner ? 1 : 0);
    f.showPage(0);

    QVERIFY(!f.messages.texts().isEmpty());
    QCOMPARE(f.messages.shown().first().kind, store::MessageKind::Error);
    QVERIFY(f.messages.texts().first().contains("Daten/Default/" + file));
    QVERIFY(f.messages.texts().first().contains(says));
    // Nothing of the person is on screen to be written over, and nothing is written.
    QVERIFY(!f.dialog->pageWidget(0)->isEnabled());
    QVERIFY(!f.dialog->pageWidget(3)->isEnabled());
    QCOMPARE(f.find<QLineEdit>("BirthTownEdit")->text(), QString());
    // The stored value keeps its trailing blank, which shows the row was not written again.
    QCOMPARE(stored(person, "PRS_BIRTHTOWN").toString(), QStringLiteral("Bonn "));

    // Once the list is back the person loads again.
    QFile restored(path);
    QVERIFY(restored.open(QIODevice::WriteOnly | QIODevice::Truncate));
    restored.write(entries);
    restored.close();
    // Showing the page again after the file is restored reloads the person and enables the page.
    f.showPage(0);
    QVERIFY(f.dialog->pageWidget(0)->isEnabled());
    QCOMPARE(f.find<QLineEdit>("BirthTownEdit")->text(), QStringLiteral("Bonn"));
}

// Enters a household through the widgets, deletes one person, then rebuilds the main object, the
// connection and the dialog and checks that every answer reads back.
void PersonMainFormTest::householdIsAsLeftAfterARestart() {
    QString partner, son, daughter;
    // The fixture is held by pointer so its dialog can be replaced after the restart while its
    // helpers stay in use.
    auto f = std::make_unique<PersonsFixture>();
    const QString application = f->application;
    // Steps with the forward and back buttons until the page is reached, instead of calling
    // showPage, so each page change goes through the dialog's own navigation.
    const auto page = [&f](int index) {
        while (f->dialog->currentPage() < index)
            clickBox(f->dialog->SpeedButton1);
        while (f->dialog->currentPage() > index)
            clickBox(f->dialog->SpeedButton2);
    };
    const auto field = [&f](const char* name) { return f->find<QLineEdit>(name); };
    const auto box = [&f](const char* name) { return f->find<QAbstractButton>(name); };

    partner = f->addPerson();
    typeText(field("NameEdit"), "Yılmaz");
    typeText(field("FirstNameEdit"), "Mehmet");
    typeText(field("BirthdayEdit"), "03.04.1979");
    // German nationality is already ticked for a new person, so no click is needed to store it.
    QVERIFY(box("GermanBox")->isChecked()); // the common case needs no click
    page(1);
    typeText(field("KvSignYes"), "AOK Nordwest");
    page(3);
    clickBox(box("RvNo"));
    clickBox(box("RvApplied"));
    page(0);

    son = f->addPerson();
    typeText(field("NameEdit"), "Yılmaz");
    typeText(field("FirstNameEdit"), "Can");
    typeText(field("RelationEdit"), "Sohn");
    page(2);
    clickBox(box("AgeNo"));
    typeText(field("MainName"), "Yılmaz");
    page(0);

    daughter = f->addPerson();
    typeText(field("NameEdit"), "Yılmaz");
    typeText(field("FirstNameEdit"), "Elif");
    typeText(field("RelationEdit"), "Tochter");
    clickBox(box("SchoolBox"));
    // Index 6 of the month combo is expected to read back as "Juli" after the restart.
    choose(f->find<QComboBox>("MonthCombo"), 6);
    page(4);
    clickBox(box("CostlyFoodBox"));

    // Switching between persons and pages shows each one's own answers.
    f->selectRow(1);
    page(1);
    QCOMPARE(field("KvSignYes")->text(), QStringLiteral("AOK Nordwest"));
    f->selectRow(3);
    QCOMPARE(field("KvSignYes")->text(), QString());
    page(4);
    QVERIFY(box("CostlyFoodBox")->isChecked());
    page(0);
    // The son, row 2, is deleted, so after the restart the daughter moves up to row 2.
    f->selectRow(2);
    f->messages.answer({store::Answer::Yes});
    clickBox(f->dialog->DeleteButton);

    // Restart: a new connection, the application opened again, a new dialog.
    f->dialog.reset();
    delete MainObject;
    MainObject = new TMainObject;
    QVERIFY(MainObject->ConnectDatabase());
    // Connecting again and opening the application by its ident restores the state a user would
    // find after a restart.
    QVERIFY(store::openApplication(application));
    f->dialog = std::make_unique<TPersonMainFormDlg>();
    f->dialog->ShowPage(0);

    QCOMPARE(f->rows(), 3);
    QCOMPARE(f->cell(1, NameColumn), QStringLiteral("Yılmaz"));
    QCOMPARE(f->cell(1, FirstNameColumn), QStringLiteral("Mehmet"));
    QCOMPARE(f->cell(1, BirthdayColumn), QStringLiteral("03.04.1979"));
    QCOMPARE(f->cell(2, FirstNameColumn), QStringLiteral("Elif"));
    // The deleted son has no rows left in any person table.
    QCOMPARE(tablesWithRowsOf(son), QStringList());
    f->selectRow(1);
    QVERIFY(box("GermanBox")->isChecked());
    page(1);
    QCOMPARE(field("KvSignYes")->text(), QStringLiteral("AOK Nordwest"));
    page(3);
    QVERIFY(box("RvNo")->isChecked());
    QVERIFY(box("RvApplied")->isChecked());
    f->selectRow(2);
    page(0);
    QCOMPARE(field("RelationEdit")->text(), QStringLiteral("Tochter"));
    QVERIFY(box("SchoolBox")->isChecked());
    QCOMPARE(f->find<QComboBox>("MonthCombo")->currentText(), QStringLiteral("Juli"));
    page(4);
    QVERIFY(box("CostlyFoodBox")->isChecked());
    // The daughter keeps number 4 after the son's deletion and the restart.
    QCOMPARE(stored(daughter, "PRS_NUMBER").toInt(), 4);
}

QTEST_MAIN(PersonMainFormTest)
#include "tst_personmainform.moc"
