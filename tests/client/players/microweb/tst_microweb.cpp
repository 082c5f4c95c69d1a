// The micro-lecture player's leave message on a real courseware page: the player emits it
// through the classroom window's micro-video signal, which the window hands (queued) to its
// courseware panel, as the classroom does for a student.
#include "CCoursewareWidget.h"
#include "CMicroVideoPlayerWidget.h"
#include "CSyncMicroVideoPlayerControl.h"
#include "CYqYavCore.h"
#include "FakeMediaPlayer.h"
#include "LobbyPanelTest.h"

#include <QPushButton>
#include <QtTest>

using namespace LobbyTest;

// Stands in for the classroom window: the signal the micro player uses.
class MicroClassroomWindow : public QWidget
{
    Q_OBJECT
signals:
    void sigSendMicroVideoJsMessageToWebView(const QString& name, const QString& json);
};

class TestMicroWeb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        prepareCore(QStringLiteral("STUDENT"));
        QVERIFY2(WebEngineTest::startBackend(m_pages), "the page server did not start");
        m_window.resize(1100, 700);
        // The window owns the panel through the parent pointer, so nothing here deletes it.
        m_panel = new CCoursewareWidget(800, 450, false, &m_window);
        // Queued: the slot runs from the event loop after the emitting call has returned, so a
        // test has to wait for the message instead of checking right after the click.
        connect(&m_window, &MicroClassroomWindow::sigSendMicroVideoJsMessageToWebView, m_panel,
                &CCoursewareWidget::onSendJsMessageToWebView, Qt::QueuedConnection);
        CYqYavCore::instance()->classroomWindow = &m_window;
        m_window.show();
        QVERIFY(loadPanelPage(m_panel->webView(), m_pages, QStringLiteral("/room-server/courseware.html")));
    }

    // The core is a singleton that holds a raw pointer to m_window, which goes with this test
    // object.
    void cleanupTestCase() { CYqYavCore::instance()->classroomWindow = nullptr; }

    void leavingReachesThePage_data()
    {
        QTest::addColumn<bool>("exam");
        QTest::addColumn<QString>("target");
        QTest::newRow("to the exam") << true << "exam";
        QTest::newRow("out") << false << "exit";
    }

    void leavingReachesThePage()
    {
        QFETCH(bool, exam);
        QFETCH(QString, target);
        // The page and its log are shared by both rows; without this the second row would count
        // the first one's message too.
        clearPageLog(m_panel->webView());
        // The player is expected to delete itself on leaving. The QPointer turns null at that
        // moment, which is how the test sees it.
        QPointer<CMicroVideoPlayerWidget> player = new CMicroVideoPlayerWidget(&m_window);
        player->setSyncMicroVideoPlayerControl(new CSyncMicroVideoPlayerControl);
        player->createCompletedWidget();
        player->attachMediaPlayer(new FakeMediaPlayer);
        player->setMediaId(QStringLiteral("1"));
        player->setExistExamTask(exam);
        StartStudyMicroUserVideo only;
        only.videoId = QStringLiteral("1");
        only.videoUrl = QStringLiteral("http://127.0.0.1:9/1.mp4");
        only.viewCompleted = true;
        player->setMicroUserVideoList({only});
        player->show();
        player->showPlayCompletedUi();
        player->completedWidget()->findChild<QPushButton*>(QStringLiteral("option_button"))->click();
        QTRY_VERIFY(player.isNull());
        // The player is gone by now, but its message may still be on its way through the queued
        // slot and the page's script.
        QVERIFY(waitForPageLog(m_panel->webView(), 1, 10000));
        const QStringList got = pageLogNamed(m_panel->webView(), QStringLiteral("exit_micro_lesson_player"));
        // In the row "out" the data member is the text {"target":"exit"}, JSON held in a JSON
        // string, which is why its quotes are escaped twice below.
        QCOMPARE(got.size(), 1);
        // The page gets the message's name and its JSON text.
        QCOMPARE(got.first(), QStringLiteral("js sendMessageToJs {\"data\":\"{\\\"target\\\":\\\"%1\\\"}\",\"name\":\"exit_micro_lesson_player\"}").arg(target));
    }

private:
    // Declared before m_window and so destroyed after it: the server outlives the view that loads
    // from it.
    WebEngineTest::PageServer m_pages;
    MicroClassroomWindow m_window;
    CCoursewareWidget* m_panel = nullptr;
};

YQ_WEBENGINE_TEST_MAIN(TestMicroWeb)
#include "tst_microweb.moc"
