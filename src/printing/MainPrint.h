#pragma once

#include "DataDialog.h"
#include "OfficialFormsResult.h"
#include "PrintEngine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <functional>
#include <memory>

// "Drucken": page 0 prints the main form, the supplementary sheets the answers require and the checklists
// of the documents to attach; page 1 shows the blank forms and notes of the folder Formulare. F3 switches
// the design mode, in which every button opens the template editor instead of printing.
class TMainPrintDlg : public DataDialog {
    Q_OBJECT
public:
    static constexpr int Panel = 7;

    explicit TMainPrintDlg(QWidget* parent = nullptr);

    // Switches design mode off, then shows the page (0: "Formulardruck", 1: "Originalformulare drucken").
    void ShowPage(int index) override;

    bool designMode() const { return m_design; }
    void setDesignMode(bool on);

    // Where the produced copies go. The dialog uses the preview, the printer and the template editor;
    // tests hand in a sink of their own and say whether a printer is set up.
    struct Outputs {
        std::function<std::shared_ptr<printing::PrintSink>(printing::Mode)> sink;
        std::function<bool()> printerReady;
        // The official forms: the folder to save them in and their preview or print; left empty, the
        // dialog's own (a folder dialog, Qt's print preview, the printer).
        printing::OfficialFormsResult::Outputs official;
        // The file "Als PDF speichern …" writes, asked with the suggested name; empty: cancelled.
        std::function<QString(const QString& suggestion)> pdfFile;
    };
    void setOutputs(Outputs outputs) { m_outputs = std::move(outputs); }

    QCheckBox* PreviewBox;
    QLabel* DesignLabel; // "Entwurfsmodus eingeschaltet"
    QComboBox* AmtlichPerson; // the person of the forms WEP, KI and EK
    QComboBox* AbgabePerson;
    QPushButton* AbgabeDrucken;
    QListWidget* FormulareList;
    QTextBrowser* FormulareBrowser;
    QLabel* FormulareHinweis;
    QPushButton* FormulareOeffnen;
    QPushButton* FormulareDrucken;

private:
    QWidget* buildSheetsPage();
    QWidget* buildFormsPage();
    void loadPersons();
    void loadForms();
    void showForm(int row);
    void printShownForm();

    // Runs one button's action with a fresh engine; a failure ends it with the engine's message.
    void run(const std::function<bool(printing::PrintEngine&)>& work);
    void printSheets(const QList<int>& sheets);
    void printComplete();
    // Fills the official forms: every needed copy (`form` empty) or the one form, for the chosen person
    // when it is a person's form; then shows what is left to complete by hand.
    void fillOfficial(const QString& form);
    // The same copies into one PDF file, by the engine of `velmora-cli print --pdf`, without a printer.
    void savePdf(const QString& title, const std::function<bool(printing::PrintEngine&)>& work);
    // The PDF file for what is called `title`, asked with a suggested name, ending in ".pdf"; empty
    // when the user cancelled.
    QString askPdfPath(const QString& title) const;

    bool m_design = false;
    Outputs m_outputs;
};
