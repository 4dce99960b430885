/*
 * Manages the persons of the open application and the eight pages that show one of them at a time.
 * A list strip with "Neu" and "Löschen" sits above the pages, and the row focused in it decides
 * which PERSON row every page loads and writes. Pages 0 to 4 come from the personal, insurance and
 * needs page objects, and pages 5 to 7 from the income pages. Showing any page runs
 * loadCurrentPage, which refills the list and calls loadPerson; loadPerson sets m_person,
 * m_position and m_displayName, which the pages read back through the dialog. Code changes the
 * list with its signals blocked, and focusRow then decides whether the person is loaded.
 */
#include "PersonMainForm.h"

#include "Application.h"
#include "Editors.h"
#include "Formats.h"
#include "Messages.h"
#include "PersonMainFormIncome.h"
#include "PersonMainFormPages.h"
#include "ServerObjects.h"
#include "Sql.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// Columns of the person list, in the order of the header labels set in buildPersonList.
// IndexColumn is hidden and holds the person's PRS_IDENT, which identifies the row for loading,
// reselecting and deleting.
enum ListColumn { TypeColumn, NameColumn, FirstNameColumn, BirthdayColumn, IndexColumn };

// One page of the dialog: the text appended to the title after the person's name, and the help
// number handed to addPage unchanged.
struct PageEntry {
    const char* suffix; // of the header "Personen - Name Vorname"
    int help;
};

// The array's order is the page order, so kPages[i] belongs to page i; kPageTotal is derived from
// it and is 8.
const PageEntry kPages[] = {
    {" - Allgemein", 3},
    {" - Krankenversicherung Seite 1", 4},
    {" - Krankenversicherung Seite 2", 5},
    {" - Rentenversicherung", 6},
    {" - Mehrbedarf", 7},
    {" - Einkommen - Basisangaben", 8},
    {" - Einkommen aus Selbständigkeit", 9},
    {" - Einkommen aus Beschäftigung", 10},
};
// Pages below this index take their widget from ownPages in the constructor, which has five
// entries. Pages 5 to 7 are built and loaded by the income pages object.
constexpr int kFirstIncomePage = 5;
constexpr int kPageTotal = int(sizeof(kPages) / sizeof(kPages[0]));

// The key of the open application, or an empty string when no main object exists. The list, the
// person query and addPerson all compare against this value or filter by it.
QString openApplication() {
    return MainObject ? MainObject->AntragIdent : QString();
}

} // namespace

// Indexed by PersonType and by the stored PRS_TYPE: 0 applicant, 1 partner, 2 further person.
QStringList TPersonMainFormDlg::typeNames() {
    return {QStringLiteral("Antragsteller(in)"), QStringLiteral("Partner(in)"),
            QStringLiteral("Weitere Person")};
}

// The order matters here: buildPersonList must run first, because the pages' load callbacks and
// setPersonButtonsEnabled use the list and its buttons.
TPersonMainFormDlg::TPersonMainFormDlg(QWidget* parent)
    : DataDialog(kPanel, QStringLiteral("TPersonMainFormDlg"), parent)
    , m_income(std::make_unique<PersonIncomePages>(this)) {
    buildPersonList();
    m_personal = new PersonalPage(this);
    m_insurance = new InsurancePages(this);
    m_needs = new NeedsPage(this);
    // Must follow kPages 0 to 4: general data, the two health insurance pages, pension, additional
    // needs.
    QWidget* const ownPages[] = {m_personal->create(), m_insurance->createHealth(),
                                 m_insurance->createRelatives(), m_insurance->createPension(),
                                 m_needs->create()};
    for (int page = 0; page < kPageTotal; ++page) {
        QWidget* content = page < kFirstIncomePage ? ownPages[page] : m_income->createPage(page);
        // Every page loads through loadCurrentPage, so switching to any page reloads the whole
        // current person.
        addPage({QString::fromUtf8(kPages[page].suffix), kPages[page].help, content,
                 [this] { loadCurrentPage(); }});
    }
    // Both buttons stay off until a page is shown; loadCurrentPage turns them on for page 0 only.
    setPersonButtonsEnabled(false);
    // The list and its buttons come before the pages, as they stand on screen.
    if (HelpButton) setTabOrder(HelpButton, PersonMainTRee);
    setTabOrder(PersonMainTRee, NewButton);
    setTabOrder(NewButton, DeleteButton);
}

TPersonMainFormDlg::~TPersonMainFormDlg() {
    // The list empties itself while it is destroyed; that is no choice of a person to load.
    PersonMainTRee->blockSignals(true);
}

void TPersonMainFormDlg::buildPersonList() {
    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("PersonPanel"));
    // The selector matches only the widget with this object name, so the child list and buttons
    // keep their own look.
    strip->setStyleSheet(QStringLiteral("#PersonPanel { background: rgb(226,226,255); }"));
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(8, 6, 8, 6);

    PersonMainTRee = new QTreeWidget(strip);
    PersonMainTRee->setObjectName(QStringLiteral("PersonMainTRee"));
    PersonMainTRee->setAccessibleName(QStringLiteral("Personen des Antrags"));
    PersonMainTRee->setHeaderLabels({QStringLiteral("Person"), QStringLiteral("Name"),
                                     QStringLiteral("Vorname"), QStringLiteral("Geburtsdatum"),
                                     QStringLiteral("Index")});
    PersonMainTRee->setColumnHidden(IndexColumn, true);
    PersonMainTRee->setRootIsDecorated(false);
    PersonMainTRee->setUniformRowHeights(true);
    PersonMainTRee->setAllColumnsShowFocus(true);
    PersonMainTRee->setSelectionMode(QAbstractItemView::SingleSelection);
    PersonMainTRee->setFixedHeight(118);
    PersonMainTRee->header()->setStretchLastSection(false);
    PersonMainTRee->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    PersonMainTRee->header()->setSectionResizeMode(FirstNameColumn, QHeaderView::Stretch);
    PersonMainTRee->setColumnWidth(TypeColumn, 150);
    PersonMainTRee->setColumnWidth(NameColumn, 220);
    PersonMainTRee->setColumnWidth(FirstNameColumn, 220);
    PersonMainTRee->setColumnWidth(BirthdayColumn, 110);
    layout->addWidget(PersonMainTRee, 1);
    // Only a user's choice reaches this, because fillList and focusRow change the current item
    // with signals blocked. A null current item, as when the list is cleared, loads nothing.
    connect(PersonMainTRee, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current) loadPerson();
    });

    auto* buttons = new QVBoxLayout;
    NewButton = new QPushButton(QStringLiteral("&Neu"), strip);
    NewButton->setObjectName(QStringLiteral("NewButton"));
    NewButton->setToolTip(QStringLiteral("Weitere Person hinzufügen (Alt+N)"));
    DeleteButton = new QPushButton(QStringLiteral("&Löschen"), strip);
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    DeleteButton->setToolTip(QStringLiteral("Ausgewählte Person löschen (Alt+L)"));
    for (QPushButton* b : {NewButton, DeleteButton}) {
        b->setMinimumWidth(96);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(NewButton, &QPushButton::clicked, this, &TPersonMainFormDlg::addPerson);
    // The filter lets eventFilter swallow the second press of a double click before it can emit
    // clicked.
    NewButton->installEventFilter(this);
    connect(DeleteButton, &QPushButton::clicked, this, &TPersonMainFormDlg::deletePerson);

    // Between the header and the pages, so that the list stays in view on every page.
    if (auto* frame = qobject_cast<QBoxLayout*>(this->layout())) frame->insertWidget(1, strip);
}

// An index outside the eight pages yields an empty title. For page 1 and the display name "Name
// Vorname" the title is "Personen - Name Vorname - Krankenversicherung Seite 1".
QString TPersonMainFormDlg::titleOf(int index) const {
    if (index < 0 || index >= kPageTotal) return QString();
    return QStringLiteral("Personen - ") + m_displayName + QString::fromUtf8(kPages[index].suffix);
}

// Both paths end with the list filled for the open application and a row focused without loading;
// loadPerson then loads that row once.
void TPersonMainFormDlg::loadCurrentPage() {
    // The list belongs to the application it was filled for; after another application was opened,
    // a kept list would send every write to a person of the other one.
    if (!m_shown || m_listApplication != openApplication()) {
        m_shown = true;
        showFirst();
    } else {
        // Names change elsewhere too (the applicant's in the applicant dialog): the list is read
        // afresh, keeping the selected person.
        const QString selected = m_person;
        fillList();
        int position = 0;
        // If the selected person is no longer listed, position stays 0 and the first row is
        // focused.
        for (int i = 0; i < PersonMainTRee->topLevelItemCount(); ++i)
            if (PersonMainTRee->topLevelItem(i)->text(IndexColumn) == selected) position = i;
        focusRow(position, false);
    }
    loadPerson();
    // Adding and deleting persons is offered on page 0 only.
    setPersonButtonsEnabled(currentPage() == 0);
}

void TPersonMainFormDlg::setPersonButtonsEnabled(bool enabled) {
    NewButton->setEnabled(enabled);
    DeleteButton->setEnabled(enabled);
}

// When no person could be loaded, every page is disabled, so its reset controls cannot be edited.
void TPersonMainFormDlg::setPagesEnabled(bool enabled) {
    for (int page = 0; page < pageCount(); ++page)
        pageWidget(page)->setEnabled(enabled);
}

// Used on the first show and after the open application changed. The stale controls are cleared
// before the list for the new application is read.
void TPersonMainFormDlg::showFirst() {
    resetPages();
    fillList();
    focusRow(0, false); // the page about to be shown loads it
}

// Runs inside a store::LoadScope, the same scope loadPerson opens, so the writes the pages declare
// are suspended while their controls are cleared. The income pages are not cleared here; loadPage
// replaces their content when a person loads.
void TPersonMainFormDlg::resetPages() {
    store::LoadScope resetting;
    m_personal->reset();
    m_insurance->reset();
    m_needs->reset();
}

void TPersonMainFormDlg::fillList() {
    // Signals stay blocked while the list is rebuilt, so clearing and adding rows never calls
    // loadPerson; the caller focuses a row afterwards.
    const QSignalBlocker block(PersonMainTRee);
    PersonMainTRee->clear();
    // Recorded so that loadCurrentPage can tell whether the list still belongs to the open
    // application.
    m_listApplication = openApplication();
    // Several partners or further persons keep the order in which they were added.
    store::Rows rows =
        store::select(QStringLiteral("SELECT PRS_IDENT, PRS_TYPE, PRS_NAME, PRS_VNAME, PRS_BIRTHDAY "
                                     "FROM PERSON WHERE PRS_INDEX_MAINHEADER=? "
                                     "ORDER BY PRS_TYPE, PRS_NUMBER"),
                      {m_listApplication});
    const QStringList types = typeNames();
    while (rows.next()) {
        auto* item = new QTreeWidgetItem(PersonMainTRee);
        const int type = rows.integer(QStringLiteral("PRS_TYPE"));
        // A type outside 0..2 shows an empty caption, but the number is still kept in UserRole,
        // where deletePerson checks it.
        item->setText(TypeColumn, type >= 0 && type < types.size() ? types.at(type) : QString());
        item->setData(TypeColumn, Qt::UserRole, type);
        item->setText(NameColumn, rows.text(QStringLiteral("PRS_NAME")));
        item->setText(FirstNameColumn, rows.text(QStringLiteral("PRS_VNAME")));
        item->setText(BirthdayColumn, store::formatDate(rows.date(QStringLiteral("PRS_BIRTHDAY"))));
        item->setText(IndexColumn, rows.text(QStringLiteral("PRS_IDENT")));
    }
}

// Clamps position into the list: with three rows, 5 becomes 2 and -1 becomes 0. An empty list
// leaves no current item, and a later loadPerson then resets and disables the pages. Because
// setting the item emits no signal here, load decides whether the person is loaded.
void TPersonMainFormDlg::focusRow(int position, bool load) {
    const int rows = PersonMainTRee->topLevelItemCount();
    QTreeWidgetItem* item = rows ? PersonMainTRee->topLevelItem(qBound(0, position, rows - 1)) : nullptr;
    {
        const QSignalBlocker block(PersonMainTRee);
        PersonMainTRee->setCurrentItem(item);
    }
    if (load) loadPerson();
}

void TPersonMainFormDlg::loadPerson() {
    // Everything set while loading, including the reset below, runs with writes suspended.
    store::LoadScope loading;
    QTreeWidgetItem* item = PersonMainTRee->currentItem();
    // -1 when no row is focused; refreshListRow, typeChanged and addPerson use this position.
    m_position = item ? PersonMainTRee->indexOfTopLevelItem(item) : -1;
    // m_person still names the previously shown person when prepare runs.
    m_personal->prepare();
    m_person = item ? item->text(IndexColumn) : QString();
    m_displayName =
        item ? item->text(NameColumn) + QLatin1Char(' ') + item->text(FirstNameColumn) : QString();
    refreshTitle();

    bool loaded = false;
    if (item) {
        // The join needs the person's MOREPOWER row and the open application. A person of another
        // application, or one without its MOREPOWER row, yields no row and is not loaded.
        store::Rows row =
            store::select(QStringLiteral("SELECT * FROM PERSON, MOREPOWER WHERE PRS_IDENT=? AND "
                                         "PRS_INDEX_MAINHEADER=? AND MOP_INDEX_PERSON=PRS_IDENT"),
                          {m_person, openApplication()});
        loaded = row.next() && m_personal->load(row, m_position);
        if (loaded) {
            // The age limit is set from the type the personal page shows, before the insurance
            // pages load their values.
            m_insurance->setAgeLimit(store::ageLimit(m_personal->shownType()));
            m_insurance->load(row);
            m_needs->load(row);
            // Each income page reads its own tables by the person key, not from this joined row.
            for (int page = kFirstIncomePage; page < kPageTotal; ++page)
                m_income->loadPage(page, m_person);
        }
    }
    if (!loaded) {
        // What the controls still hold belongs to the person shown before; none of it may be written
        // to this one.
        resetPages();
    }
    // Pages stay enabled only for a loaded person, so nothing can be typed for an empty or
    // unloadable row.
    setPagesEnabled(loaded);
}

// Re-reads only the name, first name and birth date of m_person. With no focused row (m_position
// -1) or no stored person it changes nothing.
void TPersonMainFormDlg::refreshListRow() {
    QTreeWidgetItem* item = PersonMainTRee->topLevelItem(m_position);
    store::Rows row = store::select(QStringLiteral("SELECT PRS_NAME, PRS_VNAME, PRS_BIRTHDAY FROM PERSON "
                                                   "WHERE PRS_IDENT=?"),
                                    {m_person});
    if (!item || !row.next()) return;
    item->setText(NameColumn, row.text(QStringLiteral("PRS_NAME")));
    item->setText(FirstNameColumn, row.text(QStringLiteral("PRS_VNAME")));
    item->setText(BirthdayColumn, store::formatDate(row.date(QStringLiteral("PRS_BIRTHDAY"))));
    m_displayName = item->text(NameColumn) + QLatin1Char(' ') + item->text(FirstNameColumn);
    refreshTitle();
}

void TPersonMainFormDlg::typeChanged() {
    // The pages are cleared before the refill, so no control holds the previous person's values
    // while the row at the old position is loaded.
    const int position = m_position;
    resetPages();
    fillList();
    focusRow(position, true);
}

// Example: a field holding a half-typed date is not acceptable, so the stored value of column is
// read and sent back unchanged. The column is pasted into the statement text, so it must be a
// PERSON column name given in code.
QVariant TPersonMainFormDlg::dateOrStored(const DateEdit* edit, const QString& column) const {
    if (edit->isAcceptable()) return store::dateValue(edit->date());
    const QVariant stored =
        store::selectValue(QStringLiteral("SELECT %1 FROM PERSON WHERE PRS_IDENT=?").arg(column), {m_person});
    return store::dateValue(store::readDate(stored));
}

// Returning true swallows the press, so the button never gets the click that would call addPerson.
// Example with a 400 ms interval: presses come at 1000 and 1250 ms, and the second, 250 ms after
// the first, is swallowed. The time is stored only for presses that pass, so a third press at 1450
// ms, 450 ms after the first, goes through.
bool TPersonMainFormDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == NewButton &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // The second press of a double click comes within the interval of the first.
        const quint64 at = static_cast<QMouseEvent*>(event)->timestamp();
        const bool second = event->type() == QEvent::MouseButtonDblClick ||
                            (m_newPressedAt && at - *m_newPressedAt <
                                                   quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
        if (second) return true;
        m_newPressedAt = at;
    }
    return DataDialog::eventFilter(watched, event);
}

void TPersonMainFormDlg::addPerson() {
    // One click, one person: no click reaches "Neu" while its person is being inserted.
    NewButton->setEnabled(false);
    // The guard restores both buttons on every return path, including the early ones.
    const auto enableAgain = qScopeGuard([this] { setPersonButtonsEnabled(currentPage() == 0); });
    const QString application = openApplication();
    if (application.isEmpty()) {
        store::Messages::information(
            QStringLiteral("Es ist kein Antrag geöffnet. Bitte öffnen oder erstellen Sie "
                           "zuerst einen Antrag."));
        return;
    }
    store::Rows highest = store::select(
        QStringLiteral("SELECT MAX(PRS_NUMBER) FROM PERSON WHERE PRS_INDEX_MAINHEADER=?"), {application});
    if (!highest.ok()) return;
    // n is the highest PRS_NUMBER of the application, and 0 when it has no persons, because a NULL
    // maximum converts to 0.
    const int n = highest.next() ? highest.query().value(0).toInt() : 0;
    const QString id = TMainObject::NewRowIdent();
    if (id.isEmpty()) {
        store::reportDatabaseError(QStringLiteral("Es konnte keine neue Kennung erzeugt werden."));
        return;
    }
    resetPages();
    // A person without its additional-needs row could never be shown, so both rows come together, and
    // its first answers with them.
    const bool added = store::inTransaction([&] {
        // The new person is numbered n + 1 and is a partner only when the highest number is 1.
        // With just the applicant numbered 1, the new person becomes partner number 2; the person
        // after number 2 becomes a further person numbered 3.
        return store::insertPerson(id, application, n == 1 ? int(Partner) : int(FurtherPerson), n + 1) &&
               store::execute(
                   QStringLiteral("INSERT INTO MOREPOWER (MOP_IDENT,MOP_INDEX_MAINHEADER,MOP_INDEX_PERSON) "
                                  "VALUES (?, ?, ?)"),
                   {id, application, id});
    });
    // The list is read again whether or not the insert succeeded. On failure the previously shown
    // position is loaded again; on success the new person's row, found by its key, is loaded.
    fillList();
    int position = m_position;
    if (added) {
        for (int row = 0; row < PersonMainTRee->topLevelItemCount(); ++row)
            if (PersonMainTRee->topLevelItem(row)->text(IndexColumn) == id) position = row;
    }
    focusRow(position, true);
}

void TPersonMainFormDlg::deletePerson() {
    QTreeWidgetItem* item = PersonMainTRee->currentItem();
    if (!item) return;
    const int position = PersonMainTRee->indexOfTopLevelItem(item);
    const QString person = item->text(IndexColumn);
    // The first row is the applicant; a row of type 0 elsewhere or the application's own key is one too.
    if (position == 0 || item->data(TypeColumn, Qt::UserRole).toInt() == Applicant ||
        person == openApplication()) {
        store::Messages::information(QStringLiteral("Der/Die Antragsteller(in) kann nicht gelöscht werden!"));
        return;
    }
    if (!store::Messages::confirmYesCancel(
            QStringLiteral("ACHTUNG!\nSind Sie sicher, dass Sie die ausgewählte "
                           "Person löschen wollen?\n\nAlle gesammelten "
                           "Informationen werden unwiederbringlich gelöscht!")))
        return;
    // All or nothing: a failing statement must not leave a person without its rows, or rows without it.
    const bool deleted = store::deletePerson(person);
    // After a deletion the first row is loaded; after a failure the same row is loaded again, so
    // the pages show what is stored.
    fillList();
    focusRow(deleted ? 0 : position, true);
}
