/*
 * Builds the print dialog. Its first page holds buttons that print the application's sheets, fill
 * the official forms and print the document checklists; its second page lists and shows the files
 * of the "Formulare" folder. Every print button hands a work function either to run, which picks a
 * printer, preview or design sink by the dialog's mode, or to savePdf, which writes to a PdfSink.
 * Both build a PrintEngine over the sink and call finish only after at least one copy was
 * produced. m_outputs, filled in the constructor, supplies the sink factory, the printer check and
 * the PDF file dialog. The F3 shortcut toggles design mode, and every page switch turns it off.
 */
#include "MainPrint.h"

#include "Catalogue.h"
#include "Checklist.h"
#include "Messages.h"
#include "Paths.h"
#include "PrintOutputs.h"
#include "ServerObjects.h"

#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPrinter>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The rows of page 0 below "Komplett": caption, sub-label, the object-name prefix of the row's buttons,
// the command-line key of its "Alles", and the sub-groups of page buttons with the catalogue's group
// caption (the income row has three, each with a sub-label of its own).
struct SubGroup {
    // Shown left of its sub-row only when the row has several groups; it also enters the buttons'
    // tool tips.
    const char* label;
    // Object names of the page buttons are this prefix, "Seite" and the sheet's number.
    const char* prefix;
    // Compared with printing::Sheet::group to choose the catalogue's sheets for this sub-group.
    const char* catalogueGroup;
};

struct SheetRow {
    const char* caption;
    const char* subLabel;
    const char* prefix;
    // Passed to printing::groupSheets to get the sheets the row's "Alles" prints.
    const char* groupKey;
    // Empty for rows that offer only "Alles" and the PDF button, such as "Gemeinsch." and
    // "Zuschuss PV".
    QList<SubGroup> groups;
};

// The order of this list is the order of the rows on the page.
const QList<SheetRow>& sheetRows() {
    static const QList<SheetRow> rows = {
        {"Hauptantrag", "(Hauptantrag)", "Hauptantrag", "hauptantrag", {{"", "Hauptantrag", "Hauptantrag"}}},
        {"Unterkunft und Heizung", "(Zusatzblatt 1)", "Unterkunft", "unterkunft",
         {{"", "Unterkunft", "Unterkunft und Heizung"}}},
        {"Einkommen", "", "Einkommen", "einkommen",
         {{"Zusatzblatt 2.1", "Einkommen21", "Einkommen, Zusatzblatt 2.1"},
          {"Zusatzblatt 2.2", "Einkommen22", "Einkommen, Zusatzblatt 2.2"},
          {"Zusatzblatt 2.3", "Einkommen23", "Einkommen, Zusatzblatt 2.3"}}},
        {"Vermögen", "(Zusatzblatt 3)", "Vermoegen", "vermoegen", {{"", "Vermoegen", "Vermögen"}}},
        {"Weitere Personen", "(Zusatzblatt 4)", "WeiterePersonen", "weitere-personen",
         {{"", "WeiterePersonen", "Weitere Personen"}}},
        {"Gemeinsch.", "(Zusatzblatt 5)", "Gemeinschaft", "gemeinschaft", {}},
        {"Zuschuss PV", "(Zusatzblatt 6)", "ZuschussPV", "zuschuss-pv", {}},
        {"Hilfebedürft. Personen", "(Zusatzblatt 7)", "Hilfe", "hilfe",
         {{"", "Hilfe", "Hilfebedürft. Personen"}}},
        {"kostenaufw. Ernährung", "(Zusatzblatt 8)", "Ernaehrung", "ernaehrung",
         {{"", "Ernaehrung", "kostenaufw. Ernährung"}}},
        {"Ansprüche gegen Dritten", "(Zusatzblatt 9)", "Ansprueche", "ansprueche",
         {{"", "Ansprueche", "Ansprüche gegen Dritten"}}},
        {"Hilfebedürft. durch Unfall", "(Zusatzblatt 10)", "Unfall", "unfall",
         {{"", "Unfall", "Hilfebedürft. durch Unfall"}}},
    };
    return rows;
}

// The hint serves as both tool tip and accessible name. autoDefault is off so that a focused
// button does not become the dialog's default button.
QPushButton* button(const QString& caption, const QString& name, const QString& hint, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setAutoDefault(false);
    return b;
}

// Both texts are escaped because the label is built as rich text, so a "<" or "&" in a caption
// shows literally.
QLabel* caption(const QString& text, const QString& sub, QWidget* parent) {
    auto* label = new QLabel(sub.isEmpty() ? QStringLiteral("<b>%1</b>").arg(text.toHtmlEscaped())
                                           : QStringLiteral("<b>%1</b><br><small>%2</small>")
                                                 .arg(text.toHtmlEscaped(), sub.toHtmlEscaped()),
                             parent);
    label->setWordWrap(true);
    return label;
}

// The person's number and "Name, Vorname" beside its identifier in the selector of the official forms.
constexpr int kPersonNumberRole = Qt::UserRole + 1;
// Both roles are set only on the items of AmtlichPerson, for the per-person official forms.
constexpr int kPersonNameRole = Qt::UserRole + 2;

// The suffix is compared in lower case, so "Antrag.HTML" also counts as text; every other file
// gets the hint instead.
bool isShownAsText(const QString& path) {
    static const QStringList suffixes = {QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("txt")};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

} // namespace

// The design label and the preview box join the header only if a "HeaderPanel" frame with a box
// layout exists. The sheets page is added first and so has index 0, which ShowPage tests to show
// the preview box.
TMainPrintDlg::TMainPrintDlg(QWidget* parent)
    : DataDialog(Panel, QStringLiteral("MainPrintDlg"), Frame{false, false}, parent) {
    setWindowTitle(QStringLiteral("Drucken"));
    Label1->setText(QStringLiteral("Hauptantrag - Antragsteller"));
    PreviewBox = new QCheckBox(QStringLiteral("Drucken mit &Vorschau"), this);
    PreviewBox->setObjectName(QStringLiteral("PreviewBox"));
    PreviewBox->setChecked(true);
    PreviewBox->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    DesignLabel = new QLabel(QStringLiteral("Entwurfsmodus eingeschaltet"), this);
    DesignLabel->setObjectName(QStringLiteral("DesignLabel"));
    DesignLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    DesignLabel->hide();
    if (auto* header = findChild<QFrame*>(QStringLiteral("HeaderPanel"))) {
        if (auto* row = qobject_cast<QBoxLayout*>(header->layout())) {
            row->addWidget(DesignLabel);
            row->addWidget(PreviewBox);
        }
    }
    addPage({QStringLiteral("Formulardruck"), 0, buildSheetsPage(), [this] { loadPersons(); }});
    addPage({QStringLiteral("Originalformulare drucken"), 0, buildFormsPage(), [this] { loadForms(); }});

    // WidgetWithChildrenShortcut makes F3 work wherever the focus lies inside the dialog.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, [this] { setDesignMode(!m_design); });

    // A new sink is made for each run. Preview gets a callback that asks for a PDF path under the
    // job's title; Direct falls through to the printer sink after the switch.
    m_outputs.sink = [this](printing::Mode mode) -> std::shared_ptr<printing::PrintSink> {
        switch (mode) {
        case printing::Mode::Preview:
            return std::make_shared<printing::PreviewSink>(this, [this](const QString& title) { return askPdfPath(title); });
        case printing::Mode::Design: return std::make_shared<printing::DesignSink>(this);
        case printing::Mode::Direct: break;
        }
        return std::make_shared<printing::PrinterSink>();
    };
    m_outputs.printerReady = &printing::printerAvailable;
    m_outputs.pdfFile = [this](const QString& suggestion) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Als PDF speichern"), suggestion,
                                            QStringLiteral("PDF-Dateien (*.pdf)"));
    };
}

// The grid has nine columns: 0 the caption, 1 "Alles", 2 to 7 the page buttons or a description,
// and 8 the PDF button. `line` is the next free grid row.
QWidget* TMainPrintDlg::buildSheetsPage() {
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(16, 10, 16, 16);
    auto* heading = new QLabel(QStringLiteral("Wählen Sie die zu druckenden Formulare"), page);
    heading->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold; color: navy;"));
    outer->addWidget(heading);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(0, 1);
    outer->addLayout(grid);
    int line = 0;
    // The separator spans all nine columns and advances `line`, so the next row starts below it.
    const auto rule = [&] {
        auto* separator = new QFrame(page);
        separator->setFrameShape(QFrame::HLine);
        separator->setFrameShadow(QFrame::Sunken);
        grid->addWidget(separator, line++, 0, 1, 9);
    };

    // A description too long for the caption column stands to the right of the row's "Alles".
    const auto description = [&](const QString& text) {
        auto* label = new QLabel(text, page);
        label->setWordWrap(true);
        grid->addWidget(label, line, 2, 1, 6);
    };
    grid->addWidget(caption(QStringLiteral("Komplett"), {}, page), line, 0);
    auto* complete = button(QStringLiteral("Alles"), QStringLiteral("KomplettAlles"),
                            QStringLiteral("Komplett: alle benötigten Formulare und Nachweislisten drucken"), page);
    connect(complete, &QPushButton::clicked, this, &TMainPrintDlg::printComplete);
    grid->addWidget(complete, line, 1);
    description(QStringLiteral("Druckt alle benötigten Formulare (ohne Vorschau)"));
    const auto pdfButton = [&](const QString& title, const QString& prefix,
                               const std::function<bool(printing::PrintEngine&)>& work) {
        // A short caption, so that the rows keep the page's width; the tool tip says it in full.
        auto* pdf = button(QStringLiteral("PDF …"), prefix + QStringLiteral("Pdf"),
                           title + QStringLiteral(": Als PDF speichern …"), page);
        connect(pdf, &QPushButton::clicked, this, [this, title, work] { savePdf(title, work); });
        grid->addWidget(pdf, line, 8);
        return pdf;
    };
    pdfButton(QStringLiteral("Komplett"), QStringLiteral("Komplett"),
              [](printing::PrintEngine& e) { return e.complete(MainObject->AntragIdent); });
    ++line;
    rule();

    // The Jobcenter's own forms of the newest version, filled from the application.
    official::FormsVersion version;
    QString noVersion;
    const bool hasVersion = official::currentVersion(&version, &noVersion);
    grid->addWidget(caption(hasVersion ? QStringLiteral("Amtliche Vordrucke %1").arg(version.label)
                                       : QStringLiteral("Amtliche Vordrucke"),
                            QStringLiteral("ausfüllbare PDF"), page),
                    line, 0);
    auto* officialAll = button(QStringLiteral("Alles"), QStringLiteral("AmtlichAlles"),
                               QStringLiteral("Amtliche Vordrucke: alle benötigten ausfüllen"), page);
    officialAll->setEnabled(hasVersion);
    connect(officialAll, &QPushButton::clicked, this, [this] { fillOfficial({}); });
    grid->addWidget(officialAll, line, 1);
    int officialColumn = 2;
    // The form buttons take the columns from 2 onward, one per form, in the order availableForms
    // returns them.
    for (const QString& form : hasVersion ? official::availableForms(version) : QStringList()) {
        auto* b = button(form, QStringLiteral("Amtlich") + form,
                         QStringLiteral("Amtliche Vordrucke: %1 ausfüllen").arg(official::formTitle(form)), page);
        connect(b, &QPushButton::clicked, this, [this, form] { fillOfficial(form); });
        grid->addWidget(b, line, officialColumn++);
    }
    ++line;
    // The person chosen here fills the WEP, KI and EK forms; fillOfficial reads its identifier,
    // number and name from the item roles.
    auto* officialPersonRow = new QHBoxLayout;
    auto* officialFor = new QLabel(QStringLiteral("Anlagen WEP, KI, EK &für"), page);
    AmtlichPerson = new QComboBox(page);
    AmtlichPerson->setObjectName(QStringLiteral("AmtlichPerson"));
    AmtlichPerson->setMinimumContentsLength(12);
    officialFor->setBuddy(AmtlichPerson);
    officialPersonRow->addWidget(officialFor);
    officialPersonRow->addWidget(AmtlichPerson, 1);
    grid->addLayout(officialPersonRow, line++, 2, 1, 6);
    rule();

    // Each catalogue row gets a caption, "Alles", a PDF button and its sheet buttons, then a
    // separator.
    for (const SheetRow& row : sheetRows()) {
        const QString title = QString::fromUtf8(row.caption);
        auto* all = button(QStringLiteral("Alles"), QString::fromUtf8(row.prefix) + QStringLiteral("Alles"),
                           title + QStringLiteral(": alle Seiten drucken"), page);
        // The sheet list is worked out once while the page is built and captured by value, so
        // later clicks do not ask groupSheets again.
        const QList<int> allSheets = printing::groupSheets(QString::fromUtf8(row.groupKey));
        connect(all, &QPushButton::clicked, this, [this, allSheets] { printSheets(allSheets); });
        grid->addWidget(caption(title, QString::fromUtf8(row.subLabel), page), line, 0);
        grid->addWidget(all, line, 1);
        QPushButton* pdf =
            pdfButton(title, QString::fromUtf8(row.prefix), [allSheets](printing::PrintEngine& e) {
                return e.print(MainObject->AntragIdent, allSheets);
            });
        // The PDF button stands at the right end of the row's first line: Tab reaches it after the
        // sheets on that line.
        QWidget* beforePdf = all;
        // A row of several supplementary sheets lists each under the row's caption, with its own label.
        const bool subRows = row.groups.size() > 1;
        // A single group puts its sheet buttons on the caption's own line. With no group, or
        // several, the caption line stands alone. Example: "Einkommen" takes one line for caption,
        // "Alles" and PDF, then one line for each of 2.1, 2.2 and 2.3.
        if (row.groups.isEmpty() || subRows)
            ++line;
        for (const SubGroup& group : row.groups) {
            const QString label = QString::fromUtf8(group.label);
            if (subRows) {
                auto* sub = new QLabel(label, page);
                sub->setStyleSheet(QStringLiteral("font-style: italic;"));
                grid->addWidget(sub, line, 0, Qt::AlignRight);
            }
            int column = 2;
            for (const printing::Sheet& sheet : printing::catalogue()) {
                if (sheet.group != QString::fromUtf8(group.catalogueGroup))
                    continue;
                // The part of the button caption after its first blank; a caption "Seite 2" in the
                // Hauptantrag group gives the object name "HauptantragSeite2".
                const QString number = sheet.button.section(QLatin1Char(' '), 1);
                auto* b = button(sheet.button, QString::fromUtf8(group.prefix) + QStringLiteral("Seite") + number,
                                 QStringLiteral("%1 %2: %3").arg(title, label.trimmed(), sheet.button).simplified(),
                                 page);
                const int sheetNumber = sheet.number;
                connect(b, &QPushButton::clicked, this, [this, sheetNumber] { printSheets({sheetNumber}); });
                grid->addWidget(b, line, column++);
                // Only on single-group rows do the sheet buttons share the PDF button's line, so
                // only there does Tab pass through them before reaching it.
                if (!subRows) beforePdf = b;
            }
            ++line;
        }
        QWidget::setTabOrder(beforePdf, pdf);
        // The extra line stands under columns 6 and 7 of the accident row and advances `line`
        // before the separator.
        if (QString::fromUtf8(row.prefix) == QLatin1String("Unfall")) {
            auto* release = new QLabel(QStringLiteral("(Schweigepflichtsentbindung)"), page);
            release->setStyleSheet(QStringLiteral("font-size: 10px;"));
            grid->addWidget(release, line++, 6, 1, 2, Qt::AlignHCenter | Qt::AlignTop);
        }
        rule();
    }

    // The caption and description take one line; the buttons and the person selector follow on the
    // next.
    grid->addWidget(caption(QStringLiteral("Abgabe- ordner"), {}, page), line, 0);
    description(QStringLiteral("(druckt die für die jeweilige Peron der Bedarfsgemeinschaft zutreffende Liste der "
                               "beizulegenden Nachweise)"));
    ++line;
    auto* folderAll = button(QStringLiteral("Alles"), QStringLiteral("AbgabeAlles"),
                             QStringLiteral("Nachweislisten des Haushalts und aller Personen drucken"), page);
    auto* household = button(QStringLiteral("Hauptantrag"), QStringLiteral("AbgabeHauptantrag"),
                             QStringLiteral("Nachweisliste des Haushalts drucken"), page);
    connect(folderAll, &QPushButton::clicked, this,
            [this] { run([](printing::PrintEngine& e) { return e.allChecklists(MainObject->AntragIdent); }); });
    // The household's checklist uses householdOwner() as its owner; the selector below passes a
    // person's identifier instead.
    connect(household, &QPushButton::clicked, this, [this] {
        run([](printing::PrintEngine& e) { return e.checklist(MainObject->AntragIdent, printing::householdOwner()); });
    });
    grid->addWidget(folderAll, line, 1);
    grid->addWidget(household, line, 2);
    auto* personRow = new QHBoxLayout;
    auto* forLabel = new QLabel(QStringLiteral("&Nachweisliste für"), page);
    AbgabePerson = new QComboBox(page);
    AbgabePerson->setObjectName(QStringLiteral("AbgabePerson"));
    AbgabePerson->setMinimumContentsLength(12);
    forLabel->setBuddy(AbgabePerson);
    AbgabeDrucken = button(QStringLiteral("Drucken"), QStringLiteral("AbgabeDrucken"),
                           QStringLiteral("Nachweisliste der gewählten Person drucken"), page);
    // With no person selected the current data is empty and the click does nothing.
    connect(AbgabeDrucken, &QPushButton::clicked, this, [this] {
        const QString person = AbgabePerson->currentData().toString();
        if (!person.isEmpty())
            run([person](printing::PrintEngine& e) { return e.checklist(MainObject->AntragIdent, person); });
    });
    personRow->addWidget(forLabel);
    personRow->addWidget(AbgabePerson, 1);
    personRow->addWidget(AbgabeDrucken);
    grid->addLayout(personRow, line, 3, 1, 5);
    outer->addStretch(1);
    return page;
}

// Each list item keeps the file's full path in Qt::UserRole, and both the display and the open
// button read it from there.
QWidget* TMainPrintDlg::buildFormsPage() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(16, 10, 16, 16);
    auto* left = new QVBoxLayout;
    auto* listLabel = new QLabel(QStringLiteral("&Verfügbare Formulare"), page);
    listLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    FormulareList = new QListWidget(page);
    FormulareList->setObjectName(QStringLiteral("FormulareList"));
    FormulareList->setMaximumWidth(240);
    listLabel->setBuddy(FormulareList);
    left->addWidget(listLabel);
    left->addWidget(FormulareList, 1);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    FormulareBrowser = new QTextBrowser(page);
    FormulareBrowser->setObjectName(QStringLiteral("FormulareBrowser"));
    FormulareBrowser->setAccessibleName(QStringLiteral("Inhalt des gewählten Formulars"));
    // Links are followed inside the browser itself and are not handed to the system.
    FormulareBrowser->setOpenExternalLinks(false);
    FormulareBrowser->setOpenLinks(true);
    FormulareHinweis = new QLabel(page);
    FormulareHinweis->setObjectName(QStringLiteral("FormulareHinweis"));
    FormulareHinweis->setWordWrap(true);
    FormulareHinweis->hide();
    auto* buttons = new QHBoxLayout;
    FormulareOeffnen = button(QStringLiteral("Mit dem &Standardprogramm öffnen"), QStringLiteral("FormulareOeffnen"),
                              QStringLiteral("Die gewählte Datei mit dem Programm öffnen, das das System dafür vorsieht"),
                              page);
    FormulareDrucken = button(QStringLiteral("&Drucken"), QStringLiteral("FormulareDrucken"),
                              QStringLiteral("Das angezeigte Formular drucken"), page);
    buttons->addStretch(1);
    buttons->addWidget(FormulareOeffnen);
    buttons->addWidget(FormulareDrucken);
    right->addWidget(FormulareBrowser, 1);
    right->addWidget(FormulareHinweis);
    right->addLayout(buttons);
    layout->addLayout(right, 1);

    // Each change of the selected row shows that file at once.
    connect(FormulareList, &QListWidget::currentRowChanged, this, &TMainPrintDlg::showForm);
    connect(FormulareOeffnen, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem* item = FormulareList->currentItem())
            QDesktopServices::openUrl(QUrl::fromLocalFile(item->data(Qt::UserRole).toString()));
    });
    connect(FormulareDrucken, &QPushButton::clicked, this, &TMainPrintDlg::printShownForm);
    return page;
}

// Switching to any page turns design mode off. The preview box is shown only on the sheets page,
// where run reads it.
void TMainPrintDlg::ShowPage(int index) {
    setDesignMode(false);
    PreviewBox->setVisible(index == 0);
    DataDialog::ShowPage(index);
}

void TMainPrintDlg::setDesignMode(bool on) {
    m_design = on;
    DesignLabel->setVisible(on);
}

// When no application is open, or the query fails, `persons` stays empty. Both selectors are then
// left without a selection and the checklist print button is disabled. Only a failing query shows
// a message.
void TMainPrintDlg::loadPersons() {
    AbgabePerson->clear();
    QList<printing::ChecklistPerson> persons;
    QString error;
    if (MainObject && !MainObject->AntragIdent.isEmpty() &&
        !printing::selectorPersons(MainObject->AntragIdent, &persons, &error))
        store::Messages::error(error);
    AmtlichPerson->clear();
    for (const printing::ChecklistPerson& p : persons) {
        AbgabePerson->addItem(p.firstName, p.ident);
        AmtlichPerson->addItem(p.firstName, p.ident);
        AmtlichPerson->setItemData(AmtlichPerson->count() - 1, p.number, kPersonNumberRole);
        AmtlichPerson->setItemData(AmtlichPerson->count() - 1, p.name, kPersonNameRole);
    }
    AbgabePerson->setCurrentIndex(persons.isEmpty() ? -1 : 0);
    AmtlichPerson->setCurrentIndex(persons.isEmpty() ? -1 : 0);
    AbgabeDrucken->setEnabled(!persons.isEmpty());
}

// An empty `form` fills every form fillForms picks for today's date. A named form fills just that
// one copy against the current version.
void TMainPrintDlg::fillOfficial(const QString& form) {
    if (!MainObject || MainObject->AntragIdent.isEmpty())
        return;
    const QDate today = QDate::currentDate();
    official::FormsVersion version;
    QList<official::FilledForm> forms;
    QString error;
    bool filled = false;
    if (form.isEmpty()) {
        filled = official::fillForms(MainObject->AntragIdent, today, &version, &forms, &error);
    } else {
        official::FormCopy copy = official::formCopy(form);
        // These three forms are filled per person, so they need a chosen person; without one the
        // user is told and nothing is filled.
        if (QStringList{QStringLiteral("WEP"), QStringLiteral("KI"), QStringLiteral("EK")}.contains(form)) {
            if (AmtlichPerson->currentIndex() < 0) {
                store::Messages::error(QStringLiteral("Bitte wählen Sie die Person, für die die %1 ausgefüllt wird.")
                                           .arg(official::formTitle(form)));
                return;
            }
            copy = official::formCopy(form, AmtlichPerson->currentData().toString(),
                                      AmtlichPerson->currentData(kPersonNumberRole).toInt(),
                                      AmtlichPerson->currentData(kPersonNameRole).toString());
        }
        official::FilledForm one;
        filled = official::currentVersion(&version, &error) &&
                 official::fillCopy(version, MainObject->AntragIdent, copy, today, &one, &error);
        forms << one;
    }
    // `error` holds the message of whichever step failed: fillForms, currentVersion or fillCopy.
    if (!filled) {
        store::Messages::error(error);
        return;
    }
    // Outputs that m_outputs.official leaves unset fall back to a folder dialog and
    // printing::showForms.
    printing::OfficialFormsResult::Outputs outputs = m_outputs.official;
    if (!outputs.chooseFolder)
        outputs.chooseFolder = [](QWidget* parent) {
            return QFileDialog::getExistingDirectory(parent, QStringLiteral("Ordner für die amtlichen Vordrucke"));
        };
    if (!outputs.show)
        outputs.show = &printing::showForms;
    // The result window frees itself when closed. open() shows it window-modal and returns at
    // once.
    auto* result = new printing::OfficialFormsResult(forms, outputs, this);
    result->setAttribute(Qt::WA_DeleteOnClose);
    result->open();
}

// The blocker keeps clear() and the additions from calling showForm for each change; showForm is
// called once at the end.
void TMainPrintDlg::loadForms() {
    const QSignalBlocker block(FormulareList);
    FormulareList->clear();
    // The files of the folder, then those of its subfolders (the official blank forms lie in one per
    // version) by their path inside it ("2025-04/HA.pdf"); a user's file hides the installation's.
    QList<QPair<QString, QString>> entries;
    // Subfolders are listed one level deep only; anything in them that is not a file is skipped.
    for (const QString& path : store::programFiles(QStringLiteral("Formulare"))) {
        const QFileInfo info(path);
        if (!info.isDir()) {
            entries.append({info.fileName(), path});
            continue;
        }
        for (const QString& inner : store::programFiles(QStringLiteral("Formulare/") + info.fileName()))
            if (QFileInfo(inner).isFile())
                entries.append({info.fileName() + QLatin1Char('/') + QFileInfo(inner).fileName(), inner});
    }
    // The stable sort moves every top-level file ahead of all subfolder entries and keeps the
    // order programFiles gave within each part.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return !a.first.contains(QLatin1Char('/')) && b.first.contains(QLatin1Char('/'));
    });
    for (const auto& [entry, path] : entries) {
        auto* item = new QListWidgetItem(entry, FormulareList);
        item->setData(Qt::UserRole, path);
    }
    // An empty or missing folder leaves the browser on what it showed.
    if (FormulareList->count() == 0)
        return;
    FormulareList->setCurrentRow(0);
    showForm(0);
}

// A row with no item, such as -1 after the list is cleared, changes nothing.
void TMainPrintDlg::showForm(int row) {
    QListWidgetItem* item = FormulareList->item(row);
    if (!item)
        return;
    const QString path = item->data(Qt::UserRole).toString();
    const bool text = isShownAsText(path);
    FormulareBrowser->setVisible(text);
    FormulareDrucken->setEnabled(text);
    FormulareHinweis->setVisible(!text);
    if (text) {
        // The search path is the file's own folder, so relative references inside the page, such
        // as images, resolve.
        FormulareBrowser->setSearchPaths({QFileInfo(path).absolutePath()});
        FormulareBrowser->setSource(QUrl::fromLocalFile(path));
    } else {
        FormulareHinweis->setText(
            QStringLiteral("„%1“ kann hier nicht angezeigt werden. Öffnen Sie die Datei mit dem Programm, das Ihr "
                           "System dafür vorsieht, und drucken Sie sie dort.")
                .arg(item->text()));
    }
}

// Prints the document the browser holds, which is what the user sees, through QTextDocument::print
// on a printer prepared by setUpPrinter.
void TMainPrintDlg::printShownForm() {
    if (!m_outputs.printerReady()) {
        store::Messages::error(QStringLiteral("Es ist kein Drucker eingerichtet."));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printing::setUpPrinter(printer);
    FormulareBrowser->document()->print(&printer);
}

// Design mode wins over the preview box, and the preview box over direct printing. Only direct
// printing needs an installed printer, checked before any sink is made. finish is called only when
// the work returned true and produced at least one copy; a work that produced nothing shows no
// message.
void TMainPrintDlg::run(const std::function<bool(printing::PrintEngine&)>& work) {
    if (!MainObject || MainObject->AntragIdent.isEmpty())
        return;
    const printing::Mode mode = m_design                ? printing::Mode::Design
                                : PreviewBox->isChecked() ? printing::Mode::Preview
                                                          : printing::Mode::Direct;
    if (mode == printing::Mode::Direct && !m_outputs.printerReady()) {
        store::Messages::error(QStringLiteral("Es ist kein Drucker eingerichtet."));
        return;
    }
    const std::shared_ptr<printing::PrintSink> sink = m_outputs.sink(mode);
    printing::PrintEngine engine(*sink, mode, [](const QString& text) { store::Messages::information(text); });
    if (!work(engine) || (engine.copiesProduced() > 0 && !engine.finish()))
        store::Messages::error(engine.error());
}

// The suggestion lies in the home folder as "<sign> – <title>.pdf". Slashes are removed from that
// name so that a sign or title cannot point into a subfolder. ".pdf" is appended when the chosen
// name lacks it, in any case. A cancelled dialog returns an empty path.
QString TMainPrintDlg::askPdfPath(const QString& title) const {
    QString path = m_outputs.pdfFile(QDir::home().filePath(
        QStringLiteral("%1 – %2.pdf").arg(MainObject ? MainObject->AntragSign : QString(), title).remove(QLatin1Char('/'))));
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    return path;
}

// Runs in Direct mode on a PdfSink, so no printer is needed. The save is reported only when copies
// were produced and finish succeeded.
void TMainPrintDlg::savePdf(const QString& title, const std::function<bool(printing::PrintEngine&)>& work) {
    if (!MainObject || MainObject->AntragIdent.isEmpty())
        return;
    const QString path = askPdfPath(title);
    if (path.isEmpty())
        return;
    printing::PdfSink sink(path);
    printing::PrintEngine engine(sink, printing::Mode::Direct, [](const QString& text) { store::Messages::information(text); });
    if (!work(engine) || (engine.copiesProduced() > 0 && !engine.finish()))
        store::Messages::error(engine.error());
    else if (engine.copiesProduced() > 0)
        printing::tellPdfSaved(path);
}

// The sheet numbers are copied into the work function, which run calls at once.
void TMainPrintDlg::printSheets(const QList<int>& sheets) {
    run([sheets](printing::PrintEngine& e) { return e.print(MainObject->AntragIdent, sheets); });
}

void TMainPrintDlg::printComplete() {
    // Everything needed goes to the printer without a preview; the box shows its state again on every
    // way out of the action, a failure midway included.
    struct Restore {
        QCheckBox* box;
        bool checked;
        ~Restore() { box->setChecked(checked); }
    } restore{PreviewBox, PreviewBox->isChecked()};
    // run reads the box when choosing the mode, so clearing it here sends the job straight to the
    // printer, unless design mode is on, which still wins.
    PreviewBox->setChecked(false);
    run([](printing::PrintEngine& e) { return e.complete(MainObject->AntragIdent); });
}
