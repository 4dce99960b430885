// Page 2 of the community dialog: additional need for costly nutrition, per person.
#include "GemeinschaftMain.h"

#include "PageBuilder.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "WriteGroup.h"
#include "YesNoPair.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

// Builds the page in three layers: the household Ja/Nein pair, the person list, and three
// per-person answers, the first with a date field. Only the household pair goes to MAINHEADER,
// through a WriteGroup. The per-person answers are written to MEMBERMOREFOOT by saveFoodPerson.
QWidget* TGemeinschaftMainDlg::createFoodPage()
{
    QWidget* page = forms::pageContent(QStringLiteral("TabSheet3"));
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    QGroupBox* group = forms::groupBox(QStringLiteral("MoreFootGroup"), QStringLiteral("Kostenaufwändige Ernährung"), page);
    auto* g = new QVBoxLayout(group);

    const QString question = QStringLiteral("Wird für eine oder mehrere in der Bedarfsgemeinschaft lebenden Personen "
                                            "Mehrbedarf wegen kostenaufwändiger Ernährung geltend gemacht?");
    g->addWidget(forms::question(question, group, QStringLiteral("MoreFootQuestion")));
    auto* answers = new QHBoxLayout;
    auto* yes = forms::checkBox(QStringLiteral("MoreFootYes"), QStringLiteral("Ja"), group);
    auto* no = forms::checkBox(QStringLiteral("MoreFootNo"), QStringLiteral("Nein"), group);
    yes->setAccessibleDescription(question);
    no->setAccessibleDescription(question);
    answers->addWidget(yes);
    answers->addWidget(no);
    answers->addStretch(1);
    g->addLayout(answers);

    m_moreFootCaption = forms::label(
        QStringLiteral("Wählen Sie nacheinander die entsprechende Person aus und beantworten Sie die weiter unten "
                       "stehenden Fragen:"),
        group, QStringLiteral("MoreFootCaption"));
    m_moreFootCaption->setWordWrap(true);
    g->addWidget(m_moreFootCaption);
    m_moreFootPersonList = new QTreeWidget(group);
    m_moreFootPersonList->setObjectName(QStringLiteral("MoreFootPersonList"));
    m_moreFootPersonList->setColumnCount(2);
    m_moreFootPersonList->setHeaderLabels({QStringLiteral("Name, Vorname"), QString()});
    // The second column is hidden and has an empty header, so only "Name, Vorname" shows.
    // fillPersons and selectedPerson both work on this list.
    m_moreFootPersonList->setColumnHidden(1, true);
    m_moreFootPersonList->setRootIsDecorated(false);
    m_moreFootPersonList->setFixedHeight(120);
    m_moreFootCaption->setBuddy(m_moreFootPersonList);
    g->addWidget(m_moreFootPersonList);

    const QString personQuestion =
        QStringLiteral("Macht die oben gewählte Person Mehrbedarf für kostenaufwändige Ernährung geltend?");
    m_moreFootQuestion = forms::question(personQuestion, group, QStringLiteral("MoreFootPersonQuestion"));
    g->addWidget(m_moreFootQuestion);
    auto* haveRow = new QHBoxLayout;
    auto* have = new forms::WrappedCheckBox(
        QStringLiteral("MoreFootHaveBox"),
        QStringLiteral("Ja, die Person hat bereits einen Mehrbedarf angemeldet, mit Antrag vom:"), group);
    m_haveBox = have->box();
    m_haveDateEdit = forms::lineEdit(QStringLiteral("MoreFootDateEdit"), group, 110);
    m_haveDateEdit->setMaxLength(10);
    m_haveDateEdit->setAccessibleName(QStringLiteral("Antrag vom"));
    forms::keepSpace({m_haveDateEdit});
    haveRow->addWidget(have, 1);
    haveRow->addWidget(m_haveDateEdit);
    g->addLayout(haveRow);
    auto* want = new forms::WrappedCheckBox(
        QStringLiteral("MoreFootWantBox"),
        QStringLiteral("Ja, die Person macht Mehrbedarf für kostenaufwändige Ernährung geltend."), group);
    m_wantBox = want->box();
    g->addWidget(want);
    m_noneBox = forms::checkBox(QStringLiteral("MoreFootNoneBox"), QStringLiteral("Nein"), group);
    g->addWidget(m_noneBox);
    for (QCheckBox* b : {m_haveBox, m_wantBox, m_noneBox})
        b->setAccessibleDescription(personQuestion);
    layout->addWidget(group);
    layout->addStretch(1);

    // The pair's change handler passes whether its "Ja" box is ticked to MoreFootChange, which
    // shows or hides the whole per-person part.
    m_moreFoot = new YesNoPair(yes, no, YesNoPair::Exclusive, this);
    m_moreFoot->onChange([this](bool ticked) { MoreFootChange(ticked); });
    (new WriteGroup(QStringLiteral("MAINHEADER"), QStringLiteral("BDG_IDENT"), application, this))
        ->before([] { return !application().isEmpty(); })
        .pair(m_moreFoot, QStringLiteral("BDG_MOREFOOT_YES"), QStringLiteral("BDG_MOREFOOT_NO"));
    // After the rule, a "Ja" shows the selected person's stored answer.
    connect(yes, &QCheckBox::clicked, this, [this] {
        // The load runs only when the click leaves "Ja" ticked.
        if (m_moreFoot->yes())
            loadFoodPerson();
    });

    // The three answers exclude each other; each click stores the person's answer as the boxes show it.
    for (QCheckBox* b : {m_haveBox, m_wantBox, m_noneBox}) {
        // toggled also fires for setChecked, so the three answers stay exclusive while loading
        // too. clicked fires only for the user, so loading never saves. On a user click Qt emits
        // toggled before clicked, so the other two boxes are already cleared when saveFoodPerson
        // reads them.
        connect(b, &QCheckBox::toggled, this, [this, b](bool checked) {
            // Only a tick runs the exclusion. Unticking leaves the other boxes as they are, so all
            // three can end up empty.
            if (checked)
                foodBoxTicked(b);
        });
        connect(b, &QCheckBox::clicked, this, [this] { saveFoodPerson(); });
    }
    // textEdited is not emitted by setText, so filling the date in loadFoodPerson does not write
    // the row back.
    connect(m_haveDateEdit, &QLineEdit::textEdited, this, [this] { saveFoodPerson(); });
    connect(m_moreFootPersonList, &QTreeWidget::currentItemChanged, this, [this] {
        // The scope is held for the whole reload of the newly selected person.
        store::LoadScope loading;
        loadFoodPerson();
    });
    return page;
}

// Keeps at most one of the three answers ticked and shows the date field only with the "bereits
// angemeldet" answer. The date is cleared on every tick, so any caller that ticks a box must set
// the date after the tick.
void TGemeinschaftMainDlg::foodBoxTicked(QCheckBox* box)
{
    for (QCheckBox* other : {m_haveBox, m_wantBox, m_noneBox})
        if (other != box)
            other->setChecked(false);
    m_haveDateEdit->clear();
    m_haveDateEdit->setVisible(box == m_haveBox);
}

// The wrapped boxes are switched through their parent widgets. The date edit is not in this list:
// it stays hidden until foodBoxTicked shows it for the first answer.
void TGemeinschaftMainDlg::MoreFootChange(bool yes)
{
    forms::setShown({m_moreFootCaption, m_moreFootPersonList, m_moreFootQuestion, m_haveBox->parentWidget(),
                     m_wantBox->parentWidget(), m_noneBox},
                    yes);
    if (yes) {
        // On "Ja" the person starts at "Nein". This tick runs foodBoxTicked through toggled but is
        // no click, so nothing is written.
        m_noneBox->setChecked(true);
    } else {
        // On "Nein" all three are unticked, which foodBoxTicked never does by itself.
        for (QCheckBox* b : {m_haveBox, m_wantBox, m_noneBox})
            b->setChecked(false);
    }
    m_haveDateEdit->clear();
    m_haveDateEdit->hide();
}

void TGemeinschaftMainDlg::loadFoodPerson()
{
    // Without "Ja" on the household question, the per-person boxes stay as MoreFootChange set
    // them.
    if (!m_moreFoot->yes())
        return;
    store::Rows row = store::select(QStringLiteral("SELECT * FROM MEMBERMOREFOOT WHERE MOF_INDEX_PERSON=?"),
                                    {selectedPerson(m_moreFootPersonList)});
    // Unticking first keeps the previous person's answer from surviving when this person has no
    // row. Unticking does not run foodBoxTicked.
    for (QCheckBox* b : {m_haveBox, m_wantBox, m_noneBox})
        b->setChecked(false);
    if (row.next()) {
        m_haveBox->setChecked(row.flag(QStringLiteral("MOF_HAVE_YES")));
        // If a row holds both flags, ticking "want" after "have" unticks "have" through
        // foodBoxTicked. The row then loads as "want", and the date below goes into a hidden
        // field.
        m_wantBox->setChecked(row.flag(QStringLiteral("MOF_WANT_YES")));
        // This must come after the ticks above, because a tick clears the field.
        m_haveDateEdit->setText(row.text(QStringLiteral("MOF_HAVE_DATE")));
    }
    // No row, or a row with neither flag, shows "Nein". saveFoodPerson stores that answer as the
    // absence of a row, so a load and a save agree.
    if (!m_haveBox->isChecked() && !m_wantBox->isChecked())
        m_noneBox->setChecked(true);
}

// The person's row as the boxes show it: a ticked box that is clicked again leaves no claim behind.
bool TGemeinschaftMainDlg::saveFoodPerson()
{
    const QString person = selectedPerson(m_moreFootPersonList);
    // With no selected person or no open application, nothing is written and false is returned.
    if (person.isEmpty() || application().isEmpty())
        return false;
    const bool have = m_haveBox->isChecked();
    const bool want = m_wantBox->isChecked();
    // Delete-then-insert keeps at most one row per person. If the delete fails, the lambda returns
    // false before the insert runs.
    return store::inTransaction([&] {
        if (!store::execute(QStringLiteral("DELETE FROM MEMBERMOREFOOT WHERE MOF_INDEX_PERSON=?"), {person}))
            return false;
        // With neither claim ticked, the delete alone is the save, and it counts as success.
        if (!have && !want)
            return true;
        // A date is stored only with the "have" answer. Otherwise an empty text is passed through
        // store::textValue.
        return store::execute(QStringLiteral("INSERT INTO MEMBERMOREFOOT (MOF_IDENT, MOF_INDEX_MAINHEADER, "
                                             "MOF_INDEX_PERSON, MOF_HAVE_YES, MOF_HAVE_DATE, MOF_WANT_YES) "
                                             "VALUES (?, ?, ?, ?, ?, ?)"),
                              {TMainObject::NewRowIdent(), application(), person, have,
                               store::textValue(have ? m_haveDateEdit->text() : QString()), want});
    });
}

void TGemeinschaftMainDlg::loadFoodPage()
{
    // Starts from the hidden, unticked per-person part, whatever the previous application showed.
    MoreFootChange(false);
    fillPersons(m_moreFootPersonList);
    store::Rows header = store::select(
        QStringLiteral("SELECT BDG_MOREFOOT_YES, BDG_MOREFOOT_NO FROM MAINHEADER WHERE BDG_IDENT=?"), {application()});
    const bool found = header.next();
    // What is stored: a question never answered shows neither answer.
    m_moreFoot->set(found && header.flag(QStringLiteral("BDG_MOREFOOT_YES")),
                    found && header.flag(QStringLiteral("BDG_MOREFOOT_NO")));
    // Runs after the pair is set, so the per-person answer is read only when the stored household
    // answer is "Ja".
    loadFoodPerson();
}
