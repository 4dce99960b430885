// Every page of every data dialog the main window hosts fits the MDI area of a 1024x768 main window
// without a horizontal scroll bar, and a larger window gives the pages its room. The pages are walked
// through the real main window, with an application whose answers open the blocks that widen a page.
// With VELMORA_SCREENSHOTS=<folder> the window is also saved per page as a PNG file to look at.

#include "DataDialog.h"
#include "MainFormUnit.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QMdiArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QtTest>

class PagesFitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void noPageScrollsSideways_data();
    void noPageScrollsSideways();
    void aWiderWindowWidensThePages();
    void cleanupTestCase();

private:
    QScrollArea* showPage(int panel, int page);
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<TMainFormDlg> m_form;
};

void PagesFitTest::initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->ok());
    m_messages = std::make_unique<ScriptedMessages>();
    m_form = std::make_unique<TMainFormDlg>();
    m_form->FirstActivation = false;
    QVERIFY(MainObject->ConnectDatabase());
    const QString app = createTestApplication(QStringLiteral("Familie Müller-Lüdenscheidt"));
    QVERIFY(!app.isEmpty());
    // The answers that open the pages' wider blocks: a separated partner, a main insured person, a
    // former health insurance, income of every kind with insurances, a further person.
    QVERIFY(store::execute(
        QStringLiteral("UPDATE PERSON SET PRS_NAME='Müller-Lüdenscheidt ', PRS_VNAME='Jürgen ', "
                       "PSR_SPLIT_YES=1, PRS_SPLIT_NO=0, PRS_23_YES=0, PRS_23_NO=1, "
                       "PRS_KV_YES=0, PRS_KV_NO=1, PRS_KV_NO_LAST_YES=1 WHERE PRS_IDENT=?"),
        {app}));
    QVERIFY(store::execute(
        QStringLiteral("INSERT INTO MAINMONEY (MIP_IDENT, MIP_INDEX_MAINHEADER, MIP_INDEX_PERSON, "
                       "MIP_HAVE_SELF, MIP_HAVE_SOLD, MIP_HAVE_RENTE, MIP_KFZ_4, MIP_HV_1, MIP_RV_2) "
                       "VALUES ('M1', ?, ?, 1, 1, 1, 1, 1, 1)"),
        {app, app}));
    QVERIFY(store::execute(
        QStringLiteral("INSERT INTO PERSON (PRS_IDENT, PRS_INDEX_MAINHEADER, PRS_TYPE, PRS_NUMBER, "
                       "PRS_NAME, PRS_VNAME) VALUES ('P2', ?, 2, 2, 'Müller ', 'Anna ')"),
        {app}));
    QVERIFY(store::execute(
        QStringLiteral("INSERT INTO MOREPOWER (MOP_IDENT, MOP_INDEX_MAINHEADER, MOP_INDEX_PERSON) "
                       "VALUES ('P2', ?, 'P2')"),
        {app}));
    m_form->resize(1024, 768);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // Opened from the header as a user opens it; the application is already chosen.
    m_form->Steps.executeMode = [](int) { return true; };
    m_form->Image4->setVisible(true);
    m_form->Image4->setEnabled(true);
    QTest::mouseClick(m_form->Image4, Qt::LeftButton);
    QVERIFY(m_form->MdiArea->isVisible());
    // The window, frame included, takes the whole 1024×768 screen.
    QTRY_COMPARE(m_form->frameGeometry().size(), QSize(1024, 768));
}

void PagesFitTest::cleanupTestCase() {
    m_form.reset();
    m_messages.reset();
    m_home.reset();
}

QScrollArea* PagesFitTest::showPage(int panel, int page) {
    DataDialog* dialog = store::DialogRegistry::instance().dialog(panel);
    if (!dialog) return nullptr;
    dialog->ShowPage(page);
    // Layout requests travel up through the sub-window one round at a time: let them all arrive.
    QTest::qWait(30);
    QWidget* content = dialog->pageWidget(page);
    return content ? qobject_cast<QScrollArea*>(content->parentWidget()->parentWidget()) : nullptr;
}

void PagesFitTest::noPageScrollsSideways_data() {
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("page");
    store::DialogRegistry& registry = store::DialogRegistry::instance();
    for (int panel = 0; panel <= 7; ++panel) {
        DataDialog* dialog = registry.dialog(panel);
        for (int page = 0; dialog && page < dialog->pageCount(); ++page)
            QTest::newRow(qPrintable(QStringLiteral("%1 page %2").arg(dialog->objectName()).arg(page)))
                << panel << page;
    }
}

void PagesFitTest::noPageScrollsSideways() {
    QFETCH(int, panel);
    QFETCH(int, page);
    QScrollArea* scroll = showPage(panel, page);
    QVERIFY(scroll);
    QVERIFY(scroll->isVisible());
    const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        m_form->grab().save(QDir(folder).filePath(
            QStringLiteral("panel-%1-page-%2.png").arg(panel).arg(page, 2, 10, QLatin1Char('0'))));
    }
    const QScrollBar* bar = scroll->horizontalScrollBar();
    QVERIFY2(
        !bar->isVisible() && bar->maximum() == 0,
        qPrintable(QStringLiteral("%1 px wider than the window: the page needs %2 px, the window shows %3 px")
                       .arg(bar->maximum())
                       .arg(scroll->widget()->minimumSizeHint().width())
                       .arg(scroll->viewport()->width())));
}

void PagesFitTest::aWiderWindowWidensThePages() {
    QScrollArea* scroll = showPage(1, 0);
    QVERIFY(scroll);
    const int narrow = scroll->widget()->width();
    m_form->resize(1400, 900);
    QApplication::processEvents();
    QTRY_VERIFY(scroll->widget()->width() >= narrow + 300);
    m_form->resize(1024, 768);
    QApplication::processEvents();
}

QTEST_MAIN(PagesFitTest)
#include "tst_pagesfit.moc"
