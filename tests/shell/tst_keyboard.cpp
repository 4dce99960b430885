// The program with the keyboard alone, as a user without a mouse or with a screen reader meets it:
// every page of every dialog the main window offers, walked with real Tab presses, and the keys people
// expect of buttons and dialogs.
#include "Application.h"
#include "DataDialog.h"
#include "MainChoice.h"
#include "MainFormUnit.h"
#include "MainLogin.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TestHome.h"

#if __has_include("PersonMainForm.h")
#include "MoneyInputAny.h"
#include "MoneyInputOne.h"
#include "MoneyOutAny.h"
#include "PersonMainForm.h"
#include "SoldInputAny.h"
#include "SoldMoneyInOne.h"
#define WITH_APPLICANT
#endif
#if __has_include("UnfallArbeit.h")
#include "UnfallArbeit.h"
#include "UnfallBehandlung.h"
#include "UnfallMain.h"
#include "UnfallSonstig.h"
#include "UnfallTraeger.h"
#include "UnfallVerfahren.h"
#include "UnfallVerkehr.h"
#define WITH_CLAIMS
#endif
#if __has_include("MemberHelpDetails.h")
#include "MemberHelpDetails.h"
#define WITH_ASSETS
#endif

#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QString kFamily = QStringLiteral("{F1000000-0000-4000-8000-000000000001}");

// The part of a compound control (the line edit of a spin box or of an editable drop-down) is the
// control itself.
bool isPart(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p)) return true;
    return false;
}

// What a user can reach with Tab.
bool isControl(const QWidget* w) {
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !isPart(w);
}

bool isInput(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           (qobject_cast<const QTextEdit*>(w) && !qobject_cast<const QTextBrowser*>(w)) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w);
}

// A name a screen reader can announce: its own, a label that is its buddy, or (for a button) a caption
// that says more than an answer.
bool isNamed(QWidget* w, const QWidget* dialog) {
    // An object name is no name for a person.
    if (!w->accessibleName().isEmpty()) return w->accessibleName() != w->objectName();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        static const QRegularExpression answer(QStringLiteral("^&?(Ja|Nein)\\b"));
        return !button->text().isEmpty() && !answer.match(button->text()).hasMatch();
    }
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (label->buddy() == w) return true;
    return false;
}

QString describe(const QWidget* w) {
    if (!w) return QStringLiteral("nothing");
    QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty())
        name += QStringLiteral(" „%1“").arg(button->text());
    return name;
}

// Tab from `start` until the focus comes back to it: the stops in order and every widget that held
// the focus, with its ancestors. Empty stops when the focus never came back.
struct Walk {
    QList<QWidget*> stops;
    QSet<QWidget*> reached;
    QWidget* stuck = nullptr;
};

Walk walkFrom(QWidget* start) {
    Walk walk;
    start->setFocus(Qt::TabFocusReason);
    QWidget* first = QApplication::focusWidget();
    walk.stops << first;
    // Enough for every cell of the largest page's grids, one press each.
    for (int press = 0; press < 5000; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now) break;
        if (now == first) return walk;
        for (QWidget* w = now; w; w = w->parentWidget())
            walk.reached.insert(w);
        if (walk.stops.last() != now) walk.stops << now;
    }
    walk.stuck = QApplication::focusWidget();
    walk.stops.clear();
    return walk;
}

// Tab stops once in a group of exclusive choices, on the chosen one; the arrow keys move within it.
bool isReached(QWidget* w, const Walk& walk) {
    auto* button = qobject_cast<QAbstractButton*>(w);
    QList<QAbstractButton*> group;
    if (button && button->group() && button->group()->exclusive())
        group = button->group()->buttons();
    else if (button && button->autoExclusive())
        for (QAbstractButton* sibling :
             w->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (sibling->autoExclusive()) group << sibling;
    if (group.isEmpty()) return walk.reached.contains(w);
    for (QAbstractButton* member : group)
        if (walk.reached.contains(member)) return true;
    return false;
}

// The stop a focused widget stands for in the reading order: a grid with the widgets in its cells is
// one stop, wherever in the grid the focus is.
QWidget* stopOf(QWidget* w, const QWidget* content) {
    QWidget* stop = w;
    for (QWidget* p = w; p && p != content; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p)) stop = p;
    return stop;
}

// Where `w` stands in `content` as laid out, however far a scroll area in between is scrolled: the
// walk itself scrolls them to the focused field.
QRect placeIn(const QWidget* w, const QWidget* content) {
    QPoint at;
    for (const QWidget* p = w; p && p != content; p = p->parentWidget()) {
        const QWidget* viewport = p->parentWidget();
        const auto* area = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
        if (!area || area->widget() != p) at += p->pos();
    }
    return {at, w->size()};
}

// Reading order, as on a printed form: the next stop stands on the same line further right, or lower
// down (its top below the middle of the previous one).
bool readsAfter(const QRect& from, const QRect& to) {
    const bool sameLine = to.top() <= from.bottom() && from.top() <= to.bottom();
    return (sameLine && to.left() > from.center().x()) || to.top() > from.center().y();
}

// The frame that `w` stands in within `content`; content itself when none.
const QWidget* blockOf(const QWidget* w, const QWidget* content) {
    for (const QWidget* p = w->parentWidget(); p && p != content; p = p->parentWidget())
        if (qobject_cast<const QGroupBox*>(p)) return p;
    return content;
}

// Two framed blocks side by side are read one after the other, the left one first: the step into
// the right one may go up to its start.
bool entersBlockToTheRight(const QWidget* from, const QWidget* to, const QWidget* content) {
    const QWidget* fromBlock = blockOf(from, content);
    const QWidget* toBlock = blockOf(to, content);
    if (fromBlock == content || toBlock == content || fromBlock == toBlock) return false;
    const QRect left = placeIn(fromBlock, content);
    const QRect right = placeIn(toBlock, content);
    return right.left() > left.right() && right.top() <= left.bottom() && left.top() <= right.bottom();
}

// The steps of a walk within `content` that go back, left or up. A walk of a window without a frame
// is a circle: its one step from the last field back to the first, the longest step up, is no fault.
QStringList checkOrder(const QList<QWidget*>& walkStops, QWidget* content, bool circle) {
    QList<QWidget*> stops;
    for (QWidget* w : walkStops)
        if (content->isAncestorOf(w))
            if (QWidget* stop = stopOf(w, content); stops.isEmpty() || stops.last() != stop) stops << stop;
    if (circle && stops.size() > 1 && stops.first() != stops.last()) stops << stops.first();
    struct Step {
        QWidget* from;
        QWidget* to;
        QRect fromPlace;
        QRect toPlace;
    };
    QList<Step> back;
    for (int i = 1; i < stops.size(); ++i) {
        const Step step{stops.at(i - 1), stops.at(i), placeIn(stops.at(i - 1), content),
                        placeIn(stops.at(i), content)};
        if (!readsAfter(step.fromPlace, step.toPlace) && !entersBlockToTheRight(step.from, step.to, content))
            back << step;
    }
    if (circle && !back.isEmpty()) {
        const auto rise = [](const Step& s) { return s.fromPlace.top() - s.toPlace.top(); };
        back.erase(std::max_element(back.begin(), back.end(),
                                    [&](const Step& a, const Step& b) { return rise(a) < rise(b); }));
    }
    QStringList faults;
    for (const Step& s : back)
        faults << QStringLiteral("Tab goes back from %1 at (%2, %3) to %4 at (%5, %6)")
                      .arg(describe(s.from))
                      .arg(s.fromPlace.x())
                      .arg(s.fromPlace.y())
                      .arg(describe(s.to))
                      .arg(s.toPlace.x())
                      .arg(s.toPlace.y());
    return faults;
}

// What a walk through `window` found wrong. `frame` are the controls around the fields of `content`
// (back, forward, help), which Tab reaches after the fields, in this order.
QStringList checkWalk(QWidget* window, QWidget* content, const QList<QWidget*>& frame) {
    QStringList faults;
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (isControl(w)) controls << w;
    QWidget* start = frame.isEmpty() ? nullptr : frame.last();
    for (QWidget* w : controls)
        if (!start && !qobject_cast<QAbstractItemView*>(w)) start = w;
    if (!start) return {QStringLiteral("nothing to start the walk from")};

    const Walk walk = walkFrom(start);
    if (walk.stops.isEmpty()) return {QStringLiteral("the focus stays in %1").arg(describe(walk.stuck))};

    int lastField = -1;
    int firstField = int(walk.stops.size());
    for (QWidget* w : controls) {
        if (!isReached(w, walk) && w != start)
            faults << QStringLiteral("Tab never reaches %1").arg(describe(w));
        if ((isInput(w) || qobject_cast<QAbstractButton*>(w)) && !isNamed(w, window))
            faults << QStringLiteral("%1 has no name").arg(describe(w));
        if (content->isAncestorOf(w))
            for (int i = 0; i < walk.stops.size(); ++i)
                if (walk.stops.at(i) == w || w->isAncestorOf(walk.stops.at(i))) {
                    lastField = qMax(lastField, i);
                    firstField = qMin(firstField, i);
                }
    }
    for (QWidget* w : frame) {
        const int at = int(walk.stops.indexOf(w));
        if (at > firstField && at < lastField)
            faults << QStringLiteral("%1 comes between the fields").arg(describe(w));
    }
    if (!frame.isEmpty() && walk.stops.indexOf(frame.first()) < lastField)
        faults << QStringLiteral("%1 comes before the last field").arg(describe(frame.first()));
    return faults + checkOrder(walk.stops, content, frame.isEmpty());
}

QStringList checkPage(DataDialog* dialog, int page) {
    QList<QWidget*> frame;
    for (QWidget* w : std::initializer_list<QWidget*>{dialog->SpeedButton2, dialog->SpeedButton1,
                                                      dialog->HelpButton, dialog->WebBrowser1})
        if (w && isControl(w)) frame << w;
    return checkWalk(dialog, dialog->pageWidget(page), frame);
}

// Every question answered "Ja" (a box captioned so, or named so where its caption is a statement)
// shows the lists and fields behind it, every question answered "Nein" the reasons behind that: the
// walk is repeated with each.
void answerAll(QWidget* content, const QString& caption, const QString& name) {
    for (QCheckBox* box : content->findChildren<QCheckBox*>())
        if (box->isVisible() && box->isEnabled() && !box->isChecked() &&
            (box->text().startsWith(caption) || box->objectName().endsWith(name)))
            clickBox(box);
    QCoreApplication::processEvents();
}

struct Reply {
    const char* caption;
    const char* name;
};
const Reply kReplies[] = {{"Ja", "Yes"}, {"Nein", "No"}};

// Steps of the tab order that reading order alone does not fix: the fields of the official form in its
// order, where two orders would both read from left to right and top to bottom.
struct TabStep {
    const char* dialog;
    int page;
    const char* from;
    const char* to;
};
const TabStep kTabSteps[] = {{"TPersonMainFormDlg", 0, "NameEdit", "FirstNameEdit"}};

QStringList checkTabSteps(DataDialog* dialog, int page) {
    QStringList faults;
    for (const TabStep& step : kTabSteps) {
        if (dialog->objectName() != QLatin1String(step.dialog) || page != step.page) continue;
        auto* from = dialog->pageWidget(page)->findChild<QWidget*>(QString::fromLatin1(step.from));
        if (!from) {
            faults << QStringLiteral("no %1").arg(QString::fromLatin1(step.from));
            continue;
        }
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, Qt::Key_Tab);
        if (QWidget* now = QApplication::focusWidget(); !now || now->objectName() != QLatin1String(step.to))
            faults << QStringLiteral("Tab goes from %1 to %2, not to %3")
                          .arg(QString::fromLatin1(step.from), describe(now), QString::fromLatin1(step.to));
    }
    return faults;
}

void reportFaults(const QStringList& faults) {
    for (const QString& fault : faults)
        qWarning("%s", qPrintable(fault));
}

// One key and the button it must press.
struct KeyCase {
    std::function<QWidget*()> window;                // a new window, shown before the key
    std::function<void(QWidget*)> prepare = nullptr; // what a user did on it before
    QString button;                                  // the button's objectName
    QString field;                                   // where the key is pressed; empty: the window
    Qt::Key key = Qt::Key_Return;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString toolTip; // the key as the button's tool tip names it
    // What the press achieved besides, judged by the messages shown and the users registered.
    std::function<bool(const QStringList& messages, int users)> done = nullptr;
};

} // namespace

Q_DECLARE_METATYPE(KeyCase)
using WindowFactory = std::function<QWidget*()>;
Q_DECLARE_METATYPE(WindowFactory)

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void everyPageIsWalkedToTheEnd();
    void everyDetailDialogIsWalkedToTheEnd_data();
    void everyDetailDialogIsWalkedToTheEnd();
    void stepsBackAreFound_data();
    void stepsBackAreFound();
    void keysPressTheirButtons_data();
    void keysPressTheirButtons();
};

void KeyboardTest::everyPageIsWalkedToTheEnd() {
    TestHome home;
    QVERIFY(home.ok());
    ScriptedMessages messages;
    messages.setFallback(store::Answer::Cancel); // nothing the walk meets may delete anything
    TMainFormDlg form;
    // No start sequence: the window is set up as after it.
    form.FirstActivation = false;
    MainObject->ConnectDatabase();
    form.resize(1024, 768);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    MainObject->UserIdent = TMainObject::NewRowIdent();
    QVERIFY(importFixture(QStringLiteral("print-family.json")));
    // Opened as the header's "open" button opens one, with the choice of the application made.
    form.Steps.executeMode = [](int) { return store::openApplication(kFamily); };
    form.Image4->setVisible(true);
    form.Image4->setEnabled(true);
    QTest::mouseClick(form.Image4, Qt::LeftButton);
    QCOMPARE(MainObject->AntragIdent, kFamily);
    // The header's picture buttons say what their pictures show.
    for (QToolButton* button : {form.Image2, form.Image3, form.Image4, form.Image5})
        QCOMPARE(button->accessibleName(), button->toolTip());
    QCOMPARE(form.Image2->accessibleName(), QStringLiteral("Programm beenden"));

    QStringList faults;
    int pages = 0;
    store::DialogRegistry& registry = store::DialogRegistry::instance();
    for (int panel = 0; panel < form.MainBar->panelCount(); ++panel) {
        if (!registry.hasFactory(panel)) continue;
        DataDialog* dialog = registry.dialog(panel);
        QVERIFY(dialog);
        for (int page = 0; page < dialog->pageCount(); ++page) {
            dialog->ShowPage(page);
            QCoreApplication::processEvents();
            ++pages;
            for (const QString& fault : checkPage(dialog, page) + checkTabSteps(dialog, page))
                faults << QStringLiteral("%1, page %2: %3").arg(dialog->objectName()).arg(page).arg(fault);
            for (const Reply& answer : kReplies) {
                answerAll(dialog->pageWidget(page), QString::fromLatin1(answer.caption),
                          QString::fromLatin1(answer.name));
                for (const QString& fault : checkPage(dialog, page))
                    faults << QStringLiteral("%1, page %2 answered %3: %4")
                                  .arg(dialog->objectName())
                                  .arg(page)
                                  .arg(QString::fromLatin1(answer.caption), fault);
            }
        }
    }
    QVERIFY(pages > 0);
    reportFaults(faults);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
}

// The modal dialogs that the pages open, each shown on its own: their lists and fields, then
// "Schließen".
void KeyboardTest::everyDetailDialogIsWalkedToTheEnd_data() {
    QTest::addColumn<WindowFactory>("window");
#ifdef WITH_APPLICANT
    QTest::newRow("TMoneyInputAnyDlg") << WindowFactory([] { return new TMoneyInputAnyDlg; });
    QTest::newRow("TMoneyInputOneDlg") << WindowFactory([] { return new TMoneyInputOneDlg; });
    QTest::newRow("TMoneyOutAnyDlg") << WindowFactory([] { return new TMoneyOutAnyDlg; });
    QTest::newRow("TSoldInputAnyDlg") << WindowFactory([] { return new TSoldInputAnyDlg; });
    QTest::newRow("TSoldMoneyInOneDlg") << WindowFactory([] { return new TSoldMoneyInOneDlg; });
#endif
#ifdef WITH_CLAIMS
    QTest::newRow("TUnfallMainDlg") << WindowFactory([] { return new TUnfallMainDlg; });
    QTest::newRow("TUnfallArbeitDlg") << WindowFactory([] { return new TUnfallArbeitDlg; });
    QTest::newRow("TUnfallVerkehrDlg") << WindowFactory([] { return new TUnfallVerkehrDlg; });
    QTest::newRow("TUnfallSonstigDlg") << WindowFactory([] { return new TUnfallSonstigDlg; });
    QTest::newRow("TUnfallBehandlungDlg") << WindowFactory([] { return new TUnfallBehandlungDlg; });
    QTest::newRow("TUnfallTraegerDlg") << WindowFactory([] { return new TUnfallTraegerDlg; });
    QTest::newRow("TUnfallVerfahrenDlg") << WindowFactory([] { return new TUnfallVerfahrenDlg; });
#endif
#ifdef WITH_ASSETS
    QTest::newRow("TMemberHelpDetailsDlg") << WindowFactory([] { return new TMemberHelpDetailsDlg; });
#endif
}

void KeyboardTest::everyDetailDialogIsWalkedToTheEnd() {
    QFETCH(WindowFactory, window);
    TestHome home;
    QVERIFY(home.ok());
    ScriptedMessages messages;
    messages.setFallback(store::Answer::Cancel);
    const std::unique_ptr<QWidget> dialog(window());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QStringList faults = checkWalk(dialog.get(), dialog.get(), {});
    for (const Reply& answer : kReplies) {
        answerAll(dialog.get(), QString::fromLatin1(answer.caption), QString::fromLatin1(answer.name));
        for (const QString& fault : checkWalk(dialog.get(), dialog.get(), {}))
            faults << QStringLiteral("answered %1: ").arg(QString::fromLatin1(answer.caption)) + fault;
    }
    reportFaults(faults);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
}

// The order check itself, on four fields in two rows and two columns: Tab down the columns goes back
// up, unless each column is a frame of its own.
void KeyboardTest::stepsBackAreFound_data() {
    QTest::addColumn<bool>("framed");
    QTest::addColumn<bool>("byColumns");
    QTest::addColumn<int>("stepsBack");
    QTest::newRow("rows read across") << false << false << 0;
    QTest::newRow("down the columns of one block") << false << true << 1;
    QTest::newRow("down two frames side by side") << true << true << 0;
}

void KeyboardTest::stepsBackAreFound() {
    QFETCH(bool, framed);
    QFETCH(bool, byColumns);
    QFETCH(int, stepsBack);
    QWidget window;
    auto* sides = new QHBoxLayout(&window);
    QWidget* columns[2];
    auto* grid = new QGridLayout;
    for (int c = 0; c < 2; ++c) {
        columns[c] = framed ? new QGroupBox(QStringLiteral("Spalte %1").arg(c + 1), &window) : &window;
        if (framed) {
            sides->addWidget(columns[c]);
            new QVBoxLayout(columns[c]);
        }
    }
    if (!framed) sides->addLayout(grid);
    const auto field = [&](int row, int column) {
        auto* edit = new QLineEdit(columns[column]);
        edit->setObjectName(QStringLiteral("Edit%1%2").arg(row).arg(column));
        edit->setAccessibleName(QStringLiteral("Feld %1/%2").arg(row).arg(column));
        if (framed)
            columns[column]->layout()->addWidget(edit);
        else
            grid->addWidget(edit, row, column);
    };
    for (int first = 0; first < 2; ++first)
        for (int second = 0; second < 2; ++second)
            byColumns ? field(second, first) : field(first, second);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QStringList faults = checkWalk(&window, &window, {});
    QCOMPARE(faults.filter(QStringLiteral("Tab goes back")).size(), stepsBack);
    QCOMPARE(faults.size(), stepsBack);
}

void KeyboardTest::keysPressTheirButtons_data() {
    QTest::addColumn<KeyCase>("keyCase");
    const auto fillRegistration = [](QWidget* login) {
        for (const char* name : {"Edit4", "Edit1", "Edit2", "Edit3"})
            login->findChild<QLineEdit*>(name)->setText(QStringLiteral("MAX"));
    };
    QTest::newRow("Enter in the choice dialog: open an application")
        << KeyCase{[] { return new TMainChoiceDlg; }, nullptr, "SpeedButton2"};
    QTest::newRow("Enter on the choice of a new application")
        << KeyCase{[] { return new TMainChoiceDlg; }, nullptr, "SpeedButton1", "SpeedButton1"};
    QTest::newRow("Enter in the first registration field") << KeyCase{
        [] { return new TMainLoginDlg; },
        nullptr,
        "SpeedButton1",
        "Edit4",
        Qt::Key_Return,
        Qt::NoModifier,
        "",
        [](const QStringList& messages, int users) {
            return messages == QStringList{"Sie müssen Ihren Namen und Vornamen angeben!"} && users == 0;
        }};
    QTest::newRow("Enter in the last registration field registers")
        << KeyCase{[] { return new TMainLoginDlg; },
                   fillRegistration,
                   "SpeedButton1",
                   "Edit3",
                   Qt::Key_Enter,
                   Qt::KeypadModifier,
                   "",
                   [](const QStringList& messages, int users) { return messages.isEmpty() && users == 1; }};
#ifdef WITH_APPLICANT
    const auto persons = [] {
        auto* dialog = new TPersonMainFormDlg;
        dialog->ShowPage(0);
        return dialog;
    };
    QTest::newRow("Alt+N: Neu") << KeyCase{persons,   nullptr,         "NewButton", "",
                                           Qt::Key_N, Qt::AltModifier, "(Alt+N)"};
    QTest::newRow("Alt+L: Löschen") << KeyCase{persons,   nullptr,         "DeleteButton", "",
                                               Qt::Key_L, Qt::AltModifier, "(Alt+L)"};
    QTest::newRow("Alt+S: Schließen of an income list") << KeyCase{[] { return new TMoneyOutAnyDlg; },
                                                                   nullptr,
                                                                   "CloseButton",
                                                                   "",
                                                                   Qt::Key_S,
                                                                   Qt::AltModifier,
                                                                   "(Alt+S)"};
#endif
#ifdef WITH_CLAIMS
    QTest::newRow("Alt+S: Schließen of an accident detail") << KeyCase{[] { return new TUnfallArbeitDlg; },
                                                                       nullptr,
                                                                       "CloseButton",
                                                                       "",
                                                                       Qt::Key_S,
                                                                       Qt::AltModifier,
                                                                       "(Alt+S)"};
#endif
#ifdef WITH_ASSETS
    QTest::newRow("Alt+S: Schließen of the need-of-help details") << KeyCase{[] { return new TMemberHelpDetailsDlg; },
                                                                             nullptr,
                                                                             "CloseButton",
                                                                             "",
                                                                             Qt::Key_S,
                                                                             Qt::AltModifier,
                                                                             "(Alt+S)"};
#endif
}

void KeyboardTest::keysPressTheirButtons() {
    QFETCH(KeyCase, keyCase);
    TestHome home;
    QVERIFY(home.ok());
    ScriptedMessages messages;
    messages.setFallback(store::Answer::Cancel);
    const std::unique_ptr<QWidget> window(keyCase.window());
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    if (keyCase.prepare) keyCase.prepare(window.get());
    auto* button = window->findChild<QAbstractButton*>(keyCase.button);
    QVERIFY(button);
    QVERIFY(button->isVisible() && button->isEnabled());
    if (!keyCase.toolTip.isEmpty())
        QVERIFY2(button->toolTip().contains(keyCase.toolTip), qPrintable(button->toolTip()));
    QWidget* target = window.get();
    if (!keyCase.field.isEmpty()) {
        target = window->findChild<QWidget*>(keyCase.field);
        QVERIFY(target);
        target->setFocus();
    }
    QSignalSpy pressed(button, &QAbstractButton::clicked);
    QTest::keyClick(target, keyCase.key, keyCase.modifiers);
    // A mnemonic presses its button a moment later, as a click that can be seen.
    QTRY_COMPARE(pressed.count(), 1);
    if (keyCase.done)
        QVERIFY(keyCase.done(messages.texts(),
                             store::selectValue(QStringLiteral("SELECT count(*) FROM USERS")).toInt()));
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
