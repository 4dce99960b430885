/*
 * Builds the two-page main application dialog: office, applicant and bank fields on one page,
 * yes/no questions and a guardian panel on the other. Tables of fields and questions drive widget
 * creation, loading and the column bindings alike. The constructor builds both pages first,
 * filling m_edits and m_questions, and only then binds edits and question pairs to MAINHEADER and
 * MAINPERSON columns through WriteGroups keyed by the open application. Each page has a loader
 * that clears its widgets and refills them from the database; question 1 shows or hides the boxes
 * of the change questions, and question 11 shows or hides the guardian panel.
 */
#include "MainAntrag.h"

#include "Editors.h"
#include "Messages.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "WriteGroup.h"
#include "YesNoPair.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// Every WriteGroup and query calls this at the moment of use, so they follow whichever application
// is open then; with no MainObject the key is a null string.
QString applicationKey() {
    return MainObject ? MainObject->AntragIdent : QString();
}

constexpr int kApplicantPage = 0;
constexpr int kQuestionsPage = 1;
constexpr int kLastEditOfPage0 = 16; // Edit1 to Edit16; Edit17 to Edit19 are the guardian's
// m_edits is sized to this count, and a field numbered n is kept at index n - 1.
constexpr int kEditCount = 19;

// A field of page 0 or of the guardian panel: its edit, caption, column and place in its group's grid
// (side 0 left, 1 right; a wide field takes the whole line).
struct Field {
    // One-based number: the edit is named Edit<n> and stored at m_edits[n - 1].
    int edit;
    const char* caption;
    const char* column;
    int row = 0;
    // Side 0 puts the label in grid column 0, side 1 in column 2; the edit sits just right of its
    // label.
    int side = 0;
    // A wide edit spans three grid columns, covering the right side of its row, e.g. Edit6 in row
    // 1 takes columns 1 to 3.
    bool wide = false;
};

const Field kOfficeFields[] = {
    {1, "Dienststelle", "BDG_OFFICENAME", 0, 0, true},
    {2, "Nummer der Bedarfsgemeinschaft", "BDG_NUMBER", 1, 0},
    {3, "Org. Einheit", "BDG_ORGUNIT", 1, 1},
};

// The column names are swapped against their meaning: ANS_FIRSTNAME holds the family name.
const Field kApplicantFields[] = {
    {4, "Familienname", "ANS_FIRSTNAME", 0, 0},
    {5, "Vorname", "ANS_LASTNAME", 0, 1},
    {6, "Straße, Hnr.", "ANS_STREET", 1, 0, true},
    {7, "PLZ", "ANS_ZIP", 2, 0},
    {8, "Ort", "ANS_TOWN", 2, 1},
    {9, "Wohnhaft bei", "ANS_LIVING_AT", 3, 0, true},
    {10, "Telefon", "ANS_PHONE", 4, 0},
    {11, "FAX", "ANS_FAX", 4, 1},
    {12, "eMail", "ANS_EMAIL", 5, 0, true},
};

const Field kBankFields[] = {
    {13, "Bankleitzahl", "ANS_BANK_BLZ", 0, 0},
    {14, "Kontonummer", "ANS_BANK_KTO", 0, 1},
    {15, "Bezeichnung", "ANS_BANK_SIGN", 1, 0, true},
    {16, "Name des Kontoinhabers", "ANS_BANK_OWNER", 2, 0, true},
};

const Field kGuardianFields[] = {
    {17, "durch", "BDG_BEISTAND_SIGN", 0, 0, true},
    {18, "Aktenzeichen", "BDG_BEISTAND_AZ", 1, 0, true},
    {19, "Wirkung der Betreuung", "BDG_BEISTAND_WIRKUNG", 2, 0, true},
};

// A question of page 1 with its two boxes and the MAINHEADER column it is loaded from. The change
// questions 2 to 9 keep the state of their "Nein" box, whatever the column's name says. A question that
// stores both answers names its "Nein" column too: neither stored shows neither, as a new application has.
struct Question {
    const char* text;
    int yesBox;
    int noBox;
    const char* column;
    // When true the stored flag is the "Nein" state, so loading inverts it: a stored true turns
    // "Ja" off.
    bool columnHoldsNo;
    // When set, both flags are loaded as stored, so a row with neither flag shows neither box.
    const char* noColumn = nullptr;
};

// Entry q - 1 is question q; kFirstChangeQuestion, kLastChangeQuestion and kGuardianQuestion index
// into this order.
const Question kQuestions[] = {
    {"Haben Sie in den letzten 3 Monaten vor dem Tag der Antragstellung mindestens einen Tag "
     "Arbeitslosengeld II bezogen und sind seitdem nicht umgezogen?",
     1, 2, "BDG_ALG1_YES", false, "BDG_ALG1_NO"},
    {"Haben sich die persönlichen Verhältnisse der zur Bedarfsgemeinschaft lebenden Personen geändert?", 3, 4,
     "BDG_PERSONINFO_NOCHANGE", true},
    {"Haben sich die Einkommensverhältnisse der Personen geändert?", 23, 24, "BDG_EINKOMM_ALL_NOCHANGE",
     true},
    {"Haben sich die Voraussetzungen für Leistungen für besondere Mehrbedarfe geändert?", 5, 6,
     "BDG_MORECOST_CHANGE", true},
    {"Haben sich die Wohnverhältnisse oder Kosten für Unterkunft und Heizung geändert?", 7, 8,
     "BDG_LIVING_COST_NOCHANGE", true},
    {"Haben sich die Vermögensverhältnisse der in der Bedarfsgemeinschaft lebenden Personen geändert?", 9,
     10, "BDG_VERMOEGEN_NOCHANGE", true},
    {"Haben sich Unterhaltsansprüche gegenüber Dritten geändert?", 11, 12, "BDG_UNTERH_NOCHANGE", true},
    {"Haben sich Ansprüche gegenüber Arbeitgebern, Sozialleistungsträgern oder Schadenersatzansprüche "
     "geändert?",
     13, 14, "BDG_THIRD_NOCHANGE", true},
    {"Haben sich andere Angaben, die für die Leistungsgewährung von Bedeutung sein könnten, geändert?", 15,
     16, "BDG_OTHER_CHANGE", true},
    {"Entstehen Kosten für Unterkunft und Heizung?", 17, 18, "BDG_LIVING_COST_YES", false, "BDG_LIVING_COST_NO"},
    {"Wurde ein Betreuer / Beistand bestellt?", 19, 20, "BDG_BEISTAND_YES", false, "BDG_BEISTAND_NO"},
};

// Questions 2 to 9 are indented and have their boxes shown only while question 1 is answered "Ja".
constexpr int kFirstChangeQuestion = 2;
constexpr int kLastChangeQuestion = 9;
constexpr int kGuardianQuestion = 11;

// The tables hold UTF-8 literals, so fromUtf8 keeps umlauts such as in "Straße" and "Schließen"
// intact.
QString german(const char* text) {
    return QString::fromUtf8(text);
}

// Gives every label of a column the width of the widest, so that the fields of all groups line up.
void alignLabels(const QVector<QLabel*>& labels) {
    int width = 0;
    for (QLabel* label : labels)
        width = qMax(width, label->sizeHint().width());
    for (QLabel* label : labels)
        label->setMinimumWidth(width);
}

QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

TMainAntragDlg::TMainAntragDlg(QWidget* parent)
    : DataDialog(0, QStringLiteral("MainAntragDlg"), parent) {
    if (HelpButton) HelpButton->setObjectName(QStringLiteral("SpeedButton3"));
    // The page builders write edits by index, so the vector must have its full size before addPage
    // runs them.
    m_edits.resize(kEditCount);
    // The page argument is built here, so every edit and question pair exists before the
    // WriteGroups below reach them through edit() and question().
    addPage({QStringLiteral("Hauptantrag - Antragsteller"), 1, createApplicantPage(),
             [this] { loadApplicantPage(); }});
    addPage({QStringLiteral("Hauptantrag - weitere Informationen"), 2, createQuestionsPage(),
             [this] { loadQuestionsPage(); }});

    (new WriteGroup(QStringLiteral("MAINHEADER"), QStringLiteral("BDG_IDENT"), applicationKey, this))
        ->text(edit(1), QStringLiteral("BDG_OFFICENAME"))
        .text(edit(2), QStringLiteral("BDG_NUMBER"))
        .text(edit(3), QStringLiteral("BDG_ORGUNIT"));

    // Applicant and bank edits (4 to 16) go to the MAINPERSON row whose ANS_INDEX_MAINHEADER is
    // the application key.
    auto* applicant = new WriteGroup(QStringLiteral("MAINPERSON"), QStringLiteral("ANS_INDEX_MAINHEADER"),
                                     applicationKey, this);
    for (const Field& f : kApplicantFields)
        applicant->text(edit(f.edit), german(f.column));
    for (const Field& f : kBankFields)
        applicant->text(edit(f.edit), german(f.column));
    for (QLineEdit* name : {edit(4), edit(5)})
        forms::refuseControlCharacters(name);
    // The persons dialog lists the applicant by these names.
    applicant->also([this] {
        // Edit4 holds the family name and goes to PRS_NAME, Edit5 the first name to PRS_VNAME, on
        // the PERSON row of type 0 for this application.
        return store::execute(
            QStringLiteral("UPDATE PERSON SET PRS_NAME=?, PRS_VNAME=? "
                           "WHERE PRS_INDEX_MAINHEADER=? AND PRS_TYPE=0"),
            {store::textValue(edit(4)->text()), store::textValue(edit(5)->text()), applicationKey()});
    });

    // Kept as a member so that the guardian question's also step can write the emptied fields.
    m_guardianGroup =
        new WriteGroup(QStringLiteral("MAINHEADER"), QStringLiteral("BDG_IDENT"), applicationKey, this);
    for (const Field& f : kGuardianFields)
        m_guardianGroup->text(edit(f.edit), german(f.column));

    // Questions 1 to 9 are written together, whichever box was clicked, also while 2 to 9 are hidden.
    YesNoPair* alg = question(1);
    YesNoPair* personInfo = question(2);
    auto* changes =
        new WriteGroup(QStringLiteral("MAINHEADER"), QStringLiteral("BDG_IDENT"), applicationKey, this);
    // Question 1 writes both of its columns plus BDG_ALG1_NOCHANGE, which takes the state of the
    // "Nein" box.
    changes->pair(alg, QStringLiteral("BDG_ALG1_YES"), QStringLiteral("BDG_ALG1_NO"))
        .value(QStringLiteral("BDG_ALG1_NOCHANGE"), [alg] { return alg->no(); });
    // The loop starts at question 3 because question 2 is bound below with both columns; questions
    // 3 to 9 write only their "Nein" state, into the column named in kQuestions.
    for (int q = kFirstChangeQuestion + 1; q <= kLastChangeQuestion; ++q)
        changes->pair(question(q), QString(), german(kQuestions[q - 1].column));
    changes->pair(personInfo, QStringLiteral("BDG_PERSONINFO_YES"), QStringLiteral("BDG_PERSONINFO_NO"))
        .value(QStringLiteral("BDG_PERSONINFO_NOCHANGE"), [personInfo] { return personInfo->no(); });

    (new WriteGroup(QStringLiteral("MAINHEADER"), QStringLiteral("BDG_IDENT"), applicationKey, this))
        ->pair(question(10), QStringLiteral("BDG_LIVING_COST_YES"), QStringLiteral("BDG_LIVING_COST_NO"));

    (new WriteGroup(QStringLiteral("MAINHEADER"), QStringLiteral("BDG_IDENT"), applicationKey, this))
        ->pair(question(kGuardianQuestion), QStringLiteral("BDG_BEISTAND_YES"),
               QStringLiteral("BDG_BEISTAND_NO"))
        .before([this] {
            YesNoPair* guardian = question(kGuardianQuestion);
            // The question needs confirming only on "Nein" with at least one guardian field
            // holding non-blank text; otherwise the step lets the write go on.
            const bool typed = std::any_of(std::begin(kGuardianFields), std::end(kGuardianFields),
                                           [this](const Field& f) { return !edit(f.edit)->text().trimmed().isEmpty(); });
            if (!guardian->no() || !typed) return true;
            // "Nein" empties the guardian's fields: only when the user says so.
            if (store::Messages::confirmYesNo(
                    QStringLiteral("Wenn Sie den Schalter auf \"Nein\" zurücksetzen, \n"
                                   "werden die Angaben zum Betreuer / Beistand gelöscht!\n\n"
                                   "Wollen Sie fortfahren?")))
                return true;
            // Declined: the pair goes back to "Ja" and the step reports false, so the guardian's
            // entries stay as they are.
            guardian->set(true, false);
            return false;
        })
        .also([this] {
            // On "Ja" nothing is cleared; on "Nein" the three edits are emptied and the guardian
            // group is written, and that write's result becomes the step's result.
            if (!question(kGuardianQuestion)->no()) return true;
            // Without a guardian nothing of one may remain, neither on screen nor stored.
            for (const Field& f : kGuardianFields)
                edit(f.edit)->clear();
            return m_guardianGroup->write();
        });

    question(1)->onChange([this](bool yes) { SRCheckBox1Change(yes); });
    question(kGuardianQuestion)->onChange([this](bool yes) { SRCheckBox19Change(yes); });

    // Matches the start state of the questions page, where every pair begins on "Nein": change
    // boxes hidden, guardian panel hidden and its edits disabled.
    SRCheckBox1Change(false);
    SRCheckBox19Change(false);
    if (MainObject) MainObject->MarkNavItem(panel(), kApplicantPage);
}

QWidget* TMainAntragDlg::createApplicantPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto* column = new QWidget(page);
    column->setMaximumWidth(900);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(12);

    QVector<QLabel*> leftLabels;
    QVector<QLabel*> rightLabels;
    // Each group's grid has label columns 0 and 2 and edit columns 1 and 3; only the edit columns
    // stretch, so labels keep their aligned width.
    auto addGroup = [&](const QString& objectName, const QString& title, const auto& fields) {
        auto* group = new QGroupBox(title, column);
        group->setObjectName(objectName);
        auto* grid = new QGridLayout(group);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(6);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        grid->setColumnMinimumWidth(2, 0);
        for (const Field& f : fields) {
            auto* label = new QLabel(german(f.caption), group);
            auto* e = new QLineEdit(group);
            e->setObjectName(QStringLiteral("Edit%1").arg(f.edit));
            label->setBuddy(e);
            m_edits[f.edit - 1] = e;
            const int labelColumn = f.side == 0 ? 0 : 2;
            grid->addWidget(label, f.row, labelColumn);
            grid->addWidget(e, f.row, labelColumn + 1, 1, f.wide ? 3 : 1);
            (f.side == 0 ? leftLabels : rightLabels) << label;
        }
        columnLayout->addWidget(group);
    };
    addGroup(QStringLiteral("OfficeGroup"), QStringLiteral("Zuständige Stelle"), kOfficeFields);
    addGroup(QStringLiteral("ApplicantGroup"), QStringLiteral("Antragsteller(in)"), kApplicantFields);
    addGroup(QStringLiteral("BankGroup"), QStringLiteral("Bankverbindung"), kBankFields);
    // Aligning per side across all three groups lines up the edits of the office, applicant and
    // bank groups.
    alignLabels(leftLabels);
    alignLabels(rightLabels);

    // The groups grow with the window up to their maximum width and stay at the left.
    auto* row = new QHBoxLayout;
    row->addWidget(column, 1);
    row->addStretch(0);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

QWidget* TMainAntragDlg::createQuestionsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto* frame = new QGroupBox(page);
    frame->setObjectName(QStringLiteral("QuestionsGroup"));
    frame->setMaximumWidth(900);
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(0, 24); // the indent of the change questions
    grid->setColumnStretch(1, 1);

    int row = 0;
    for (int q = 1; q <= int(std::size(kQuestions)); ++q) {
        const Question& entry = kQuestions[q - 1];
        const bool indented = q >= kFirstChangeQuestion && q <= kLastChangeQuestion;
        auto* text = new QLabel(german(entry.text), frame);
        text->setObjectName(QStringLiteral("Question%1").arg(q));
        text->setWordWrap(true);
        auto* yes = new QCheckBox(QStringLiteral("Ja"), frame);
        yes->setObjectName(QStringLiteral("SRCheckBox%1").arg(entry.yesBox));
        auto* no = new QCheckBox(QStringLiteral("Nein"), frame);
        no->setObjectName(QStringLiteral("SRCheckBox%1").arg(entry.noBox));
        for (QCheckBox* box : {yes, no}) {
            box->setAccessibleDescription(text->text());
            // Hidden boxes keep their place, so the question texts do not reflow.
            QSizePolicy policy = box->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            box->setSizePolicy(policy);
        }
        // Indented question texts sit only in column 1, leaving the 24-pixel column 0 empty as the
        // indent; the others span columns 0 and 1.
        if (indented)
            grid->addWidget(text, row, 1);
        else
            grid->addWidget(text, row, 0, 1, 2);
        grid->addWidget(yes, row, 2, Qt::AlignTop);
        grid->addWidget(no, row, 3, Qt::AlignTop);
        m_questions << new YesNoPair(yes, no, YesNoPair::Complementary, this);
        // Each question starts on "Nein"; the loader then overwrites this when a MAINHEADER row
        // exists.
        no->setChecked(true);
        ++row;
        // Separators follow question 1 and question 9, framing the block of change questions; the
        // row counter moves past each one.
        if (q == 1 || q == kLastChangeQuestion) grid->addWidget(separator(frame), row++, 0, 1, 4);
    }

    // The panel sits in the row after the last question, spanning columns 1 to 3, so it is
    // indented like the change questions.
    m_guardianPanel = new QWidget(frame);
    m_guardianPanel->setObjectName(QStringLiteral("GuardianPanel"));
    auto* guardian = new QGridLayout(m_guardianPanel);
    guardian->setContentsMargins(0, 0, 0, 0);
    guardian->setHorizontalSpacing(10);
    QVector<QLabel*> labels;
    for (const Field& f : kGuardianFields) {
        auto* label = new QLabel(german(f.caption), m_guardianPanel);
        auto* e = new QLineEdit(m_guardianPanel);
        e->setObjectName(QStringLiteral("Edit%1").arg(f.edit));
        label->setBuddy(e);
        m_edits[f.edit - 1] = e;
        guardian->addWidget(label, f.row, 0);
        guardian->addWidget(e, f.row, 1);
        labels << label;
    }
    alignLabels(labels);
    grid->addWidget(m_guardianPanel, row, 1, 1, 3);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(frame);
    layout->addStretch(1);
    return page;
}

void TMainAntragDlg::loadApplicantPage() {
    // Clearing first keeps a missing MAINHEADER or MAINPERSON row from leaving the previous
    // application's text on screen.
    for (int e = 1; e <= kLastEditOfPage0; ++e)
        edit(e)->clear();
    store::Rows header =
        store::select(QStringLiteral("SELECT * FROM MAINHEADER WHERE BDG_IDENT=?"), {applicationKey()});
    if (header.next())
        for (const Field& f : kOfficeFields)
            edit(f.edit)->setText(header.text(german(f.column)));
    store::Rows person = store::select(
        QStringLiteral("SELECT * FROM MAINPERSON WHERE ANS_INDEX_MAINHEADER=?"), {applicationKey()});
    // Only the first MAINPERSON row of the application is read.
    if (person.next()) {
        for (const Field& f : kApplicantFields)
            edit(f.edit)->setText(person.text(german(f.column)));
        for (const Field& f : kBankFields)
            edit(f.edit)->setText(person.text(german(f.column)));
    }
}

void TMainAntragDlg::loadQuestionsPage() {
    for (const Field& f : kGuardianFields)
        edit(f.edit)->clear();
    // The change boxes are hidden and the guardian question set to "Nein" before reading, so an
    // application without a MAINHEADER row keeps this start state.
    for (int q = kFirstChangeQuestion; q <= kLastChangeQuestion; ++q) {
        question(q)->yesBox()->hide();
        question(q)->noBox()->hide();
    }
    question(kGuardianQuestion)->setYes(false);

    store::Rows header =
        store::select(QStringLiteral("SELECT * FROM MAINHEADER WHERE BDG_IDENT=?"), {applicationKey()});
    if (!header.next()) return;
    for (int q = 1; q <= int(std::size(kQuestions)); ++q) {
        const Question& entry = kQuestions[q - 1];
        // E.g. question 2 with BDG_PERSONINFO_NOCHANGE stored true: columnHoldsNo inverts it, so
        // "Ja" is off; question 1 instead takes both flags through set.
        const bool stored = header.flag(german(entry.column));
        if (entry.noColumn)
            question(q)->set(stored, header.flag(german(entry.noColumn)));
        else
            question(q)->setYes(entry.columnHoldsNo ? !stored : stored);
    }
    // The guardian fields are filled whatever question 11 holds; the panel's visibility alone
    // decides whether they are seen.
    for (const Field& f : kGuardianFields)
        edit(f.edit)->setText(header.text(german(f.column)));
}

void TMainAntragDlg::SRCheckBox1Change(bool yes) {
    // Only the boxes follow question 1; the question texts stay visible.
    for (int q = kFirstChangeQuestion; q <= kLastChangeQuestion; ++q) {
        // The hidden boxes keep their size in the layout, so showing them again does not shift the
        // question texts.
        question(q)->yesBox()->setVisible(yes);
        question(q)->noBox()->setVisible(yes);
    }
}

void TMainAntragDlg::SRCheckBox19Change(bool yes) {
    // Disabling as well as hiding keeps the guardian edits out of the tab order and closed to
    // input while the answer is "Nein".
    for (const Field& f : kGuardianFields)
        edit(f.edit)->setEnabled(yes);
    m_guardianPanel->setVisible(yes);
}

