#pragma once

#include "OfficialForms.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

class QPrinter;

// The official forms in the print dialog: the filled copies shown after filling, with the fields the
// user still completes by hand, and their preview, saving and printing.
namespace printing {

// The pages of a PDF rendered at `dpi`; empty with a German message when it cannot be read.
QList<QImage> renderPdfPages(const QByteArray& pdf, int dpi, QString* error);

// Paints the pages of the filled forms onto `printer`, one sheet per page, scaled to fit.
bool paintForms(QPrinter& printer, const QList<official::FilledForm>& forms, QString* error);

class OfficialFormsResult : public QDialog {
    Q_OBJECT
public:
    // Where the forms go: the folder the user picks (empty when cancelled), and the preview or the
    // printer (`preview` false). Both are seams for the tests.
    struct Outputs {
        std::function<QString(QWidget*)> chooseFolder;
        std::function<void(QWidget*, const QList<official::FilledForm>&, bool preview)> show;
    };

    OfficialFormsResult(const QList<official::FilledForm>& forms, Outputs outputs, QWidget* parent);

    QTreeWidget* AmtlichListe; // per form its fields still to complete, with the form's description
    QPushButton* AmtlichVorschau;
    QPushButton* AmtlichSpeichern;
    QPushButton* AmtlichDrucken;

private:
    void save();

    QList<official::FilledForm> m_forms;
    Outputs m_outputs;
};

// The preview (Qt's print preview of the rendered pages) or the print, as the dialog does it.
void showForms(QWidget* parent, const QList<official::FilledForm>& forms, bool preview);

} // namespace printing
