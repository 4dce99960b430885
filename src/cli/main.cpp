// velmora-cli: the program's data without a window. Every command shares its logic with the desktop
// program; errors go to stderr and give a non-zero exit code.
#include "Commands.h"
#include "EstimateCommand.h"
#include "FormsCommand.h"
#include "PrintCommand.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <memory>

namespace {

const char* kUsage = "Aufruf: velmora-cli [--home ORDNER] BEFEHL\n"
                     "Befehle:\n"
                     "  init                      Ordner der Antragsdaten anlegen (Datenbank nur, wenn sie fehlt)\n"
                     "  list                      gespeicherte Anträge nach Namen auflisten\n"
                     "  export NAME [DATEI]       einen Antrag als JSON ausgeben\n"
                     "  import DATEI              einen Antrag aus JSON übernehmen\n"
                     "  estimate NAME [--law current|2007] [--rent-level 1-6] [--date JJJJ-MM-TT] [--json]\n"
                     "                            voraussichtliche Leistungen berechnen\n"
                     "                            (Rückgabewert 3: Ergebnis unvollständig)\n"
                     "  print NAME (--complete | --sheet LISTE | --group GRUPPE) [--as-preview]\n"
                     "             [--pdf DATEI] [--list] [--html ORDNER]\n"
                     "                            Hauptantrag und Zusatzblätter drucken\n"
                     "  checklist NAME [--person NUMMER | --all] [--pdf DATEI] [--json]\n"
                     "                            Nachweisliste des Haushalts oder einer Person\n"
                     "  forms NAME --dir ORDNER [--date JJJJ-MM-TT] [--json]\n"
                     "                            amtliche Vordrucke ausgefüllt in ORDNER schreiben\n"
                     "                            (print, checklist: Rückgabewert 4, wenn nichts erzeugt wurde)\n";

// The command, skipping --home and its folder; empty when there is none.
QString commandOf(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--home") == 0)
            ++i;
        else
            return QString::fromLocal8Bit(argv[i]);
    }
    return {};
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt's own notes (a runtime folder that is not set, a font substituted) are no message of this
    // program: stderr carries only what the desktop program would show and the errors.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            QTextStream(stderr) << text << "\n";
    });
    // Printing (sheets and checklists) lays out text and writes PDF, which needs the GUI part of Qt;
    // without a display it renders offscreen. The other commands stay free of it.
    std::unique_ptr<QCoreApplication> app;
    const QString command = commandOf(argc, argv);
    if (command == QLatin1String("print") || command == QLatin1String("checklist")) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = QCoreApplication::arguments().mid(1);
    const int home = args.indexOf(QStringLiteral("--home"));
    if (home >= 0) {
        if (home + 1 >= args.size()) {
            QTextStream(stderr) << "--home braucht einen Ordner.\n" << kUsage;
            return 2;
        }
        qputenv("VELMORA_HOME", args.at(home + 1).toLocal8Bit());
        args.remove(home, 2);
    }
    if (args.isEmpty()) {
        QTextStream(stderr) << kUsage;
        return 2;
    }
    args.takeFirst();
    if (command == QLatin1String("init"))
        return cli::runInit(args);
    if (command == QLatin1String("list"))
        return cli::runList(args);
    if (command == QLatin1String("export"))
        return cli::runExport(args);
    if (command == QLatin1String("import"))
        return cli::runImport(args);
    if (command == QLatin1String("estimate"))
        return cli::runEstimate(args);
    if (command == QLatin1String("print"))
        return cli::runPrint(args);
    if (command == QLatin1String("checklist"))
        return cli::runChecklist(args);
    if (command == QLatin1String("forms"))
        return cli::runForms(args);
    QTextStream(stderr) << "Unbekannter Befehl: " << command << "\n" << kUsage;
    return 2;
}
