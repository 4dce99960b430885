/*
 * Creates the claims dialog on navigation panel 3 and adds its pages in order: claims against
 * third parties, claims against the employer and social services, and, when the accident page's
 * header is present at build time, the accident page.
 */
#include "AnspruchMain.h"

#if __has_include("AnspruchMainAccident.h")
#include "AnspruchMainAccident.h"
#define VELMORA_ACCIDENT_PAGE
#endif

const QString TAnspruchMainDlg::kUnbornChild = QStringLiteral("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}");

TAnspruchMainDlg::TAnspruchMainDlg(QWidget* parent)
    : DataDialog(3, QStringLiteral("AnspruchMainDlg"), parent)
{
    addPage({QStringLiteral("Ansprüche - gegen Dritte"), 24, createMaintenancePage(),
             [this] { loadMaintenancePage(); }});
    addPage({QStringLiteral("Ansprüche - gegen Arbeitgeber, Sozialdienste"), 25, createEmployerPage(),
             [this] { loadEmployerPage(); }});
#ifdef VELMORA_ACCIDENT_PAGE
    // The accident page is a child object of the dialog; its content widget and its load function
    // are passed to addPage.
    auto* page = new AnspruchAccidentPage(this);
    addPage({AnspruchAccidentPage::title(), AnspruchAccidentPage::kHelp, page->content(), [page] { page->load(); }});
#endif
}
