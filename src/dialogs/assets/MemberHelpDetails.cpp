/*
 * Collects a person's answers about support from relatives in four yes/no sections: money,
 * housing, meals and other help. createControls builds the framed sections and registers every box
 * in m_boxes and every detail widget in m_parts, so rules can reach them by name. createRules maps
 * box names to lambdas that untick rival boxes, show or hide details and reset amounts; a rule
 * runs only when its box becomes ticked. A WriteGroup on MEMBERHELP, keyed by person, binds each
 * box in kAnswers to its column and runs ensureRow first, while writeAmounts stores the amounts
 * and memo when the dialog closes. Show must set the keys before reset and read fill the form, and
 * only then exec.
 */
#include "MemberHelpDetails.h"

#include "Editors.h"
#include "PageBuilder.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "WriteGroup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The answer boxes in the order of their columns; "HousingNo" has none, and the two meal-payment
// columns are bound against their names: MHM_FOOT_PAY_YES holds the "Nein" box, MHM_FOOT_PAY_NO the
// "Ja," box.
struct Answer {
    const char* box;
    const char* column;
};

// The order matters to read(), which ticks boxes in this order with their rules running. A later
// entry can still change what an earlier rule set; for example, the MealsYes rule ticks
// FullBoardYes, and the FullBoard entries that follow then apply the stored values.
const Answer kAnswers[] = {
    {"MoneyYes", "MHM_MONEY_YES"},
    {"MoneyNo", "MHM_MONEY_NO"},
    {"MoneyMonthBox", "MHM_MONEY_MONTH"},
    {"MoneyWeekBox", "MHM_MONEY_WEEK"},
    {"MoneyDayBox", "MHM_MONEY_DAY"},
    {"HousingYes", "MHM_PERSON_OWNER_YES"},
    {"HousingNo", ""},
    {"HousingFreeYes", "MHM_PERSON_MONEY_YES"},
    {"HousingFreeNo", "MHM_PERSON_MONEY_NO"},
    {"ExceedsYes", "MHM_PERSON_MONEY_TOMUCH_YES"},
    {"ExceedsNo", "MHM_PERSON_MONEY_TOMUCH_NO"},
    {"MealsYes", "MHM_FOOT_YES"},
    {"MealsNo", "MHM_FOOT_NO"},
    {"FullBoardYes", "MHM_FOOT_FULL_YES"},
    {"FullBoardNo", "MHM_FOOT_FULL_NO"},
    {"PartialYes", "MHM_FOOT_PART_YES"},
    {"PartialNo", "MHM_FOOT_PART_NO"},
    {"BreakfastBox", "MHM_FOOT_PART_FRUEH"},
    {"LunchBox", "MHM_FOOT_PART_MITTAG"},
    {"DinnerBox", "MHM_FOOT_PART_ABEND"},
    {"PayNo", "MHM_FOOT_PAY_YES"},
    {"PayYes", "MHM_FOOT_PAY_NO"},
    {"OtherYes", "MHM_OTHER_YES"},
    {"OtherNo", "MHM_OTHER_NO"},
};

// Decodes a name literal as UTF-8 so it can be used as a QString key in m_boxes, m_parts and
// m_rules.
QString german(const char* text) { return QString::fromUtf8(text); }

} // namespace

// The controls must exist before createRules, which connects to the boxes by name. reset() comes
// last and ticks the four "Nein" boxes, so every detail starts hidden.
TMemberHelpDetailsDlg::TMemberHelpDetailsDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TMemberHelpDetailsDlg"));
    setWindowTitle(QStringLiteral("Hilfeleistungen"));
    setModal(true);
    createControls();
    createRules();

    // The key is read through the lambda at write time, so it follows m_person as Show changes it;
    // m_person is still empty here.
    m_answers = new WriteGroup(QStringLiteral("MEMBERHELP"), QStringLiteral("MHM_INDEX_PERSON"),
                               [this] { return m_person; }, this);
    // Runs before the group writes, so an UPDATE has a row to hit; it yields false while either
    // key is empty.
    m_answers->before([this] { return ensureRow(); });
    for (const Answer& a : kAnswers)
        m_answers->flag(box(german(a.box)), german(a.column));
    reset();
}

void TMemberHelpDetailsDlg::createControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    m_title = forms::label(QString(), this, QStringLiteral("TitleLabel"));
    m_title->setStyleSheet(QStringLiteral("color: navy; font-size: 16px; font-weight: bold; font-style: italic;"));
    layout->addWidget(m_title);

    // Both are captured by reference: section() points them at the frame it just made, so addBox,
    // addLabel and addAmount always place widgets in the most recent section, which must therefore
    // be created first.
    QGridLayout* grid = nullptr;
    QWidget* group = nullptr;
    auto section = [&](const QString& name, const QString& questionText, const QString& yesName,
                       const QString& yesCaption, const QString& noName) {
        // Four framed questions; the dialog must fit a 768 pixel high screen, so the frames stay tight.
        auto* g = new QFrame(this);
        g->setObjectName(name);
        g->setStyleSheet(QStringLiteral("#%1 { background: rgba(255,255,255,200); border: 1px solid #9a9acd; "
                                        "border-radius: 4px; }")
                             .arg(name));
        grid = new QGridLayout(g);
        grid->setContentsMargins(8, 6, 8, 6);
        grid->setVerticalSpacing(3);
        // Only the empty sixth column stretches, so columns 0 to 4 stay packed to the left.
        grid->setColumnStretch(5, 1);
        group = g;
        QLabel* q = forms::question(questionText, g, name + QStringLiteral("Question"));
        grid->addWidget(q, 0, 0, 1, 6);
        auto* yes = forms::checkBox(yesName, yesCaption, g);
        auto* no = forms::checkBox(noName, QStringLiteral("Nein"), g);
        yes->setAccessibleDescription(questionText);
        no->setAccessibleDescription(questionText);
        // The section's own yes/no boxes go only into m_boxes, not m_parts, so no rule ever hides
        // them.
        m_boxes.insert(yesName, yes);
        m_boxes.insert(noName, no);
        grid->addWidget(yes, 1, 0);
        grid->addWidget(no, 1, 1);
        layout->addWidget(g);
    };
    // Detail boxes go into both maps, so rules can tick them and also hide them.
    auto addBox = [&](const QString& name, const QString& caption, int row, int column) {
        auto* b = forms::checkBox(name, caption, group);
        m_boxes.insert(name, b);
        m_parts.insert(name, b);
        grid->addWidget(b, row, column);
        return b;
    };
    auto addLabel = [&](const QString& name, const QString& caption, int row, int column, int span = 1) {
        QLabel* l = forms::label(caption, group, name);
        l->setWordWrap(true);
        m_parts.insert(name, l);
        grid->addWidget(l, row, column, 1, span);
        return l;
    };
    // The amount edit joins m_parts so rules can hide it together with its caption, which is made
    // its buddy.
    auto addAmount = [&](const QString& name, QLabel* caption, int row, int column) {
        auto* e = new MoneyEdit(group);
        e->setObjectName(name);
        e->setMaximumWidth(140);
        caption->setBuddy(e);
        m_parts.insert(name, e);
        grid->addWidget(e, row, column);
        return e;
    };

    section(QStringLiteral("MoneyGroup"),
            QStringLiteral("Erhält die gewählte, hilfebedürftige Person von mindestens einer der genannten Personen "
                           "Geldleistungen?"),
            QStringLiteral("MoneyYes"), QStringLiteral("Ja,"), QStringLiteral("MoneyNo"));
    addBox(QStringLiteral("MoneyMonthBox"), QStringLiteral("monatlich"), 1, 2);
    addBox(QStringLiteral("MoneyWeekBox"), QStringLiteral("wöchentlich"), 1, 3);
    addBox(QStringLiteral("MoneyDayBox"), QStringLiteral("täglich"), 1, 4);
    m_moneyAmount = addAmount(QStringLiteral("MoneyAmountEdit"),
                              addLabel(QStringLiteral("MoneyAmountLabel"), QStringLiteral("in Höhe von "), 2, 2), 2, 3);

    section(QStringLiteral("HousingGroup"),
            QStringLiteral("Sind die verwandten/verschwägerten Personen Eigentümer oder Mieter der Wohnung?"),
            QStringLiteral("HousingYes"), QStringLiteral("Ja,"), QStringLiteral("HousingNo"));
    // The label spans columns 0 to 2 so the Ja/Nein boxes line up in columns 3 and 4.
    addLabel(QStringLiteral("HousingFreeLabel"), QStringLiteral("die Unterkunft wird unentgeldlich zur Verfügung gestellt"),
             2, 0, 3);
    addBox(QStringLiteral("HousingFreeYes"), QStringLiteral("Ja"), 2, 3);
    addBox(QStringLiteral("HousingFreeNo"), QStringLiteral("Nein,"), 2, 4);
    m_housingPayment = addAmount(
        QStringLiteral("HousingPaymentEdit"),
        addLabel(QStringLiteral("HousingPaymentLabel"), QStringLiteral("die Höhe der monatlichen Zahlung beträgt "), 3, 0, 3),
        3, 3);
    addLabel(QStringLiteral("ExceedsQuestion"),
             QStringLiteral("Übersteigt der genannte Betrag IHREN Anteil an den Gesamtkosten für Unterkunft und Heizung?"),
             4, 0, 6);
    addBox(QStringLiteral("ExceedsYes"), QStringLiteral("Ja,"), 5, 0);
    addBox(QStringLiteral("ExceedsNo"), QStringLiteral("Nein"), 5, 1);
    m_totalCosts = addAmount(QStringLiteral("TotalCostsEdit"),
                             addLabel(QStringLiteral("TotalCostsLabel"), QStringLiteral("die Geamtkosten betragen"), 5, 2),
                             5, 3);

    section(QStringLiteral("MealsGroup"),
            QStringLiteral("Erhalten Sie durch die verwandten/verschwägerten Personen Verpflegung?"),
            QStringLiteral("MealsYes"), QStringLiteral("Ja,"), QStringLiteral("MealsNo"));
    addLabel(QStringLiteral("FullBoardLabel"),
             QStringLiteral("es wird volle Verpflegung (Frühstück, Mittagessen, Abendessen) zur Verfügung gestellt"), 2, 0,
             3);
    addBox(QStringLiteral("FullBoardYes"), QStringLiteral("Ja"), 2, 3);
    addBox(QStringLiteral("FullBoardNo"), QStringLiteral("Nein"), 2, 4);
    addLabel(QStringLiteral("PartialLabel"), QStringLiteral("es wird teilweise Verpflegung zur Verfügung gestellt"), 3, 0,
             6);
    addBox(QStringLiteral("PartialYes"), QStringLiteral("Ja:"), 4, 0);
    addBox(QStringLiteral("BreakfastBox"), QStringLiteral("Frühstück"), 4, 1);
    addBox(QStringLiteral("LunchBox"), QStringLiteral("Mittagessen"), 4, 2);
    addBox(QStringLiteral("DinnerBox"), QStringLiteral("Abendessen"), 4, 3);
    addBox(QStringLiteral("PartialNo"), QStringLiteral("Nein"), 4, 4);
    // PayYes, its amount and PayNo share row 5 in columns 1, 3 and 4, with the amount caption in
    // column 2.
    addLabel(QStringLiteral("PayQuestion"), QStringLiteral("Bezahlen Sie diese?"), 5, 0);
    addBox(QStringLiteral("PayYes"), QStringLiteral("Ja,"), 5, 1);
    m_payAmount = addAmount(QStringLiteral("PayAmountEdit"),
                            addLabel(QStringLiteral("PayAmountLabel"), QStringLiteral("monatlich in Höhe von"), 5, 2), 5, 3);
    addBox(QStringLiteral("PayNo"), QStringLiteral("Nein"), 5, 4);

    section(QStringLiteral("OtherGroup"),
            QStringLiteral("Werden weitere Leistungen erbracht (z. B. Kleidung)? Wenn ja, werden diese regelmäßig oder in "
                           "bestimmten Abständen erbracht?"),
            QStringLiteral("OtherYes"), QStringLiteral("Ja:"), QStringLiteral("OtherNo"));
    // group still points at the OtherGroup frame, so the memo lands in that section's grid,
    // spanning all six columns.
    m_otherMemo = forms::memo(QStringLiteral("OtherMemo"), group);
    m_otherMemo->setAccessibleName(QStringLiteral("Weitere Leistungen"));
    m_otherMemo->setFixedHeight(48);
    m_parts.insert(QStringLiteral("OtherMemo"), m_otherMemo);
    grid->addWidget(m_otherMemo, 2, 0, 1, 6);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("&Schließen"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setToolTip(QStringLiteral("Speichern und schließen (Alt+S)"));
    // Keeps the button from becoming the default button when it gets focus.
    close->setAutoDefault(false);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    // accept() goes through the done() override, which writes the amounts.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    forms::nameInputs(this);
    // The width is fixed at 760; the height follows the layout's size hint.
    resize(760, sizeHint().height());
}

// Unticking emits toggled(false), which the connections in createRules ignore, so no rule runs.
void TMemberHelpDetailsDlg::untick(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        box(german(name))->setChecked(false);
}

void TMemberHelpDetailsDlg::display(std::initializer_list<const char*> names, bool shown)
{
    for (const char* name : names)
        part(german(name))->setVisible(shown);
}

// setChecked(true) on a box that is already ticked emits no toggled signal, so the rule is called
// directly; in either case the rule runs once. Every caller passes a name that has a rule.
void TMemberHelpDetailsDlg::tickWithRule(const QString& name)
{
    QCheckBox* b = box(name);
    if (b->isChecked())
        m_rules.value(name)();
    else
        b->setChecked(true);
}

// The rules run when a box becomes ticked, by the user or by reading; unticking runs nothing. They
// call one another, so each one is written out as the form describes it.
void TMemberHelpDetailsDlg::createRules()
{
    // Ticking an unticked box emits toggled(true), which runs that box's own rule as well.
    const auto tick = [this](const char* name) { box(german(name))->setChecked(true); };
    const auto rule = [this](const char* name, std::function<void()> body) { m_rules.insert(german(name), body); };

    // Monthly is the default frequency, and ticking it runs its rule, which clears the other two
    // frequencies.
    rule("MoneyYes", [=] {
        untick({"MoneyNo", "MoneyWeekBox", "MoneyDayBox"});
        tick("MoneyMonthBox");
        display({"MoneyMonthBox", "MoneyWeekBox", "MoneyDayBox", "MoneyAmountLabel", "MoneyAmountEdit"}, true);
        m_moneyAmount->setValue(0);
    });
    rule("MoneyNo", [=] {
        untick({"MoneyYes", "MoneyMonthBox", "MoneyWeekBox", "MoneyDayBox"});
        display({"MoneyMonthBox", "MoneyWeekBox", "MoneyDayBox", "MoneyAmountLabel", "MoneyAmountEdit"}, false);
        m_moneyAmount->setValue(0);
    });
    rule("MoneyMonthBox", [=] { untick({"MoneyWeekBox", "MoneyDayBox"}); });
    rule("MoneyWeekBox", [=] { untick({"MoneyMonthBox", "MoneyDayBox"}); });
    rule("MoneyDayBox", [=] { untick({"MoneyMonthBox", "MoneyWeekBox"}); });

    rule("HousingYes", [=] {
        untick({"HousingNo"});
        display({"HousingFreeLabel", "HousingFreeYes", "HousingFreeNo"}, true);
        // Free housing is the default answer, and its rule hides the payment and exceeds details.
        tick("HousingFreeYes");
        untick({"HousingFreeNo", "ExceedsYes", "ExceedsNo"});
        display({"HousingPaymentLabel", "ExceedsQuestion", "TotalCostsLabel", "HousingPaymentEdit", "TotalCostsEdit",
              "ExceedsYes", "ExceedsNo"},
             false);
        m_housingPayment->clear();
        m_totalCosts->clear();
    });
    rule("HousingNo", [=] {
        untick({"HousingYes", "HousingFreeYes", "HousingFreeNo", "ExceedsYes", "ExceedsNo"});
        display({"HousingFreeLabel", "HousingFreeYes", "HousingFreeNo", "HousingPaymentLabel", "ExceedsQuestion",
              "TotalCostsLabel", "HousingPaymentEdit", "TotalCostsEdit", "ExceedsYes", "ExceedsNo"},
             false);
    });
    rule("HousingFreeYes", [=] {
        display({"HousingPaymentLabel", "ExceedsQuestion", "TotalCostsLabel", "HousingPaymentEdit", "TotalCostsEdit"},
             false);
        m_housingPayment->clear();
        m_totalCosts->clear();
        untick({"HousingFreeNo", "ExceedsYes", "ExceedsNo"});
        display({"ExceedsYes", "ExceedsNo"}, false);
    });
    // A paid home shows the payment and the exceeds question with "Nein" ticked; that tick runs
    // the ExceedsNo rule, which keeps the total costs hidden.
    rule("HousingFreeNo", [=] {
        display({"HousingPaymentLabel", "HousingPaymentEdit", "ExceedsQuestion"}, true);
        m_housingPayment->setValue(0);
        display({"TotalCostsLabel", "TotalCostsEdit"}, false);
        m_totalCosts->setValue(0);
        untick({"HousingFreeYes", "ExceedsYes"});
        tick("ExceedsNo");
        display({"ExceedsYes", "ExceedsNo"}, true);
    });
    rule("ExceedsYes", [=] {
        untick({"ExceedsNo"});
        display({"TotalCostsLabel", "TotalCostsEdit"}, true);
        m_totalCosts->setValue(0);
    });
    rule("ExceedsNo", [=] {
        untick({"ExceedsYes"});
        display({"TotalCostsLabel", "TotalCostsEdit"}, false);
        m_totalCosts->setValue(0);
    });

    // Trace: the rule unticks MealsNo, then tickWithRule runs FullBoardYes. That rule runs
    // PartialYes, which ticks Breakfast; three meals are not all ticked, so nothing more happens.
    // FullBoardYes then unticks the meals, and the untick below clears PartialYes. Finally,
    // ticking PayNo hides the pay amount and sets it to 0.
    rule("MealsYes", [=] {
        untick({"MealsNo"});
        display({"FullBoardLabel", "PayQuestion"}, true);
        display({"PartialLabel", "PayAmountLabel", "PayAmountEdit"}, false);
        m_payAmount->clear();
        tickWithRule(QStringLiteral("FullBoardYes"));
        untick({"FullBoardNo", "PartialYes", "BreakfastBox", "LunchBox", "DinnerBox", "PartialNo"});
        display({"FullBoardYes", "FullBoardNo"}, true);
        display({"PartialYes", "PartialNo", "BreakfastBox", "LunchBox", "DinnerBox"}, false);
        tick("PayNo");
        untick({"PayYes"});
        display({"PayYes", "PayNo"}, true);
    });
    rule("MealsNo", [=] {
        untick({"MealsYes", "FullBoardYes", "FullBoardNo", "PartialYes", "PartialNo", "BreakfastBox", "LunchBox",
                "DinnerBox", "PayYes", "PayNo"});
        display({"FullBoardLabel", "FullBoardYes", "FullBoardNo", "PartialLabel", "PartialYes", "PartialNo", "BreakfastBox",
              "LunchBox", "DinnerBox", "PayQuestion", "PayYes", "PayNo", "PayAmountLabel", "PayAmountEdit"},
             false);
        m_payAmount->clear();
    });
    rule("FullBoardYes", [=] {
        untick({"FullBoardNo"});
        display({"PartialLabel"}, false);
        tickWithRule(QStringLiteral("PartialYes"));
        untick({"BreakfastBox", "LunchBox", "DinnerBox", "PartialNo"});
        display({"PartialYes", "PartialNo", "BreakfastBox", "LunchBox", "DinnerBox"}, false);
    });
    rule("FullBoardNo", [=] {
        untick({"FullBoardYes"});
        display({"PartialLabel"}, true);
        // tickWithRule makes sure the PartialYes rule runs even if PartialYes is already ticked;
        // that rule ticks Breakfast as the default partial meal.
        tickWithRule(QStringLiteral("PartialYes"));
        tick("BreakfastBox");
        untick({"LunchBox", "DinnerBox", "PartialNo"});
        display({"PartialYes", "PartialNo", "BreakfastBox", "LunchBox", "DinnerBox"}, true);
    });
    rule("PartialYes", [=] {
        display({"BreakfastBox", "LunchBox", "DinnerBox"}, true);
        tick("BreakfastBox");
        untick({"LunchBox", "DinnerBox", "PartialNo"});
    });
    // Answering "Nein" to partial meals also answers the whole meal question "Nein": the MealsNo
    // rule clears and hides every meal detail.
    rule("PartialNo", [=] {
        untick({"PartialYes", "BreakfastBox", "LunchBox", "DinnerBox"});
        display({"BreakfastBox", "LunchBox", "DinnerBox"}, false);
        tickWithRule(QStringLiteral("MealsNo"));
    });
    // Ticking all three meals one at a time turns into full board. For example, with Breakfast and
    // Lunch ticked, ticking Dinner runs FullBoardYes, which unticks all three meals and hides
    // them. Unticking a meal runs nothing.
    const auto allMeals = [=] {
        if (box(QStringLiteral("BreakfastBox"))->isChecked() && box(QStringLiteral("LunchBox"))->isChecked() &&
            box(QStringLiteral("DinnerBox"))->isChecked())
            tickWithRule(QStringLiteral("FullBoardYes"));
    };
    rule("BreakfastBox", allMeals);
    rule("LunchBox", allMeals);
    rule("DinnerBox", allMeals);
    rule("PayNo", [=] {
        untick({"PayYes"});
        display({"PayAmountLabel", "PayAmountEdit"}, false);
        m_payAmount->setValue(0);
    });
    rule("PayYes", [=] {
        untick({"PayNo"});
        display({"PayAmountLabel", "PayAmountEdit"}, true);
        m_payAmount->setValue(0);
    });
    rule("OtherYes", [=] {
        untick({"OtherNo"});
        display({"OtherMemo"}, true);
    });
    rule("OtherNo", [=] {
        untick({"OtherYes"});
        display({"OtherMemo"}, false);
    });

    // Each key in m_rules is visited once, so each box with a rule gets exactly one connection,
    // and the rule runs only on a change to ticked.
    for (auto it = m_rules.cbegin(); it != m_rules.cend(); ++it) {
        const QString name = it.key();
        connect(box(name), &QCheckBox::toggled, this, [this, name](bool checked) {
            if (checked)
                m_rules.value(name)();
        });
    }
}

void TMemberHelpDetailsDlg::reset()
{
    // Unticking first runs no rules. The four "Nein" ticks that follow then run their rules, which
    // hide every detail.
    for (QCheckBox* b : m_boxes)
        b->setChecked(false);
    for (const char* no : {"MoneyNo", "HousingNo", "MealsNo", "OtherNo"})
        box(german(no))->setChecked(true);
    // The money amount is set to 0 while the other amounts are cleared, matching what the Nein
    // rules do.
    m_moneyAmount->setValue(0);
    m_housingPayment->clear();
    m_totalCosts->clear();
    m_payAmount->clear();
    m_otherMemo->clear();
}

void TMemberHelpDetailsDlg::read()
{
    // Only the first matching row is used. With no row, the form keeps the state that reset() gave
    // it.
    store::Rows row = store::select(QStringLiteral("SELECT * FROM MEMBERHELP WHERE MHM_INDEX_PERSON=?"), {m_person});
    if (!row.next())
        return;
    // In the order of the form, each box set from its column with its rules running; "Nein" of the
    // housing question is the negation of its "Ja,".
    for (const Answer& a : kAnswers) {
        const QString name = german(a.box);
        // HousingNo has no column of its own, so it is ticked exactly when MHM_PERSON_OWNER_YES is
        // false.
        const bool value = name == QLatin1String("HousingNo") ? !row.flag(QStringLiteral("MHM_PERSON_OWNER_YES"))
                                                               : row.flag(german(a.column));
        // Unticking here runs no rule, so a box that an earlier rule ticked stays ticked unless
        // its own entry is read as false.
        box(name)->setChecked(value);
    }
    // After the boxes, whose rules reset the amounts.
    m_moneyAmount->setValue(row.amount(QStringLiteral("MHM_MONEY_BRUTTO")));
    m_housingPayment->setValue(row.amount(QStringLiteral("MHM_PERSON_MONEY_BRUTTO")));
    m_totalCosts->setValue(row.amount(QStringLiteral("MHM_PERSON_MONEY_TOMUCH_BRUTTO")));
    m_payAmount->setValue(row.amount(QStringLiteral("MHM_FOOT_PAY_BRUTTO")));
    m_otherMemo->setPlainText(row.text(QStringLiteral("MHM_OTHER_DESCRIP")));
}

// Both keys must be set before reset and read, because read() queries by m_person and the write
// group reads it at write time.
int TMemberHelpDetailsDlg::Show(const QString& application, const QString& person, const QString& displayName)
{
    m_application = application;
    m_person = person;
    m_title->setText(QStringLiteral("Zuwendungsdetails von ") + displayName);
    {
        store::LoadScope loading;
        reset();
        read();
    }
    // Returns exec's result, which done() always sets to Accepted.
    return exec();
}

// The community dialog creates the row when the person is said to receive support; a person who has
// none yet (an imported application) gets it here rather than losing the answers.
bool TMemberHelpDetailsDlg::ensureRow()
{
    // Without both keys no row can be linked, so nothing is inserted and the caller does not
    // write.
    if (m_application.isEmpty() || m_person.isEmpty())
        return false;
    // The NOT EXISTS guard keeps this idempotent: once the person has a row, later calls insert
    // nothing. The result is whatever store::execute returns.
    return store::execute(
        QStringLiteral("INSERT INTO MEMBERHELP (MHM_IDENT, MHM_INDEX_MAINHEADER, MHM_INDEX_PERSON) SELECT ?, ?, ? "
                       "WHERE NOT EXISTS (SELECT 1 FROM MEMBERHELP WHERE MHM_INDEX_PERSON=?)"),
        {TMainObject::NewRowIdent(), m_application, m_person, m_person});
}

// Amounts and the memo are written in one UPDATE keyed by person, separately from the box flags
// that the WriteGroup writes. Nothing is written when ensureRow fails.
bool TMemberHelpDetailsDlg::writeAmounts()
{
    if (!ensureRow())
        return false;
    // The memo passes through store::textValue before it is bound.
    return store::execute(QStringLiteral("UPDATE MEMBERHELP SET MHM_MONEY_BRUTTO=?, MHM_PERSON_MONEY_BRUTTO=?, "
                                         "MHM_PERSON_MONEY_TOMUCH_BRUTTO=?, MHM_FOOT_PAY_BRUTTO=?, MHM_OTHER_DESCRIP=? "
                                         "WHERE MHM_INDEX_PERSON=?"),
                          {m_moneyAmount->value(), m_housingPayment->value(), m_totalCosts->value(),
                           m_payAmount->value(), store::textValue(m_otherMemo->toPlainText()), m_person});
}

void TMemberHelpDetailsDlg::done(int)
{
    // Every way of closing ends here, the window's close button and Escape included, and each one
    // counts as closing with OK; closing is never refused, a failed write has been reported.
    if (isVisible())
        writeAmounts();
    // The result code passed in is ignored.
    QDialog::done(QDialog::Accepted);
}
