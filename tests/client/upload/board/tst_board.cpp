// The upload progress board, its rows and popup, and the remaining-time record.
#include "CUploaderManager.h"
#include "ProgressBar.h"
#include "ProgressBoard.h"
#include "UploadPopup.h"
#include "UploadTestSupport.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestProgressBoard : public QObject
{
    Q_OBJECT

    QTemporaryDir m_records;
    UploadTestSupport::EventRecorder m_events;

    static void saveShot(QWidget* widget, const QString& name)
    {
        const QString dir = qEnvironmentVariable("YQ_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private slots:
    void initTestCase()
    {
        // Empty record root: every lesson the board starts ends at once as "no recordings".
        m_events.install();
        YqUploadSeams::setLocalRecordDir(m_records.path());
    }

    // Results of lessons started by an earlier case land before the next board exists.
    void init() { QTest::qWait(50); }
    void cleanup() { QTest::qWait(50); }

    void timeRecord_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QList<qint64>>("parts");
        QTest::newRow("zero") << qint64(0) << QList<qint64>{0, 0, 0, 0, 0};
        QTest::newRow("1d 1h 1m 1s 1ms") << qint64(86400000 + 3600000 + 60000 + 1000 + 1) << QList<qint64>{1, 1, 1, 1, 1};
        QTest::newRow("25 hours") << qint64(25) * 3600000 << QList<qint64>{1, 1, 0, 0, 0};
        QTest::newRow("59.999 s") << qint64(59999) << QList<qint64>{0, 0, 0, 59, 999};
    }
    void timeRecord()
    {
        QFETCH(qint64, ms);
        QFETCH(QList<qint64>, parts);
        CYqTime time;
        time.creatTime(ms);
        QCOMPARE((QList<qint64>{time.getDay(), time.getHour(), time.getMin(), time.getSec(), time.getMsec()}), parts);
    }

    void remainingTimeText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("under a minute shows 1 minute") << qint64(30000) << "预计还需要0小时1分钟";
        QTest::newRow("1 h 30 min") << qint64(90) * 60000 << "预计还需要1小时30分钟";
        // Previously the days were dropped: 25 hours read as 1 hour.
        QTest::newRow("25 h 5 min") << (qint64(25) * 60 + 5) * 60000 << "预计还需要25小时5分钟";
    }
    void remainingTimeText()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        ProgressBoard board(nullptr);
        board.addUploadItem(QStringLiteral("1"), QStringLiteral("replay"), QStringLiteral("数学第一课"));
        CYqTime remaining;
        remaining.creatTime(ms);
        board.onShowLessonProgress(42.7f, remaining);
        QCOMPARE(board.rows().first()->statusLabel->text(), text);
        QCOMPARE(board.rows().first()->progressBar->value(), 42);
        if (QString(QTest::currentDataTag()).startsWith(QLatin1String("25")))
            saveShot(&board, QStringLiteral("board-progress"));
    }

    void reportsWhatIsQueued()
    {
        ProgressBoard board(nullptr);
        QSignalSpy spy(&board, &ProgressBoard::sigReportIsUploading);
        board.checkIsUploading(QStringLiteral("q1"));
        QCOMPARE(spy.last(), (QList<QVariant>{QString(), false, QStringLiteral("q1")}));
        board.addUploadItem(QStringLiteral("7"), QStringLiteral("ai"), QStringLiteral("a"));
        board.addUploadItem(QStringLiteral("8"), QStringLiteral("replay"), QStringLiteral("b"));
        QVERIFY(board.isUploading());
        board.checkIsUploading(QStringLiteral("q2"));
        QCOMPARE(spy.last(), (QList<QVariant>{QStringLiteral("[{\"id\":\"7\",\"type\":\"ai\"},{\"id\":\"8\",\"type\":\"replay\"}]"),
                                              true, QStringLiteral("q2")}));
        QCOMPARE(board.prepareUploadNum(), 2);
        QCOMPARE(board.rows().at(1)->statusLabel->text(), QStringLiteral("请稍后"));
    }

    void panelGrowsToItsLimit()
    {
        ProgressBoard board(nullptr);
        QCOMPARE(board.mainPanel()->height(), 81);
        for (int i = 0; i < 10; ++i)
            board.addUploadItem(QString::number(100 + i), QStringLiteral("replay"), QStringLiteral("lesson %1").arg(i));
        QCOMPARE(board.mainPanel()->height(), 577);
        board.onUpdateBoard(5);
        QCOMPARE(board.mainPanel()->height(), 577);   // shrinks only at 519 or less
        QCOMPARE(board.prepareUploadNum(), 9);
    }

    // Lessons the manager cannot upload end with a failure; each row goes and the next starts.
    void failedLessonsLeaveTheQueueMoving()
    {
        ProgressBoard board(nullptr);
        QSignalSpy allDone(&board, &ProgressBoard::sigUploadAllFinished);
        board.addUploadItem(QStringLiteral("201"), QStringLiteral("replay"), QStringLiteral("a"));
        board.addUploadItem(QStringLiteral("202"), QStringLiteral("ai"), QStringLiteral("b"));
        QTRY_COMPARE(board.rows().first()->statusLabel->text(), QStringLiteral("视频文件不存在，可能已被删除"));
        QTRY_COMPARE_WITH_TIMEOUT(board.prepareUploadNum(), 0, 5000);
        QTRY_COMPARE(allDone.size(), 2);
        QVERIFY(!board.isUploading());
        QCOMPARE(m_events.ids().count(QStringLiteral("lotfai")), 2);
        delete CUploaderManager::instance()->popup();
    }

    void successShowsItAndMovesOn()
    {
        ProgressBoard board(nullptr);
        board.addUploadItem(QStringLiteral("301"), QStringLiteral("studyRoom"), QStringLiteral("a"));
        board.onLessonUploadFinished(true, QString());
        QCOMPARE(board.rows().first()->statusLabel->text(), QStringLiteral("上传成功"));
        QCOMPARE(board.rows().first()->progressBar->value(), 100);
        saveShot(&board, QStringLiteral("board-success"));
        QTRY_COMPARE_WITH_TIMEOUT(board.prepareUploadNum(), 0, 4000);
        delete CUploaderManager::instance()->popup();
    }

    void cancelAsksFirst()
    {
        ProgressBoard board(nullptr);
        board.addUploadItem(QStringLiteral("401"), QStringLiteral("replay"), QStringLiteral("head"));
        board.addUploadItem(QStringLiteral("402"), QStringLiteral("replay"), QStringLiteral("second"));
        QSignalSpy cancelled(&board, &ProgressBoard::sigReportCancelUpload);
        board.rows().at(1)->cancelButton->click();
        UploadPopup* popup = board.popup();
        QVERIFY(popup);
        QCOMPARE(popup->getLabel()->text(), QStringLiteral("确定要取消上传吗？"));
        saveShot(popup, QStringLiteral("cancel-popup"));
        board.rows().at(1)->cancelButton->click();   // ignored while open
        QCOMPARE(board.popup(), popup);
        popup->getRightBt()->click();   // go on uploading
        QVERIFY(!board.popup());
        QCOMPARE(board.prepareUploadNum(), 2);
        board.rows().at(1)->cancelButton->click();
        board.popup()->getLeftBt()->click();   // not the head row: removed at once
        QCOMPARE(board.prepareUploadNum(), 1);
        QCOMPARE(cancelled.size(), 1);
        QCOMPARE(cancelled.first(), (QList<QVariant>{"402", "replay"}));
        QVERIFY(!board.popup());
        delete CUploaderManager::instance()->popup();
    }

    void popupLayout()
    {
        UploadPopup popup(380, 154, nullptr);
        popup.setLabel();
        QCOMPARE(popup.size(), QSize(400, 174));
        QCOMPARE(popup.getLabel()->geometry(), QRect(20, 30, 340, 30));
        QCOMPARE(popup.getLeftBt()->geometry(), QRect(70, 84, 110, 40));
        QCOMPARE(popup.getRightBt()->geometry(), QRect(200, 84, 110, 40));
        QSignalSpy left(&popup, &UploadPopup::sigLeftBtClicked);
        popup.getLeftBt()->click();
        QCOMPARE(left.size(), 1);
    }
};

QTEST_MAIN(TestProgressBoard)
#include "tst_board.moc"
