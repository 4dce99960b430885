// The accident detail dialogs that keep their data in the person's accident row, and the treatments.
#include "Editors.h"
#include "FixedGrid.h"
#include "UnfallArbeit.h"
#include "UnfallBehandlung.h"
#include "UnfallMain.h"
#include "UnfallSonstig.h"
#include "UnfallTraeger.h"
#include "UnfallVerfahren.h"
#include "UnfallVerkehr.h"
#include "accident_support.h"

#include <QLabel>

#include <memory>

using namespace accidenttest;
using accident::UnfallDetailDialog;

namespace {

// Maps a class name from a data row to a new dialog instance; any name not matched above,
// "TUnfallBehandlungDlg" included, yields the treatments dialog.
std::unique_ptr<UnfallDetailDialog> makeDialog(const QString& name) {
    if (name == QLatin1String("TUnfallMainDlg")) return std::make_unique<TUnfallMainDlg>();
    if (name == QLatin1String("TUnfallVerfahrenDlg")) return std::make_unique<TUnfallVerfahrenDlg>();
    if (name == QLatin1String("TUnfallTraegerDlg")) return std::make_unique<TUnfallTraegerDlg>();
    if (name == QLatin1String("TUnfallArbeitDlg")) return std::make_unique<TUnfallArbeitDlg>();
    if (name == QLatin1String("TUnfallVerkehrDlg")) return std::make_unique<TUnfallVerkehrDlg>();
    if (name == QLatin1String("TUnfallSonstigDlg")) return std::make_unique<TUnfallSonstigDlg>();
    return std::make_unique<TUnfallBehandlungDlg>();
}

// Opens the dialog for `person`, runs `whileOpen` inside it and, with `close`, clicks "Schließen".
int open(UnfallDetailDialog& d, const QString& person, const std::function<void(QDialog*)>& whileOpen,
         bool close = true) {
    // The callback is set up before Show is called, because Show returns the dialog's result only
    // after it closes, so whileOpen has to be arranged while Show is still to run; the name passed
    // to Show is the one the title label is expected to show.
    whileModal(whileOpen, close);
    return d.Show(app(), person, QStringLiteral("Müller, Jörg"));
}

// Every text field of the dialog that stores an UNFMAIN column, with a value of its own.
QMap<QString, QString> fillTexts(QDialog* d) {
    // Line edits are kept only if their name starts with "UNF_" and they are not DateEdit, which
    // is a QLineEdit here because the cast works on it; plain-text edits are taken whatever their
    // name, which is how the "UNS_" keys reach closeBoxAndEscapeKeepTheEntries.
    QMap<QString, QString> values;
    for (QLineEdit* e : d->findChildren<QLineEdit*>()) {
        if (!e->objectName().startsWith(QLatin1String("UNF_")) || qobject_cast<DateEdit*>(e)) continue;
        // Example: "UNF_SOURCE_NAME" drops its four-letter prefix and becomes "source_name
        // d'Ärger", so each field gets a distinct value with a quote character and a non-ASCII
        // letter in it.
        values.insert(e->objectName(), e->objectName().mid(4).toLower() + QStringLiteral(" d'Ärger"));
        e->setText(values.value(e->objectName()));
    }
    for (QPlainTextEdit* m : d->findChildren<QPlainTextEdit*>()) {
        // The newline puts a two-line value through the store and back.
        values.insert(m->objectName(), QStringLiteral("Zeile 1\nZeile 2 von ") + m->objectName());
        m->setPlainText(values.value(m->objectName()));
    }
    return values;
}

// Returns null when the dialog has no box of that name, and unlike claims_test::find it logs no
// warning.
QCheckBox* boxOf(QDialog* d, const QString& name) { return d->findChild<QCheckBox*>(name); }

// Reads one person's treatment rows in UNH_NUMBER order as doctor, address and number; the
// expected lists have no trailing blank, while the raw UNH_ARZT column checked in
// treatmentsKeepTheirOrderPacked does.
QList<QList<QString>> healthRows(const QString& person) {
    store::Rows rows = store::select(
        QStringLiteral("SELECT * FROM UNFHEALTH WHERE UNH_INDEX_PERSON=? ORDER BY UNH_NUMBER"), {person});
    QList<QList<QString>> list;
    while (rows.next())
        list << QList<QString>{rows.text(QStringLiteral("UNH_ARZT")), rows.text(QStringLiteral("UNH_ADDRESS")),
                               QString::number(rows.integer(QStringLiteral("UNH_NUMBER")))};
    return list;
}

} // namespace

// Each test slot runs against a fresh TestHome with an application whose applicant is app() and a
// partner, each with an accident row, so writes for one person can be checked against the other.
class AccidentDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionsAndTitles_data();
    void captionsAndTitles();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void closeBoxAndEscapeKeepTheEntries_data();
    void closeBoxAndEscapeKeepTheEntries();
    void mainDataClaimBoxesAndKinds();
    void settlementDate_data();
    void settlementDate();
    void proceedingsShowTheirFields();
    void dialogsLoadTheirOwnPerson();
    void treatmentsKeepTheirOrderPacked();
    void treatmentsAreWrittenOnEveryClosing_data();
    void treatmentsAreWrittenOnEveryClosing();
    void failedTreatmentsRewriteKeepsTheOldList();

private:
    // Owned here and reset in cleanup, so no test sees rows or triggers left by another.
    std::unique_ptr<TestHome> m_home;
    // Ident of the partner person, used to show that entries made for app() stay in app()'s rows.
    QString m_partner;
};

// Order matters: the home must be ready before the application is created, and both persons must
// exist before their accident rows are added.
void AccidentDialogsTest::init() {
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->ok());
    QVERIFY(!createTestApplication().isEmpty());
    m_partner = addPerson(1, 2, QStringLiteral("Muster"), QStringLiteral("Erika"));
    // Both persons get a row so that tests like dialogsLoadTheirOwnPerson can switch between them.
    QVERIFY(addAccidentRow(app()));
    QVERIFY(addAccidentRow(m_partner));
}

void AccidentDialogsTest::cleanup() { m_home.reset(); }

// "caption" is the expected window title and "title" the text of the TitleLabel, which ends with
// the name that open passes to Show.
void AccidentDialogsTest::captionsAndTitles_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::newRow("main") << "TUnfallMainDlg" << "Unfallhauptdaten" << "Unfallhautpdaten von Müller, Jörg";
    QTest::newRow("proceedings") << "TUnfallVerfahrenDlg" << "Verfahren" << "Unfallverfahren von Müller, Jörg";
    QTest::newRow("insurers") << "TUnfallTraegerDlg" << "Leistungsträger" << "Leistungsträger von Müller, Jörg";
    QTest::newRow("work") << "TUnfallArbeitDlg" << "Arbeitsunfall" << "Arbeitsunfall von Müller, Jörg";
    QTest::newRow("traffic") << "TUnfallVerkehrDlg" << "Verkehrsunfall" << "Verkehrsunfall von Müller, Jörg";
    QTest::newRow("other") << "TUnfallSonstigDlg" << "Sonstiger Unfall"
                           << "Sonstiges Schadenereignis von Müller, Jörg";
    QTest::newRow("treatments") << "TUnfallBehandlungDlg" << "Unfall Behandlungen"
                                << "Unfallbehandlungen von Müller, Jörg";
}

// Closes with "Schließen" (open's default), so the result must be Accepted; modal is true only if
// the widget handed to the callback is the dialog itself and it is modal.
void AccidentDialogsTest::captionsAndTitles() {
    QFETCH(QString, dialog);
    auto d = makeDialog(dialog);
    QString title;
    bool modal = false;
    const int result = open(*d, app(), [&](QDialog* shown) {
        title = shown->findChild<QLabel*>(QStringLiteral("TitleLabel"))->text();
        modal = shown == d.get() && shown->isModal();
        // Every page of these dialogs fits the screen of a 1024×768 desktop.
        QVERIFY(shown->width() <= 1000 && shown->height() <= 740);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(modal);
    QCOMPARE(d->objectName(), dialog);
    // QTEST compares against the data column of that name in the current row.
    QTEST(d->windowTitle(), "caption");
    QTEST(title, "title");
    QCOMPARE(d->findChild<QPushButton*>(QStringLiteral("CloseButton"))->text(), QStringLiteral("&Schließen"));
}

// Example for "main": WORK is clicked and then TRAFFIC, and because the kinds exclude each other
// only TRAFFIC ends ticked; clicking ERSATZ_NO ticks it and clears ERSATZ_YES.
void AccidentDialogsTest::valuesRoundTrip_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("clicks"); // boxes clicked, in this order
    QTest::addColumn<QStringList>("ticked"); // LOGICAL columns stored true; every other box of the dialog false
    QTest::newRow("main") << "TUnfallMainDlg"
                          << QStringList{"UNF_IS_WORK", "UNF_IS_TRAFFIC", "UNF_ERSATZ_NO", "UNF_ERSATZ_ISVERS",
                                         "UNF_ERSATZ_ISKLAGE"}
                          << QStringList{"UNF_IS_TRAFFIC", "UNF_ERSATZ_NO", "UNF_ERSATZ_ISVERS", "UNF_ERSATZ_ISKLAGE"};
    // Nothing here touches ERSATZ_YES or ERSATZ_NO, yet ERSATZ_YES is expected true: it is the box
    // ticked by default when the claims are unanswered.
    QTest::newRow("main, states") << "TUnfallMainDlg"
                                  << QStringList{"UNF_IS_OTHER", "UNF_ERSATZ_ISOPEN", "UNF_ERSATZ_ISVERGLEICH",
                                                 "UNF_ERSATZ_ISURTEIL"}
                                  << QStringList{"UNF_IS_OTHER", "UNF_ERSATZ_YES", "UNF_ERSATZ_ISOPEN",
                                                 "UNF_ERSATZ_ISVERGLEICH", "UNF_ERSATZ_ISURTEIL"};
    QTest::newRow("proceedings, Ja:") << "TUnfallVerfahrenDlg" << QStringList{"UNF_VERF_YES"}
                                      << QStringList{"UNF_VERF_YES"};
    // Clicking "Nein" after "Ja" leaves only UNF_VERF_NO stored true, since the two boxes exclude
    // each other.
    QTest::newRow("proceedings, Nein") << "TUnfallVerfahrenDlg" << QStringList{"UNF_VERF_YES", "UNF_VERF_NO"}
                                       << QStringList{"UNF_VERF_NO"};
    // No clicks and no ticked names: every box these dialogs have must be stored false.
    QTest::newRow("insurers") << "TUnfallTraegerDlg" << QStringList{} << QStringList{};
    QTest::newRow("work") << "TUnfallArbeitDlg" << QStringList{} << QStringList{};
}

// Writes through the dialog, checks the table, then opens the same dialog again and checks it
// shows exactly what was stored.
void AccidentDialogsTest::valuesRoundTrip() {
    QFETCH(QString, dialog);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, ticked);
    auto d = makeDialog(dialog);
    QMap<QString, QString> typed;
    QStringList boxes;
    open(*d, app(), [&](QDialog* shown) {
        typed = fillTexts(shown);
        for (const QString& name : clicks)
            clickBox(boxOf(shown, name));
        for (QCheckBox* b : shown->findChildren<QCheckBox*>())
            boxes << b->objectName();
    });
    QVERIFY(!typed.isEmpty());
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
        // The table holds each typed value with one blank appended, and the partner's row must
        // stay empty.
        QCOMPARE(stored(it.key(), app()).toString(), it.value() + QLatin1Char(' '));
        QCOMPARE(stored(it.key(), m_partner).toString(), QString());
    }
    for (const QString& name : boxes)
        QCOMPARE(qMakePair(name, stored(name, app()).toBool()), qMakePair(name, ticked.contains(name)));

    // Opened again, the dialog shows what is stored.
    QMap<QString, QString> shownTexts;
    QStringList shownTicked;
    open(*d, app(), [&](QDialog* shown) {
        for (QLineEdit* e : shown->findChildren<QLineEdit*>())
            if (typed.contains(e->objectName())) shownTexts.insert(e->objectName(), e->text());
        for (QPlainTextEdit* m : shown->findChildren<QPlainTextEdit*>())
            shownTexts.insert(m->objectName(), m->toPlainText());
        for (QCheckBox* b : shown->findChildren<QCheckBox*>())
            if (b->isChecked()) shownTicked << b->objectName();
    });
    // Shown texts equal the typed ones without the appended blank, so loading removes it again.
    QCOMPARE(shownTexts, typed);
    // Both lists are sorted because findChildren order need not match the order of the data row.
    std::sort(shownTicked.begin(), shownTicked.end());
    std::sort(ticked.begin(), ticked.end());
    QCOMPARE(shownTicked, ticked);
}

// The six detail dialogs, each closed once by the close box and once by Escape; the treatments
// dialog is covered by treatmentsAreWrittenOnEveryClosing.
void AccidentDialogsTest::closeBoxAndEscapeKeepTheEntries_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("escape");
    for (const char* dialog : {"TUnfallMainDlg", "TUnfallVerfahrenDlg", "TUnfallTraegerDlg", "TUnfallArbeitDlg",
                               "TUnfallVerkehrDlg", "TUnfallSonstigDlg"}) {
        QTest::addRow("%s, close box", dialog) << QString::fromLatin1(dialog) << false;
        QTest::addRow("%s, Escape", dialog) << QString::fromLatin1(dialog) << true;
    }
}

// Every entry is stored at once: closing a detail dialog in any way keeps what was typed.
void AccidentDialogsTest::closeBoxAndEscapeKeepTheEntries() {
    QFETCH(QString, dialog);
    QFETCH(bool, escape);
    auto d = makeDialog(dialog);
    QMap<QString, QString> typed;
    // close is false so open does not click "Schließen" after the callback; both ways of leaving
    // give Rejected.
    const int result = open(
        *d, app(),
        [&](QDialog* shown) {
            typed = fillTexts(shown);
            if (escape)
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                shown->close();
        },
        false);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!typed.isEmpty());
    // Each column in its table: the other event's own fields, the main data and the shared description.
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
        // "UNS_" fields are looked up in UNFOTHER by UNS_INDEX_PERSON, every other field in
        // UNFMAIN by UNF_INDEX_PERSON.
        const bool other = it.key().startsWith(QLatin1String("UNS_"));
        QCOMPARE(stored(it.key(), app(), other ? QStringLiteral("UNFOTHER") : QStringLiteral("UNFMAIN"),
                        other ? QStringLiteral("UNS_INDEX_PERSON") : QStringLiteral("UNF_INDEX_PERSON"))
                     .toString(),
                 it.value() + QLatin1Char(' '));
    }
}

// Seeds a traffic accident with an UNFKFZ row, switches the kind to other in the dialog and checks
// that the UNFKFZ row is still there afterwards.
void AccidentDialogsTest::mainDataClaimBoxesAndKinds() {
    // A traffic accident's details written earlier stay when the kind changes.
    QVERIFY(store::execute(QStringLiteral("INSERT INTO UNFKFZ (UTR_IDENT, UTR_INDEX_MAINHEADER, UTR_INDEX_PERSON) "
                                          "VALUES (?, ?, ?)"),
                           {TMainObject::NewRowIdent(), app(), app()}));
    QVERIFY(store::execute(QStringLiteral("UPDATE UNFMAIN SET UNF_IS_TRAFFIC=1 WHERE UNF_INDEX_PERSON=?"), {app()}));
    TUnfallMainDlg d;
    QStringList afterReset;
    open(d, app(), [&](QDialog* shown) {
        for (QCheckBox* b : shown->findChildren<QCheckBox*>())
            if (b->isChecked()) afterReset << b->objectName();
        // The kinds exclude each other; "Ja, gegen" and "Nein" complement each other.
        clickBox(boxOf(shown, QStringLiteral("UNF_IS_WORK")));
        clickBox(boxOf(shown, QStringLiteral("UNF_IS_OTHER")));
        QVERIFY(!boxOf(shown, QStringLiteral("UNF_IS_WORK"))->isChecked());
        clickBox(boxOf(shown, QStringLiteral("UNF_ERSATZ_YES"))); // the ticked "Nein": "Ja, gegen" takes over
        QVERIFY(boxOf(shown, QStringLiteral("UNF_ERSATZ_NO"))->isChecked());
        QCOMPARE(boxOf(shown, QStringLiteral("UNF_ERSATZ_NO"))->text(), QStringLiteral("Ja, gegen"));
        QCOMPARE(boxOf(shown, QStringLiteral("UNF_ERSATZ_YES"))->text(), QStringLiteral("Nein"));
        // The settlement date field takes 10 characters, the length of "17.05.2024"; every other
        // line edit takes 200.
        for (QLineEdit* e : shown->findChildren<QLineEdit*>())
            QCOMPARE(e->maxLength(), e->objectName() == QLatin1String("UNF_ERSATZ_ISVERGLEICH_DATE") ? 10 : 200);
    });
    // Nothing answered yet about the claims: the dialog shows "Nein".
    QCOMPARE(afterReset, (QStringList{"UNF_IS_TRAFFIC", "UNF_ERSATZ_YES"}));
    // Clicking the ticked ERSATZ_YES swapped the pair, so NO is stored 1 and YES 0.
    QCOMPARE(stored(QStringLiteral("UNF_ERSATZ_NO"), app()).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("UNF_ERSATZ_YES"), app()).toInt(), 0);
    QCOMPARE(stored(QStringLiteral("UNF_IS_OTHER"), app()).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("UNF_IS_WORK"), app()).toInt(), 0);
    QCOMPARE(stored(QStringLiteral("UNF_IS_TRAFFIC"), app()).toInt(), 0);
    QCOMPARE(count(QStringLiteral("UNFKFZ"), QStringLiteral("UTR_INDEX_PERSON"), app()), 1);
}

// A valid "17.05.2024" is stored as "2024-05-17" and an emptied field as null; month 13 and
// letters are refused, the column keeps its earlier "2023-01-02" and the dialog stays open.
void AccidentDialogsTest::settlementDate_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("date") << "17.05.2024" << QVariant(QStringLiteral("2024-05-17")) << false;
    QTest::newRow("emptied") << "" << QVariant() << false;
    QTest::newRow("no date") << "31.13.2024" << QVariant(QStringLiteral("2023-01-02")) << true;
    QTest::newRow("letters") << "gestern" << QVariant(QStringLiteral("2023-01-02")) << true;
}

// Presets the settlement date, edits it as a user would, and checks both the stored value and
// whether the dialog refuses to close.
void AccidentDialogsTest::settlementDate() {
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(bool, staysOpen);
    QVERIFY(store::execute(QStringLiteral("UPDATE UNFMAIN SET UNF_ERSATZ_ISVERGLEICH_DATE='2023-01-02' "
                                          "WHERE UNF_INDEX_PERSON=?"),
                           {app()}));
    // Created before the dialog so that any message box shown while it is open is recorded.
    ScriptedMessages messages;
    TUnfallMainDlg d;
    bool open_ = false;
    bool marked = false;
    QString shownText;
    open(d, app(), [&](QDialog* shown) {
        auto* date = shown->findChild<DateEdit*>(QStringLiteral("UNF_ERSATZ_ISVERGLEICH_DATE"));
        shownText = date->text();
        date->setFocus();
        date->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(date, Qt::Key_Delete);
        else
            QTest::keyClicks(date, typed);
        // A second field is changed so the test can show the rest of the dialog is still written
        // when the date is refused.
        shown->findChild<QLineEdit*>(QStringLiteral("UNF_SOURCE_NAME"))->setText(QStringLiteral("Fahrer"));
        QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
        open_ = shown->isVisible();
        // Marked means the field's style sheet sets a colour and it still holds the refused text
        // the user typed.
        marked = date->styleSheet().contains(QLatin1String("color")) && date->text() == typed;
    });
    // The stored "2023-01-02" is shown in the dd.MM.yyyy form.
    QCOMPARE(shownText, QStringLiteral("02.01.2023"));
    QCOMPARE(open_, staysOpen);
    QCOMPARE(marked, staysOpen);
    // Qualified because the fetched variable named stored hides the helper function.
    const QVariant written = accidenttest::stored(QStringLiteral("UNF_ERSATZ_ISVERGLEICH_DATE"), app());
    // Checked on its own since a null QVariant and an empty string both turn into an empty
    // QString.
    QCOMPARE(written.isNull(), stored.isNull());
    QCOMPARE(written.toString(), stored.toString());
    // The rest of the dialog is written all the same.
    QCOMPARE(accidenttest::stored(QStringLiteral("UNF_SOURCE_NAME"), app()).toString(), QStringLiteral("Fahrer "));
    // Told once why the dialog stays open.
    QCOMPARE(messages.shown().size(), staysOpen ? 1 : 0);
}

// Nine visibility values: court, file number and result are hidden with "Nein" ticked, shown after
// "Ja", hidden again after "Nein".
void AccidentDialogsTest::proceedingsShowTheirFields() {
    TUnfallVerfahrenDlg d;
    const QStringList fields = {"UNF_VERF_GERICHT", "UNF_VERF_AZ", "UNF_VERF_ERGEBNIS"};
    QList<bool> shownFields;
    open(d, app(), [&](QDialog* shown) {
        QVERIFY(boxOf(shown, QStringLiteral("UNF_VERF_NO"))->isChecked());
        for (const QString& f : fields)
            shownFields << shown->findChild<QWidget*>(f)->isVisible();
        clickBox(boxOf(shown, QStringLiteral("UNF_VERF_YES")));
        for (const QString& f : fields)
            shownFields << shown->findChild<QWidget*>(f)->isVisible();
        clickBox(boxOf(shown, QStringLiteral("UNF_VERF_NO")));
        for (const QString& f : fields)
            shownFields << shown->findChild<QWidget*>(f)->isVisible();
        clickBox(boxOf(shown, QStringLiteral("UNF_VERF_YES")));
    });
    QCOMPARE(shownFields, (QList<bool>{false, false, false, true, true, true, false, false, false}));
    // The last click was "Ja", so that is what is stored.
    QCOMPARE(stored(QStringLiteral("UNF_VERF_YES"), app()).toInt(), 1);
    // Unanswered in the table: "Nein" is ticked when the dialog opens.
    QVERIFY(store::execute(QStringLiteral("UPDATE UNFMAIN SET UNF_VERF_YES=0, UNF_VERF_NO=0"), {}));
    // After both columns are cleared in every row, opening falls back to ticking "Nein".
    bool no = false;
    open(d, app(), [&](QDialog* shown) { no = boxOf(shown, QStringLiteral("UNF_VERF_NO"))->isChecked(); });
    QVERIFY(no);
}

// One dialog instance opened for applicant, partner and applicant again: the partner's 'AOK '
// shows as "AOK", and the applicant's empty field does not keep the partner's text.
void AccidentDialogsTest::dialogsLoadTheirOwnPerson() {
    QVERIFY(store::execute(QStringLiteral("UPDATE UNFMAIN SET UNF_LEISTUNG_KK_NAME='AOK ' WHERE UNF_INDEX_PERSON=?"),
                           {m_partner}));
    TUnfallTraegerDlg d;
    QStringList seen;
    for (const QString& person : {app(), m_partner, app()})
        open(d, person, [&](QDialog* shown) {
            seen << shown->findChild<QLineEdit*>(QStringLiteral("UNF_LEISTUNG_KK_NAME"))->text();
        });
    QCOMPARE(seen, (QStringList{"", "AOK", ""}));
}

// Fills grid rows 0 and 3 with a doctor and row 5 with only an address; only the rows with a name
// are stored, each keeping its grid row as UNH_NUMBER (0 and 3).
void AccidentDialogsTest::treatmentsKeepTheirOrderPacked() {
    TUnfallBehandlungDlg d;
    QStringList captions;
    open(d, app(), [&](QDialog*) {
        for (int c = 0; c < d.grid()->columnCount(); ++c)
            captions << d.grid()->horizontalHeaderItem(c)->text();
        // The grid offers 20 rows.
        QCOMPARE(d.grid()->rowCount(), 20);
        d.grid()->setCell(0, 0, QStringLiteral("Dr. O'Hara"));
        d.grid()->setCell(0, 1, QStringLiteral("Hauptstraße 1"));
        d.grid()->setCell(3, 0, QStringLiteral("Klinikum Süd"));
        d.grid()->setCell(5, 1, QStringLiteral("nur eine Anschrift"));
    });
    QCOMPARE(captions, (QStringList{"Name des Arztes, der Klinik", "Anschrift"}));
    QCOMPARE(d.findChild<QLabel*>(QStringLiteral("NoteLabel"))->text(),
             QStringLiteral("Geben Sie hier die Namen der behandelnden Ärtze/Kliniken und deren Anschriften an:"));
    QCOMPARE(healthRows(app()), (QList<QList<QString>>{{"Dr. O'Hara", "Hauptstraße 1", "0"}, {"Klinikum Süd", "", "3"}}));
    // The raw column holds the name with one trailing blank appended.
    QCOMPARE(store::selectValue(QStringLiteral("SELECT UNH_ARZT FROM UNFHEALTH WHERE UNH_NUMBER=3")).toString(),
             QStringLiteral("Klinikum Süd "));
    // The count is per application, here app(), and 2 shows the address-only row was not stored.
    QCOMPARE(store::selectValue(QStringLiteral("SELECT COUNT(*) FROM UNFHEALTH WHERE UNH_INDEX_MAINHEADER=?"), {app()})
                 .toInt(),
             2);

    QStringList rows;
    open(d, app(), [&](QDialog*) {
        for (int r = 0; r < 3; ++r)
            rows << d.grid()->text(r, 0);
    });
    // On reopening the rows are packed: "Klinikum Süd" moves up to grid row 1 and row 2 is empty.
    QCOMPARE(rows, (QStringList{"Dr. O'Hara", "Klinikum Süd", ""}));
    // Opened and closed without an edit, the list stays as stored.
    QCOMPARE(healthRows(app()), (QList<QList<QString>>{{"Dr. O'Hara", "Hauptstraße 1", "0"}, {"Klinikum Süd", "", "3"}}));
    QCOMPARE(healthRows(m_partner), QList<QList<QString>>{});
}

// The three ways a user can leave the treatments dialog.
void AccidentDialogsTest::treatmentsAreWrittenOnEveryClosing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Schließen") << "Schließen";
    QTest::newRow("close box") << "close box";
    QTest::newRow("Escape") << "Escape";
}

// Whichever way the dialog is left, the partner's entry in grid row 1 is stored with number 1.
void AccidentDialogsTest::treatmentsAreWrittenOnEveryClosing() {
    QFETCH(QString, how);
    TUnfallBehandlungDlg d;
    open(
        d, m_partner,
        [&](QDialog* shown) {
            d.grid()->setCell(1, 0, QStringLiteral("Dr. Wolf"));
            if (how == QLatin1String("Schließen"))
                QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
            else if (how == QLatin1String("Escape"))
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                shown->close();
        },
        false);
    QCOMPARE(healthRows(m_partner), (QList<QList<QString>>{{"Dr. Wolf", "", "1"}}));
}

// First stores "Alt", then adds a trigger that aborts any UNFHEALTH insert of 'Kaputt ' (with the
// appended blank), so the next rewrite fails part way.
void AccidentDialogsTest::failedTreatmentsRewriteKeepsTheOldList() {
    TUnfallBehandlungDlg d;
    open(d, app(), [&](QDialog*) { d.grid()->setCell(0, 0, QStringLiteral("Alt")); });
    QVERIFY(store::execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON UNFHEALTH WHEN NEW.UNH_ARZT = "
                                          "'Kaputt ' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    ScriptedMessages messages;
    bool stillOpen = false;
    QStringList entries;
    QList<QList<QString>> afterFailure;
    open(
        d, app(),
        [&](QDialog* shown) {
            d.grid()->setCell(0, 0, QStringLiteral("Neu"));
            d.grid()->setCell(1, 0, QStringLiteral("Kaputt"));
            QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
            // The failed write keeps the dialog open with the user's entries still in the grid.
            stillOpen = shown->isVisible();
            entries << d.grid()->text(0, 0) << d.grid()->text(1, 0);
            // The table still holds only the old "Alt" row, so a failed rewrite leaves neither a
            // partial nor an empty list.
            afterFailure = healthRows(app());
            // Put right, the list can be stored and the dialog closes.
            d.grid()->setCell(1, 0, QStringLiteral("Heil"));
            QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
        },
        false);
    QVERIFY(stillOpen);
    QCOMPARE(entries, (QStringList{"Neu", "Kaputt"}));
    QCOMPARE(afterFailure, (QList<QList<QString>>{{"Alt", "", "0"}}));
    QVERIFY(!messages.shown().isEmpty());
    // The first message shown reports the failure as an error.
    QCOMPARE(messages.shown().first().kind, store::MessageKind::Error);
    // After the fix, both new rows are stored, numbered by their grid rows.
    QCOMPARE(healthRows(app()), (QList<QList<QString>>{{"Neu", "", "0"}, {"Heil", "", "1"}}));
}

// Creates the application object and runs every private slot; the moc include follows because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(AccidentDialogsTest)
#include "tst_accident_dialogs.moc"
