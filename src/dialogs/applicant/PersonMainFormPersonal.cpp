/*
 * Builds page 0 of the persons dialog and keeps it in step with the PERSON row of the current
 * person. create lays out five groups and then calls declareWrites, which ties the controls to
 * write groups on PERSON keyed by PRS_IDENT. Some of these groups are written from signal handlers
 * connected there. load takes the joined row and the person's position in the list. It sets the
 * type, the relationship from a list file under Daten/Default and every other answer, and it stops
 * with false when that file cannot be used. reset and prepare bring the controls back to an empty
 * state and to the "Nein" education answer. All of these need create to have run first.
 */
#include "Application.h"
#include "Editors.h"
#include "Formats.h"
#include "Messages.h"
#include "Paths.h"
#include "PersonMainForm.h"
#include "PersonMainFormPages.h"
#include "Sql.h"
#include "WriteGroup.h"
#include "YesNoPair.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace personform;

namespace {

// Shown in the year spin box after resetEducationEnd, and by load when the stored year is not a
// number.
constexpr int kDefaultYear = 2006;

// Index i is the button id in m_family and the index into kFamilyNames, kFamilyFlags and
// kFamilySince. The four tables must keep the same order and six entries, because the loops count
// to a literal 6.
const char* const kFamilyCaptions[] = {
    "ledig",           "verheiratet",   "eingetragene Lebenspartnerschaft", "dauernd getrennt lebend seit",
    "geschieden seit", "verwitwet seit"};
const char* const kFamilyNames[] = {"FamilySingle",    "FamilyMarried",  "FamilyPartnership",
                                    "FamilySeparated", "FamilyDivorced", "FamilyWidowed"};
// Flag and since-column of each marital status; the first three have no since-column.
const char* const kFamilyFlags[] = {"PRS_FAMILY_LEDIG",      "PRS_FAMILY_MARIED",
                                    "PRS_FAMILY_PARTNER_IS", "PRS_FAMILY_PARTNER_SPLIT",
                                    "PRS_FAMILY_GESCH_IS",   "PRS_FAMILY_WITW_IS"};
const char* const kFamilySince[] = {nullptr,
                                    nullptr,
                                    nullptr,
                                    "PRS_FAMILY_PARTNER_SPLITSINCE",
                                    "PRS_FAMILY_GESCH_SINCE",
                                    "PRS_FAMILY_WITW_SINCE"};
// The first status whose entry in kFamilySince is not null. The since-field is shown and written
// only for ids from here on.
constexpr int kFirstFamilyWithSince = 3;

// load finds the stored month by its text, so a stored value must match one of these captions
// exactly, or the combo shows no month.
const char* const kMonths[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                               "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

// The tables hold plain ASCII column names, which Latin-1 converts unchanged.
QString col(const char* name) {
    return QString::fromLatin1(name);
}

// One entry a line, UTF-8; Windows line ends and empty lines at the end are no entries.
bool readRelationList(const QString& fileName, int needed, QStringList* entries) {
    // The relative path is also the name shown in both error messages.
    const QString relative = QStringLiteral("Daten/Default/") + fileName;
    QFile file(store::programPath(relative));
    // A path that is not a regular file, or a file that cannot be opened, shows an error and
    // returns false with entries untouched. The message says "kann nicht gelesen werden" when the
    // path exists and "ist nicht vorhanden" otherwise.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly)) {
        store::Messages::error(
            QStringLiteral("Die Liste der Verwandtschaftsverhältnisse „%1“ %2.\nBitte prüfen "
                           "Sie, ob das Programm vollständig installiert ist. Die Angaben der "
                           "Person werden nicht angezeigt.")
                .arg(relative, file.exists() ? QStringLiteral("kann nicht gelesen werden")
                                             : QStringLiteral("ist nicht vorhanden")));
        return false;
    }
    // Empty lines in the middle stay entries. Example: "a\r\n\r\nb\r\n\r\n" gives "a", "", "b", ""
    // after the split and chop, and "a", "", "b" after the trailing empty lines are dropped.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // A list with fewer lines than needed is refused with the count it has. More lines are
    // accepted, and all of them go into the combo.
    if (lines.size() < needed) {
        store::Messages::error(
            QStringLiteral("Die Liste der Verwandtschaftsverhältnisse „%1“ enthält %2 Einträge, "
                           "benötigt werden mindestens %3.\nBitte prüfen Sie, ob das Programm "
                           "vollständig installiert ist. Die Angaben der Person werden nicht "
                           "angezeigt.")
                .arg(relative)
                .arg(lines.size())
                .arg(needed));
        return false;
    }
    *entries = lines;
    return true;
}

} // namespace

// Owned by the dialog through the QObject parent.
PersonalPage::PersonalPage(TPersonMainFormDlg* dialog)
    : QObject(dialog)
    , m_dialog(dialog) {}

// The order of addWidget is the order of the groups on the page. declareWrites comes last because
// its groups capture the controls built here.
QWidget* PersonalPage::create() {
    QWidget* page = pageContent(QStringLiteral("PersonalPage"));
    // Relies on pageContent giving the page a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(page->layout());

    QGroupBox* person = groupBox(QStringLiteral("PersonGroup"), QStringLiteral("Angaben zur Person"), page);
    auto* grid = new QGridLayout(person);
    buildPerson(grid, person);
    layout->addWidget(person);
    layout->addWidget(buildFamily(page));
    layout->addWidget(buildCitizenship(page));
    layout->addWidget(buildEducation(page));
    layout->addWidget(buildInstitution(page));
    layout->addStretch(1);
    declareWrites();
    return page;
}

// A grid of four rows with captions in columns 0 and 2 and fields in columns 1 and 3. The field
// columns share the extra width 1 to 2.
void PersonalPage::buildPerson(QGridLayout* grid, QWidget* parent) {
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    m_typeCombo = new QComboBox(parent);
    m_typeCombo->setObjectName(QStringLiteral("TypeCombo"));
    m_typeCombo->addItems(TPersonMainFormDlg::typeNames());
    m_relationLabel = label(QStringLiteral("Ich bin"), parent, QStringLiteral("RelationLabel"));
    m_relationCombo = new QComboBox(parent);
    m_relationCombo->setObjectName(QStringLiteral("RelationCombo"));
    // The list's long entries may be cut in a narrow window; the list opens as wide as they are.
    m_relationCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The combo keeps room for at least 18 characters whatever its entries are.
    m_relationCombo->setMinimumContentsLength(18);
    m_relationEdit = lineEdit(QStringLiteral("RelationEdit"), parent);
    // Created in the order of the official form, which is also the order they are read in on the
    // page: Tab follows the creation order.
    m_name = lineEdit(QStringLiteral("NameEdit"), parent, 120);
    m_firstName = lineEdit(QStringLiteral("FirstNameEdit"), parent, 120);
    // Only name and first name refuse control characters; birth name and birth town do not.
    for (QLineEdit* name : {m_name, m_firstName})
        forms::refuseControlCharacters(name);
    m_birthday = dateEdit(QStringLiteral("BirthdayEdit"), parent);
    warnWhenNoDate(m_birthday, QStringLiteral("Geburtsdatum"));
    m_birthName = lineEdit(QStringLiteral("BirthNameEdit"), parent, 120);
    m_birthTown = lineEdit(QStringLiteral("BirthTownEdit"), parent, 120);
    QCheckBox* female = checkBox(QStringLiteral("FemaleBox"), QStringLiteral("Weiblich"), parent);
    QCheckBox* male = checkBox(QStringLiteral("MaleBox"), QStringLiteral("Männlich"), parent);
    // The female box is the yes side and the male box the no side, which is how PRS_FEMALE and
    // PRS_MAN are read and written below.
    m_sex = new YesNoPair(female, male, YesNoPair::Complementary, this);

    auto* relation = new QHBoxLayout;
    relation->addWidget(m_relationCombo, 1);
    relation->addWidget(m_relationEdit, 1);
    auto* sex = new QHBoxLayout;
    sex->addWidget(female);
    sex->addWidget(male);
    sex->addStretch(1);

    grid->addWidget(label(QStringLiteral("Person"), parent), 0, 0);
    grid->addWidget(m_typeCombo, 0, 1);
    grid->addWidget(m_relationLabel, 0, 2);
    grid->addLayout(relation, 0, 3);
    grid->addWidget(label(QStringLiteral("Name"), parent), 1, 0);
    grid->addWidget(m_name, 1, 1);
    grid->addWidget(label(QStringLiteral("Vorname"), parent), 1, 2);
    grid->addWidget(m_firstName, 1, 3);
    grid->addWidget(label(QStringLiteral("Geburtsdatum"), parent), 2, 0);
    grid->addWidget(m_birthday, 2, 1, Qt::AlignLeft);
    grid->addWidget(label(QStringLiteral("Geburtsname"), parent), 2, 2);
    grid->addWidget(m_birthName, 2, 3);
    grid->addWidget(label(QStringLiteral("Geburtsort"), parent), 3, 0);
    grid->addWidget(m_birthTown, 3, 1);
    grid->addWidget(label(QStringLiteral("Geschlecht"), parent), 3, 2);
    grid->addLayout(sex, 3, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 2);
}

// Six radio buttons in two rows of three. The since-field sits at row 1, column 3, beside the
// statuses 3 to 5 whose captions end in "seit".
QWidget* PersonalPage::buildFamily(QWidget* parent) {
    QGroupBox* box = groupBox(QStringLiteral("FamilyGroup"), QStringLiteral("Familienstand"), parent);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(18);
    m_family = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(kFamilyCaptions[i]), box);
        radio->setObjectName(col(kFamilyNames[i]));
        m_family->addButton(radio, i);
        // Example: id 4, "geschieden seit", goes to row 1, column 1.
        grid->addWidget(radio, i / 3, i % 3);
    }
    m_familySince = lineEdit(QStringLiteral("FamilySinceEdit"), box, 120);
    m_familySince->setToolTip(QStringLiteral("seit wann (z. B. Datum oder Jahr)"));
    keepSpace({m_familySince});
    grid->addWidget(m_familySince, 1, 3);
    grid->setColumnStretch(4, 1);
    // idToggled fires for the button turned off as well as the one turned on. Asking for the
    // checked id each time makes the visibility follow the final state, and an id of -1 (none
    // checked) hides the field.
    connect(m_family, &QButtonGroup::idToggled, this,
            [this](int, bool) { m_familySince->setVisible(familyChoice() >= kFirstFamilyWithSince); });
    return box;
}

QWidget* PersonalPage::buildCitizenship(QWidget* parent) {
    QGroupBox* box =
        groupBox(QStringLiteral("CitizenshipGroup"),
                 QStringLiteral("Staatsangehörigkeit, Agentur für Arbeit, Erwerbsfähigkeit"), parent);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    // Puts a word-wrapped caption in column 0 and the given widgets, left-aligned in one row, in
    // column 1.
    const auto line = [&](int row, const QString& caption, std::initializer_list<QWidget*> widgets) {
        QLabel* l = label(caption, box);
        l->setWordWrap(true); // the long captions share the width with the answers
        grid->addWidget(l, row, 0);
        auto* h = new QHBoxLayout;
        h->setSpacing(10);
        for (QWidget* w : widgets)
            h->addWidget(w);
        h->addStretch(1);
        grid->addLayout(h, row, 1);
    };
    QCheckBox* german = checkBox(QStringLiteral("GermanBox"), QStringLiteral("Deutsch"), box);
    QCheckBox* other = checkBox(QStringLiteral("OtherStateBox"), QStringLiteral("andere:"), box);
    m_state = new YesNoPair(german, other, YesNoPair::Complementary, this);
    m_stateSign = lineEdit(QStringLiteral("StateEdit"), box, 160);
    QCheckBox* asylumYes = checkBox(QStringLiteral("AsylumYes"), QStringLiteral("Ja"), box);
    QCheckBox* asylumNo = checkBox(QStringLiteral("AsylumNo"), QStringLiteral("Nein"), box);
    m_asylum = new YesNoPair(asylumYes, asylumNo, YesNoPair::Complementary, this);
    m_argeNumber = lineEdit(QStringLiteral("ArgeNumberEdit"), box, 160);
    QCheckBox* workYes = checkBox(QStringLiteral("WorkYes"), QStringLiteral("Ja"), box);
    QCheckBox* workNo = checkBox(QStringLiteral("WorkNo"), QStringLiteral("Nein, weil:"), box);
    m_work = new YesNoPair(workYes, workNo, YesNoPair::Complementary, this);
    m_workReason = lineEdit(QStringLiteral("WorkReasonEdit"), box, 200);
    keepSpace({m_stateSign, m_workReason});

    line(0, QStringLiteral("Staatsangehörigkeit"), {german, other, m_stateSign});
    line(1, QStringLiteral("Berechtigter nach dem Asylbwerbergesetz"), {asylumYes, asylumNo});
    line(2, QStringLiteral("Kundennummer der Agentur für Arbeit"), {m_argeNumber});
    line(3, QStringLiteral("Umfang der Erwerbsfähigkeit (mindestens 3 Stunden täglich)"),
         {workYes, workNo, m_workReason});
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);

    // The text fields show only while the no side of their pair ("andere:", "Nein, weil:") is
    // checked.
    m_state->onChange([this](bool) { m_stateSign->setVisible(m_state->no()); });
    m_work->onChange([this](bool) { m_workReason->setVisible(m_work->no()); });
    return box;
}

// The three boxes are not in a button group. onEducationClicked makes them exclusive, so all three
// may also be off, as after a load of a row with no education flag.
QWidget* PersonalPage::buildEducation(QWidget* parent) {
    QGroupBox* box =
        groupBox(QStringLiteral("EducationGroup"), QStringLiteral("Schul- oder Berufsausbildung"), parent);
    auto* row = new QHBoxLayout(box);
    row->setSpacing(14);
    m_school = checkBox(QStringLiteral("SchoolBox"), QStringLiteral("Schüler / Student"), box);
    m_vocational = checkBox(QStringLiteral("VocationalBox"), QStringLiteral("berufl. Ausbild."), box);
    m_noEducation = checkBox(QStringLiteral("NoEducationBox"), QStringLiteral("Nein"), box);
    m_monthLabel = label(QStringLiteral("bis Monat"), box, QStringLiteral("MonthLabel"));
    m_month = new QComboBox(box);
    m_month->setObjectName(QStringLiteral("MonthCombo"));
    for (const char* month : kMonths)
        m_month->addItem(QString::fromUtf8(month));
    m_month->setMinimumWidth(110);
    m_yearLabel = label(QStringLiteral("bis Jahr"), box, QStringLiteral("YearLabel"));
    m_year = new QSpinBox(box);
    m_year->setObjectName(QStringLiteral("YearSpin"));
    m_year->setRange(1900, 2999);
    m_year->setValue(kDefaultYear);
    keepSpace({m_monthLabel, m_month, m_yearLabel, m_year});
    for (QWidget* w : {static_cast<QWidget*>(m_school), static_cast<QWidget*>(m_vocational),
                       static_cast<QWidget*>(m_noEducation)})
        row->addWidget(w);
    row->addSpacing(20);
    row->addWidget(m_monthLabel);
    row->addWidget(m_month);
    row->addWidget(m_yearLabel);
    row->addWidget(m_year);
    row->addStretch(1);
    // clicked comes only from the user, not from setChecked, so reset, prepare and load change
    // these boxes without a write.
    for (QCheckBox* b : {m_school, m_vocational, m_noEducation})
        connect(b, &QCheckBox::clicked, this, [this, b] { onEducationClicked(b); });
    return box;
}

QWidget* PersonalPage::buildInstitution(QWidget* parent) {
    QGroupBox* box = groupBox(
        QStringLiteral("InstitutionGroup"),
        QStringLiteral("aktuelle / gegenwärtige Unterbringung in einer stationären Einrichtung"), parent);
    // The answer on one line, its dates indented below it, so that the group fits a narrow window.
    auto* lines = new QVBoxLayout(box);
    auto* answer = new QHBoxLayout;
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->setContentsMargins(24, 0, 0, 0);
    lines->addLayout(answer);
    lines->addLayout(row);
    QCheckBox* yes = checkBox(QStringLiteral("InstitutionYes"), QStringLiteral("Ja"), box);
    QCheckBox* no = checkBox(QStringLiteral("InstitutionNo"), QStringLiteral("Nein"), box);
    m_institution = new YesNoPair(yes, no, YesNoPair::Complementary, this);
    m_institutionStart = dateEdit(QStringLiteral("InstitutionStart"), box);
    m_institutionFrom = dateEdit(QStringLiteral("InstitutionFrom"), box);
    m_institutionUntil = dateEdit(QStringLiteral("InstitutionUntil"), box);
    warnWhenNoDate(m_institutionStart, QStringLiteral("ab Datum"));
    warnWhenNoDate(m_institutionFrom, QStringLiteral("von Datum"));
    warnWhenNoDate(m_institutionUntil, QStringLiteral("bis Datum"));
    QLabel* start = label(QStringLiteral("ab Datum"), box, QStringLiteral("InstitutionStartLabel"));
    QLabel* orLabel = label(QStringLiteral("bzw. (oder)"), box, QStringLiteral("InstitutionOrLabel"));
    QLabel* from = label(QStringLiteral("von Datum"), box, QStringLiteral("InstitutionFromLabel"));
    QLabel* until = label(QStringLiteral("bis Datum"), box, QStringLiteral("InstitutionUntilLabel"));
    // The seven widgets are shown and hidden together by the institution answer.
    m_institutionDetails = {start, m_institutionStart, orLabel, from, m_institutionFrom,
                            until, m_institutionUntil};
    answer->addWidget(yes);
    answer->addWidget(no);
    answer->addStretch(1);
    for (QWidget* w : m_institutionDetails) {
        keepSpace({w});
        row->addWidget(w);
    }
    row->addStretch(1);
    // The dates show only while "Ja" is checked.
    m_institution->onChange([this](bool yes) {
        for (QWidget* w : m_institutionDetails)
            w->setVisible(yes);
    });
    return box;
}

// The id of the checked status, or -1 when none is checked.
int PersonalPage::familyChoice() const {
    return m_family->checkedId();
}

void PersonalPage::declareWrites() {
    // The key is asked for at each write, so every group writes the row of whoever is current at
    // that moment.
    const auto key = [d = m_dialog] { return d->currentPerson(); };
    const auto group = [this, key] {
        return new WriteGroup(QStringLiteral("PERSON"), QStringLiteral("PRS_IDENT"), key, this);
    };
    // The age follows the birth date and the type; a child's ability to work may follow with it, and the
    // page shows what is then stored.
    const auto followAge = [this] {
        // When followAgeQuestion returns false nothing is reloaded and the step returns false.
        // Otherwise the stored ability to work is shown inside a store::LoadScope, and the step
        // returns true even if no row was found.
        if (!store::followAgeQuestion(m_dialog->currentPerson())) return false;
        store::Rows row = store::select(
            QStringLiteral("SELECT PRS_WORK_YES, PRS_WORK_NO, PRS_WORK_NO_SIGN FROM PERSON WHERE PRS_IDENT=?"),
            {m_dialog->currentPerson()});
        if (row.next()) {
            store::LoadScope showing;
            m_work->set(row.flag(QStringLiteral("PRS_WORK_YES")), row.flag(QStringLiteral("PRS_WORK_NO")));
            m_workReason->setText(row.text(QStringLiteral("PRS_WORK_NO_SIGN")));
        }
        return true;
    };
    // With take false the column gets an empty value, so text left in a hidden field is not
    // stored.
    const auto text = [](QLineEdit* edit, bool take) {
        return store::textValue(take ? edit->text() : QString());
    };

    // Another type may ask about another age.
    group()
        ->comboIndex(m_typeCombo, QStringLiteral("PRS_TYPE"))
        .also(followAge)
        .also([this] {
            // The dialog is told of the new type only after it has been written and the age step
            // has run.
            m_dialog->typeChanged();
            return true;
        });

    // Entry 0 leaves both flags false, entry 1 sets PRS_IS_ALONE and entry 2 sets
    // PRS_IS_ALONEMOTHER. This is the same mapping loadRelationship reads back with i + 1.
    m_applicantRelation = group();
    m_applicantRelation
        ->value(QStringLiteral("PRS_IS_ALONE"), [this] { return m_relationCombo->currentIndex() == 1; })
        .value(QStringLiteral("PRS_IS_ALONEMOTHER"), [this] { return m_relationCombo->currentIndex() == 2; });
    // Each of the entries 0 to 3 sets exactly one flag. Index -1 writes all four false.
    m_partnerRelation = group();
    // Same order as the partner flags in loadRelationship, which maps flag i back to entry i.
    const char* const partnerFlags[] = {"PRS_IS_NOSPLIT_HUSBAND", "PRS_IS_NOSPLIT_PARTNER", "PRS_IS_PARTNER",
                                        "PSR_IS_OTHER"};
    for (int entry = 0; entry < 4; ++entry)
        m_partnerRelation->value(col(partnerFlags[entry]),
                                 [this, entry] { return m_relationCombo->currentIndex() == entry; });
    // activated comes only from the user. m_type is set only by load, so the write follows the
    // type the page was loaded with; other types have no listed relation and write nothing here.
    connect(m_relationCombo, qOverload<int>(&QComboBox::activated), this, [this] {
        if (m_type == TPersonMainFormDlg::Applicant)
            m_applicantRelation->write();
        else if (m_type == TPersonMainFormDlg::Partner)
            m_partnerRelation->write();
    });
    // The free-text relationship of persons other than applicant and partner.
    group()->text(m_relationEdit, QStringLiteral("PRS_VERWANDT"));

    // Names, sex and birth date in one group. The birth date goes through dateOrStored, and the
    // list row is refreshed after the age step.
    group()
        ->text(m_name, QStringLiteral("PRS_NAME"))
        .text(m_birthName, QStringLiteral("PRS_BIRTHNAME"))
        .text(m_firstName, QStringLiteral("PRS_VNAME"))
        .value(QStringLiteral("PRS_FEMALE"), [this] { return m_sex->yes(); })
        .value(QStringLiteral("PRS_MAN"), [this] { return m_sex->no(); })
        .value(QStringLiteral("PRS_BIRTHDAY"),
               [this] { return m_dialog->dateOrStored(m_birthday, QStringLiteral("PRS_BIRTHDAY")); })
        .text(m_birthTown, QStringLiteral("PRS_BIRTHTOWN"))
        .also(followAge)
        .also([this] {
            m_dialog->refreshListRow();
            return true;
        });
    // Example: a date typed as tomorrow is replaced by the stored birth date, a message is shown
    // and the write is refused. An invalid date or any date up to today passes on to the write.
    group()
        ->before([this] {
            // Nobody is born tomorrow: a date in the future is a typing error, and the stored date stays.
            const QDate typed = m_birthday->date();
            if (!typed.isValid() || typed <= QDate::currentDate()) return true;
            m_birthday->setDate(store::readDate(store::selectValue(
                QStringLiteral("SELECT PRS_BIRTHDAY FROM PERSON WHERE PRS_IDENT=?"), {m_dialog->currentPerson()})));
            store::Messages::information(
                QStringLiteral("Das Geburtsdatum %1 liegt in der Zukunft.\nDas bisherige Geburtsdatum bleibt erhalten.")
                    .arg(store::formatDate(typed)));
            return false;
        })
        .date(m_birthday, QStringLiteral("PRS_BIRTHDAY"))
        .also(followAge)
        .also([this] {
            m_dialog->refreshListRow();
            return true;
        });
    group()->pair(m_sex, QStringLiteral("PRS_FEMALE"), QStringLiteral("PRS_MAN"));

    // All six flags are written at once and only the checked id gives true. Example: id 4 sets
    // PRS_FAMILY_GESCH_IS and clears the other five; the since-columns take the edit's current
    // text.
    m_familyChoice = group();
    for (int i = 0; i < 6; ++i) {
        m_familyChoice->value(col(kFamilyFlags[i]), [this, i] { return familyChoice() == i; });
        if (kFamilySince[i])
            m_familyChoice->value(col(kFamilySince[i]), [this, text] { return text(m_familySince, true); });
    }
    // For ids 0 to 2 the since-text is cleared before the write, so a status without a
    // since-column leaves none behind.
    connect(m_family, &QButtonGroup::idClicked, this, [this](int id) {
        if (id < kFirstFamilyWithSince) m_familySince->clear();
        m_familyChoice->write();
    });
    // Only the since-column of the checked status gets the text; the other two get an empty value.
    // Example: status 5 writes PRS_FAMILY_WITW_SINCE, and the columns of statuses 3 and 4 become
    // empty.
    WriteGroup* since = group();
    for (int i = kFirstFamilyWithSince; i < 6; ++i)
        since->value(col(kFamilySince[i]),
                     [this, text, i] { return text(m_familySince, familyChoice() == i); });
    // textEdited comes only from typing, not from setText or clear in load and reset.
    connect(m_familySince, &QLineEdit::textEdited, since, [since] { since->write(); });

    // The before step empties the sign field unless "andere:" is checked, and the value then
    // stores the sign only in that case.
    group()
        ->pair(m_state, QStringLiteral("PRS_STATE_GR"), QStringLiteral("PRS_STATE_OTHER"))
        .before([this] {
            if (!m_state->no()) m_stateSign->clear();
            return true;
        })
        .value(QStringLiteral("PRS_STATE_SIGN"), [this, text] { return text(m_stateSign, m_state->no()); });
    // A second group for the sign alone, used when only the text changes.
    group()->text(m_stateSign, QStringLiteral("PRS_STATE_SIGN"));
    group()->pair(m_asylum, QStringLiteral("PRS_ASYL_YES"), QStringLiteral("PRS_ASYL_NO"));
    group()->text(m_argeNumber, QStringLiteral("PRS_ARGE_NUMBER"));
    // Same pattern as citizenship: the reason is cleared and stored empty unless "Nein, weil:" is
    // checked.
    group()
        ->pair(m_work, QStringLiteral("PRS_WORK_YES"), QStringLiteral("PRS_WORK_NO"))
        .before([this] {
            if (!m_work->no()) m_workReason->clear();
            return true;
        })
        .value(QStringLiteral("PRS_WORK_NO_SIGN"), [this, text] { return text(m_workReason, m_work->no()); });
    group()->text(m_workReason, QStringLiteral("PRS_WORK_NO_SIGN"));

    // Month and year of the end are stored only with school or vocational training.
    const auto withEnd = [this] { return m_school->isChecked() || m_vocational->isChecked(); };
    // Example: vocational checked gives PRS_AZUBI_PROF true and PRS_AZUBI_YES and PRS_AZUBI_NO
    // false, with month text and year number. With none checked all three flags are false and
    // month and year are empty.
    m_education = group();
    m_education->value(QStringLiteral("PRS_AZUBI_YES"), [this] { return m_school->isChecked(); })
        .value(QStringLiteral("PRS_AZUBI_NO"), [this] { return m_noEducation->isChecked(); })
        .value(QStringLiteral("PRS_AZUBI_UNTIL_MONTH"),
               [this, withEnd] { return store::textValue(withEnd() ? m_month->currentText() : QString()); })
        .value(QStringLiteral("PRS_AZUBI_UNTIL_YEAR"),
               [this, withEnd] {
                   return store::textValue(withEnd() ? QString::number(m_year->value()) : QString());
               })
        .value(QStringLiteral("PRS_AZUBI_PROF"), [this] { return m_vocational->isChecked(); });
    // Written when the user picks a month; stores an empty value while "Nein" is checked.
    m_educationMonth = group();
    m_educationMonth->value(QStringLiteral("PRS_AZUBI_UNTIL_MONTH"), [this] {
        return store::textValue(m_noEducation->isChecked() ? QString() : m_month->currentText());
    });
    connect(m_month, qOverload<int>(&QComboBox::activated), m_educationMonth,
            [this] { m_educationMonth->write(); });
    m_educationYear = group();
    m_educationYear->value(QStringLiteral("PRS_AZUBI_UNTIL_YEAR"),
                           [this] { return store::textValue(QString::number(m_year->value())); });
    // valueChanged fires for setValue as well as for typing. For that reason resetEducationEnd
    // blocks the spin box before it sets the default year.
    connect(m_year, qOverload<int>(&QSpinBox::valueChanged), m_educationYear,
            [this] { m_educationYear->write(); });

    // The institution group writes the yes/no pair and all three dates through dateOrStored. Each
    // date also gets a group of its own for a change of that date alone.
    const QVector<std::pair<DateEdit*, QString>> institutionDates = {
        {m_institutionStart, QStringLiteral("PRS_OUTDOR_START")},
        {m_institutionFrom, QStringLiteral("PRS_OUTDOR_FROM")},
        {m_institutionUntil, QStringLiteral("PRS_OUTDOR_UNTIL")}};
    WriteGroup* institution = group();
    institution->pair(m_institution, QStringLiteral("PRS_OUTDOR_YES"), QStringLiteral("PRS_OUTDOR_NO"));
    for (const auto& [edit, column] : institutionDates) {
        institution->value(
            column, [this, edit = edit, column = column] { return m_dialog->dateOrStored(edit, column); });
        group()->date(edit, column);
    }
}

// Turns off the other two boxes. A click that unchecks the clicked box leaves none checked and
// writes all three flags false. Example: from school, a click on "Nein" hides the end fields,
// empties the month, sets the default year and writes PRS_AZUBI_NO.
void PersonalPage::onEducationClicked(QCheckBox* clicked) {
    for (QCheckBox* b : {m_school, m_vocational, m_noEducation})
        if (b != clicked) b->setChecked(false);
    const bool withEnd = m_school->isChecked() || m_vocational->isChecked();
    setEducationEndShown(withEnd);
    if (!withEnd) resetEducationEnd();
    m_education->write();
}

void PersonalPage::setEducationEndShown(bool shown) {
    setShown({m_monthLabel, m_month, m_yearLabel, m_year}, shown);
}

void PersonalPage::resetEducationEnd() {
    // Emptying the fields is part of the education answer's own write, not a choice of month or year.
    const QSignalBlocker blockMonth(m_month);
    const QSignalBlocker blockYear(m_year);
    // Index -1 leaves the combo with no month selected.
    m_month->setCurrentIndex(-1);
    m_year->setValue(kDefaultYear);
}

// Clears every field and answer without writes: setText, setDate and setChecked do not send the
// user signals the write groups listen to.
void PersonalPage::reset() {
    for (QLineEdit* edit : {m_relationEdit, m_name, m_birthName, m_firstName, m_birthTown, m_familySince,
                            m_stateSign, m_argeNumber, m_workReason})
        edit->clear();
    for (DateEdit* edit : {m_birthday, m_institutionStart, m_institutionFrom, m_institutionUntil})
        edit->setDate(QDate());
    m_relationCombo->setCurrentIndex(-1);
    // -1 unchecks all six statuses and hides the since-field.
    showFamily(-1);
    // No person, no answers: what a new person starts with lies in its row (store::insertPerson).
    for (YesNoPair* pair : {m_sex, m_state, m_asylum, m_work, m_institution})
        pair->set(false, false);
    // prepare sets "Nein" with hidden end fields, and resetEducationEnd then empties month and
    // year.
    prepare();
    resetEducationEnd();
}

void PersonalPage::showFamily(int status) {
    // A row without a marital status shows none; only then may the radio buttons all be off.
    m_family->setExclusive(false);
    for (QAbstractButton* button : m_family->buttons())
        button->setChecked(m_family->id(button) == status);
    m_family->setExclusive(true);
    m_familySince->setVisible(status >= kFirstFamilyWithSince);
}

// setChecked, not a click, so the education group is not written here.
void PersonalPage::prepare() {
    setEducationEndShown(false);
    m_school->setChecked(false);
    m_vocational->setChecked(false);
    m_noEducation->setChecked(true);
}

bool PersonalPage::load(const store::Rows& row, int position) {
    // m_type keeps the stored type for loadRelationship and the relation writes, and shownType
    // reports it.
    m_type = row.integer(QStringLiteral("PRS_TYPE"));
    auto* types = qobject_cast<QStandardItemModel*>(m_typeCombo->model());
    // Only the first row is the applicant; no other person may be made one.
    if (types && types->item(TPersonMainFormDlg::Applicant))
        types->item(TPersonMainFormDlg::Applicant)->setEnabled(position == 0);
    if (position == 0) m_typeCombo->setCurrentIndex(TPersonMainFormDlg::Applicant);
    // The first row's type cannot be changed at all.
    m_typeCombo->setEnabled(position != 0);
    m_typeCombo->setCurrentIndex(m_type);

    // A missing or short list stops the load, so the fields below keep what reset or prepare left
    // in them.
    if (!loadRelationship(row)) return false;

    m_name->setText(row.text(QStringLiteral("PRS_NAME")));
    m_birthName->setText(row.text(QStringLiteral("PRS_BIRTHNAME")));
    m_firstName->setText(row.text(QStringLiteral("PRS_VNAME")));
    m_birthTown->setText(row.text(QStringLiteral("PRS_BIRTHTOWN")));
    m_sex->set(row.flag(QStringLiteral("PRS_FEMALE")), row.flag(QStringLiteral("PRS_MAN")));
    m_birthday->setDate(row.date(QStringLiteral("PRS_BIRTHDAY")));

    // Cleared first so that a row without a status of 3 to 5 shows no since-text.
    m_familySince->clear();
    int status = -1;
    // With several flags set the highest index wins, and the since-text comes from the last
    // flagged status that has a since-column. Example: flags 3 and 5 give status 5 and the text of
    // PRS_FAMILY_WITW_SINCE.
    for (int i = 0; i < 6; ++i) {
        if (!row.flag(col(kFamilyFlags[i]))) continue;
        status = i;
        if (kFamilySince[i]) m_familySince->setText(row.text(col(kFamilySince[i])));
    }
    showFamily(status);

    m_state->set(row.flag(QStringLiteral("PRS_STATE_GR")), row.flag(QStringLiteral("PRS_STATE_OTHER")));
    m_stateSign->setText(row.text(QStringLiteral("PRS_STATE_SIGN")));
    m_asylum->set(row.flag(QStringLiteral("PRS_ASYL_YES")), row.flag(QStringLiteral("PRS_ASYL_NO")));
    m_argeNumber->setText(row.text(QStringLiteral("PRS_ARGE_NUMBER")));
    m_work->set(row.flag(QStringLiteral("PRS_WORK_YES")), row.flag(QStringLiteral("PRS_WORK_NO")));
    m_workReason->setText(row.text(QStringLiteral("PRS_WORK_NO_SIGN")));

    m_school->setChecked(row.flag(QStringLiteral("PRS_AZUBI_YES")));
    m_vocational->setChecked(row.flag(QStringLiteral("PRS_AZUBI_PROF")));
    m_noEducation->setChecked(row.flag(QStringLiteral("PRS_AZUBI_NO")));
    setEducationEndShown(m_school->isChecked() || m_vocational->isChecked());
    // A month text that is not one of kMonths gives -1, so the combo shows no month.
    m_month->setCurrentIndex(m_month->findText(row.text(QStringLiteral("PRS_AZUBI_UNTIL_MONTH"))));
    bool isNumber = false;
    // An empty or non-numeric year gives the default year.
    const int year = row.text(QStringLiteral("PRS_AZUBI_UNTIL_YEAR")).toInt(&isNumber);
    m_year->setValue(isNumber ? year : kDefaultYear);

    m_institution->set(row.flag(QStringLiteral("PRS_OUTDOR_YES")), row.flag(QStringLiteral("PRS_OUTDOR_NO")));
    m_institutionStart->setDate(row.date(QStringLiteral("PRS_OUTDOR_START")));
    m_institutionFrom->setDate(row.date(QStringLiteral("PRS_OUTDOR_FROM")));
    m_institutionUntil->setDate(row.date(QStringLiteral("PRS_OUTDOR_UNTIL")));
    return true;
}

// Applicant and partner choose from a list read from a file; every other type types the
// relationship into a line edit.
bool PersonalPage::loadRelationship(const store::Rows& row) {
    const bool listed = m_type == TPersonMainFormDlg::Applicant || m_type == TPersonMainFormDlg::Partner;
    m_relationCombo->setVisible(listed);
    m_relationEdit->setVisible(!listed);
    if (!listed) {
        m_relationLabel->setText(QStringLiteral("Verwandtschaftsverh."));
        m_relationEdit->setText(row.text(QStringLiteral("PRS_VERWANDT")));
        return true;
    }
    const bool applicant = m_type == TPersonMainFormDlg::Applicant;
    m_relationLabel->setText(applicant ? QStringLiteral("Ich bin") : QStringLiteral("Ich lebe zusammen mit"));
    QStringList entries;
    // Cleared before the file is read, so a failed read leaves an empty list.
    m_relationCombo->clear();
    // The applicant list needs entry 0 (neither flag) and one entry for each of the two flags; the
    // partner list needs one entry for each of its four flags.
    if (!readRelationList(applicant ? QStringLiteral("MainPList.lst") : QStringLiteral("OtherPList.lst"),
                          applicant ? 3 : 4, &entries))
        return false;
    m_relationCombo->addItems(entries);
    // An applicant with neither flag shows entry 0; a partner with no flag shows no entry.
    int entry = applicant ? 0 : -1;
    const QStringList flags =
        applicant
            ? QStringList{QStringLiteral("PRS_IS_ALONE"), QStringLiteral("PRS_IS_ALONEMOTHER")}
            : QStringList{QStringLiteral("PRS_IS_NOSPLIT_HUSBAND"), QStringLiteral("PRS_IS_NOSPLIT_PARTNER"),
                          QStringLiteral("PRS_IS_PARTNER"), QStringLiteral("PSR_IS_OTHER")};
    for (int i = 0; i < flags.size(); ++i)
        if (row.flag(flags.at(i))) entry = applicant ? i + 1 : i;
    m_relationCombo->setCurrentIndex(entry);
    return true;
}
