/*
 * Builds the three insurance pages of the person form (health, relatives, pension) and ties their
 * answers to columns of the current person's PERSON row. Each create function lays out its widgets
 * and wires rules for showing fields and for answers that exclude each other, through
 * YesNoPair::onChange and toggled signals. createPension() ends by calling declareWrites(), which
 * uses the members of all three pages, so createHealth() and createRelatives() must run before it.
 * The exemption boxes exist on pages 1 and 3, mirror each other both ways and are stored once.
 * load() fills the widgets from a row, and reset() empties them.
 */
#include "Editors.h"
#include "PersonMainForm.h"
#include "PersonMainFormPages.h"
#include "Sql.h"
#include "WriteGroup.h"
#include "YesNoPair.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace personform;

namespace {

// The six exemption answers in the order of the boxes (subsidy, then notices, each health, care, pension).
// The pension subsidy has a column of its own.
const char* const kExemptionColumns[] = {"PRS_KV_NO_PKV_KKV",     "PRS_KV_NO_PKV_PPV",
                                         "PRS_KV_NO_PKV_RV",      "PRS_KV_NO_PKV_KKV_FRM",
                                         "PRS_KV_NO_PKV_PPV_FRM", "PRS_KV_NO_PKV_RV_FRM"};

QString col(const char* name) {
    return QString::fromLatin1(name);
}

// Empty text value, used to clear columns in the direct UPDATE statements.
QVariant blank() {
    return store::textValue(QString());
}

// The block of a related person on page 2: names, birth date, compulsory insurance and fund.
struct RelativeBlock {
    // Parent of every field in the block, so hiding it hides the whole block.
    QWidget* widget;
    QLineEdit* name;
    QLineEdit* firstName;
    DateEdit* birthday;
    QCheckBox* kvYes;
    QCheckBox* kvNo;
    // Sign and number labels and edits, shown only while the relative is compulsorily insured.
    QVector<QWidget*> fund;
    QLineEdit* kvSign;
    QLineEdit* kvNumber;
};

// prefix names every child, e.g. prefix Split gives SplitBlock, SplitName and SplitKvYes. The
// caller wraps kvYes and kvNo in a YesNoPair.
RelativeBlock relativeBlock(const QString& prefix, QWidget* parent) {
    RelativeBlock b;
    b.widget = new QWidget(parent);
    b.widget->setObjectName(prefix + QStringLiteral("Block"));
    auto* grid = new QGridLayout(b.widget);
    grid->setContentsMargins(24, 4, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    b.name = lineEdit(prefix + QStringLiteral("Name"), b.widget, 120);
    b.firstName = lineEdit(prefix + QStringLiteral("FirstName"), b.widget, 120);
    b.birthday = dateEdit(prefix + QStringLiteral("Birthday"), b.widget);
    warnWhenNoDate(b.birthday, QStringLiteral("Geburtsdatum"));
    b.kvYes = checkBox(prefix + QStringLiteral("KvYes"), QStringLiteral("Ja"), b.widget);
    b.kvNo = checkBox(prefix + QStringLiteral("KvNo"), QStringLiteral("Nein"), b.widget);
    b.kvSign = lineEdit(prefix + QStringLiteral("KvSign"), b.widget, 120);
    b.kvNumber = lineEdit(prefix + QStringLiteral("KvNumber"), b.widget, 100);
    QLabel* signLabel =
        label(QStringLiteral("Name und Sitz der KK"), b.widget, prefix + QStringLiteral("KvSignLabel"));
    QLabel* numberLabel =
        label(QStringLiteral("Krankenversicherten-Nr."), b.widget, prefix + QStringLiteral("KvNumberLabel"));
    // Order is label, edit, label, edit; the onChange handlers only toggle each one's visibility.
    b.fund = {signLabel, b.kvSign, numberLabel, b.kvNumber};

    // Two fields a line, so that the block fits a narrow window.
    grid->addWidget(label(QStringLiteral("Name"), b.widget), 0, 0);
    grid->addWidget(b.name, 0, 1);
    grid->addWidget(label(QStringLiteral("Vorname"), b.widget), 0, 2);
    grid->addWidget(b.firstName, 0, 3);
    grid->addWidget(label(QStringLiteral("Geburtsdatum"), b.widget), 1, 0);
    grid->addWidget(b.birthday, 1, 1, Qt::AlignLeft);
    auto* kv = new QHBoxLayout;
    kv->addWidget(b.kvYes);
    kv->addWidget(b.kvNo);
    kv->addStretch(1);
    grid->addWidget(label(QStringLiteral("Pflichtversichert"), b.widget), 1, 2);
    grid->addLayout(kv, 1, 3);
    grid->addWidget(signLabel, 2, 0);
    grid->addWidget(b.kvSign, 2, 1);
    grid->addWidget(numberLabel, 2, 2);
    grid->addWidget(b.kvNumber, 2, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return b;
}

} // namespace

// Parented to the dialog; no page exists until its create function runs.
InsurancePages::InsurancePages(TPersonMainFormDlg* dialog)
    : QObject(dialog)
    , m_dialog(dialog) {}

// Page 1, statutory health insurance. 'Ja' shows the fund fields on its own line. 'Nein' shows
// three former-member answers with a second set of fund fields and, for the private answer, the
// page-1 exemption rows.
QWidget* InsurancePages::createHealth() {
    QWidget* page = pageContent(QStringLiteral("HealthPage"));
    QGroupBox* box = groupBox(QStringLiteral("HealthGroup"), QStringLiteral("Krankenversicherung"), page);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(
        question(QStringLiteral("Ich bin in einer gesetzlichen Krankenkasse (KK) pflicht-, familien- "
                                "oder freiwillig versichert"),
                 box));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(0, 16);
    layout->addLayout(grid);

    QCheckBox* yes =
        checkBox(QStringLiteral("KvYes"), QStringLiteral("Ja, Name und Sitz der Versicherung:"), box);
    QCheckBox* no = checkBox(QStringLiteral("KvNo"), QStringLiteral("Nein, ich war"), box);
    m_kv = new YesNoPair(yes, no, YesNoPair::Complementary, this);
    m_kvSignYes = lineEdit(QStringLiteral("KvSignYes"), box, 160);
    m_kvNumberYesLabel =
        label(QStringLiteral("Krankenversicherten-Nr."), box, QStringLiteral("KvNumberYesLabel"));
    m_kvNumberYes = lineEdit(QStringLiteral("KvNumberYes"), box, 100);
    m_kvLast = checkBox(QStringLiteral("KvLast"), QStringLiteral("zuletzt Krankenversichert bei"), box);
    m_kvNever = checkBox(QStringLiteral("KvNever"), QStringLiteral("bisher nicht Krankenversichert"), box);
    m_kvPrivate =
        checkBox(QStringLiteral("KvPrivate"), QStringLiteral("bisher privat krankenversichert"), box);
    m_kvSignLast = lineEdit(QStringLiteral("KvSignLast"), box, 160);
    m_kvNumberLastLabel =
        label(QStringLiteral("Krankenversicherten-Nr."), box, QStringLiteral("KvNumberLastLabel"));
    m_kvNumberLast = lineEdit(QStringLiteral("KvNumberLast"), box, 100);
    m_exemption1 = exemptionRows(1, box);
    keepSpace({m_kvSignYes, m_kvNumberYesLabel, m_kvNumberYes});

    grid->addWidget(yes, 0, 0, 1, 2);
    grid->addWidget(m_kvSignYes, 0, 2);
    grid->addWidget(m_kvNumberYesLabel, 0, 3);
    grid->addWidget(m_kvNumberYes, 0, 4);
    grid->addWidget(no, 1, 0, 1, 2);
    grid->addWidget(m_kvLast, 2, 1);
    grid->addWidget(m_kvSignLast, 2, 2);
    grid->addWidget(m_kvNumberLastLabel, 2, 3);
    grid->addWidget(m_kvNumberLast, 2, 4);
    grid->addWidget(m_kvNever, 3, 1);
    grid->addWidget(m_kvPrivate, 4, 1);
    grid->addWidget(m_exemption1.widget, 5, 1, 1, 4);
    grid->setColumnStretch(2, 1);

    static_cast<QVBoxLayout*>(page->layout())->addWidget(box);
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
    // Only the first exemption box joins the tab chain.
    tabChain({yes, m_kvSignYes, m_kvNumberYes, no, m_kvLast, m_kvSignLast, m_kvNumberLast, m_kvNever,
              m_kvPrivate, m_exemption1.boxes.first()});

    m_kv->onChange([this](bool insured) {
        // Unticking fires toggled, so the page-3 copies of the exemption boxes follow. The health
        // group listens to clicked, which setChecked does not emit, so nothing is written from
        // here.
        if (!m_kv->no()) { // insured, or not answered yet
            for (QCheckBox* b : {m_kvLast, m_kvNever, m_kvPrivate})
                b->setChecked(false);
            for (QCheckBox* b : m_exemption1.boxes)
                b->setChecked(false);
            setShown({m_kvLast, m_kvNever, m_kvPrivate, m_kvSignLast, m_kvNumberLastLabel, m_kvNumberLast,
                      m_exemption1.widget},
                     false);
        } else {
            setShown({m_kvLast, m_kvNever, m_kvPrivate}, true);
            // 'Nein' ticks 'zuletzt' by default. If the box was off, its toggled handler unticks
            // the others, shows the last-fund fields and hides the exemption rows; the next two
            // lines give the same result when it was already ticked.
            m_kvLast->setChecked(true);
            setShown({m_kvSignLast, m_kvNumberLastLabel, m_kvNumberLast}, true);
            m_exemption1.widget->hide();
        }
        setShown({m_kvSignYes, m_kvNumberYesLabel, m_kvNumberYes}, insured);
    });
    // The three former-member answers exclude each other; unticking one changes nothing else.
    const auto exclusive = [this](QCheckBox* ticked) {
        for (QCheckBox* b : {m_kvLast, m_kvNever, m_kvPrivate})
            if (b != ticked) b->setChecked(false);
        // Only the ticked box decides: 'zuletzt' shows the last-fund fields, 'privat' the
        // exemption rows, and 'nie' neither.
        setShown({m_kvSignLast, m_kvNumberLastLabel, m_kvNumberLast}, ticked == m_kvLast);
        m_exemption1.widget->setVisible(ticked == m_kvPrivate);
    };
    for (QCheckBox* b : {m_kvLast, m_kvNever, m_kvPrivate})
        connect(b, &QCheckBox::toggled, this, [exclusive, b](bool on) {
            // Only a tick runs the rule, so unticking a box leaves the other fields as they are.
            if (on) exclusive(b);
        });
    // healthNeverChanged empties the stored fund data on both tick and untick; it is skipped while
    // loading, so filling the box from a row does not erase that row's fund.
    connect(m_kvNever, &QCheckBox::toggled, this, [this] {
        if (!store::isLoading()) healthNeverChanged();
    });
    // Both places show the one fund name and number of the person.
    for (auto [a, b] : {std::pair{m_kvSignYes, m_kvSignLast}, std::pair{m_kvNumberYes, m_kvNumberLast}}) {
        // The comparison ends the echo: the copy being updated finds its text already equal and
        // sets nothing. setText does not emit textEdited, so mirroring writes nothing.
        connect(a, &QLineEdit::textChanged, b, [b = b](const QString& t) {
            if (b->text() != t) b->setText(t);
        });
        connect(b, &QLineEdit::textChanged, a, [a = a](const QString& t) {
            if (a->text() != t) a->setText(t);
        });
    }
    return page;
}

// Page 2: a permanently separated partner and, below the age limit, the main insured person, each
// with a RelativeBlock shown for one answer only.
QWidget* InsurancePages::createRelatives() {
    QWidget* page = pageContent(QStringLiteral("RelativesPage"));
    auto* layout = static_cast<QVBoxLayout*>(page->layout());

    QGroupBox* splitBox =
        groupBox(QStringLiteral("SplitGroup"), QStringLiteral("Dauernd getrennt lebender Partner"), page);
    auto* splitLayout = new QVBoxLayout(splitBox);
    splitLayout->addWidget(question(
        QStringLiteral("Sind Sie von Ihrem Ehepartner/eingetragenem Partner dauernd getrennt lebend?"),
        splitBox));
    QCheckBox* splitYes =
        checkBox(QStringLiteral("SplitYes"), QStringLiteral("Ja, Angaben zum Partner:"), splitBox);
    QCheckBox* splitNo = checkBox(QStringLiteral("SplitNo"), QStringLiteral("Nein"), splitBox);
    auto* splitAnswers = new QHBoxLayout;
    splitAnswers->addWidget(splitYes);
    splitAnswers->addWidget(splitNo);
    splitAnswers->addStretch(1);
    splitLayout->addLayout(splitAnswers);
    RelativeBlock split = relativeBlock(QStringLiteral("Split"), splitBox);
    splitLayout->addWidget(split.widget);
    m_split = new YesNoPair(splitYes, splitNo, YesNoPair::Complementary, this);
    m_splitBlock = split.widget;
    m_splitName = split.name;
    m_splitFirstName = split.firstName;
    m_splitBirthday = split.birthday;
    m_splitKv = new YesNoPair(split.kvYes, split.kvNo, YesNoPair::Complementary, this);
    m_splitFund = split.fund;
    m_splitKvSign = split.kvSign;
    m_splitKvNumber = split.kvNumber;

    QGroupBox* mainBox =
        groupBox(QStringLiteral("MainInsuredGroup"), QStringLiteral("Hauptversicherte Person"), page);
    auto* mainLayout = new QVBoxLayout(mainBox);
    m_ageQuestion = question(QString(), mainBox, QStringLiteral("AgeQuestion"));
    // Must follow the creation of m_ageQuestion, whose text it sets; the stored columns keep their
    // PRS_23 names whatever limit is shown.
    setAgeLimit(23);
    mainLayout->addWidget(m_ageQuestion);
    QCheckBox* ageYes = checkBox(QStringLiteral("AgeYes"), QStringLiteral("Ja"), mainBox);
    QCheckBox* ageNo = checkBox(QStringLiteral("AgeNo"),
                                QStringLiteral("Nein, Angaben zur Hauptversicherten Person:"), mainBox);
    auto* ageAnswers = new QHBoxLayout;
    ageAnswers->addWidget(ageYes);
    ageAnswers->addWidget(ageNo);
    ageAnswers->addStretch(1);
    mainLayout->addLayout(ageAnswers);
    RelativeBlock insured = relativeBlock(QStringLiteral("Main"), mainBox);
    mainLayout->addWidget(insured.widget);
    m_age = new YesNoPair(ageYes, ageNo, YesNoPair::Complementary, this);
    m_mainBlock = insured.widget;
    m_mainName = insured.name;
    m_mainFirstName = insured.firstName;
    m_mainBirthday = insured.birthday;
    m_mainKv = new YesNoPair(insured.kvYes, insured.kvNo, YesNoPair::Complementary, this);
    m_mainFund = insured.fund;
    m_mainKvSign = insured.kvSign;
    m_mainKvNumber = insured.kvNumber;

    layout->addWidget(splitBox);
    layout->addWidget(mainBox);
    layout->addStretch(1);

    // Each time this runs, the partner's insurance answer is set back to 'Ja', which shows the
    // fund fields again.
    m_split->onChange([this](bool separated) {
        m_splitBlock->setVisible(separated);
        m_splitKv->setYes(true);
    });
    m_splitKv->onChange([this](bool compulsory) {
        for (QWidget* w : m_splitFund)
            w->setVisible(compulsory);
    });
    // The bool is ignored: the block shows only for an explicit 'Nein', so an unanswered question
    // hides it just as 'Ja' does.
    m_age->onChange([this](bool) {
        m_mainBlock->setVisible(m_age->no());
        m_mainKv->setYes(true);
    });
    m_mainKv->onChange([this](bool compulsory) {
        for (QWidget* w : m_mainFund)
            w->setVisible(compulsory);
    });
    return page;
}

// Page 3, statutory pension insurance. 'Ja' shows the two insurers and the number. 'Nein' shows
// four answers that exclude each other: 'beantragen' also shows the birth place, 'befreit' the
// page-3 exemption rows. The function ends by declaring the writes of all three pages.
QWidget* InsurancePages::createPension() {
    QWidget* page = pageContent(QStringLiteral("PensionPage"));
    QGroupBox* box = groupBox(QStringLiteral("PensionGroup"), QStringLiteral("Rentenversicherung"), page);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(question(QStringLiteral("Sind Sie gesetzlich Rentenversichert?"), box));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(0, 16);
    layout->addLayout(grid);

    QCheckBox* yes = checkBox(QStringLiteral("RvYes"), QStringLiteral("Ja, bei"), box);
    QCheckBox* no = checkBox(QStringLiteral("RvNo"), QStringLiteral("Nein"), box);
    m_rv = new YesNoPair(yes, no, YesNoPair::Complementary, this);
    QCheckBox* bund = checkBox(QStringLiteral("RvBund"), QStringLiteral("Deutsche RV-Bund"), box);
    QCheckBox* knapp =
        checkBox(QStringLiteral("RvKnapp"), QStringLiteral("Deutsche RV-Knappschaft-Bahn-See"), box);
    m_rvInsurer = new YesNoPair(bund, knapp, YesNoPair::Complementary, this);
    m_rvNumberLabel = label(QStringLiteral("Rentenversicherten-Nr."), box, QStringLiteral("RvNumberLabel"));
    m_rvNumber = lineEdit(QStringLiteral("RvNumber"), box, 120);
    m_rvNever = checkBox(QStringLiteral("RvNever"), QStringLiteral("bisher nicht Rentenversichert"), box);
    m_rvApplied = checkBox(QStringLiteral("RvApplied"),
                           QStringLiteral("Rentenversicherungsnummer wurde beantragt"), box);
    m_rvToApply = checkBox(
        QStringLiteral("RvToApply"),
        QStringLiteral("Rentenversicherungsnummer soll beantragt werden, Geburtsort/Geburtsland:"), box);
    m_rvPlace = lineEdit(QStringLiteral("RvPlace"), box, 120);
    m_rvExempt = checkBox(
        QStringLiteral("RvExempt"),
        QStringLiteral("von der Rentenversicherungspflicht befreit und/oder privat versichert"), box);
    m_exemption3 = exemptionRows(3, box);
    keepSpace({bund, knapp, m_rvNumberLabel, m_rvNumber});

    auto* insurers = new QHBoxLayout;
    insurers->setSpacing(14);
    for (QWidget* w : {static_cast<QWidget*>(bund), static_cast<QWidget*>(knapp),
                       static_cast<QWidget*>(m_rvNumberLabel), static_cast<QWidget*>(m_rvNumber)})
        insurers->addWidget(w);
    insurers->addStretch(1);
    grid->addWidget(yes, 0, 0, 1, 2);
    grid->addLayout(insurers, 0, 2);
    grid->addWidget(no, 1, 0, 1, 2);
    grid->addWidget(m_rvNever, 2, 1, 1, 2);
    grid->addWidget(m_rvApplied, 3, 1, 1, 2);
    auto* toApply = new QHBoxLayout;
    toApply->addWidget(m_rvToApply);
    toApply->addWidget(m_rvPlace);
    toApply->addStretch(1);
    grid->addLayout(toApply, 4, 1, 1, 2);
    grid->addWidget(m_rvExempt, 5, 1, 1, 2);
    grid->addWidget(m_exemption3.widget, 6, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    static_cast<QVBoxLayout*>(page->layout())->addWidget(box);
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
    tabChain({yes, bund, knapp, m_rvNumber, no, m_rvNever, m_rvApplied, m_rvToApply, m_rvPlace, m_rvExempt,
              m_exemption3.boxes.first()});

    m_rv->onChange([this](bool insured) {
        const bool answered = insured || m_rv->no();
        if (insured) m_rvInsurer->setYes(true);
        // Either answer ticks 'bisher nicht'. Under 'Ja' that box is hidden, and its column is
        // still written false, because noSide requires 'Nein'.
        if (answered) m_rvNever->setChecked(true);
        // Every change empties number and place and hides place and exemption rows; the ticked
        // answer's handler shows them again.
        m_rvPlace->clear();
        m_rvNumber->clear();
        setShown({m_rvInsurer->yesBox(), m_rvInsurer->noBox(), m_rvNumberLabel, m_rvNumber}, insured);
        setShown({m_rvNever, m_rvApplied, m_rvToApply, m_rvExempt}, m_rv->no());
        setShown({m_rvPlace, m_exemption3.widget}, false);
    });
    // The four answers of "Nein" exclude each other; unticking one changes nothing else.
    for (QCheckBox* ticked : {m_rvNever, m_rvApplied, m_rvToApply, m_rvExempt})
        connect(ticked, &QCheckBox::toggled, this, [this, ticked](bool on) {
            if (!on) return;
            for (QCheckBox* b : {m_rvNever, m_rvApplied, m_rvToApply, m_rvExempt})
                if (b != ticked) b->setChecked(false);
            // The place is emptied whenever another answer is ticked, so the field holds text only
            // under 'beantragen'.
            if (ticked != m_rvToApply) m_rvPlace->clear();
            m_rvPlace->setVisible(ticked == m_rvToApply);
            m_exemption3.widget->setVisible(ticked == m_rvExempt);
        });
    // The exemption answers of pages 1 and 3 are one set of answers shown in two places.
    for (int i = 0; i < m_exemption1.boxes.size(); ++i) {
        QCheckBox* a = m_exemption1.boxes.at(i);
        QCheckBox* b = m_exemption3.boxes.at(i);
        // The two-way link stops by itself: setChecked with the state a box already has emits no
        // toggled, so the echo ends at the second box.
        connect(a, &QCheckBox::toggled, b, &QCheckBox::setChecked);
        connect(b, &QCheckBox::toggled, a, &QCheckBox::setChecked);
    }
    // Runs here because it needs the members of all three pages.
    declareWrites();
    return page;
}

// The number fills both %1 places; setAgeLimit(23) asks about the 23rd year in both sentences.
void InsurancePages::setAgeLimit(int years) {
    m_ageQuestion->setText(
        QStringLiteral(
            "Angaben, wenn das %1. Lebensjahr noch nicht vollendet ist. Ist das %1. Lebensjahr vollendet?")
            .arg(years));
}

// Writes straight to the PERSON row, since the fund group's before step fails once neither 'Ja'
// nor 'zuletzt' holds. Clearing the edits emits no textEdited, so no other fund write follows.
void InsurancePages::healthNeverChanged() {
    // Never insured has no fund; whatever the two places held goes, on screen and in the row.
    for (QLineEdit* e : {m_kvSignYes, m_kvNumberYes, m_kvSignLast, m_kvNumberLast})
        e->clear();
    store::execute(QStringLiteral("UPDATE PERSON SET PRS_KV_SIGN=?, PRS_KV_NUMBER=? WHERE PRS_IDENT=?"),
                   {blank(), blank(), m_dialog->currentPerson()});
}

// Each group writes to the PERSON row whose PRS_IDENT is the dialog's current person at the time
// of writing. Splitting the columns into groups lets each user action write just its own set.
void InsurancePages::declareWrites() {
    const auto key = [d = m_dialog] { return d->currentPerson(); };
    const auto group = [this, key] {
        return new WriteGroup(QStringLiteral("PERSON"), QStringLiteral("PRS_IDENT"), key, this);
    };
    // textEdited fires only for typing, not for setText, so loading and the mirrored fields do not
    // trigger these writes.
    const auto onEdit = [](std::initializer_list<QLineEdit*> edits, WriteGroup* g) {
        for (QLineEdit* e : edits)
            QObject::connect(e, &QLineEdit::textEdited, g, [g] { g->write(); });
    };

    // page 1: the flags of every box, a box ticked in either place counting as ticked
    WriteGroup* health = group();
    health->pair(m_kv, QStringLiteral("PRS_KV_YES"), QStringLiteral("PRS_KV_NO"))
        .flag(m_kvLast, QStringLiteral("PRS_KV_NO_LAST_YES"))
        .flag(m_kvNever, QStringLiteral("PRS_KV_NO_NEVER"))
        .flag(m_kvPrivate, QStringLiteral("PRS_KV_NO_PKV_YES"));
    for (int i = 0; i < m_exemption1.boxes.size(); ++i) {
        QCheckBox* a = m_exemption1.boxes.at(i);
        QCheckBox* b = m_exemption3.boxes.at(i);
        // Each exemption column is the OR of its two boxes. Ticking the third box on page 3 writes
        // PRS_KV_NO_PKV_RV true, whatever the page-1 copy shows at that moment.
        health->value(col(kExemptionColumns[i]), [a, b] { return a->isChecked() || b->isChecked(); });
        for (QCheckBox* box : {a, b})
            connect(box, &QCheckBox::clicked, health, [health] { health->write(); });
    }
    WriteGroup* fund = group();
    // The fund columns are written only while a fund applies ('Ja', or 'Nein' with 'zuletzt'),
    // taking the texts from the pair of edits that belongs to that answer.
    fund->before([this] { return m_kv->yes() || (m_kv->no() && m_kvLast->isChecked()); })
        .value(QStringLiteral("PRS_KV_SIGN"),
               [this] { return store::textValue(m_kv->yes() ? m_kvSignYes->text() : m_kvSignLast->text()); })
        .value(QStringLiteral("PRS_KV_NUMBER"), [this] {
            return store::textValue(m_kv->yes() ? m_kvNumberYes->text() : m_kvNumberLast->text());
        });
    onEdit({m_kvSignYes, m_kvNumberYes, m_kvSignLast, m_kvNumberLast}, fund);

    // page 2: a closed block and a fund that no longer applies are emptied, on screen and in the row
    group()
        ->pair(m_split, QStringLiteral("PSR_SPLIT_YES"), QStringLiteral("PRS_SPLIT_NO"))
        .pair(m_splitKv, QStringLiteral("PRS_SPLIT_KV_YES"), QStringLiteral("PRS_SPLIT_KV_NO"))
        .also([this] {
            const QString person = m_dialog->currentPerson();
            if (m_split->no()) {
                for (QLineEdit* e : {m_splitName, m_splitFirstName, m_splitKvSign, m_splitKvNumber})
                    e->clear();
                m_splitBirthday->setDate(QDate());
                if (!store::execute(
                        QStringLiteral("UPDATE PERSON SET PRS_SPLIT_NAME=?, PRS_SPLIT_VNAME=?, "
                                       "PRS_SPLIT_KV_SIGN=?, PRS_SPLIT_KV_NUMBER=?, PRS_SPLIT_BIRTHDAY=? "
                                       "WHERE PRS_IDENT=?"),
                        {blank(), blank(), blank(), blank(), store::dateValue(QDate()), person}))
                    return false;
            }
            if (m_splitKv->no()) {
                m_splitKvSign->clear();
                m_splitKvNumber->clear();
                return store::execute(
                    QStringLiteral("UPDATE PERSON SET PRS_SPLIT_KV_SIGN=?, PRS_SPLIT_KV_NUMBER=? "
                                   "WHERE PRS_IDENT=?"),
                    {blank(), blank(), person});
            }
            return true;
        });
    // Names and fund texts of the partner form one group; the birthday is written by a group of
    // its own.
    group()
        ->text(m_splitName, QStringLiteral("PRS_SPLIT_NAME"))
        .text(m_splitFirstName, QStringLiteral("PRS_SPLIT_VNAME"))
        .text(m_splitKvSign, QStringLiteral("PRS_SPLIT_KV_SIGN"))
        .text(m_splitKvNumber, QStringLiteral("PRS_SPLIT_KV_NUMBER"));
    group()->date(m_splitBirthday, QStringLiteral("PRS_SPLIT_BIRTHDAY"));

    group()
        ->pair(m_age, QStringLiteral("PRS_23_YES"), QStringLiteral("PRS_23_NO"))
        .pair(m_mainKv, QStringLiteral("PRS_23_KV_YES"), QStringLiteral("PRS_23_KV_NO"))
        .also([this] {
            const QString person = m_dialog->currentPerson();
            if (m_age->yes()) {
                for (QLineEdit* e : {m_mainName, m_mainFirstName, m_mainKvSign, m_mainKvNumber})
                    e->clear();
                m_mainBirthday->setDate(QDate());
                if (!store::execute(
                        QStringLiteral("UPDATE PERSON SET PRS_23_YES_NAME=?, PRS_23_YES_VNAME=?, "
                                       "PRS_23_KV_YES_NAME=?, PRS_23_YES_NUMBER=?, PRS_23_YES_BIRTHDAY=? "
                                       "WHERE PRS_IDENT=?"),
                        {blank(), blank(), blank(), blank(), store::dateValue(QDate()), person}))
                    return false;
            }
            if (m_mainKv->no()) {
                m_mainKvSign->clear();
                m_mainKvNumber->clear();
                return store::execute(
                    QStringLiteral("UPDATE PERSON SET PRS_23_KV_YES_NAME=?, PRS_23_YES_NUMBER=? "
                                   "WHERE PRS_IDENT=?"),
                    {blank(), blank(), person});
            }
            return true;
        });
    group()
        ->text(m_mainName, QStringLiteral("PRS_23_YES_NAME"))
        .text(m_mainFirstName, QStringLiteral("PRS_23_YES_VNAME"))
        .text(m_mainKvSign, QStringLiteral("PRS_23_KV_YES_NAME"))
        .text(m_mainKvNumber, QStringLiteral("PRS_23_YES_NUMBER"));
    group()->date(m_mainBirthday, QStringLiteral("PRS_23_YES_BIRTHDAY"));

    // page 3: the answers of the side not chosen are written false
    WriteGroup* pension = group();
    // Each call makes a getter for one box. With 'Nein' answered, the getter for the first insurer
    // writes false even while that box stays ticked.
    const auto yesSide = [this](QCheckBox* b) { return [this, b] { return m_rv->yes() && b->isChecked(); }; };
    const auto noSide = [this](QCheckBox* b) { return [this, b] { return m_rv->no() && b->isChecked(); }; };
    pension->pair(m_rv, QStringLiteral("PRS_RV_YES"), QStringLiteral("PRS_RV_NO"))
        .value(QStringLiteral("PRS_RV_YES_RVBUND"), yesSide(m_rvInsurer->yesBox()))
        .value(QStringLiteral("PRS_RV_YES_RVKNAPP"), yesSide(m_rvInsurer->noBox()))
        .value(QStringLiteral("PRS_RV_NO_ANTRAG_IS"), noSide(m_rvApplied))
        .value(QStringLiteral("PRS_RV_NO_ANTRAG_WANT"), noSide(m_rvToApply))
        .value(QStringLiteral("PRS_RV_NO_MUSTNOT"), noSide(m_rvExempt))
        .value(QStringLiteral("PRS_RV_NO_NEVER"), noSide(m_rvNever));
    // The insurer choice and the four 'Nein' answers write the whole pension group when clicked.
    connect(m_rvInsurer, &YesNoPair::clicked, pension, [pension] { pension->write(); });
    for (QCheckBox* b : {m_rvNever, m_rvApplied, m_rvToApply, m_rvExempt})
        connect(b, &QCheckBox::clicked, pension, [pension] { pension->write(); });
    group()
        ->text(m_rvNumber, QStringLiteral("PRS_RV_YES_NUMBER"))
        .text(m_rvPlace, QStringLiteral("PRS_RV_NO_ANTRAG_STATE"));
}

// Empties the texts and dates and sets all seven answer pairs to unanswered. The former-member,
// exemption and pension 'Nein' boxes are not set here directly.
void InsurancePages::reset() {
    for (QLineEdit* e : {m_kvSignYes, m_kvNumberYes, m_kvSignLast, m_kvNumberLast, m_splitName,
                         m_splitFirstName, m_splitKvSign, m_splitKvNumber, m_mainName, m_mainFirstName,
                         m_mainKvSign, m_mainKvNumber, m_rvNumber, m_rvPlace})
        e->clear();
    for (DateEdit* e : {m_splitBirthday, m_mainBirthday})
        e->setDate(QDate());
    // No person, no answers: what a new person starts with lies in its row (store::insertPerson).
    for (YesNoPair* pair : {m_kv, m_split, m_splitKv, m_age, m_mainKv, m_rv, m_rvInsurer})
        pair->set(false, false);
}

void InsurancePages::load(const store::Rows& row) {
    const auto flag = [&row](const char* column) { return row.flag(col(column)); };
    const auto text = [&row](const char* column) { return row.text(col(column)); };
    // Each question shows what the row holds, an unanswered one neither box; the rules follow each step,
    // and the answers that a rule ticks are then set to what is stored.
    const auto answer = [&flag](YesNoPair* pair, const char* yes, const char* no) {
        pair->set(flag(yes), flag(no));
    };
    // Unticks first, then ticks, so stored flags overrule the ticks a rule made. 'Nein' ticks
    // 'zuletzt' by default; a row holding only PRS_KV_NO_NEVER unticks 'zuletzt', then ticks
    // 'nie'.
    const auto boxes = [&flag](std::initializer_list<std::pair<const char*, QCheckBox*>> stored) {
        for (const auto& [column, box] : stored)
            if (!flag(column)) box->setChecked(false);
        for (const auto& [column, box] : stored)
            if (flag(column)) box->setChecked(true);
    };

    answer(m_kv, "PRS_KV_YES", "PRS_KV_NO");
    boxes({{"PRS_KV_NO_LAST_YES", m_kvLast},
           {"PRS_KV_NO_NEVER", m_kvNever},
           {"PRS_KV_NO_PKV_YES", m_kvPrivate}});
    // Both copies are set from the one column; the mirror links agree with this.
    for (int i = 0; i < m_exemption1.boxes.size(); ++i) {
        m_exemption1.boxes.at(i)->setChecked(flag(kExemptionColumns[i]));
        m_exemption3.boxes.at(i)->setChecked(flag(kExemptionColumns[i]));
    }
    // Only the 'Ja' copies are set; the textChanged mirror fills the 'zuletzt' copies.
    m_kvSignYes->setText(text("PRS_KV_SIGN"));
    m_kvNumberYes->setText(text("PRS_KV_NUMBER"));

    m_splitBirthday->setDate(QDate());
    answer(m_split, "PSR_SPLIT_YES", "PRS_SPLIT_NO");
    // Set after the separation answer, whose handler ticks 'Ja' for the partner's insurance, so
    // the stored answer wins.
    answer(m_splitKv, "PRS_SPLIT_KV_YES", "PRS_SPLIT_KV_NO");
    m_splitName->setText(text("PRS_SPLIT_NAME"));
    m_splitFirstName->setText(text("PRS_SPLIT_VNAME"));
    m_splitKvSign->setText(text("PRS_SPLIT_KV_SIGN"));
    m_splitKvNumber->setText(text("PRS_SPLIT_KV_NUMBER"));
    m_splitBirthday->setDate(row.date(QStringLiteral("PRS_SPLIT_BIRTHDAY")));

    m_mainBirthday->setDate(QDate());
    answer(m_age, "PRS_23_YES", "PRS_23_NO");
    // Set after the age answer for the same reason: its handler ticks 'Ja' for the main insured
    // person's insurance.
    answer(m_mainKv, "PRS_23_KV_YES", "PRS_23_KV_NO");
    m_mainName->setText(text("PRS_23_YES_NAME"));
    m_mainFirstName->setText(text("PRS_23_YES_VNAME"));
    m_mainKvSign->setText(text("PRS_23_KV_YES_NAME"));
    m_mainKvNumber->setText(text("PRS_23_YES_NUMBER"));
    m_mainBirthday->setDate(row.date(QStringLiteral("PRS_23_YES_BIRTHDAY")));

    answer(m_rv, "PRS_RV_YES", "PRS_RV_NO");
    // The pension answer's handler picks the first insurer, ticks 'bisher nicht' and empties
    // number and place. The insurer, the four answers and both texts are therefore set after it.
    answer(m_rvInsurer, "PRS_RV_YES_RVBUND", "PRS_RV_YES_RVKNAPP");
    boxes({{"PRS_RV_NO_ANTRAG_IS", m_rvApplied},
           {"PRS_RV_NO_ANTRAG_WANT", m_rvToApply},
           {"PRS_RV_NO_MUSTNOT", m_rvExempt},
           {"PRS_RV_NO_NEVER", m_rvNever}});
    m_rvNumber->setText(text("PRS_RV_YES_NUMBER"));
    m_rvPlace->setText(text("PRS_RV_NO_ANTRAG_STATE"));
}
