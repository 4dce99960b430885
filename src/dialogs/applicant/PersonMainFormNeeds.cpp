/*
 * Builds page 4 of the persons dialog and keeps its five need boxes and the expected delivery date
 * in step with the MOREPOWER row of the current person. create lays out the controls and declares
 * two write groups keyed on MOP_INDEX_PERSON: one writes the five flags together with the delivery
 * date, the other writes only the date from its edit. load puts a joined row back on the page
 * after reset has cleared it. create must run before reset or load, because it makes the controls
 * those methods use.
 */
#include "PersonMainForm.h"
#include "PersonMainFormPages.h"
#include "Sql.h"
#include "WriteGroup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace personform;

// Owned by the dialog through the QObject parent, so it is deleted with the dialog.
NeedsPage::NeedsPage(TPersonMainFormDlg* dialog)
    : QObject(dialog)
    , m_dialog(dialog) {}

QWidget* NeedsPage::create() {
    QWidget* page = pageContent(QStringLiteral("NeedsPage"));
    QGroupBox* box = groupBox(QStringLiteral("NeedsGroup"), QStringLiteral("Mehrbedarfe"), page);
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(10);
    layout->addWidget(
        question(QStringLiteral("Um einen eventuellen Mehrbedarf zu ermitteln, beantworten Sie bitte "
                                "folgende Fragen:"),
                 box));

    m_pregnant = checkBox(QStringLiteral("PregnantBox"), QStringLiteral("Person ist Schwanger"), box);
    m_delivery = lineEdit(QStringLiteral("DeliveryEdit"), box, 160);
    auto* pregnancy = new QHBoxLayout;
    pregnancy->setSpacing(12);
    pregnancy->addWidget(m_pregnant);
    pregnancy->addSpacing(24);
    pregnancy->addWidget(label(QStringLiteral("voraussichtlicher Entbindungstermin"), box));
    pregnancy->addWidget(m_delivery);
    pregnancy->addStretch(1);
    layout->addLayout(pregnancy);

    m_alone = checkBox(QStringLiteral("SingleParentBox"), QStringLiteral("Person ist allein erziehend"), box);
    layout->addWidget(m_alone);
    // Puts the wrapper into the layout but returns the check box inside it, so the members, the
    // write flags and load all work on the box itself.
    const auto wrapped = [&](const QString& name, const QString& caption) {
        auto* w = new WrappedCheckBox(name, caption, box);
        layout->addWidget(w);
        return w->box();
    };
    m_disabled =
        wrapped(QStringLiteral("DisabledBox"),
                QStringLiteral("Person gehört zu dem Personenkreis der behinderten Menschen UND erhält "
                               "Leistungen zur Teilnahme am Arbeitsleben nach §33 Neuntes Buch zum "
                               "Sozialgesetzbuch (SGB IX) oder Eingliederungshilfen nach §45 Abs. 1 Satz 1 "
                               "bis 3 Zwölftes Buch zum Sozialgesetz."));
    m_food =
        wrapped(QStringLiteral("CostlyFoodBox"),
                QStringLiteral("Person benötigt aus medizinischen Gründen eine kostenaufwändige Ernährung."));
    m_noWork = wrapped(QStringLiteral("NoWorkGBox"),
                       QStringLiteral("Person ist nicht erwerbsfähig und Inhaber eines "
                                      "Ausweises nach § 69 Abs. 5 SGB IX mit "
                                      "Merkzeichen G."));
    // Relies on pageContent giving the page a QVBoxLayout; the stretch after the group keeps it at
    // the top of the page.
    static_cast<QVBoxLayout*>(page->layout())->addWidget(box);
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);

    // No pregnancy, no delivery date.
    connect(m_pregnant, &QCheckBox::toggled, this, [this](bool pregnant) {
        if (!pregnant) m_delivery->clear();
    });

    // The key is asked for at each write, not when the groups are declared, so both groups follow
    // whichever person is current later. The first group stores the delivery date only while the
    // pregnancy box is checked, and an empty value otherwise.
    const auto key = [d = m_dialog] { return d->currentPerson(); };
    (new WriteGroup(QStringLiteral("MOREPOWER"), QStringLiteral("MOP_INDEX_PERSON"), key, this))
        ->flag(m_pregnant, QStringLiteral("MOP_PREGNANT_YES"))
        .flag(m_alone, QStringLiteral("MOP_ALONE_YES"))
        .flag(m_disabled, QStringLiteral("MOP_BEHINDERT"))
        .flag(m_food, QStringLiteral("MOP_MORE_FOOT"))
        .flag(m_noWork, QStringLiteral("MMOP_NOWORK_YES"))
        .value(QStringLiteral("MOP_PREGNANT_UNTIL"),
               [this] { return store::textValue(m_pregnant->isChecked() ? m_delivery->text() : QString()); });
    (new WriteGroup(QStringLiteral("MOREPOWER"), QStringLiteral("MOP_INDEX_PERSON"), key, this))
        ->text(m_delivery, QStringLiteral("MOP_PREGNANT_UNTIL"));
    return page;
}

void NeedsPage::reset() {
    for (QCheckBox* b : {m_pregnant, m_alone, m_disabled, m_food, m_noWork})
        b->setChecked(false);
    // Cleared here as well, because the toggled handler only runs when the pregnancy box was
    // checked before.
    m_delivery->clear();
}

void NeedsPage::load(const store::Rows& row) {
    // Starts from the reset state. The date is set from the row even when the pregnancy flag is
    // off.
    reset();
    m_pregnant->setChecked(row.flag(QStringLiteral("MOP_PREGNANT_YES")));
    m_alone->setChecked(row.flag(QStringLiteral("MOP_ALONE_YES")));
    m_disabled->setChecked(row.flag(QStringLiteral("MOP_BEHINDERT")));
    m_food->setChecked(row.flag(QStringLiteral("MOP_MORE_FOOT")));
    m_noWork->setChecked(row.flag(QStringLiteral("MMOP_NOWORK_YES")));
    m_delivery->setText(row.text(QStringLiteral("MOP_PREGNANT_UNTIL")));
}
