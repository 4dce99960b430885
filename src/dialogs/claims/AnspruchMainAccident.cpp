/*
 * Builds and runs the accident page of the claims dialog. It has an accident question for the
 * application, a list of the application's persons, and, for the selected person, an accident
 * answer with date, place, cohabitation and benefits questions, plus buttons that open detail
 * dialogs. The constructor builds the widgets, then declares the WriteGroups that store answers in
 * UHMAIN and MAINHEADER by application and in UNFMAIN by the selected person, and then empties the
 * person fields; both later steps use widgets that build creates. load refills the list and the
 * application answer, and personChange fills the person section from that person's first UNFMAIN
 * row. Clicks on the person's Ja or Nein insert or delete accident rows in a transaction, and each
 * detail dialog is created on first use.
 */
#include "AnspruchMainAccident.h"

#include "Editors.h"
#include "Messages.h"
#include "PageBuilder.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "UnfallArbeit.h"
#include "UnfallBehandlung.h"
#include "UnfallDetailDialog.h"
#include "UnfallMain.h"
#include "UnfallSonstig.h"
#include "UnfallTraeger.h"
#include "UnfallVerfahren.h"
#include "UnfallVerkehr.h"
#include "WriteGroup.h"
#include "YesNoPair.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// This is the character limit for the place, the cohabitant's name and the relationship.
constexpr int kMaxLength = 200;
constexpr int kIdentColumn = 1; // the hidden PRS_IDENT of a person row

// The checkbox carries its question as its accessible description, so each answer is read with the
// question it belongs to.
QCheckBox* box(const QString& name, const QString& caption, const QString& question, QWidget* parent) {
    QCheckBox* b = forms::checkBox(name, caption, parent);
    b->setAccessibleDescription(question);
    return b;
}

} // namespace

AnspruchAccidentPage::AnspruchAccidentPage(QObject* parent) : QObject(parent) {
    m_content = build();
    declareWrites();
    emptyState();
}

AnspruchAccidentPage::~AnspruchAccidentPage() {
    // A page whose content no dialog took over still owns it.
    if (m_content && !m_content->parent()) delete m_content;
}

QWidget* AnspruchAccidentPage::content() { return m_content; }

QString AnspruchAccidentPage::title() { return QStringLiteral("Ansprüche - Hilfebedürftigkeit durch Unfall"); }

// The key is empty when there is no MainObject, so every write keyed by the application gets an
// empty key then.
QString AnspruchAccidentPage::application() const { return MainObject ? MainObject->AntragIdent : QString(); }

// Returns the selected row's "Name, Vorname" text, which is passed to each detail dialog as its
// third argument.
QString AnspruchAccidentPage::displayName() const {
    QTreeWidgetItem* item = UnfallTree->currentItem();
    return item ? item->text(0) : QString();
}

QWidget* AnspruchAccidentPage::build() {
    QWidget* page = forms::pageContent(QStringLiteral("TabSheet3"));
    auto* layout = static_cast<QVBoxLayout*>(page->layout());

    // The accident question of the application.
    QGroupBox* top = forms::groupBox(QStringLiteral("UnfallGroup"), QString(), page);
    auto* topLayout = new QHBoxLayout(top);
    const QString accidentQuestion = QStringLiteral(
        "Wurde die Hilfebedürftigkeit einer in Ihrer Bedarfsgemeinschaft lebenden Person durch einen Unfall verursacht?");
    topLayout->addWidget(forms::question(accidentQuestion, top, QStringLiteral("UnfallQuestion")), 1);
    QCheckBox* unfYes = box(QStringLiteral("UHM_UNF_YES"), QStringLiteral("Ja"), accidentQuestion, top);
    QCheckBox* unfNo = box(QStringLiteral("UHM_UNF_NO"), QStringLiteral("Nein"), accidentQuestion, top);
    topLayout->addWidget(unfYes, 0, Qt::AlignTop);
    topLayout->addWidget(unfNo, 0, Qt::AlignTop);
    // m_unfall is the application-level answer; its onChange shows the person list only on yes.
    m_unfall = new YesNoPair(unfYes, unfNo, YesNoPair::Exclusive, this);
    layout->addWidget(top);

    // The persons beside the person's accident data.
    auto* middle = new QHBoxLayout;
    middle->setSpacing(12);
    UnfallTree = new QTreeWidget(page);
    UnfallTree->setObjectName(QStringLiteral("UnfallTree"));
    UnfallTree->setColumnCount(2);
    UnfallTree->setHeaderLabels({QStringLiteral("Name, Vorname"), QStringLiteral("Index")});
    // Hidden column 1 holds the person's PRS_IDENT, which personChange reads as the selected
    // person.
    UnfallTree->setColumnHidden(kIdentColumn, true);
    UnfallTree->setRootIsDecorated(false);
    UnfallTree->setFixedWidth(230);
    UnfallTree->setAccessibleName(QStringLiteral("Personen"));
    forms::keepSpace({UnfallTree});
    middle->addWidget(UnfallTree, 0);

    QGroupBox* person = forms::groupBox(QStringLiteral("PersonGroup"), QString(), page);
    auto* personLayout = new QVBoxLayout(person);
    const QString personQuestion =
        QStringLiteral("Trifft dieHilfebedürftigkeit durch Unfall auf die oben ausgewählte Person zu?");
    personLayout->addWidget(forms::question(personQuestion, person, QStringLiteral("PersonQuestion")));
    auto* answers = new QHBoxLayout;
    UnfallYesBox = box(QStringLiteral("UnfallYesBox"), QStringLiteral("Ja, Angaben zum Unfall:"), personQuestion, person);
    UnfallNoBox = box(QStringLiteral("UnfallNoBox"), QStringLiteral("Nein"), personQuestion, person);
    answers->addWidget(UnfallYesBox);
    answers->addSpacing(24);
    answers->addWidget(UnfallNoBox);
    answers->addStretch(1);
    personLayout->addLayout(answers);
    // m_accident is the answer for the selected person. Its onChange switches between
    // accidentYesChange and accidentNoChange.
    m_accident = new YesNoPair(UnfallYesBox, UnfallNoBox, YesNoPair::Exclusive, this);

    // This panel holds the date, the place and the cohabitation question. accidentYesChange shows
    // it and accidentNoChange hides it.
    m_detailPanel = new QWidget(person);
    m_detailPanel->setObjectName(QStringLiteral("AccidentPanel"));
    auto* detail = new QGridLayout(m_detailPanel);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setColumnStretch(1, 1);
    m_date = forms::dateEdit(QStringLiteral("UNF_DATE"), m_detailPanel);
    forms::warnWhenNoDate(m_date, QStringLiteral("Datum des Unfalls"));
    accident::addField(detail, QStringLiteral("Datum des Unfalls"), m_date)->setObjectName(QStringLiteral("DateLabel"));
    detail->setAlignment(m_date, Qt::AlignLeft);
    m_location = accident::memo(QStringLiteral("UNF_LOCATION"), m_detailPanel, 2);
    accident::limitLength(m_location, kMaxLength);
    accident::addField(detail, QStringLiteral("Ort des Unfalls"), m_location)->setObjectName(QStringLiteral("LocationLabel"));
    const QString cohabitation = QStringLiteral(
        "Lebte einer der Verursacher / Schädiger zum Zeitpunkt des Ereignisses mit dem geschädigten in häuslicher "
        "Gemeinschaft?");
    // rowCount() gives the next free grid row, so the question and its boxes go below the date and
    // the place, spanning both columns.
    detail->addWidget(forms::question(cohabitation, m_detailPanel, QStringLiteral("MembershipQuestion")),
                      detail->rowCount(), 0, 1, 2);
    auto* membershipRow = new QHBoxLayout;
    QCheckBox* withYes = box(QStringLiteral("UNF_MEMBERSHIP_YES"), QStringLiteral("Ja, mit:"), cohabitation, m_detailPanel);
    QCheckBox* withNo = box(QStringLiteral("UNF_MEMBERSHIP_NO"), QStringLiteral("Nein:"), cohabitation, m_detailPanel);
    membershipRow->addWidget(withYes);
    membershipRow->addSpacing(24);
    membershipRow->addWidget(withNo);
    membershipRow->addStretch(1);
    detail->addLayout(membershipRow, detail->rowCount(), 0, 1, 2);
    m_membership = new YesNoPair(withYes, withNo, YesNoPair::Exclusive, this);
    personLayout->addWidget(m_detailPanel);

    // The cohabitant's name and relationship are shown only while the cohabitation answer is yes.
    m_cohabitantPanel = new QWidget(person);
    m_cohabitantPanel->setObjectName(QStringLiteral("CohabitantPanel"));
    auto* cohabitant = new QGridLayout(m_cohabitantPanel);
    cohabitant->setContentsMargins(0, 0, 0, 0);
    cohabitant->setColumnStretch(1, 3);
    cohabitant->setColumnStretch(3, 2);
    m_name = forms::lineEdit(QStringLiteral("UNF_MEMBERSHIP_NAME"), m_cohabitantPanel);
    m_degree = forms::lineEdit(QStringLiteral("UNF_MEMBERSHIP_VERWANDT"), m_cohabitantPanel);
    m_name->setMaxLength(kMaxLength);
    m_degree->setMaxLength(kMaxLength);
    auto* nameLabel = forms::label(QStringLiteral("Name, Vorname"), m_cohabitantPanel);
    auto* degreeLabel = forms::label(QStringLiteral("Verwandt. -grad"), m_cohabitantPanel);
    nameLabel->setBuddy(m_name);
    degreeLabel->setBuddy(m_degree);
    cohabitant->addWidget(nameLabel, 0, 0);
    cohabitant->addWidget(m_name, 0, 1);
    cohabitant->addWidget(degreeLabel, 0, 2);
    cohabitant->addWidget(m_degree, 0, 3);
    personLayout->addWidget(m_cohabitantPanel);
    personLayout->addStretch(1);
    middle->addWidget(person, 1);
    layout->addLayout(middle);

    // Benefits already paid.
    m_benefitsPanel = forms::groupBox(QStringLiteral("BenefitsGroup"), QString(), page);
    auto* benefits = new QHBoxLayout(m_benefitsPanel);
    const QString benefitsQuestion =
        QStringLiteral("Wurden durch Krankenkassen und/oder Versicherungen bereits Leistungen erbracht?");
    benefits->addWidget(forms::question(benefitsQuestion, m_benefitsPanel, QStringLiteral("BenefitsQuestion")), 1);
    QCheckBox* paidYes = box(QStringLiteral("UNF_LEISTUNG_YES"), QStringLiteral("Ja"), benefitsQuestion, m_benefitsPanel);
    QCheckBox* paidNo = box(QStringLiteral("UNF_LEISTUNG_NO"), QStringLiteral("Nein"), benefitsQuestion, m_benefitsPanel);
    benefits->addWidget(paidYes, 0, Qt::AlignTop);
    benefits->addWidget(paidNo, 0, Qt::AlignTop);
    m_benefits = new YesNoPair(paidYes, paidNo, YesNoPair::Exclusive, this);
    layout->addWidget(m_benefitsPanel);

    // The detail dialogs.
    auto* buttons = new QGridLayout;
    buttons->setHorizontalSpacing(10);
    DetailsLabel = forms::question(QStringLiteral("Details zum Unfall/Schadenshergang"), page,
                                   QStringLiteral("DetailsLabel"));
    buttons->addWidget(DetailsLabel, 0, 0, 1, 3);
    // autoDefault is off, so pressing Return in a field does not press one of these buttons.
    const auto button = [page](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, page);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    UnfallMainButton = button("UnfallMainButton", QStringLiteral("1. Unfallhauptdaten"));
    UnfallVerfahrenButton = button("UnfallVerfahrenButton", QStringLiteral("2. Verfahrensdaten"));
    UnfallTraegerButton = button("UnfallTraegerButton", QStringLiteral("3. Leistungsträger"));
    UnfallDetailButton = button("UnfallDetailButton", QStringLiteral("4. Unfalldetails"));
    UnfallBehandlungButton = button("UnfallBehandlungButton", QStringLiteral("5. Behandlungen"));
    buttons->addWidget(UnfallMainButton, 1, 0);
    buttons->addWidget(UnfallVerfahrenButton, 1, 1);
    buttons->addWidget(UnfallTraegerButton, 1, 2);
    buttons->addWidget(UnfallDetailButton, 2, 0);
    buttons->addWidget(UnfallBehandlungButton, 2, 1);
    auto* note = forms::label(QStringLiteral("Nennung aller behandelnden Ärzte, Krankenhäuser..."), page,
                              QStringLiteral("BehandlungNote"));
    note->setWordWrap(true);
    buttons->addWidget(note, 2, 2);
    // Hidden buttons keep their places, so that the note stays beside "5. Behandlungen".
    forms::keepSpace({UnfallMainButton, UnfallVerfahrenButton, UnfallTraegerButton, UnfallDetailButton,
                      UnfallBehandlungButton, DetailsLabel});
    layout->addLayout(buttons);
    layout->addStretch(1);

    // The tab order follows the page from top to bottom: the application answer, the persons, the
    // person's fields, then the buttons.
    forms::tabChain({unfYes, unfNo, UnfallTree, UnfallYesBox, UnfallNoBox, m_date, m_location, withYes, withNo,
                     m_name, m_degree, paidYes, paidNo, UnfallMainButton, UnfallVerfahrenButton, UnfallTraegerButton,
                     UnfallDetailButton, UnfallBehandlungButton});

    // Each pair only changes visibility and enabled state through onChange. Rows are written only
    // on clicks on the person's boxes, through accidentYesClick and accidentNoClick.
    m_unfall->onChange([this](bool yes) { UnfallTree->setVisible(yes); });
    m_accident->onChange([this](bool yes) { yes ? accidentYesChange() : accidentNoChange(); });
    m_membership->onChange([this](bool yes) { yes ? membershipYesChange() : membershipNoChange(); });
    m_benefits->onChange([this](bool yes) { UnfallTraegerButton->setEnabled(yes); });

    // Selecting another person runs personChange inside a store::LoadScope, so the values it sets
    // count as loading rather than as edits.
    connect(UnfallTree, &QTreeWidget::currentItemChanged, this, [this] {
        store::LoadScope loading;
        personChange();
    });
    connect(UnfallYesBox, &QCheckBox::clicked, this, [this] { accidentYesClick(); });
    connect(UnfallNoBox, &QCheckBox::clicked, this, [this] { accidentNoClick(); });
    connect(UnfallMainButton, &QPushButton::clicked, this, [this] { openMainData(); });
    connect(UnfallVerfahrenButton, &QPushButton::clicked, this, [this] {
        proceedingsDialog()->Show(application(), m_person, displayName());
    });
    connect(UnfallTraegerButton, &QPushButton::clicked, this, [this] {
        insurersDialog()->Show(application(), m_person, displayName());
    });
    connect(UnfallDetailButton, &QPushButton::clicked, this, [this] { openDetails(); });
    connect(UnfallBehandlungButton, &QPushButton::clicked, this, [this] {
        treatmentsDialog()->Show(application(), m_person, displayName());
    });
    return page;
}

void AnspruchAccidentPage::declareWrites() {
    // The keys are read through lambdas when a write happens, so each write uses the application
    // and the person selected at that moment.
    const auto applicationKey = [this] { return application(); };
    const auto personKey = [this] { return m_person; };

    // The accident answer and its twins in the header, which decide whether the accident sheets are
    // printed. The hidden maintenance pair of page 0 is always "Nein".
    (new WriteGroup(QStringLiteral("UHMAIN"), QStringLiteral("UHM_INDEX_MAINHEADER"), applicationKey, this))
        ->pair(m_unfall, QStringLiteral("UHM_UNF_YES"), QStringLiteral("UHM_UNF_NO"))
        .value(QStringLiteral("UHM_UNTERHALT_YES"), [] { return false; })
        .value(QStringLiteral("UHM_UNTERHALT_NO"), [] { return true; })
        .before([this] {
            // An application imported without its claims row would otherwise lose every answer.
            return store::execute(
                QStringLiteral("INSERT INTO UHMAIN (UHM_IDENT, UHM_INDEX_MAINHEADER) SELECT ?, ? "
                               "WHERE NOT EXISTS (SELECT 1 FROM UHMAIN WHERE UHM_INDEX_MAINHEADER=?)"),
                {application(), application(), application()});
        })
        .also([this] {
            // MAINHEADER gets the accident answer together with fixed maintenance values (yes
            // false, no true), matching the hidden pair stored in UHMAIN.
            return store::execute(
                QStringLiteral("UPDATE MAINHEADER SET BDG_THIRD_UNFALL_YES=?, BDG_THIRD_UNFALL_NO=?, "
                               "BDG_UNTERH_YES=?, BDG_UNTERH_NO=? WHERE BDG_IDENT=?"),
                {m_unfall->yes(), m_unfall->no(), false, true, application()});
        });

    // Each UNFMAIN field gets its own group keyed by the selected person; only the cohabitation
    // and benefits pairs share a group.
    const QString table = QStringLiteral("UNFMAIN");
    const QString key = QStringLiteral("UNF_INDEX_PERSON");
    (new WriteGroup(table, key, personKey, this))->date(m_date, QStringLiteral("UNF_DATE"));
    (new WriteGroup(table, key, personKey, this))->memo(m_location, QStringLiteral("UNF_LOCATION"));
    (new WriteGroup(table, key, personKey, this))->text(m_name, QStringLiteral("UNF_MEMBERSHIP_NAME"));
    (new WriteGroup(table, key, personKey, this))->text(m_degree, QStringLiteral("UNF_MEMBERSHIP_VERWANDT"));
    (new WriteGroup(table, key, personKey, this))
        ->pair(m_membership, QStringLiteral("UNF_MEMBERSHIP_YES"), QStringLiteral("UNF_MEMBERSHIP_NO"))
        .pair(m_benefits, QStringLiteral("UNF_LEISTUNG_YES"), QStringLiteral("UNF_LEISTUNG_NO"));
}

void AnspruchAccidentPage::load() {
    // The application answer is reset, and the list is cleared with its signals blocked, so
    // removing items does not run personChange for each one.
    m_unfall->set(false, false);
    {
        const QSignalBlocker block(UnfallTree);
        UnfallTree->clear();
    }
    // m_person is cleared before emptyState, so the person's boxes stay disabled until a person is
    // selected.
    m_person.clear();
    emptyState();

    // Persons are ordered by PRS_TYPE and then PRS_NUMBER. The first one is selected while signals
    // are still blocked, so personChange runs only once, explicitly, at the end.
    store::Rows persons = store::select(
        QStringLiteral("SELECT * FROM PERSON WHERE PRS_INDEX_MAINHEADER=? ORDER BY PRS_TYPE, PRS_NUMBER"),
        {application()});
    {
        const QSignalBlocker block(UnfallTree);
        while (persons.next()) {
            auto* item = new QTreeWidgetItem(UnfallTree);
            item->setText(0, persons.text(QStringLiteral("PRS_NAME")) + QStringLiteral(", ") +
                                 persons.text(QStringLiteral("PRS_VNAME")));
            item->setText(kIdentColumn, persons.text(QStringLiteral("PRS_IDENT")));
        }
        if (UnfallTree->topLevelItemCount() > 0) UnfallTree->setCurrentItem(UnfallTree->topLevelItem(0));
    }

    store::Rows claims =
        store::select(QStringLiteral("SELECT * FROM UHMAIN WHERE UHM_INDEX_MAINHEADER=?"), {application()});
    // Without a UHMAIN row, the answer keeps the unset state from the reset above.
    if (claims.next()) {
        const bool yes = claims.flag(QStringLiteral("UHM_UNF_YES"));
        const bool no = claims.flag(QStringLiteral("UHM_UNF_NO"));
        // Neither answer stored shows neither: the accident question is unanswered.
        m_unfall->set(yes, no);
    }
    // The person list is shown only when the application answer is yes.
    UnfallTree->setVisible(m_unfall->yes());
    personChange();
}

void AnspruchAccidentPage::emptyState() {
    // Each person starts from this default: accident answer Nein and all fields empty.
    m_accident->set(false, true);
    m_date->setDate(QDate());
    m_location->clear();
    m_name->clear();
    m_degree->clear();
    // Without a person there is nothing the question could be answered for.
    UnfallYesBox->setEnabled(!m_person.isEmpty());
    UnfallNoBox->setEnabled(!m_person.isEmpty());
}

void AnspruchAccidentPage::personChange() {
    QTreeWidgetItem* item = UnfallTree->currentItem();
    m_person = item ? item->text(kIdentColumn) : QString();
    emptyState();
    // With no person selected, the page stays in its empty state.
    if (m_person.isEmpty()) return;
    // Only the first row in rowid order is read, and a stored row alone means the accident answer
    // is Ja.
    store::Rows row = store::select(QStringLiteral("SELECT * FROM UNFMAIN WHERE UNF_INDEX_PERSON=? ORDER BY rowid"),
                                    {m_person}, store::OnError::Ignore);
    if (!row.next()) return;
    m_accident->set(true, false);
    m_date->setDate(row.date(QStringLiteral("UNF_DATE")));
    m_location->setPlainText(row.text(QStringLiteral("UNF_LOCATION")));
    m_name->setText(row.text(QStringLiteral("UNF_MEMBERSHIP_NAME")));
    m_degree->setText(row.text(QStringLiteral("UNF_MEMBERSHIP_VERWANDT")));
    const bool withYes = row.flag(QStringLiteral("UNF_MEMBERSHIP_YES"));
    // Nein is ticked whenever Ja is not. Example: YES 0 and NO 0 gives (false, true); YES 1 keeps
    // NO as it was stored.
    m_membership->set(withYes, !withYes || row.flag(QStringLiteral("UNF_MEMBERSHIP_NO")));
    const bool paidYes = row.flag(QStringLiteral("UNF_LEISTUNG_YES"));
    m_benefits->set(paidYes, !paidYes || row.flag(QStringLiteral("UNF_LEISTUNG_NO")));
    // A judgment or a set accident kind in the stored row decides which buttons show, as
    // applyMainData describes.
    applyMainData(row.flag(QStringLiteral("UNF_ERSATZ_ISURTEIL")),
                  row.flag(QStringLiteral("UNF_IS_WORK")) || row.flag(QStringLiteral("UNF_IS_TRAFFIC")) ||
                      row.flag(QStringLiteral("UNF_IS_OTHER")));
}

void AnspruchAccidentPage::applyMainData(bool judgment, bool kindSet) {
    // A judgment (UNF_ERSATZ_ISURTEIL) hides the proceedings, insurers, details and treatments
    // buttons along with the benefits panel and the details label; without one they are shown.
    forms::setShown({UnfallVerfahrenButton, UnfallTraegerButton, UnfallDetailButton, UnfallBehandlungButton,
                     m_benefitsPanel, DetailsLabel},
                    !judgment);
    // A set kind (work, traffic or other) enables proceedings, details and treatments. Nothing is
    // disabled when no kind is set, and the insurers button is left as it was.
    if (kindSet)
        for (QPushButton* b : {UnfallVerfahrenButton, UnfallDetailButton, UnfallBehandlungButton})
            b->setEnabled(true);
}

void AnspruchAccidentPage::accidentYesChange() {
    // A fresh Ja shows the details, hides the cohabitant, sets both sub-answers to Nein and shows
    // every button. Only the main data button is enabled, because the others wait for the kind
    // that applyMainData checks after openMainData.
    m_detailPanel->show();
    m_cohabitantPanel->hide();
    m_membership->set(false, true);
    m_benefits->set(false, true);
    forms::setShown({m_benefitsPanel, DetailsLabel, UnfallMainButton, UnfallVerfahrenButton, UnfallTraegerButton,
                     UnfallDetailButton, UnfallBehandlungButton},
                    true);
    UnfallMainButton->setEnabled(true);
    for (QPushButton* b : {UnfallVerfahrenButton, UnfallTraegerButton, UnfallDetailButton, UnfallBehandlungButton})
        b->setEnabled(false);
    m_date->setDate(QDate());
    m_location->clear();
    m_name->clear();
    m_degree->clear();
}

void AnspruchAccidentPage::accidentNoChange() {
    // Everything below the person's answer is hidden, and cohabitation is reset to Nein. Stored
    // rows are only deleted by accidentNoClick.
    m_membership->set(false, true);
    forms::setShown({m_detailPanel, m_cohabitantPanel, m_benefitsPanel, DetailsLabel, UnfallMainButton,
                     UnfallVerfahrenButton, UnfallTraegerButton, UnfallDetailButton, UnfallBehandlungButton},
                    false);
}

void AnspruchAccidentPage::membershipYesChange() {
    // A cohabitant hides the benefits question, the details label and the insurers, details and
    // treatments buttons, and disables main data and proceedings.
    m_cohabitantPanel->show();
    forms::setShown({m_benefitsPanel, DetailsLabel, UnfallTraegerButton, UnfallDetailButton, UnfallBehandlungButton},
                    false);
    UnfallMainButton->setEnabled(false);
    UnfallVerfahrenButton->setEnabled(false);
}

void AnspruchAccidentPage::membershipNoChange() {
    // This restores the state of a fresh Ja without a cohabitant: main data enabled, proceedings
    // disabled, benefits reset to Nein, and the other buttons shown but disabled.
    m_cohabitantPanel->hide();
    UnfallMainButton->setEnabled(true);
    UnfallVerfahrenButton->setEnabled(false);
    forms::setShown({m_benefitsPanel, DetailsLabel}, true);
    m_benefits->set(false, true);
    forms::setShown({UnfallTraegerButton, UnfallDetailButton, UnfallBehandlungButton}, true);
    for (QPushButton* b : {UnfallTraegerButton, UnfallDetailButton, UnfallBehandlungButton})
        b->setEnabled(false);
}

void AnspruchAccidentPage::accidentYesClick() {
    // A click on the ticked answer changes nothing: it stays ticked, and its rule does not empty the fields.
    if (!UnfallYesBox->isChecked()) {
        m_accident->setSilently(true, false);
        return;
    }
    // One accident row per person: a second one would print every accident sheet twice.
    bool existed = false;
    // existed records whether the person already had a row. The result is true when a row existed
    // or the insert succeeded, and false when the select or the insert failed.
    const bool inserted = store::inTransaction([&] {
        store::Rows row =
            store::select(QStringLiteral("SELECT UNF_IDENT FROM UNFMAIN WHERE UNF_INDEX_PERSON=?"), {m_person});
        if (!row.ok()) return false;
        existed = row.next();
        return existed || store::execute(QStringLiteral("INSERT INTO UNFMAIN (UNF_IDENT,UNF_INDEX_MAINHEADER,"
                                                        "UNF_INDEX_PERSON) VALUES (?, ?, ?)"),
                                         {TMainObject::NewRowIdent(), application(), m_person});
    });
    // Only a fresh insert keeps what accidentYesChange set up. An existing row or a failure makes
    // the page reread the store, so a person who already has a row gets the stored values back
    // instead of emptied fields.
    if (inserted && !existed) return;
    // The row that is stored (or none) decides what the page shows.
    store::LoadScope loading;
    personChange();
}

void AnspruchAccidentPage::accidentNoClick() {
    // As with Ja, a click that unticks the ticked Nein only restores the boxes.
    if (!UnfallNoBox->isChecked()) {
        m_accident->setSilently(false, true);
        return;
    }
    const bool confirmed = store::Messages::confirmYesCancel(
        QStringLiteral("Wenn Sie diese Angabe auf \"Nein\" zurücksetzen, werden alle hinterlegten Daten gelöscht!\n"
                       "Wollen Sie fortfahren?"));
    // Deletion happens only after confirmation. The main row and the person's rows in UNFKFZ,
    // UNFOTHER and UNFHEALTH are deleted in one transaction, and the && chain stops at the first
    // failing statement.
    const bool deleted = confirmed && store::inTransaction([this] {
        return store::execute(QStringLiteral("DELETE FROM UNFMAIN WHERE UNF_INDEX_PERSON=?"), {m_person}) &&
               store::execute(QStringLiteral("DELETE FROM UNFKFZ WHERE UTR_INDEX_PERSON=?"), {m_person}) &&
               store::execute(QStringLiteral("DELETE FROM UNFOTHER WHERE UNS_INDEX_PERSON=?"), {m_person}) &&
               store::execute(QStringLiteral("DELETE FROM UNFHEALTH WHERE UNH_INDEX_PERSON=?"), {m_person});
    });
    if (deleted) return;
    // Nothing was deleted: the page shows again what is stored.
    store::LoadScope loading;
    personChange();
}

void AnspruchAccidentPage::openMainData() {
    // After Show returns, the main row is read again, so the buttons follow the judgment and kinds
    // entered in that dialog.
    mainDialog()->Show(application(), m_person, displayName());
    store::Rows row =
        store::select(QStringLiteral("SELECT * FROM UNFMAIN WHERE UNF_INDEX_PERSON=? ORDER BY rowid"), {m_person});
    if (!row.next()) return;
    applyMainData(row.flag(QStringLiteral("UNF_ERSATZ_ISURTEIL")),
                  row.flag(QStringLiteral("UNF_IS_WORK")) || row.flag(QStringLiteral("UNF_IS_TRAFFIC")) ||
                      row.flag(QStringLiteral("UNF_IS_OTHER")));
}

void AnspruchAccidentPage::openDetails() {
    store::Rows row =
        store::select(QStringLiteral("SELECT * FROM UNFMAIN WHERE UNF_INDEX_PERSON=? ORDER BY rowid"), {m_person});
    if (!row.next()) return;
    // Each accident kind set in the main row opens its own dialog in turn: work, then traffic,
    // then other. With no row or no kind set, nothing opens.
    const bool work = row.flag(QStringLiteral("UNF_IS_WORK"));
    const bool traffic = row.flag(QStringLiteral("UNF_IS_TRAFFIC"));
    const bool other = row.flag(QStringLiteral("UNF_IS_OTHER"));
    if (work) workDialog()->Show(application(), m_person, displayName());
    if (traffic) trafficDialog()->Show(application(), m_person, displayName());
    if (other) otherDialog()->Show(application(), m_person, displayName());
}

namespace {
// Creates the dialog on the first request and keeps it in the given member, so later calls return
// the same dialog.
template <typename Dialog>
Dialog* dialogOf(Dialog*& dialog, QWidget* parent) {
    if (!dialog) dialog = new Dialog(parent);
    return dialog;
}
} // namespace

// Every detail dialog gets the page content as its parent, so Qt deletes it together with that
// widget.
TUnfallMainDlg* AnspruchAccidentPage::mainDialog() { return dialogOf(m_mainDialog, m_content.data()); }
TUnfallVerfahrenDlg* AnspruchAccidentPage::proceedingsDialog() { return dialogOf(m_proceedingsDialog, m_content.data()); }
TUnfallTraegerDlg* AnspruchAccidentPage::insurersDialog() { return dialogOf(m_insurersDialog, m_content.data()); }
TUnfallArbeitDlg* AnspruchAccidentPage::workDialog() { return dialogOf(m_workDialog, m_content.data()); }
TUnfallVerkehrDlg* AnspruchAccidentPage::trafficDialog() { return dialogOf(m_trafficDialog, m_content.data()); }
TUnfallSonstigDlg* AnspruchAccidentPage::otherDialog() { return dialogOf(m_otherDialog, m_content.data()); }
TUnfallBehandlungDlg* AnspruchAccidentPage::treatmentsDialog() { return dialogOf(m_treatmentsDialog, m_content.data()); }
