#pragma once

#include "DataDialog.h"
#include "Editors.h"
#include "EstimateReader.h"

#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <optional>

// "Voraussichtliche Leistungen": the estimate of the open application in seven read-only sections,
// for a reference date ("Stichtag") under the law in force on it or the rules of 2007 ("Rechtsstand").
// Every visit, and every change of the date or the law, reads the application afresh; a diet or
// rent-level choice recomputes every figure from what that read.
class TResultMainNewDlg : public DataDialog {
    Q_OBJECT
public:
    // The panel of the navigation bar that opens the dialog.
    static constexpr int Panel = 6;

    explicit TResultMainNewDlg(QWidget* parent = nullptr);

    // The day the estimate is computed for; today unless set.
    void setComputationDay(const QDate& day);

    // The choice of the law: the index of the law in force, and of the rules of 2007.
    static constexpr int LawCurrent = 0;
    static constexpr int Law2007 = 1;

    // The figures shown; nothing before the first computation or after a failed one.
    const estimate::EstimateResult* result() const { return m_run ? &m_run->result : nullptr; }

    QStackedWidget* PageControl1;
    DateEdit* DayEdit;      // "Stichtag"
    QComboBox* LawChoice;   // "Rechtsstand"
    QLabel* LawLabel;       // the set the figures follow, above the result
    QTableWidget* PersonTree;
    QTableWidget* MorePowerTree;
    QTableWidget* MainLiv;
    QTableWidget* ColdLiv;
    QTableWidget* HotLiv;
    QTableWidget* LivingLevel; // hidden: the rent ceilings in force
    QComboBox* ComboBox1;
    QTableWidget* AlgTree;
    QLabel* AlgAbolished; // the section under the law in force: the supplement no longer exists
    QTableWidget* EkTree;
    QTableWidget* VermTree;
    QTableWidget* ResultTree;
    QLabel* rSatzSumme;
    QLabel* MorePowerSumme;
    QLabel* LivingCost;
    QLabel* ALGSumme;
    QLabel* EKSumme;
    QLabel* VermSumme;
    QLabel* REsultSumme;

    // The diet list in column "Art" of a row of MorePowerTree.
    QComboBox* dietChoice(int row) const;

private:
    void ComputeEstimate();
    void ComboBox1Click(int level);
    // Names the law in force on the chosen day in the choice of the law.
    void nameCurrentLaw();
    // Shows the captions, columns and sections of the law the figures follow.
    void showLaw(bool current);
    void MopTypeChange(int row, int diet);
    // Rebuilds the rows after a read; showFigures() then only changes values.
    void buildRows();
    void showFigures();
    void clearFigures();
    // Tab follows the page from top to bottom, the diet choices of the additional needs included.
    void chainInReadingOrder();

    std::optional<estimate::EstimateRun> m_run;
    QDate m_computedDay;       // the reference date of the last computation
    QList<QLabel*> m_headings; // the sections' headings, top to bottom
    QVector<QPair<QWidget*, QWidget*>> m_boxes; // a section's box and body
    QWidget* m_needs = nullptr;                 // the additional needs' grid with its bands
};
