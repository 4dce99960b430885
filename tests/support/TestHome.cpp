/*
 * Sets up and inspects the environment for tests of the store code. TestHome makes a temporary
 * program folder, points VELMORA_HOME at it and can open the database through a fresh global
 * MainObject. ScriptedMessages replaces the message-box responder with a queue of answers and
 * restores the warning responder when it is destroyed. databaseDump and difference snapshot every
 * table row by row and describe the changes between two snapshots. The remaining helpers run
 * processes, type keys, click and check window placement, and OtherUser lets a root test run as
 * another user.
 */
#include "TestHome.h"

#include "Application.h"
#include "ProgramFolder.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "Transfer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QSqlRecord>
#include <QtTest>

#include <sys/types.h>
#include <unistd.h>

namespace {
// A message box that no test expected must not wait for a click that never comes.
store::Answer unexpectedMessage(const store::Message& m)
{
    qWarning("unexpected message box: %s", qPrintable(m.text));
    // Answering Cancel lets the code that asked carry on, so the test never blocks on the box.
    return store::Answer::Cancel;
}
} // namespace

TestHome::TestHome(bool connect)
{
    store::Messages::setResponder(unexpectedMessage);
    store::setStrictLoading(true);
    QString error;
    // An invalid temporary folder short-circuits, so nothing is written and m_ok stays false.
    m_ok = m_dir.isValid() && store::initializeProgramFolder(m_dir.path(), QStringLiteral(VELMORA_BUILD_HOME), &error);
    if (!m_ok)
        qWarning("program folder not made: %s", qPrintable(error));
    // This is set even when the folder failed, and the destructor clears it.
    qputenv("VELMORA_HOME", m_dir.path().toLocal8Bit());
    if (m_ok && connect) {
        // Any existing global MainObject is replaced, so only one database connection exists at a
        // time.
        delete MainObject;
        MainObject = new TMainObject;
        m_ok = MainObject->ConnectDatabase();
    }
}

TestHome::~TestHome()
{
    // The global is deleted whether or not this instance created it.
    delete MainObject;
    MainObject = nullptr;
    qunsetenv("VELMORA_HOME");
}

Run runProgram(const QString& program, const QStringList& args, const QString& workingDirectory)
{
    QProcess p;
    p.setWorkingDirectory(workingDirectory);
    p.start(program, args);
    // The wait is 120000 ms, two minutes. A timeout or a failed start returns a default-built Run.
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString TestHome::file(const QString& relative) const { return QDir(m_dir.path()).filePath(relative); }

ScriptedMessages::ScriptedMessages()
{
    store::Messages::setResponder([this](const store::Message& m) {
        m_shown << m;
        // Information and Error boxes are recorded and answered Ok without using a scripted
        // answer.
        if (m.kind == store::MessageKind::Information || m.kind == store::MessageKind::Error)
            return store::Answer::Ok;
        // Other kinds take the scripted answers in order and use m_fallback once the queue is
        // empty.
        return m_answers.isEmpty() ? m_fallback : m_answers.takeFirst();
    });
}

// This restores unexpectedMessage, not whatever responder was set before.
ScriptedMessages::~ScriptedMessages() { store::Messages::setResponder(unexpectedMessage); }

QStringList ScriptedMessages::texts() const
{
    QStringList list;
    for (const store::Message& m : m_shown)
        list << m.text;
    return list;
}

QString createTestApplication(const QString& name)
{
    if (MainObject->UserIdent.isEmpty())
        MainObject->UserIdent = TMainObject::NewRowIdent();
    // Any result other than Created gives an empty string. On success the new ident is read from
    // MainObject.
    if (store::createApplication(name) != store::CreateResult::Created)
        return {};
    return MainObject->AntragIdent;
}

bool importFixture(const QString& name, QString* imported)
{
    QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/") + name);
    QString application, error;
    // If the file cannot be opened, the import is skipped and the warning shows an empty error.
    const bool ok = f.open(QIODevice::ReadOnly) && store::importApplication(f.readAll(), &application, &error);
    if (!ok)
        qWarning("%s: %s", qPrintable(name), qPrintable(error));
    else if (imported)
        *imported = application;
    return ok;
}

QStringList databaseDump()
{
    QStringList lines;
    QStringList tables;
    // Sorting the table names keeps dumps comparable line by line.
    store::Rows names = store::select(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    while (names.next())
        tables << names.text(QStringLiteral("name"));
    for (const QString& table : tables) {
        // The aliased rowid is column 0, which is why the value loop starts at 1.
        store::Rows rows = store::select(QStringLiteral("SELECT rowid AS row_id, * FROM %1 ORDER BY rowid")
                                             .arg(store::quoteIdentifier(table)));
        while (rows.next()) {
            const QSqlRecord record = rows.query().record();
            QStringList values;
            for (int i = 1; i < record.count(); ++i) {
                const QVariant v = record.value(i);
                // The type name tells an integer 1 from the text "1", e.g. "qty=1(qlonglong)" or
                // "note=NULL".
                values << QStringLiteral("%1=%2").arg(record.fieldName(i),
                                                      v.isNull() ? QStringLiteral("NULL")
                                                                 : QStringLiteral("%1(%2)").arg(v.toString(), QString::fromLatin1(v.typeName())));
            }
            lines << table + QLatin1Char(' ') + record.value(0).toString() + QStringLiteral(": ") +
                         values.join(QStringLiteral(" | "));
        }
    }
    return lines;
}

QString difference(const QStringList& before, const QStringList& after)
{
    // The key is "table rowid", the text before the first ": ", and the fields are split on " | ".
    const auto byRow = [](const QStringList& dump) {
        QMap<QString, QStringList> rows;
        for (const QString& line : dump)
            rows.insert(line.section(QStringLiteral(": "), 0, 0), line.section(QStringLiteral(": "), 1).split(QStringLiteral(" | ")));
        return rows;
    };
    const QMap<QString, QStringList> old = byRow(before);
    const QMap<QString, QStringList> now = byRow(after);
    QStringList lines;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (!old.contains(it.key())) {
            lines << QStringLiteral("+ ") + it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(" | "));
            continue;
        }
        const QStringList& was = old.value(it.key());
        // Fields are compared by position, up to the shorter list, e.g. "t 3: note=NULL ->
        // note=x(QString)".
        for (int i = 0; i < it.value().size() && i < was.size(); ++i)
            if (it.value().at(i) != was.at(i))
                lines << QStringLiteral("%1: %2 -> %3").arg(it.key(), was.at(i), it.value().at(i));
    }
    // Rows present only before are listed last, as "- t 3".
    for (auto it = old.cbegin(); it != old.cend(); ++it)
        if (!now.contains(it.key()))
            lines << QStringLiteral("- ") + it.key();
    return lines.join(QLatin1Char('\n'));
}

void typeKeys(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // ASCII goes through keyClick. Other characters are sent as text with Key_unknown.
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    // Selecting first makes the typed text replace the current contents.
    edit->selectAll();
    typeKeys(edit, text);
}

QString offScreen(const QWidget* window, const QString& where)
{
    const QRect frame = window->frameGeometry();
    // An empty result means the whole frame fits the screen's available area.
    if (window->screen()->availableGeometry().contains(frame))
        return {};
    return QStringLiteral("%1: the window is %2×%3 at %4,%5")
        .arg(where)
        .arg(frame.width())
        .arg(frame.height())
        .arg(frame.x())
        .arg(frame.y());
}

void clickBox(QAbstractButton* box)
{
    // The click lands at most 8 px from the left edge, at half the height.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(qMin(8, box->width() / 2), box->height() / 2));
}

namespace {
constexpr uid_t kNobody = 65534;
}

OtherUser::OtherUser(const QString& folder)
{
    // Only root may chown and switch ids, so for other users this does nothing.
    if (geteuid() != 0)
        return;
    // The list covers the folder itself plus every entry below it, hidden ones included.
    QStringList paths{folder};
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    for (const QString& p : paths)
        if (::chown(QFile::encodeName(p).constData(), kNobody, kNobody) != 0)
            qWarning("chown %s failed", qPrintable(p));
    // The group is changed first because, once the effective uid is no longer root, setegid would
    // be refused.
    m_switched = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
}

OtherUser::~OtherUser()
{
    // The effective uid is restored before the gid, the reverse of the constructor's order, for
    // the same reason.
    if (m_switched && (::seteuid(0) != 0 || ::setegid(0) != 0))
        qFatal("cannot return to root");
}
