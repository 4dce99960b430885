/*
 * Builds a four-page dialog for the household's shared details, each page created in the
 * constructor and paired with a loader. The community page links a yes/no pair to four reason
 * boxes and a justification memo. A WriteGroup maps these widgets to MEMBERSHIP columns for the
 * current application. Loading resets the widgets, then fills them from the stored row or, when
 * the row is missing, from the starting answers. The person lists and the lazily created details
 * dialog serve the other pages.
 */
#include "GemeinschaftMain.h"

#include "Application.h"
#include "MemberHelpDetails.h"
#include "PageBuilder.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "WriteGroup.h"
#include "YesNoPair.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

TGemeinschaftMainDlg::TGemeinschaftMainDlg(QWidget* parent)
    : DataDialog(kPanel, QStringLiteral("TGemeinschaftMainDlg"), parent)
{
    // Every page is built here, before any loader can run, so each loader can rely on the widgets
    // its create function made.
    addPage({QStringLiteral("Gemeinschaftliche Angaben"), 28, createCommunityPage(), [this] { loadCommunityPage(); }});
    addPage({QStringLiteral("Feststellung der Hilfebedürftigkeit"), 29, createHelpPage(), [this] { loadHelpPage(); }});
    addPage({QStringLiteral("Mehrbedarf für kostenaufwändige Ernährung"), 30, createFoodPage(),
             [this] { loadFoodPage(); }});
    addPage({QStringLiteral("Anspruch auf Kindergeld"), 31, createChildPage(), [this] { loadChildPage(); }});
}

// Returns an empty string when MainObject is null, which ensureMembershipRow treats as a failure.
QString TGemeinschaftMainDlg::application() { return MainObject ? MainObject->AntragIdent : QString(); }

TMemberHelpDetailsDlg* TGemeinschaftMainDlg::detailsDialog()
{
    // Created on first use with window() as its argument and kept in m_details, so later calls
    // reuse the same dialog.
    if (!m_details)
        m_details = new TMemberHelpDetailsDlg(window());
    return m_details;
}

// ---------------------------------------------------------------------------------------------------
// Persons of pages 1 and 2: "Name, Vorname", the identifier in a hidden column.

void TGemeinschaftMainDlg::fillPersons(QTreeWidget* list)
{
    // Stops clearing and refilling from emitting a selection signal for each change; the first
    // item is also made current while blocked, so no change signal reports it.
    const QSignalBlocker block(list);
    list->clear();
    // Persons are ordered by PRS_TYPE, then PRS_NUMBER; column 0 is the shown name and column 1
    // holds PRS_IDENT for selectedPerson.
    store::Rows rows = store::select(QStringLiteral("SELECT PRS_IDENT, PRS_NAME, PRS_VNAME FROM PERSON "
                                                    "WHERE PRS_INDEX_MAINHEADER=? ORDER BY PRS_TYPE, PRS_NUMBER"),
                                     {application()});
    while (rows.next()) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, rows.text(QStringLiteral("PRS_NAME")) + QStringLiteral(", ") +
                             rows.text(QStringLiteral("PRS_VNAME")));
        item->setText(1, rows.text(QStringLiteral("PRS_IDENT")));
    }
    // With no persons nothing is current, and both getters below then return an empty string.
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
}

QString TGemeinschaftMainDlg::selectedPerson(QTreeWidget* list)
{
    return list->currentItem() ? list->currentItem()->text(1) : QString();
}

QString TGemeinschaftMainDlg::selectedName(QTreeWidget* list)
{
    return list->currentItem() ? list->currentItem()->text(0) : QString();
}

// ---------------------------------------------------------------------------------------------------
// Page 0: the community of responsibility and support

namespace {

struct Reason {
    const char* name;
    const char* caption;
    const char* column;
};

// The order matters: m_memberBoxes[i] is built from kReasons[i], and the save and load loops use
// that index to pick the column.
const Reason kReasons[] = {
    {"MoreYearsBox", "leben länger als ein Jahr in einem gemeinsamen Haushalt", "MES_MEMBER_MOREYEARS"},
    {"WithChildBox", "leben mit (mindestens) einem gemeinsamen Kind zusammen", "MES_MEMBER_WITHCHILD"},
    {"WithOtherBox", "versorgen Kinder oder Angehörige im Haushalt", "MES_MEMBER_WITHOTHER"},
    {"WithMoneyBox", "sind befugt, über Einkommen oder Vermögen des anderen zu verfügen", "MES_MEMBER_WITHMONEY"},
};

// The row exists from the application's creation on; a damaged application gets it back, with its
// starting answer, before the first save of the page.
bool ensureMembershipRow()
{
    const QString app = MainObject ? MainObject->AntragIdent : QString();
    // Returns false without touching the store when there is no application; otherwise returns the
    // result of store::ensureApplicationRows.
    return !app.isEmpty() && store::ensureApplicationRows(app);
}

} // namespace

QWidget* TGemeinschaftMainDlg::createCommunityPage()
{
    QWidget* page = forms::pageContent(QStringLiteral("TabSheet1"));
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    QGroupBox* group = forms::groupBox(QStringLiteral("CommunityGroup"),
                                       QStringLiteral("Verantwortungs- und Einstehensgemeinschaft"), page);
    auto* g = new QVBoxLayout(group);
    auto* yes = new forms::WrappedCheckBox(QStringLiteral("MemberYes"), QStringLiteral("Meine Partnerin / mein Partner und ich"), group);
    g->addWidget(yes);
    for (const Reason& r : kReasons) {
        auto* reason = new forms::WrappedCheckBox(QString::fromUtf8(r.name), QString::fromUtf8(r.caption), group);
        reason->setContentsMargins(28, 0, 0, 0);
        // Only the inner box is kept; its parent widget is what MemberYesChange and
        // loadCommunityPage show and hide.
        m_memberBoxes << reason->box();
        g->addWidget(reason);
    }
    auto* no = new forms::WrappedCheckBox(
        QStringLiteral("MemberNo"),
        QStringLiteral("Ich lebe entgegen der gesetzlichen Vermutung NICHT in einer Verantwortungs- und "
                       "Einstehensgemeinschaft."),
        group);
    g->addWidget(no);
    m_descripMemo = forms::memo(QStringLiteral("DescripMemo"), group);
    m_descripLabel = forms::label(QStringLiteral("Umfassende Begründung, wie Dauer des Zusammenleben, mit Beweismitteln "
                                                 "wie Meldebescheinigung, Mietvertrag, Versicherungen u.s.w:"),
                                  group, QStringLiteral("DescripLabel"));
    m_descripLabel->setWordWrap(true);
    m_descripLabel->setBuddy(m_descripMemo);
    g->addWidget(m_descripLabel);
    g->addWidget(m_descripMemo);
    layout->addWidget(group);
    layout->addStretch(1);

    // Its change callback receives the yes state and passes it to MemberYesChange.
    m_member = new YesNoPair(yes->box(), no->box(), YesNoPair::Exclusive, this);
    m_member->onChange([this](bool ticked) { MemberYesChange(ticked); });

    auto* save = new WriteGroup(QStringLiteral("MEMBERSHIP"), QStringLiteral("MES_INDEX_MAINHEADER"), application, this);
    // Rows are matched on MES_INDEX_MAINHEADER against application(), and ensureMembershipRow is
    // registered to run before the writes.
    save->before(ensureMembershipRow).pair(m_member, QStringLiteral("MES_MEMBER_YES"), QStringLiteral("MES_MEMBER_NO"));
    // Assumes kReasons and m_memberBoxes have the same size and order.
    for (int i = 0; i < m_memberBoxes.size(); ++i)
        save->flag(m_memberBoxes.at(i), QString::fromUtf8(kReasons[i].column));
    save->memo(m_descripMemo, QStringLiteral("MES_DESCRIP"));
    return page;
}

void TGemeinschaftMainDlg::MemberYesChange(bool yes)
{
    for (QCheckBox* b : m_memberBoxes) {
        // Every change clears all reasons, so a switch to no and back to yes never brings back
        // earlier ticks.
        b->setChecked(false);
        b->parentWidget()->setVisible(yes);
    }
    // The justification shows only when yes is unticked, and the memo is emptied on every change,
    // including text typed for a denial.
    forms::setShown({m_descripLabel, m_descripMemo}, !yes);
    m_descripMemo->clear();
}

void TGemeinschaftMainDlg::loadCommunityPage()
{
    // What is stored, or for a missing row the starting answer it will be created with.
    m_member->set(false, false);
    // The reset comes first, so widgets filled for another application are not left showing when
    // this application has no row.
    for (QCheckBox* b : m_memberBoxes) {
        b->setChecked(false);
        b->parentWidget()->hide();
    }
    forms::setShown({m_descripLabel, m_descripMemo}, false);
    m_descripMemo->clear();
    store::Rows row = store::select(QStringLiteral("SELECT * FROM MEMBERSHIP WHERE MES_INDEX_MAINHEADER=?"), {application()});
    // When there is no row, only the yes/no pair takes the starting answers; the reasons and memo
    // keep their reset state.
    if (!row.next()) {
        const QVariantMap starting = store::startingAnswers(QStringLiteral("MEMBERSHIP"));
        m_member->set(starting.value(QStringLiteral("MES_MEMBER_YES")).toBool(),
                      starting.value(QStringLiteral("MES_MEMBER_NO")).toBool());
        return;
    }
    // In column order, with the rules running: both answers stored load as the denial.
    m_member->yesBox()->setChecked(row.flag(QStringLiteral("MES_MEMBER_YES")));
    for (int i = 0; i < m_memberBoxes.size(); ++i)
        m_memberBoxes.at(i)->setChecked(row.flag(QString::fromUtf8(kReasons[i].column)));
    m_member->noBox()->setChecked(row.flag(QStringLiteral("MES_MEMBER_NO")));
    m_descripMemo->setPlainText(row.text(QStringLiteral("MES_DESCRIP")));
}
