/*
 * Starts the desktop program: it sets Qt's style, font, icon and German translations, prepares the
 * program folders, and takes the instance lock so that only one process works on the database.
 * With the lock held, it creates the main window and every dialog as a child of it, then runs the
 * event loop. On return it deletes the main window, its dialogs with it, and then MainObject. A
 * failure before any window exists shows a message and ends with exit code 1.
 */
#include "DisclaimMain.h"
#include "InstanceLock.h"
#include "MainChoice.h"
#include "MainFormUnit.h"
#include "MainLogin.h"
#include "MainStart.h"
#include "MessageBoxes.h"
#include "Messages.h"
#include "OpenAntrag.h"
#include "Paths.h"
#include "ProgramFolder.h"
#include "ServerObjects.h"
#include "ShellWidgets.h"
#include "ToolTipWindow.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    QApplication::setWindowIcon(QIcon(shell::picture("icon.png")));
    // Qt's own dialogs and tool tips (print, page setup, preview, file dialogs) speak German too.
    QTranslator qtGerman;
    // The translator stays a local of main because the application keeps only a pointer to it
    // through exec. If the file cannot be loaded, Qt's dialogs stay untranslated.
    if (qtGerman.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtGerman);
    forms::installMessageBoxes();

    const store::ProgramFolders folders = store::programFolders();
    QString error;
    if (!store::prepareFirstStart(folders, &error)) {
        store::Messages::error(error);
        return 1;
    }
    // The lock is a local held for the whole run and is let go only when main returns.
    InstanceLock lock(folders.user);
    if (!lock.acquire()) {
        // Another running program is an expected case and gets an information box. Finding no
        // place at all for a lock file is an error.
        if (lock.heldByOther())
            store::Messages::information(lock.message());
        else
            store::Messages::error(lock.message());
        return 1;
    }

    // In this order: the main window creates the service object every later window relies on.
    MainFormDlg = new TMainFormDlg;
    MainStartDlg = new TMainStartDlg(MainFormDlg);
    DisclaimMainDlg = new TDisclaimMainDlg(MainFormDlg);
    MainLoginDlg = new TMainLoginDlg(MainFormDlg);
    MainChoiceDlg = new TMainChoiceDlg(MainFormDlg);
    OpenAntragDlg = new TOpenAntragDlg(MainFormDlg);
    ToolTipWindowDlg = new TToolTipWindowDlg(MainFormDlg);

    MainFormDlg->show();
    MainFormDlg->activateWindow();
    const int rc = app.exec();

    // Deleting the main window takes the dialogs parented to it along, before MainObject goes.
    delete MainFormDlg;
    delete MainObject;
    return rc;
}
