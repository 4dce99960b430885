// Every sheet copy of the family fixture, filled from the installation's templates, against the golden
// files in tests/printing/golden/: a changed template or data set shows up as a readable diff.
// VELMORA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
// Then the lines of every laid-out copy (of that family and of one with long lists and every value at
// its longest): no tick box ends a line its label continues, no word, date or amount is cut.

#include "Catalogue.h"
#include "PrintEngine.h"
#include "Render.h"
#include "ServerObjects.h"
#include "TestHome.h"
#include "Transfer.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Golden directory in the source tree. It is rewritten in update mode and read in compare mode, so
// a rewrite changes files under version control, not in the test home.
const QString kGolden = QStringLiteral(VELMORA_SOURCE_DIR "/tests/printing/golden");

// Gives the bases whose file is absent at printing::templatePath, so an empty list means every
// template the engine would load is present. family stops on a non-empty list, so its diffs come
// only from template or data content.
QStringList missingTemplates() {
    QStringList missing;
    for (const QString& base : printing::templateBases())
        if (!QFile::exists(printing::templatePath(base)))
            missing << base;
    return missing;
}

// Counts the empty and the crossed ballot box characters as tick boxes.
bool isBox(QChar c) { return c == QChar(0x2610) || c == QChar(0x2612); }

// What a reader would misread in the lines of one laid-out copy.
QStringList lineFaults(const printing::SheetCopy& copy) {
    const std::unique_ptr<QTextDocument> document = printing::layoutSheet(copy.html);
    // Without the layout, every block's lineCount would be zero, the loop below would find nothing
    // and every copy would pass.
    document->pageCount(); // lays it out
    QStringList faults;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        // Stops before each block's last line, which ends at the block's end, so nothing continues
        // it; line i + 1 also supplies the second half of each message.
        for (int i = 0; i + 1 < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QString shown = text.mid(line.textStart(), line.textLength());
            const QString trimmed = shown.trimmed();
            // last is taken untrimmed, so a line that breaks at a blank ends in a space and never
            // counts as a cut word.
            const QChar last = shown.isEmpty() ? QChar() : shown.back();
            const qsizetype after = line.textStart() + line.textLength();
            // A null QChar past the block's end is neither a letter, a number nor a digit, so none
            // of the checks below fires on it.
            const QChar next = after < text.size() ? text.at(after) : QChar();
            const QString where = QStringLiteral("%1 %2: \"%3\" / \"%4\"")
                                      .arg(copy.base, copy.label, shown,
                                           text.mid(layout->lineAt(i + 1).textStart(), layout->lineAt(i + 1).textLength()));
            // Trimmed, so a box followed only by blanks before the break still counts.
            if (!trimmed.isEmpty() && isBox(trimmed.back()))
                faults << QStringLiteral("box at the end of a line: ") + where;
            // For example "Geburts" / "datum": 's' and 'd' meet across the break.
            if (last.isLetterOrNumber() && next.isLetterOrNumber())
                faults << QStringLiteral("cut word: ") + where;
            // Catches a number split after its separator, e.g. "1." / "234" from "1.234". The size
            // check keeps at(size - 2) in range for a line of one character.
            if ((last == QLatin1Char('.') || last == QLatin1Char(',')) && next.isDigit() && shown.size() > 1 &&
                shown.at(shown.size() - 2).isDigit())
                faults << QStringLiteral("cut number: ") + where;
        }
    }
    return faults;
}

} // namespace

class TestPrintGolden : public QObject {
    Q_OBJECT

private slots:
    void family();
    void lines_data();
    void lines();
};

void TestPrintGolden::family() {
    TestHome home;
    QVERIFY(home.ok());
    const QStringList missing = missingTemplates();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("templates missing: ") + missing.join(QLatin1Char(' '))));
    QVERIFY(importFixture(QStringLiteral("print-family.json")));

    printing::RecordingSink sink;
    // The RecordingSink keeps every copy in sink.copies(), and the callback ignores every string
    // it gets.
    printing::PrintEngine engine(sink, printing::Mode::Direct, [](const QString&) {});
    // Every catalogue sheet number, so one print call yields every sheet of the fixture's
    // application.
    QList<int> all;
    for (const printing::Sheet& s : printing::catalogue())
        all << s.number;
    QVERIFY2(engine.print(QStringLiteral("{F1000000-0000-4000-8000-000000000001}"), all), qPrintable(engine.error()));

    QStringList produced;
    for (const printing::SheetCopy& c : sink.copies())
        produced << QStringLiteral("%1_%2.html").arg(produced.size() + 1, 3, 10, QLatin1Char('0')).arg(c.base);

    const QDir dir(kGolden);
    // Only the exact value "1" switches to rewriting; any other value compares.
    if (qEnvironmentVariable("VELMORA_UPDATE_GOLDEN") == QLatin1String("1")) {
        QVERIFY(QDir().mkpath(kGolden));
        // Clears old files first, so a sheet that is no longer printed leaves no golden file
        // behind.
        for (const QString& stale : dir.entryList({QStringLiteral("*.html")}, QDir::Files))
            QVERIFY(QFile::remove(dir.filePath(stale)));
        for (qsizetype i = 0; i < produced.size(); ++i) {
            QFile f(dir.filePath(produced.at(i)));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(sink.copies().at(i).html.toUtf8());
        }
        qInfo("golden files rewritten in %s", qPrintable(kGolden));
        // Returns before comparing, so an update run always passes once its writes succeed.
        return;
    }

    // A missing, extra or reordered copy fails here on the name lists, before any content is read.
    QCOMPARE(produced, dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name));
    for (qsizetype i = 0; i < produced.size(); ++i) {
        QFile f(dir.filePath(produced.at(i)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList expected = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        const QStringList actual = sink.copies().at(i).html.split(QLatin1Char('\n'));
        // Runs to the longer file. The shorter side reads "<end of file>", so the first differing
        // line fails with both versions and a 1-based line number.
        for (qsizetype line = 0; line < std::max(expected.size(), actual.size()); ++line) {
            const QString want = expected.value(line, QStringLiteral("<end of file>"));
            const QString got = actual.value(line, QStringLiteral("<end of file>"));
            if (want != got)
                QFAIL(qPrintable(QStringLiteral("%1, line %2:\n  golden: %3\n  now:    %4")
                                     .arg(produced.at(i))
                                     .arg(line + 1)
                                     .arg(want, got)));
        }
    }
}

void TestPrintGolden::lines_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("application");
    QTest::newRow("family") << "print-family.json" << "{F1000000-0000-4000-8000-000000000001}";
    QTest::newRow("long lists, longest values") << "print-long.json" << "{F2000000-0000-4000-8000-000000000001}";
}

void TestPrintGolden::lines() {
    QFETCH(QString, fixture);
    QFETCH(QString, application);
    TestHome home;
    QVERIFY(home.ok());
    QVERIFY(importFixture(fixture));
    printing::RecordingSink sink;
    printing::PrintEngine engine(sink, printing::Mode::Direct, [](const QString&) {});
    QVERIFY2(engine.complete(application), qPrintable(engine.error()));
    // Faults of all copies are gathered first, so one failing run lists every misread line.
    QStringList faults;
    for (const printing::SheetCopy& copy : sink.copies())
        faults << lineFaults(copy);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestPrintGolden)
#include "tst_print_golden.moc"
