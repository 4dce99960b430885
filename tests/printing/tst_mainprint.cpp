// The print dialog driven by its buttons: which sheets each button produces, how the preview box, the
// complete print and the design mode decide between preview, printer and editor, the person selector,
// the page of original forms, and the template editor. Copies go to a recording output.

#include "MainPrint.h"
#include "Paths.h"
#include "PrintOutputs.h"
#include "PrintTestSupport.h"
#include "ServerObjects.h"
#include "TemplateEditor.h"
#include "Transfer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace printtest;
using printing::Mode;

namespace {

// Sign of the application that init imports from the fixture and opens, and that designMode opens
// again; its family name comes back in printed labels such as "O'Neill, Jürgen".
const QString kFamily = QStringLiteral("Familie O'Neill");

// VELMORA_SOURCE_DIR must expand to a string literal, because it is joined to the folder text by
// literal concatenation at compile time.
QString fixture(const QString& name) { return QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/") + name; }

// What the recording output received: "sheet base label" with the mode of each copy.
QStringList copiesOf(const printing::RecordingSink& sink) {
    // Each copy becomes one line with the mode as a letter (V Preview, D Design, P any other),
    // then sheet, base and label. The closing trimmed() drops the space left by an empty label, so
    // sheet 1 of HauptSeite1 in preview reads "V 1 HauptSeite1".
    QStringList copies;
    for (const printing::SheetCopy& c : sink.copies())
        copies << QStringLiteral("%1 %2 %3 %4")
                      .arg(c.mode == Mode::Preview ? QStringLiteral("V") : c.mode == Mode::Design ? QStringLiteral("D")
                                                                                                     : QStringLiteral("P"))
                      .arg(c.sheet)
                      .arg(c.base, c.label)
                      .trimmed();
    return copies;
}

// Keeps each sheet number once, in the order of its first copy, so a sheet printed per person or
// per row counts once while the production order stays visible, as in 24, 26, 25, 27.
QList<int> sheetsOf(const printing::RecordingSink& sink) {
    QList<int> sheets;
    for (const printing::SheetCopy& c : sink.copies())
        if (!sheets.contains(c.sheet))
            sheets << c.sheet;
    return sheets;
}

} // namespace

// Each private slot is one test; QtTest runs init before and cleanup after every slot, so each
// test starts with a fresh home, a freshly imported family application and a new dialog opened on
// it.
class TestMainPrint : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buttons_data();
    void buttons();
    void previewOrDirect();
    void noPrinter();
    void completeRestoresThePreviewBox();
    void savingAsPdfNeedsNoPrinter_data();
    void savingAsPdfNeedsNoPrinter();
    void previewSavesItsSheetAsPdf();
    void designMode();
    void personSelector();
    void originalForms();
    void templateEditor();
    void templateEditorReplacesALink();
    void templateEditorAsksBeforeDroppingEdits_data();
    void templateEditorAsksBeforeDroppingEdits();

private:
    void open(const QString& sign);
    QPushButton* button(const QString& name) const;
    // F3 where the user is: on a control of the dialog.
    void pressF3();
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<TMainPrintDlg> m_dialog;
    // The dialog's sink callback reads this member on every call rather than holding a copy, so
    // replacing it, as designMode does, sends all later copies to the new sink.
    std::shared_ptr<printing::RecordingSink> m_sink;
    // Read by the printerReady callback on each query; init sets it back to true so every test
    // starts with a printer.
    bool m_printer = true;
    // An empty value stands for a cancelled file dialog, as the second half of
    // savingAsPdfNeedsNoPrinter uses it.
    QString m_pdfFile; // what the file dialog answers
};

void TestMainPrint::init() {
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->ok());
    m_messages = std::make_unique<ScriptedMessages>();
    QFile f(fixture(QStringLiteral("print-family.json")));
    QString sign;
    QString error;
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The sign returned by the import is not used; tests open the application through kFamily.
    QVERIFY2(store::importApplication(f.readAll(), &sign, &error), qPrintable(error));
    m_sink = std::make_shared<printing::RecordingSink>();
    m_printer = true;
    m_dialog = std::make_unique<TMainPrintDlg>();
    TMainPrintDlg::Outputs outputs;
    // The Mode argument is ignored, so preview, print and design copies land in one sink and are
    // told apart only by SheetCopy::mode.
    outputs.sink = [this](Mode) { return m_sink; };
    outputs.printerReady = [this] { return m_printer; };
    outputs.pdfFile = [this](const QString&) { return m_pdfFile; };
    m_dialog->setOutputs(outputs);
    m_dialog->resize(1000, 700);
    open(kFamily);
}

// Teardown runs in reverse order of creation, so the dialog goes before the sink its callback
// returns and before the home it works in.
void TestMainPrint::cleanup() {
    m_dialog.reset();
    m_sink.reset();
    m_messages.reset();
    m_home.reset();
}

// Looks up BDG_IDENT by sign, sets both MainObject fields and reloads page 0. An empty ident means
// no row matched; the failed QVERIFY only returns from this helper, and the calling test goes on
// but is already marked failed.
void TestMainPrint::open(const QString& sign) {
    MainObject->AntragIdent = store::readText(
        store::selectValue(QStringLiteral("SELECT BDG_IDENT FROM MAINHEADER WHERE BDG_SIGN=?"), {sign}));
    MainObject->AntragSign = sign;
    QVERIFY(!MainObject->AntragIdent.isEmpty());
    m_dialog->ShowPage(0);
}

QPushButton* TestMainPrint::button(const QString& name) const {
    // Buttons are found by object name. A missing one gives a warning and null; buttons() checks
    // for null, while other tests pass the result straight on.
    auto* b = m_dialog->findChild<QPushButton*>(name);
    if (!b)
        qWarning("no button %s", qPrintable(name));
    return b;
}

// The window is activated and a button is given focus so the key event reaches a control of the
// active dialog. Pressed twice, F3 switches design mode on and then off, as designMode checks.
void TestMainPrint::pressF3() {
    m_dialog->activateWindow();
    QApplication::setActiveWindow(m_dialog.get());
    QPushButton* focus = button(QStringLiteral("KomplettAlles"));
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_F3);
}

void TestMainPrint::savingAsPdfNeedsNoPrinter_data() {
    // Each row names a "…Pdf" button whose saved file must hold what the matching "Alles" button
    // prints.
    QTest::addColumn<QString>("name");
    QTest::newRow("Komplett") << "KomplettPdf";
    QTest::newRow("Hauptantrag") << "HauptantragPdf";
    QTest::newRow("Unterkunft") << "UnterkunftPdf";
}

// "Als PDF speichern …" writes one PDF of what the row's "Alles" prints, without a printer; the
// printer and the preview get nothing.
void TestMainPrint::savingAsPdfNeedsNoPrinter() {
    QFETCH(QString, name);
    // With no printer ready, a written PDF shows that saving does not go through the printer
    // check.
    m_printer = false;
    QTemporaryDir folder;
    // The answer has no extension; the test then opens the name with ".pdf" appended, so the
    // dialog must add it.
    m_pdfFile = folder.filePath(QStringLiteral("Antrag"));
    QTest::mouseClick(button(name), Qt::LeftButton);
    QFile pdf(m_pdfFile + QStringLiteral(".pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF"));
    // Saving as PDF goes neither to the printer nor to the preview, so the recording sink stays
    // empty.
    QCOMPARE(m_sink->copies().size(), 0);
    QCOMPARE(m_messages->texts(),
             QStringList{QStringLiteral("Die PDF-Datei %1 ist gespeichert.").arg(QDir::toNativeSeparators(pdf.fileName()))});
    m_messages->clear();
    // Cancelling the file dialog writes nothing and says nothing.
    m_pdfFile.clear();
    QTest::mouseClick(button(name), Qt::LeftButton);
    QVERIFY(m_messages->texts().isEmpty());
}

// The preview window's own "Als PDF speichern …" writes its sheet, without a printer and through the
// checks of every output: the database is no target.
void TestMainPrint::previewSavesItsSheetAsPdf() {
    // Produces the single preview copy that the preview window below is built from.
    QTest::mouseClick(button(QStringLiteral("HauptantragSeite1")), Qt::LeftButton);
    QCOMPARE(m_sink->copies().size(), 1);
    QTemporaryDir folder;
    QString target = folder.filePath(QStringLiteral("Blatt.pdf"));
    QStringList asked;
    // The callback stands in for the file dialog: it records the title it is asked with and
    // answers with target, which is later switched to the database path.
    const auto preview = printing::makePreview(m_sink->copies().first(), m_dialog.get(), [&](const QString& title) {
        asked << title;
        return target;
    });
    auto* save = preview->findChild<QAction*>(QStringLiteral("PdfAction"));
    QVERIFY(save);
    QCOMPARE(save->text(), QStringLiteral("Als PDF speichern …"));
    save->trigger();
    // The dialog is asked once per trigger.
    QCOMPARE(asked.size(), 1);
    QFile pdf(target);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF"));
    QCOMPARE(m_messages->texts(),
             QStringList{QStringLiteral("Die PDF-Datei %1 ist gespeichert.").arg(QDir::toNativeSeparators(target))});

    m_messages->clear();
    // The second save aims at the database file itself: it must end in one error message, and the
    // file's bytes must match the copy read before.
    target = store::databasePath();
    QFile db(target);
    QVERIFY(db.open(QIODevice::ReadOnly));
    const QByteArray before = db.readAll();
    db.close();
    save->trigger();
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown().first().kind, store::MessageKind::Error);
    QVERIFY(db.open(QIODevice::ReadOnly));
    QVERIFY(db.readAll() == before);
}

// Each row pairs a button with the distinct sheets it must produce in order. Range rows cover
// whole blocks, for example Einkommen 9 to 13, whose single-page buttons give 9, 10, 11, 12 and
// 13.
void TestMainPrint::buttons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("sheets");
    QTest::newRow("HauptantragAlles") << "HauptantragAlles" << range(1, 6);
    for (int i = 1; i <= 6; ++i)
        QTest::newRow(qPrintable(QStringLiteral("HauptantragSeite%1").arg(i)))
            << QStringLiteral("HauptantragSeite%1").arg(i) << QList<int>{i};
    // UnterkunftAlles gives 7 and 8, but only page 2 of it has a row of its own.
    QTest::newRow("UnterkunftAlles") << "UnterkunftAlles" << QList<int>{7, 8};
    QTest::newRow("UnterkunftSeite2") << "UnterkunftSeite2" << QList<int>{8};
    QTest::newRow("EinkommenAlles") << "EinkommenAlles" << range(9, 13);
    QTest::newRow("Einkommen21Seite1") << "Einkommen21Seite1" << QList<int>{9};
    QTest::newRow("Einkommen21Seite2") << "Einkommen21Seite2" << QList<int>{10};
    QTest::newRow("Einkommen22Seite1") << "Einkommen22Seite1" << QList<int>{11};
    QTest::newRow("Einkommen23Seite1") << "Einkommen23Seite1" << QList<int>{12};
    QTest::newRow("Einkommen23Seite2") << "Einkommen23Seite2" << QList<int>{13};
    QTest::newRow("VermoegenAlles") << "VermoegenAlles" << range(14, 17);
    QTest::newRow("VermoegenSeite4") << "VermoegenSeite4" << QList<int>{17};
    QTest::newRow("WeiterePersonenAlles") << "WeiterePersonenAlles" << QList<int>{18, 19};
    QTest::newRow("GemeinschaftAlles") << "GemeinschaftAlles" << QList<int>{20};
    QTest::newRow("ZuschussPVAlles") << "ZuschussPVAlles" << QList<int>{21};
    QTest::newRow("HilfeAlles") << "HilfeAlles" << QList<int>{22, 23};
    QTest::newRow("HilfeSeite2") << "HilfeSeite2" << QList<int>{23};
    // A person's pages of a form together, the once-pages behind them.
    QTest::newRow("ErnaehrungAlles") << "ErnaehrungAlles" << QList<int>{24, 26, 25, 27};
    QTest::newRow("ErnaehrungSeite3") << "ErnaehrungSeite3" << QList<int>{26};
    QTest::newRow("AnspruecheAlles") << "AnspruecheAlles" << range(28, 31);
    QTest::newRow("AnspruecheSeite1") << "AnspruecheSeite1" << QList<int>{28};
    // A traffic accident: no page of another damage event.
    QTest::newRow("UnfallAlles") << "UnfallAlles" << QList<int>{32, 33, 34, 36, 37};
    QTest::newRow("UnfallSeite5") << "UnfallSeite5" << QList<int>{36};
    QTest::newRow("UnfallSeite6") << "UnfallSeite6" << QList<int>{37};
    // Sheet 0 is the number the checklist copies NoteBook and NoteBook2 carry, as the complete
    // print shows.
    QTest::newRow("AbgabeHauptantrag") << "AbgabeHauptantrag" << QList<int>{0};
}

void TestMainPrint::buttons() {
    QFETCH(QString, name);
    QFETCH(QList<int>, sheets);
    // The family needs every sheet, so each button shows exactly its own.
    QPushButton* b = button(name);
    QVERIFY(b);
    // A button hidden on the shown page fails here before it is clicked.
    QVERIFY(b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(sheetsOf(*m_sink), sheets);
    // No message is allowed, since the family needs each of these sheets.
    QCOMPARE(m_messages->texts(), QStringList{});
    // The preview box is ticked when the dialog is created, so every copy must be a preview.
    for (const printing::SheetCopy& c : m_sink->copies())
        QCOMPARE(c.mode, Mode::Preview);
}

void TestMainPrint::previewOrDirect() {
    // Five persons: the further-persons sheet is not needed.
    const QString app = application(QStringLiteral("Fünf"), QStringLiteral("Fünf"), QStringLiteral("Fritz"));
    // The application gets five persons in all, and the further-persons sheet therefore counts as
    // not needed.
    person(app, 1, 2, QStringLiteral("Fünf"), QStringLiteral("Frida"));
    for (int n = 3; n <= 5; ++n)
        person(app, 2, n, QStringLiteral("Fünf"), QStringLiteral("Kind %1").arg(n));
    open(QStringLiteral("Fünf"));
    // Both branches below depend on the box's state; it starts ticked.
    QVERIFY(m_dialog->PreviewBox->isChecked()); // as the dialog is created
    // In preview an unneeded sheet is shown anyway, together with the message that it is not
    // needed.
    QTest::mouseClick(button(QStringLiteral("WeiterePersonenSeite1")), Qt::LeftButton);
    QCOMPARE(m_messages->texts(),
             QStringList{"Dieses Zusatzblatt (\"Weitere Personen\") wird gemäß Ihren Angaben nicht benötigt!"});
    // The three further persons stand on the main form; the sheet shows the empty group after them.
    QCOMPARE(copiesOf(*m_sink), QStringList{"V 18 Zusatz_4_S_1"});

    // Unticked, nothing at all happens.
    m_messages->clear();
    clickBox(m_dialog->PreviewBox);
    QVERIFY(!m_dialog->PreviewBox->isChecked());
    // Unticked, the unneeded sheet yields neither message nor copy: the sink still holds only the
    // earlier preview copy.
    QTest::mouseClick(button(QStringLiteral("WeiterePersonenSeite1")), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList{});
    QCOMPARE(m_sink->copies().size(), 1);
    // A needed sheet goes to the printer.
    QTest::mouseClick(button(QStringLiteral("HauptantragSeite2")), Qt::LeftButton);
    // The printed copy carries mode P and is appended after the preview copy.
    QCOMPARE(copiesOf(*m_sink).last(), QStringLiteral("P 2 HauptSeite2"));
}

void TestMainPrint::noPrinter() {
    // The box is unticked, so the click aims at the printer, which is now reported missing.
    m_printer = false;
    clickBox(m_dialog->PreviewBox);
    QTest::mouseClick(button(QStringLiteral("HauptantragSeite1")), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList{"Es ist kein Drucker eingerichtet."});
    // Without a printer not even a partial copy reaches the sink.
    QVERIFY(m_sink->copies().isEmpty());
    // The preview needs no printer.
    m_messages->clear();
    clickBox(m_dialog->PreviewBox);
    QTest::mouseClick(button(QStringLiteral("HauptantragSeite1")), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList{});
    // Ticked again, the same button previews without any printer check.
    QCOMPARE(copiesOf(*m_sink), QStringList{"V 1 HauptSeite1"});
}

void TestMainPrint::completeRestoresThePreviewBox() {
    QVERIFY(m_dialog->PreviewBox->isChecked());
    // The complete print starts with the box ticked; every copy must still come out as P and the
    // box must be ticked afterwards.
    QTest::mouseClick(button(QStringLiteral("KomplettAlles")), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList{});
    QVERIFY(m_dialog->PreviewBox->isChecked());
    const QStringList copies = copiesOf(*m_sink);
    // Full order: sheets 1 to 24, then Ernaehrung's 26, 25 and 27, then 28 to 34, skipping 35 as
    // UnfallAlles does, then 36 and 37, and the checklists last on sheet 0.
    QCOMPARE(sheetsOf(*m_sink), (range(1, 24) + QList<int>{26, 25, 27} + range(28, 34) + QList<int>{36, 37, 0}));
    for (const QString& c : copies)
        QVERIFY2(c.startsWith(QStringLiteral("P ")), qPrintable(c));
    QCOMPARE(copies.mid(copies.size() - 2), (QStringList{"P 0 NoteBook", "P 0 NoteBook2"}));

    // A missing template ends the action before anything is produced (the checklists are not written
    // either), with the message, and leaves the box as it was.
    const int before = int(m_sink->copies().size());
    // Deleting this template from the test home makes the complete print fail part way through its
    // sheet list.
    QVERIFY(QFile::remove(m_home->file(QStringLiteral("Daten/Templates/Zusatz_3_S_2.html"))));
    QTest::mouseClick(button(QStringLiteral("KomplettAlles")), Qt::LeftButton);
    QCOMPARE(m_messages->texts().size(), 1);
    QVERIFY2(m_messages->texts().first().contains(QStringLiteral("Zusatz_3_S_2.html kann nicht geöffnet werden")),
             qPrintable(m_messages->texts().first()));
    QVERIFY(m_dialog->PreviewBox->isChecked());
    QCOMPARE(int(m_sink->copies().size()), before);

    // Unticked before, unticked after; the checklists alone leave the box alone too.
    clickBox(m_dialog->PreviewBox);
    // The checklist button prints directly while the box is unticked, and the box must stay
    // unticked.
    QTest::mouseClick(button(QStringLiteral("AbgabeAlles")), Qt::LeftButton);
    QVERIFY(!m_dialog->PreviewBox->isChecked());
    QCOMPARE(copiesOf(*m_sink).last(), QStringLiteral("P 0 NoteBook2"));
}

void TestMainPrint::designMode() {
    // The design label is hidden as long as design mode is off.
    QVERIFY(!m_dialog->DesignLabel->isVisible());
    pressF3();
    QVERIFY(m_dialog->designMode());
    QVERIFY(m_dialog->DesignLabel->isVisible());

    // Every template the button would print, per row where the sheet repeats, without conditions.
    const QString app = application(QStringLiteral("Leer"), QStringLiteral("Leer"), QStringLiteral("Lena"));
    // Only the sign is used below.
    Q_UNUSED(app);
    open(QStringLiteral("Leer"));
    QVERIFY(!m_dialog->designMode()); // showing a page switches it off
    pressF3();
    QTest::mouseClick(button(QStringLiteral("ZuschussPVAlles")), Qt::LeftButton);
    QTest::mouseClick(button(QStringLiteral("UnfallSeite1")), Qt::LeftButton);
    QTest::mouseClick(button(QStringLiteral("Einkommen21Seite1")), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList{});
    // Design mode lists every template a button would use: Einkommen21Seite1 alone gives three
    // templates on sheet 9, while ZuschussPVAlles and UnfallSeite1 give one each.
    QCOMPARE(copiesOf(*m_sink), (QStringList{"D 21 Zusatz_6_S_1", "D 32 Zusatz_10_S_1", "D 9 Zusatz_21_S_1",
                                             "D 9 Zusatz_211", "D 9 Zusatz_212"}));
    // The family: one editor per accident row.
    open(kFamily);
    pressF3();
    // A new sink, which the dialog's callback hands out from now on, so only the copies below are
    // counted.
    m_sink = std::make_shared<printing::RecordingSink>();
    QTest::mouseClick(button(QStringLiteral("HilfeSeite1")), Qt::LeftButton);
    QVERIFY(m_sink->copies().size() >= 1);
    // A design copy carries the data context that its template editor is filled with.
    QVERIFY(m_sink->copies().first().context);
    // The second F3 leaves design mode and hides the label again.
    pressF3();
    QVERIFY(!m_dialog->DesignLabel->isVisible());
}

void TestMainPrint::personSelector() {
    QComboBox* selector = m_dialog->AbgabePerson;
    QStringList names;
    for (int i = 0; i < selector->count(); ++i)
        names << selector->itemText(i);
    // By family name, then first name, as the database orders them; first names shown.
    QCOMPARE(names, (QStringList{"Zoë", "Jörg", "Jürgen", "Lukas", "Mia <Mimi>", "Änne", "Ömer"}));
    QCOMPARE(selector->currentIndex(), 0);
    selector->setCurrentIndex(2);
    // Each entry keeps the person's identifier as its item data.
    QCOMPARE(selector->currentData().toString(), QStringLiteral("{F1000000-0000-4000-8000-000000000101}"));
    QTest::mouseClick(m_dialog->AbgabeDrucken, Qt::LeftButton);
    // The chosen person's checklist is a preview, since the box is ticked, labelled "family name,
    // first name".
    QCOMPARE(copiesOf(*m_sink), QStringList{"V 0 NoteBook2 O'Neill, Jürgen"});

    // An application without persons leaves nothing to choose.
    const QString app = application(QStringLiteral("Ohne"), QStringLiteral("Ohne"), QStringLiteral("Olga"));
    // Removing every person of the new application leaves the selector empty once it is opened.
    QVERIFY(store::execute(QStringLiteral("DELETE FROM PERSON WHERE PRS_INDEX_MAINHEADER=?"), {app}));
    open(QStringLiteral("Ohne"));
    QCOMPARE(selector->count(), 0);
    // With no one to choose, the print button is disabled.
    QVERIFY(!m_dialog->AbgabeDrucken->isEnabled());
}

void TestMainPrint::originalForms() {
    const QDir forms(m_home->file(QStringLiteral("Formulare")));
    // Two extra files at the top of Formulare, so the top-level listing holds known names in
    // addition to the shipped forms.
    for (const char* name : {"b-Merkblatt.txt", "A-Antrag.pdf"}) {
        QFile f(forms.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Merkblatt");
    }
    m_dialog->ShowPage(1);
    QCOMPARE(m_dialog->Label1->text(), QStringLiteral("Originalformulare drucken"));
    // Page 1 hides the preview box, which only page 0 uses.
    QVERIFY(!m_dialog->PreviewBox->isVisible());
    QStringList entries;
    for (int i = 0; i < m_dialog->FormulareList->count(); ++i)
        entries << m_dialog->FormulareList->item(i)->text();
    // The official blank forms of their version folder follow, listed by their path in Formulare.
    QStringList expected = forms.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& form : QDir(forms.filePath(QStringLiteral("2025-04"))).entryList(QDir::Files, QDir::Name))
        expected << QStringLiteral("2025-04/") + form;
    QCOMPARE(entries, expected);
    QVERIFY(entries.contains(QStringLiteral("2025-04/HA.pdf")));
    QCOMPARE(entries.first(), QStringLiteral("A-Antrag.pdf"));
    QVERIFY(entries.contains(QStringLiteral("Mietstufen.htm")));
    // A file the browser cannot show: a note and the way to open it.
    QVERIFY(m_dialog->FormulareHinweis->isVisible());
    // Printing stays disabled while the selected file cannot be shown in the browser.
    QVERIFY(!m_dialog->FormulareDrucken->isEnabled());
    // Selecting the .htm file shows it in the browser and enables printing.
    m_dialog->FormulareList->setCurrentRow(int(entries.indexOf(QStringLiteral("Mietstufen.htm"))));
    QVERIFY(m_dialog->FormulareBrowser->isVisible());
    QVERIFY(m_dialog->FormulareDrucken->isEnabled());
    QVERIFY(m_dialog->FormulareBrowser->toPlainText().contains(QStringLiteral("Mietstufe")));

    // Back on page 0, the title and the preview box return.
    m_dialog->ShowPage(0);
    QCOMPARE(m_dialog->Label1->text(), QStringLiteral("Formulardruck"));
    QVERIFY(m_dialog->PreviewBox->isVisible());
}

void TestMainPrint::templateEditor() {
    const QString path = m_home->file(QStringLiteral("Daten/Templates/Neu.html"));
    // Context with a section "Kopf" holding one value with & and an apostrophe, so the preview
    // shows how such characters come through.
    auto context = std::make_shared<const kainjow::mustache::data>(
        kainjow::mustache::data{"Kopf", kainjow::mustache::data{"KOPF_ANTRAGSTELLER", "O'Neill & Co"}});
    // The template file does not exist yet, so the source starts empty and the status says so.
    printing::TemplateEditor editor(QStringLiteral("Neu"), path, context, QString());
    QVERIFY(editor.Source->toPlainText().isEmpty());
    QVERIFY(editor.Status->text().contains(QStringLiteral("gibt es noch nicht")));

    // The preview is filled with the data, and saving creates the template.
    editor.Source->setPlainText(QStringLiteral("<p>{{#Kopf}}{{KOPF_ANTRAGSTELLER}}{{/Kopf}}</p>"));
    editor.refreshPreview();
    // toPlainText reads the rendered text, so any entity escaping of & and ' by the renderer does
    // not show in this comparison.
    QCOMPARE(editor.Preview->toPlainText(), QStringLiteral("O'Neill & Co"));
    QTest::mouseClick(editor.SaveButton, Qt::LeftButton);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved file must hold exactly the source text, read back as UTF-8.
    QCOMPARE(QString::fromUtf8(saved.readAll()), editor.Source->toPlainText());
    saved.close();

    // A template that cannot be filled, that prints values unescaped in any spelling, or that changes
    // the delimiters (behind which any tag could hide) is not written.
    for (const QString& broken :
         {QStringLiteral("<p>{{#Kopf}}offen</p>"), QStringLiteral("<p>{{{KOPF_NUMMER}}}</p>"),
          QStringLiteral("<p>{{&KOPF_NUMMER}}</p>"), QStringLiteral("<p>{{ &KOPF_NUMMER}}</p>"),
          QStringLiteral("<p>{{\n&KOPF_NUMMER}}</p>"), QStringLiteral("{{=<% %>=}}<p><%&KOPF_NUMMER%></p>"),
          QStringLiteral("{{=<% %>=}}<p><%KOPF_NUMMER%></p>"), QString("<div>").repeated(100)}) {
        m_messages->clear();
        editor.Source->setPlainText(broken);
        QTest::mouseClick(editor.SaveButton, Qt::LeftButton);
        QCOMPARE(m_messages->texts().size(), 1);
        QVERIFY2(m_messages->texts().first().startsWith(QStringLiteral("Die Vorlage wird nicht gespeichert:\nDie Vorlage ")),
                 qPrintable(m_messages->texts().first()));
        QCOMPARE(editor.Status->text(), m_messages->texts().first());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(saved.readAll()), QStringLiteral("<p>{{#Kopf}}{{KOPF_ANTRAGSTELLER}}{{/Kopf}}</p>"));
        saved.close();
    }

    // Saving again keeps the mode the user gave the template.
    QVERIFY(saved.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    editor.Source->setPlainText(QStringLiteral("<p>zweite Fassung</p>"));
    QVERIFY(editor.save());
    // The mask 0x7077 keeps the owner, group and other bits and drops the 0x0700 user bits, which
    // describe the current user rather than the file's stored mode; the expected value is 0x6040.
    QCOMPARE(saved.permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

void TestMainPrint::templateEditorReplacesALink() {
    // A link placed at the template's place, pointing at the database.
    const QString path = m_home->file(QStringLiteral("Daten/Templates/Neu.html"));
    const QString database = store::databasePath();
    QFile db(database);
    QVERIFY(db.open(QIODevice::ReadOnly));
    const QByteArray before = db.readAll();
    db.close();
    // The template path becomes a symbolic link to the database before the editor opens it.
    QVERIFY(QFile::link(database, path));

    auto context = std::make_shared<const kainjow::mustache::data>(kainjow::mustache::data::type::object);
    printing::TemplateEditor editor(QStringLiteral("Neu"), path, context, QString());
    editor.Source->setPlainText(QStringLiteral("<p>Vorlage</p>"));
    QTest::mouseClick(editor.SaveButton, Qt::LeftButton);
    // Saving over the link must succeed without any message.
    QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('\n'))));

    const QFileInfo info(path);
    // The link is gone: a regular file with the new text now stands at the path, and the database
    // bytes are unchanged.
    QVERIFY(!info.isSymLink());
    QVERIFY(info.isFile());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("<p>Vorlage</p>"));
    QVERIFY(db.open(QIODevice::ReadOnly));
    QVERIFY(db.readAll() == before);
}

void TestMainPrint::templateEditorAsksBeforeDroppingEdits_data() {
    QTest::addColumn<QString>("closing");
    // Nine rows: three ways of closing times three answers. The answer is kept as an int and cast
    // back to store::Answer in the test.
    QTest::addColumn<int>("answer"); // store::Answer
    for (const char* closing : {"Schließen", "Escape", "close box"}) {
        QTest::addRow("%s, Ja", closing) << QString::fromUtf8(closing) << int(store::Answer::Yes);
        QTest::addRow("%s, Nein", closing) << QString::fromUtf8(closing) << int(store::Answer::No);
        QTest::addRow("%s, Abbrechen", closing) << QString::fromUtf8(closing) << int(store::Answer::Cancel);
    }
}

// However the editor is closed, unsaved edits are saved, dropped or kept in the open editor as the
// user answers; without edits it closes without asking.
void TestMainPrint::templateEditorAsksBeforeDroppingEdits() {
    QFETCH(QString, closing);
    QFETCH(int, answer);
    const QString path = m_home->file(QStringLiteral("Daten/Templates/Neu.html"));
    QString error;
    // An existing template "<p>alt</p>" gives the No and Cancel cases a stored text to stay
    // unchanged.
    QVERIFY2(printing::saveUserTemplate(QStringLiteral("Neu"), QStringLiteral("<p>alt</p>"), &error), qPrintable(error));
    auto context = std::make_shared<const kainjow::mustache::data>(kainjow::mustache::data::type::object);
    printing::TemplateEditor editor(QStringLiteral("Neu"), path, context, QString());
    // The three ways of closing: Escape in the source field, a close() call like the window's
    // close box, or the close button. processEvents lets the resulting close finish before the
    // checks.
    const auto close = [&] {
        if (closing == QLatin1String("Escape"))
            QTest::keyClick(editor.Source, Qt::Key_Escape);
        else if (closing == QLatin1String("close box"))
            editor.close();
        else
            QTest::mouseClick(editor.CloseButton, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    // An unreadable or missing file reads as an empty string.
    const auto stored = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };

    editor.show();
    // Without edits, closing asks nothing and hides the editor.
    close();
    QVERIFY(m_messages->texts().isEmpty());
    QVERIFY(!editor.isVisible());

    editor.show();
    editor.Source->setFocus();
    // Typing starts with the cursor at the beginning, so the new text goes before the old, giving
    // "<p>neu</p><p>alt</p>".
    QTest::keyClicks(editor.Source, QStringLiteral("<p>neu</p>"));
    // The answer is scripted before the question is asked.
    m_messages->answer({store::Answer(answer)});
    close();
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Änderungen an der Vorlage speichern?")});
    QCOMPARE(m_messages->shown().first().kind, store::MessageKind::ConfirmYesNoCancel);
    const QString typed = QStringLiteral("<p>neu</p><p>alt</p>");
    // Whatever the answer, the source field still holds the typed text.
    QCOMPARE(editor.Source->toPlainText(), typed);
    // Yes saves and closes, No closes and keeps the stored file, and Cancel keeps the editor open
    // with nothing saved.
    switch (store::Answer(answer)) {
    case store::Answer::Yes:
        QVERIFY(!editor.isVisible());
        QCOMPARE(stored(), typed);
        break;
    case store::Answer::No:
        QVERIFY(!editor.isVisible());
        QCOMPARE(stored(), QStringLiteral("<p>alt</p>"));
        break;
    default:
        QVERIFY(editor.isVisible());
        QCOMPARE(stored(), QStringLiteral("<p>alt</p>"));
    }
}

// QTEST_MAIN builds the application object and runs the slots in declaration order; the moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainPrint)
#include "tst_mainprint.moc"
