/*
 * Builds and loads two pages of the assets dialog: exemption orders (page 0) and retirement
 * provision (page 7). On page 0, loadFreePage rebuilds one row per person of the application, each
 * with a count spin box. A change by the user goes through FreeCountChange into VERFREE, and then
 * FreeJointSave writes the applicant, partner and joint counts to VERMAIN. Writes are skipped
 * while store::isLoading() or m_freeLoading is set, so filling the page does not write anything
 * back. On page 7, a yes to the exemption question shows a nested question, and a yes there shows
 * a fixed person list; the grid stores that list through custom save and load functions, which
 * also refresh the owner names in VERMAIN.
 */
#include "VermoegenMain.h"
#include "VermoegenMainPages.h"

#include "FixedGrid.h"
#include "PageBuilder.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TabLeavingGrid.h"
#include "YesNoPair.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The columns of the exemption-orders table.
enum FreeColumn { FreeName, FreeCount, FreePerson, FreeType };

// A question with its "Ja" and "Nein" on one line of `grid`.
YesNoPair* questionRow(QGridLayout* grid, int row, const QString& text, const QString& code,
                       YesNoPair::Form form, QWidget* parent, QLabel** caption = nullptr) {
    // Every widget's object name is `code` plus a fixed suffix (Label, Yes, No). Both boxes carry
    // the question text as their accessible description, so each answer is read together with its
    // question.
    QLabel* label = forms::question(text, parent, code + QStringLiteral("Label"));
    QCheckBox* yes = forms::checkBox(code + QStringLiteral("Yes"), QStringLiteral("Ja"), parent);
    QCheckBox* no = forms::checkBox(code + QStringLiteral("No"), QStringLiteral("Nein"), parent);
    for (QCheckBox* box : {yes, no})
        box->setAccessibleDescription(text);
    // The label goes in column 0 and the two boxes in columns 1 and 2, aligned to the top so they
    // stay level with the first line of a long question.
    grid->addWidget(label, row, 0);
    grid->addWidget(yes, row, 1, Qt::AlignTop);
    grid->addWidget(no, row, 2, Qt::AlignTop);
    // The caption pointer is optional; when it is null, the label is not handed back.
    if (caption)
        *caption = label;
    return new YesNoPair(yes, no, form, parent);
}

} // namespace

// ---- Page 0: exemption orders --------------------------------------------------------------------

QWidget* TVermoegenMainDlg::createFreePage() {
    QWidget* content = forms::pageContent(QStringLiteral("TabSheet1"));
    auto* layout = static_cast<QVBoxLayout*>(content->layout());
    QGroupBox* group = forms::groupBox(QStringLiteral("FreeGroup"), QString(), content);
    auto* grid = new QGridLayout(group);
    // Column 0 takes all spare width, which pushes the Ja and Nein boxes to the right edge.
    grid->setColumnStretch(0, 1);
    // The question text comes from the shared page table at kFreePage, while the boxes take the
    // code Free.
    YesNoPair* pair = questionRow(grid, 0, assets::assetPages().at(kFreePage).question, QStringLiteral("Free"),
                                  YesNoPair::Exclusive, group);
    layout->addWidget(group);

    // The panel holds the list and the joint count; FreeAnswerChange shows it only while the
    // answer is yes.
    m_freePanel = new QWidget(content);
    m_freePanel->setObjectName(QStringLiteral("FreePanel"));
    auto* panel = new QVBoxLayout(m_freePanel);
    panel->setContentsMargins(0, 0, 0, 0);
    // The grid has four columns: the visible name and count, and two hidden columns holding the
    // person's identifier and type, which FreeCountChange and FreeJointSave read back.
    m_freeGrid = new TabLeavingGrid(0, 4, m_freePanel);
    m_freeGrid->setObjectName(QStringLiteral("FreeGrid"));
    m_freeGrid->setAccessibleName(QStringLiteral("Freistellungsaufträge je Person"));
    m_freeGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Name, Vorname"), QStringLiteral("Anzahl"), QStringLiteral("PRS_IDENT"), QStringLiteral("PRS_TYPE")});
    m_freeGrid->setColumnHidden(FreePerson, true);
    m_freeGrid->setColumnHidden(FreeType, true);
    m_freeGrid->horizontalHeader()->setSectionResizeMode(FreeName, QHeaderView::Stretch);
    m_freeGrid->setColumnWidth(FreeCount, 120);
    m_freeGrid->verticalHeader()->setDefaultSectionSize(26);
    // Cells are not edited in place; each count is edited through a spin box that loadFreePage
    // places into its cell.
    m_freeGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_freeGrid->setMinimumHeight(260);
    panel->addWidget(m_freeGrid);

    auto* joint = new QHBoxLayout;
    QLabel* jointLabel = forms::label(QStringLiteral("Antragsteller(in) und Partner(in) gemeinsam"), m_freePanel,
                                      QStringLiteral("FreeJointLabel"));
    m_freeJoint = new QSpinBox(m_freePanel);
    m_freeJoint->setObjectName(QStringLiteral("FreeJointEdit"));
    // The joint count has the same 0 to 999 range as each person's count.
    m_freeJoint->setRange(0, 999);
    jointLabel->setBuddy(m_freeJoint);
    joint->addWidget(jointLabel);
    joint->addWidget(m_freeJoint);
    joint->addStretch(1);
    panel->addLayout(joint);
    layout->addWidget(m_freePanel, 1);
    layout->addStretch(0);

    // Written on every change a user makes, and once more when the field is left.
    connect(m_freeJoint, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
        // This check, like the one on editingFinished, keeps a running load from writing the joint
        // count back to VERMAIN.
        if (!store::isLoading() && !m_freeLoading)
            FreeJointSave();
    });
    connect(m_freeJoint, &QSpinBox::editingFinished, this, [this] {
        if (!store::isLoading() && !m_freeLoading)
            FreeJointSave();
    });

    // The pair is kept in m_answers under this page's index, and its onChange only toggles the
    // panel.
    pair->onChange([this](bool yes) { FreeAnswerChange(yes); });
    m_answers[kFreePage] = pair;
    return content;
}

// Only the visibility changes: stored counts stay as they are when the answer turns to Nein.
void TVermoegenMainDlg::FreeAnswerChange(bool yes) { m_freePanel->setVisible(yes); }

void TVermoegenMainDlg::loadFreePage() {
    ensureAnswers();
    // The flag stays set until the last row is built, so no count change made during the rebuild
    // is saved.
    m_freeLoading = true;
    // The count fields of the last reading go at once, not later: no change may reach a row that is gone.
    for (int row = 0; row < m_freeGrid->rowCount(); ++row)
        delete m_freeGrid->cellWidget(row, FreeCount);
    // Dropping the rows removes their items; the spin boxes were deleted just before.
    m_freeGrid->setRowCount(0);
    // There is one row per person of the application, ordered by PRS_NUMBER and then PRS_TYPE. The
    // LEFT JOIN keeps persons who have no VERFREE row yet.
    store::Rows persons = store::select(
        QStringLiteral("SELECT PRS_IDENT, PRS_NAME, PRS_VNAME, PRS_TYPE, FRA_COUNT FROM PERSON "
                       "LEFT JOIN VERFREE ON FRA_INDEX_PERSON=PRS_IDENT "
                       "WHERE PRS_INDEX_MAINHEADER=? ORDER BY PRS_NUMBER, PRS_TYPE"),
        {assets::applicationKey()});
    while (persons.next()) {
        const int row = m_freeGrid->rowCount();
        m_freeGrid->insertRow(row);
        m_freeGrid->setItem(row, FreeName,
                            new QTableWidgetItem(persons.text(QStringLiteral("PRS_NAME")) + QStringLiteral(", ") +
                                                 persons.text(QStringLiteral("PRS_VNAME"))));
        m_freeGrid->setItem(row, FreePerson, new QTableWidgetItem(persons.text(QStringLiteral("PRS_IDENT"))));
        m_freeGrid->setItem(row, FreeType,
                            new QTableWidgetItem(QString::number(persons.integer(QStringLiteral("PRS_TYPE")))));
        auto* count = new QSpinBox(m_freeGrid);
        // Object names follow the row: FreeCount0, FreeCount1, and so on.
        count->setObjectName(QStringLiteral("FreeCount%1").arg(row));
        count->setRange(0, 999);
        count->setAccessibleName(QStringLiteral("Anzahl ") + m_freeGrid->item(row, FreeName)->text());
        count->setValue(persons.integer(QStringLiteral("FRA_COUNT")));
        // An empty item sits under the spin box, so the cell still has an item of its own.
        m_freeGrid->setItem(row, FreeCount, new QTableWidgetItem);
        m_freeGrid->placeInCell(row, FreeCount, count);
        // The row index is captured when the row is built. It stays valid until the next load,
        // which deletes these spin boxes before it drops the rows.
        connect(count, qOverload<int>(&QSpinBox::valueChanged), this, [this, row](int value) {
            if (!store::isLoading() && !m_freeLoading)
                FreeCountChange(row, value);
        });
    }
    m_freeLoading = false;
}

void TVermoegenMainDlg::FreeCountChange(int row, int count) {
    // The person is read from the hidden column. With no open application or no person identifier,
    // nothing is written.
    const QString person = m_freeGrid->item(row, FreePerson)->text();
    if (assets::applicationKey().isEmpty() || person.isEmpty())
        return;
    // A count that cannot be stored is said at once; the field keeps what the user typed.
    const QVariant existing =
        store::selectValue(QStringLiteral("SELECT FRA_IDENT FROM VERFREE WHERE FRA_INDEX_PERSON=?"), {person});
    // If the person already has a VERFREE row, it is updated; otherwise a row with a new
    // identifier is inserted. Example: a first count of 2 inserts a row, and a later change to 3
    // updates that same row.
    const bool stored =
        existing.isValid()
            ? store::execute(QStringLiteral("UPDATE VERFREE SET FRA_COUNT=? WHERE FRA_INDEX_PERSON=?"), {count, person})
            : store::execute(QStringLiteral("INSERT INTO VERFREE (FRA_IDENT, FRA_INDEX_PERSON, FRA_COUNT) VALUES (?, ?, ?)"),
                             {TMainObject::NewRowIdent(), person, count});
    // The totals in VERMAIN are refreshed only after the person's own count was stored.
    if (stored)
        FreeJointSave();
}

bool TVermoegenMainDlg::FreeJointSave() {
    const QString application = assets::applicationKey();
    // Nothing is written unless the open application is the one the answers were loaded for
    // (m_answersFor), so one application's totals never land in another.
    if (application.isEmpty() || m_answersFor != application)
        return false;
    // The applicant's and the partner's counts are found by their type, wherever the numbering puts them.
    int applicant = 0;
    int partner = 0;
    bool applicantSeen = false;
    bool partnerSeen = false;
    for (int row = 0; row < m_freeGrid->rowCount(); ++row) {
        // Type 0 counts as the applicant and type 1 as the partner. Only the first row of each
        // type is used, and other types are ignored. Example: rows of types 0, 2, 1 with counts 1,
        // 4, 2 give applicant 1 and partner 2.
        const int type = m_freeGrid->item(row, FreeType)->text().toInt();
        const auto* spin = qobject_cast<QSpinBox*>(m_freeGrid->cellWidget(row, FreeCount));
        // A row without a spin box counts as 0.
        const int count = spin ? spin->value() : 0;
        if (type == 0 && !applicantSeen) {
            applicant = count;
            applicantSeen = true;
        } else if (type == 1 && !partnerSeen) {
            partner = count;
            partnerSeen = true;
        }
    }
    // VEM_FREE_ALL takes the joint spin box; the result of the update is returned to the caller.
    return store::execute(QStringLiteral("UPDATE VERMAIN SET VEM_FREE_MAINPERSON=?, VEM_FREE_PARTNER=?, VEM_FREE_ALL=? "
                                         "WHERE VEM_INDEX_MAINHEADER=?"),
                          {applicant, partner, m_freeJoint->value(), application});
}

// ---- Page 7: retirement provision ----------------------------------------------------------------

QWidget* TVermoegenMainDlg::createPensionPage() {
    QWidget* content = forms::pageContent(QStringLiteral("TabSheet8"));
    auto* layout = static_cast<QVBoxLayout*>(content->layout());

    QGroupBox* group = forms::groupBox(QStringLiteral("RvFreeGroup"), QString(), content);
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(0, 1);
    // The exemption pair becomes the page's registered answer, and RvRenteChange checks it.
    YesNoPair* exempt = questionRow(grid, 0,
                                    QStringLiteral("Sind Sie oder in der Bedarfsgemeinschaft lebende Personen von der "
                                                   "Rentenversicherungspflicht befreit?"),
                                    QStringLiteral("RvFree"), YesNoPair::Exclusive, group);
    // The nested question sits in a panel indented by 24 pixels under the exemption question;
    // RvFreeChange shows the panel only on yes.
    m_rvRentePanel = new QWidget(group);
    m_rvRentePanel->setObjectName(QStringLiteral("RvRentePanel"));
    auto* rente = new QGridLayout(m_rvRentePanel);
    rente->setContentsMargins(24, 0, 0, 0);
    rente->setColumnStretch(0, 1);
    m_rvRente = questionRow(rente, 0, QStringLiteral("Dienen die vorangegangenen Geldanlagen der Alterssicherung?"),
                            QStringLiteral("RvRente"), YesNoPair::Exclusive, m_rvRentePanel);
    grid->addWidget(m_rvRentePanel, 1, 0, 1, 3);
    layout->addWidget(group);

    auto* listRow = new QHBoxLayout;
    // The single column holds a person identifier (CellKind::PersonIdent), which is stored in
    // RVP_INDEX_PERSON.
    GridColumn person;
    person.caption = QStringLiteral("Personen");
    person.field = QStringLiteral("RVP_INDEX_PERSON");
    person.kind = CellKind::PersonIdent;
    person.width = 300;
    // The grid has a fixed number of rows (assets::kGridRows), and loadPensionList fills no more
    // than the grid's row count.
    m_rvPersonGrid = new FixedGrid(assets::kGridRows, {person}, content);
    m_rvPersonGrid->setObjectName(QStringLiteral("RvPersonGrid"));
    m_rvPersonGrid->setAccessibleName(QStringLiteral("Von der Rentenversicherungspflicht befreite Personen"));
    m_rvPersonGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_rvPersonGrid->setMinimumHeight(220);
    m_rvPersonGrid->setMaximumWidth(520);
    listRow->addWidget(m_rvPersonGrid, 1);
    auto* side = new QVBoxLayout;
    auto* clearRow = forms::clearButton(false, QStringLiteral("RvPersonClearRowButton"),
                                        QStringLiteral("Inhalt der aktuellen Zeile löschen"), content);
    auto* clearAll = forms::clearButton(true, QStringLiteral("RvPersonClearAllButton"),
                                        QStringLiteral("Inhalt der gesamten Tabelle löschen"), content);
    side->addWidget(clearRow);
    side->addWidget(clearAll);
    side->addStretch(1);
    listRow->addLayout(side);
    listRow->addStretch(1);
    layout->addLayout(listRow, 1);
    // Both buttons act on this grid through the dialog's shared clearing methods.
    connect(clearRow, &QToolButton::clicked, this, [this] { ClearGridRow(m_rvPersonGrid); });
    connect(clearAll, &QToolButton::clicked, this, [this] { ClearGridAll(m_rvPersonGrid); });

    QGroupBox* taxGroup = forms::groupBox(QStringLiteral("RvTaxGroup"), QString(), content);
    auto* tax = new QGridLayout(taxGroup);
    tax->setColumnStretch(0, 1);
    // This question uses YesNoPair::Complementary, where the two questions above use Exclusive,
    // and no change handler is attached to it.
    m_rvTax = questionRow(tax, 0,
                          QStringLiteral("Verfügen Sie oder in der Bedarfsgemeinschaft lebene Personen über steuerlich "
                                         "gefördertes Altersvorsorgevermögen?"),
                          QStringLiteral("RvTax"), YesNoPair::Complementary, taxGroup);
    layout->addWidget(taxGroup);
    layout->addStretch(0);

    // Handlers are attached first, then the exemption pair is registered as the page's answer, and
    // only then does the list get its storage.
    exempt->onChange([this](bool yes) { RvFreeChange(yes); });
    m_rvRente->onChange([this](bool yes) { RvRenteChange(yes); });
    m_answers[kPensionPage] = exempt;
    setupPensionList();
    return content;
}

void TVermoegenMainDlg::RvFreeChange(bool yes) {
    // Any change to the exemption answer resets the nested question to Nein and hides the list.
    // The list only comes back when the nested question is answered yes again.
    m_rvRentePanel->setVisible(yes);
    m_rvRente->noBox()->setChecked(true);
    m_rvPersonGrid->hide();
}

void TVermoegenMainDlg::RvRenteChange(bool yes) {
    // The list belongs to exempt persons only, also when the stored answers say otherwise.
    m_rvPersonGrid->setVisible(yes && m_answers.at(kPensionPage)->yes());
}

void TVermoegenMainDlg::setupPensionList() {
    // The list is stored in VERRVPERSON: each row is keyed by RVP_IDENT, tied to its application
    // through RVP_INDEX_MAINHEADER and ordered by RVP_NUMBER.
    GridStorage storage;
    storage.table = QStringLiteral("VERRVPERSON");
    storage.identColumn = QStringLiteral("RVP_IDENT");
    storage.applicationColumn = QStringLiteral("RVP_INDEX_MAINHEADER");
    storage.numberColumn = QStringLiteral("RVP_NUMBER");
    // A function is passed rather than a value, so the key is read each time the grid needs it.
    storage.application = assets::applicationKey;
    // A row counts as filled when its person cell is not blank.
    storage.filled = [this](int row) { return !m_rvPersonGrid->text(row, 0).trimmed().isEmpty(); };
    storage.customSave = [this](FixedGrid& grid) { return savePensionList(grid); };
    storage.customLoad = [this](FixedGrid& grid) { loadPensionList(grid); };
    m_rvPersonGrid->setStorage(storage);
}

bool TVermoegenMainDlg::savePensionList(FixedGrid& grid) {
    // Runs inside the grid's one transaction: the list and the names in VERMAIN change together.
    // Always for the application the list was read for, whichever is open now.
    const QString application = grid.loadedApplication();
    if (application.isEmpty())
        return true; // nothing belongs to no application
    // Replaces the whole list: it deletes every stored row of the application, then inserts the
    // non-blank rows with their grid row as RVP_NUMBER. Any failed statement returns false at
    // once. Example: persons in rows 0 and 3 are stored with numbers 0 and 3.
    if (!store::execute(QStringLiteral("DELETE FROM VERRVPERSON WHERE RVP_INDEX_MAINHEADER=?"), {application},
                        store::OnError::Ignore))
        return false;
    for (int row = 0; row < grid.rowCount(); ++row) {
        const QString person = grid.text(row, 0).trimmed();
        if (person.isEmpty())
            continue;
        if (!store::execute(QStringLiteral("INSERT INTO VERRVPERSON (RVP_IDENT, RVP_INDEX_MAINHEADER, "
                                           "RVP_INDEX_PERSON, RVP_NUMBER) VALUES (?, ?, ?, ?)"),
                            {TMainObject::NewRowIdent(), application, person, row}, store::OnError::Ignore))
            return false;
    }
    // The owner names are read back from the rows just inserted, so VEM_RV_FREE_OWNER matches the
    // stored list.
    return store::execute(QStringLiteral("UPDATE VERMAIN SET VEM_RV_FREE_OWNER=? WHERE VEM_INDEX_MAINHEADER=?"),
                          {storedPensionOwners(application), application}, store::OnError::Ignore);
}

void TVermoegenMainDlg::loadPensionList(FixedGrid& grid) {
    // Rows 0, 1, … in stored order; a person deleted since is left out.
    store::Rows rows = store::select(QStringLiteral("SELECT RVP_INDEX_PERSON FROM VERRVPERSON "
                                                    "JOIN PERSON ON PRS_IDENT=RVP_INDEX_PERSON "
                                                    "WHERE RVP_INDEX_MAINHEADER=? ORDER BY RVP_NUMBER"),
                                     {grid.loadedApplication()});
    // Stored rows fill grid rows from the top, so gaps close up: numbers 0 and 3 land in rows 0
    // and 1. Rows beyond the grid's count are not read.
    int row = 0;
    while (rows.next() && row < grid.rowCount())
        grid.setCell(row++, 0, rows.text(QStringLiteral("RVP_INDEX_PERSON")));
}

QString TVermoegenMainDlg::storedPensionOwners(const QString& application) {
    // The join leaves out persons that were deleted since, and the names come in RVP_NUMBER order.
    store::Rows rows = store::select(QStringLiteral("SELECT PRS_NAME, PRS_VNAME FROM VERRVPERSON "
                                                    "JOIN PERSON ON PRS_IDENT=RVP_INDEX_PERSON "
                                                    "WHERE RVP_INDEX_MAINHEADER=? ORDER BY RVP_NUMBER"),
                                     {application});
    // Each person adds "Name, Vorname / ", so two persons give two such parts in a row. An empty
    // list returns a single space.
    QString names;
    while (rows.next())
        names += rows.text(QStringLiteral("PRS_NAME")) + QStringLiteral(", ") + rows.text(QStringLiteral("PRS_VNAME")) +
                 QStringLiteral(" / ");
    return names.isEmpty() ? QStringLiteral(" ") : names;
}

void TVermoegenMainDlg::loadPensionPage() {
    // The list is loaded through the grid, which runs the custom load set up in setupPensionList.
    ensureAnswers();
    m_rvPersonGrid->load();
}
