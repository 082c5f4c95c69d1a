// The upload progress board, its rows and popup, and the remaining-time record.
#include "CUploaderManager.h"
#include "ProgressBar.h"
#include "ProgressBoard.h"
#include "UploadPopup.h"
#include "UploadTestSupport.h"
#include "YqTestStorageServer.h"
#include "httpserver/YqTestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Drives real ProgressBoard objects against the CUploaderManager singleton, with local servers for
// the API and the storage. Some cases call the board's slots directly and check at once; others
// wait for the manager to work through the queue. The manager outlives every board, so cases that
// change its record folder, timeout or popup have to put that back.
class TestProgressBoard : public QObject
{
    Q_OBJECT

    QTemporaryDir m_records;
    UploadTestSupport::EventRecorder m_events;
    YqTestHttpServer m_api;
    YqTestStorageServer m_storage;
    // Holds the lessons that can really be uploaded. It is separate from m_records, which stays
    // empty so that the other cases find no recordings.
    QTemporaryDir m_recordings;

    // Does nothing unless YQ_SCREENSHOT_DIR is set. The folder has to exist already, and a failed
    // save goes unnoticed.
    static void saveShot(QWidget* widget, const QString& name)
    {
        const QString dir = qEnvironmentVariable("YQ_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // Lesson @p lesson recorded in one small file, with credentials naming its video "vid-<lesson>".
    // Returns the lesson's folder.
    QString recordLesson(const QString& lesson, const QString& kind = QStringLiteral("window_record"))
    {
        // The folder kind and the type given to the board are different words: "window_record"
        // goes with "replay", "studyroom_record" with "studyRoom". Lesson 703 of the second kind
        // lands in 2024-05-01/studyroom_record/703.
        const QString folder = m_recordings.filePath(QStringLiteral("2024-05-01/%1/%2").arg(kind, lesson));
        // Only a warning, because QVERIFY contains a plain return and cannot be used in a function
        // that returns a value. The calling test then fails later, while waiting for the upload.
        if (!QDir().mkpath(folder) || !UploadTestSupport::writeRandomFile(folder + QStringLiteral("/2024-05-01_08-00-00.mp4"), 4000))
            qWarning() << "cannot record lesson" << lesson << "in" << folder;
        // The data path is not one of this test's temporary folders, so checkpoints of the same
        // lesson number could be left there from an earlier run.
        QDir(CYqYavCore::instance()->getDataPath() + QStringLiteral("/upload/CheckpointDir/") + lesson).removeRecursively();
        // Key, secret, token and bucket must match what initTestCase() registers with the storage
        // server.
        const QJsonObject data{{QStringLiteral("accessKeyId"), QStringLiteral("KEY1")},
                               {QStringLiteral("accessKeySecret"), QStringLiteral("SECRET1")},
                               {QStringLiteral("securityToken"), QStringLiteral("TOKEN1")},
                               {QStringLiteral("bucket"), QStringLiteral("board-bucket")},
                               {QStringLiteral("endpoint"), m_storage.endpoint()},
                               {QStringLiteral("fileName"), QStringLiteral("v/%1.mp4").arg(lesson)},
                               {QStringLiteral("videoId"), QStringLiteral("vid-") + lesson}};
        // The lesson number is part of both paths, which lets a test count the requests of each
        // lesson separately.
        m_api.setReply(QStringLiteral("/big-live/aliyun/vod/%1/createOSSUploadVideo").arg(lesson),
                       YqTestHttpServer::Reply::envelope("0", "", QJsonDocument(data).toJson(QJsonDocument::Compact)));
        m_api.setReply(QStringLiteral("/big-live/lesson/live/%1/uploadLessonLiveRecord").arg(lesson),
                       YqTestHttpServer::Reply::json("{\"code\":\"0\",\"data\":null}"));
        return folder;
    }

    // The manager works on this test's recordings until the returned guard goes.
    auto useRecordings()
    {
        // Keep the returned guard in a named variable; a discarded one switches the manager back
        // immediately. Declare it before the board, so that the board is destroyed first and the
        // manager changes folders afterwards. Record the lessons before calling this, as the
        // search runs right here.
        CUploaderManager* manager = CUploaderManager::instance();
        manager->setRecordDir(m_recordings.path());
        manager->searchLocal(m_recordings.path());
        return qScopeGuard([manager, this] {
            // Restored for every user of the guard, including those that never changed the
            // timeout, so a case can shorten it without cleaning up itself.
            manager->setReportTimeoutMs(CYqNetworkRequest::kDefaultTimeoutMs);
            manager->setRecordDir(m_records.path());
            manager->searchLocal(m_records.path());
        });
    }

    // Joins the ids of all reports posted for the lesson, in order of arrival. A comparison with a
    // single id therefore also fails when that id was reported twice.
    QStringList reportedIds(const QString& lesson) const
    {
        QStringList ids;
        for (const auto& post : m_api.requests(QStringLiteral("/big-live/lesson/live/%1/uploadLessonLiveRecord").arg(lesson))) {
            for (const QJsonValue& id : QJsonDocument::fromJson(post.body).object().value(QStringLiteral("fileIds")).toArray())
                ids << id.toString();
        }
        return ids;
    }

private slots:
    void initTestCase()
    {
        // Empty record root: every lesson the board starts ends at once as "no recordings".
        m_events.install();
        YqUploadSeams::setLocalRecordDir(m_records.path());
        QVERIFY(m_api.start());
        QVERIFY2(m_storage.start({QStringLiteral("board-bucket")}), qPrintable(m_storage.errorString()));
        m_storage.addCredential(QStringLiteral("KEY1"), QStringLiteral("SECRET1"), QStringLiteral("TOKEN1"));
        CYqYavCore* core = CYqYavCore::instance();
        core->appConfig.networkUrl.yav_api_url = m_api.url(QString());
        core->loginInfo.accessToken = QStringLiteral("tok");
        // The test object is the parent and deletes it, which is why the pointer is not kept.
        new CYqNetworkRequest(this);
        YqOss::ClientConfiguration conf;
        // Lets the storage client verify the local server against that server's own CA file.
        conf.caFile = m_storage.caFile().toStdString();
        YqUploadSeams::setStorageConfiguration(conf);
    }

    // Results of lessons started by an earlier case land before the next board exists.
    void init() { QTest::qWait(50); }
    // Lets the event loop run once more after each case, also after one that stopped at a failed
    // check.
    void cleanup() { QTest::qWait(50); }

    // The parts are day, hour, minute, second and millisecond, each holding what the larger ones
    // leave over: 25 hours are 1 day and 1 hour.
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
        // The extra parentheses keep the commas inside the braces from being read as separators of
        // macro arguments.
        QCOMPARE((QList<qint64>{time.getDay(), time.getHour(), time.getMin(), time.getSec(), time.getMsec()}), parts);
    }

    void remainingTimeText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        // The text has no seconds, so 30 s would read as 0 minutes; the smallest value shown here
        // is 1. Days are folded into the hours: 25 h 5 min is 1 day, 1 hour and 5 minutes in
        // CYqTime, and 24 + 1 gives the 25.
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
        // The slot is called directly, and the checks follow without going back to the event loop,
        // so no queued result can change the row in between. The bar takes whole percents and cuts
        // off the fraction: 42.7 shows as 42, not 43.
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
        // An empty queue is reported as an empty string, not as "[]". The last argument is the
        // caller's own id, handed back so that it can match answer and question.
        QCOMPARE(spy.last(), (QList<QVariant>{QString(), false, QStringLiteral("q1")}));
        board.addUploadItem(QStringLiteral("7"), QStringLiteral("ai"), QStringLiteral("a"));
        board.addUploadItem(QStringLiteral("8"), QStringLiteral("replay"), QStringLiteral("b"));
        QVERIFY(board.isUploading());
        board.checkIsUploading(QStringLiteral("q2"));
        // Compared as text, so the order of the keys, the order of the rows and the compact form
        // all count.
        QCOMPARE(spy.last(), (QList<QVariant>{QStringLiteral("[{\"id\":\"7\",\"type\":\"ai\"},{\"id\":\"8\",\"type\":\"replay\"}]"),
                                              true, QStringLiteral("q2")}));
        // The head row is included in this number, not just the rows waiting behind it.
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
        // The 5 is not a lesson id, as those run from 100 to 109 here. One row goes, and the nine
        // that are left still keep the panel at its limit.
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
        // Has to be caught while the failed row is still on show, before the queue moves on and
        // takes it away.
        QTRY_COMPARE(board.rows().first()->statusLabel->text(), QStringLiteral("视频文件不存在，可能已被删除"));
        QTRY_COMPARE_WITH_TIMEOUT(board.prepareUploadNum(), 0, 5000);
        // Two lessons give two signals, so a receiver must not assume that it fires once per
        // queue.
        QTRY_COMPARE(allDone.size(), 2);
        QVERIFY(!board.isUploading());
        QCOMPARE(m_events.ids().count(QStringLiteral("lotfai")), 2);
        // The popup belongs to the manager and would stay for the next case. Deleting a null
        // pointer does nothing, so this holds whether or not one was opened.
        delete CUploaderManager::instance()->popup();
    }

    void successShowsItAndMovesOn()
    {
        ProgressBoard board(nullptr);
        board.addUploadItem(QStringLiteral("301"), QStringLiteral("studyRoom"), QStringLiteral("a"));
        // Stands in for the manager's result, since lesson 301 has no recording that could
        // succeed. Label and bar are checked before the event loop can deliver the real outcome.
        board.onLessonUploadFinished(true, QString());
        QCOMPARE(board.rows().first()->statusLabel->text(), QStringLiteral("上传成功"));
        QCOMPARE(board.rows().first()->progressBar->value(), 100);
        saveShot(&board, QStringLiteral("board-success"));
        // The finished row stays visible for a moment before it is removed, hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(board.prepareUploadNum(), 0, 4000);
        delete CUploaderManager::instance()->popup();
    }

    void cancelAsksFirst()
    {
        ProgressBoard board(nullptr);
        board.addUploadItem(QStringLiteral("401"), QStringLiteral("replay"), QStringLiteral("head"));
        board.addUploadItem(QStringLiteral("402"), QStringLiteral("replay"), QStringLiteral("second"));
        QSignalSpy cancelled(&board, &ProgressBoard::sigReportCancelUpload);
        // The second row is used on purpose: it is not the one being uploaded, so its removal does
        // not depend on the manager stopping anything.
        board.rows().at(1)->cancelButton->click();
        UploadPopup* popup = board.popup();
        QVERIFY(popup);
        QCOMPARE(popup->getLabel()->text(), QStringLiteral("确定要取消上传吗？"));
        saveShot(popup, QStringLiteral("cancel-popup"));
        board.rows().at(1)->cancelButton->click();   // ignored while open
        // The same pointer shows that the second click neither replaced the popup nor opened
        // another one.
        QCOMPARE(board.popup(), popup);
        popup->getRightBt()->click();   // go on uploading
        QVERIFY(!board.popup());
        QCOMPARE(board.prepareUploadNum(), 2);
        board.rows().at(1)->cancelButton->click();
        board.popup()->getLeftBt()->click();   // not the head row: removed at once
        QCOMPARE(board.prepareUploadNum(), 1);
        // The spy has been counting since before the first popup, so a single signal also shows
        // that choosing to go on uploading reported nothing.
        QCOMPARE(cancelled.size(), 1);
        QCOMPARE(cancelled.first(), (QList<QVariant>{"402", "replay"}));
        QVERIFY(!board.popup());
        delete CUploaderManager::instance()->popup();
    }

    // Previously a row added while the finished one was still on show (2 s after a success) made
    // the board upload the finished lesson again: the new row showed its progress and its result,
    // its report went out with the other lesson's video ids, and the new lesson never uploaded.
    void aRowAddedRightAfterASuccessUploadsItsOwnLesson()
    {
        recordLesson(QStringLiteral("701"));
        recordLesson(QStringLiteral("702"));
        const auto restore = useRecordings();
        ProgressBoard board(nullptr);
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        board.addUploadItem(QStringLiteral("701"), QStringLiteral("replay"), QStringLiteral("first"));
        // A plain pointer is enough here, because it is not used after the success text is seen,
        // and the row is still on show then.
        ProgressBar* first = board.rows().first();
        QTRY_COMPARE_WITH_TIMEOUT(first->statusLabel->text(), QStringLiteral("上传成功"), 30000);
        // Must follow the success at once: the case depends on adding lesson 702 before the row of
        // 701 disappears.
        QCOMPARE(board.prepareUploadNum(), 1);   // still on show
        board.addUploadItem(QStringLiteral("702"), QStringLiteral("replay"), QStringLiteral("second"));
        // Guarded, because the row is deleted some time after its lesson ends; the wait below
        // tests the pointer before each use.
        const QPointer<ProgressBar> second = board.rows().at(1);
        // The current row is not simply the first one: the finished row still sits at position 0
        // while the new one at position 1 is already current.
        QCOMPARE(board.currentRow(), second.data());
        saveShot(&board, QStringLiteral("board-finished-and-next"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_api.requests(QStringLiteral("/big-live/aliyun/vod/702/createOSSUploadVideo")).isEmpty(),
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(second && second->statusLabel->text() == QStringLiteral("上传成功"), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(board.prepareUploadNum(), 0, 10000);
        // Each upload starts by asking for credentials, so a second upload of 701 would make this
        // count 2.
        QCOMPARE(m_api.requests(QStringLiteral("/big-live/aliyun/vod/701/createOSSUploadVideo")).size(), 1);
        QCOMPARE(m_api.requests(QStringLiteral("/big-live/aliyun/vod/702/createOSSUploadVideo")).size(), 1);
        QTRY_COMPARE(reportedIds(QStringLiteral("702")), QStringList{QStringLiteral("vid-702")});
        QCOMPARE(reportedIds(QStringLiteral("701")), QStringList{QStringLiteral("vid-701")});
    }

    // Previously a study-room lesson whose dot report got no answer never ended: no later lesson
    // on the board started until the program was restarted.
    void aLostDotReportAnswerEndsItsLessonAndTheNextStarts()
    {
        const QString study = recordLesson(QStringLiteral("703"), QStringLiteral("studyroom_record"));
        // The dot file has to be in the lesson's folder before the upload starts, as it gives the
        // lesson something to report after its video.
        QFile dot(study + QStringLiteral("/dotinfo.json"));
        QVERIFY(dot.open(QIODevice::WriteOnly));
        dot.write("{\"videoPath\":\"/local/x.mp4\",\"lessonId\":703,\"dotList\":[]}");
        dot.close();
        recordLesson(QStringLiteral("704"));
        YqTestHttpServer::Reply silent;
        silent.mode = YqTestHttpServer::Mode::NeverAnswer;
        m_api.setReply(QStringLiteral("/yv-lec/halbrook-client-tr/api/aiVideo/uploadAiVideo"), silent);
        const auto restore = useRecordings();
        // Shortens the wait for the silent address to 1.5 s, well within the 10 s allowed below
        // for the failure text. The guard brings the default back.
        CUploaderManager::instance()->setReportTimeoutMs(1500);
        ProgressBoard board(nullptr);
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        board.addUploadItem(QStringLiteral("703"), QStringLiteral("studyRoom"), QStringLiteral("study room"));
        board.addUploadItem(QStringLiteral("704"), QStringLiteral("replay"), QStringLiteral("after it"));
        const QPointer<ProgressBar> first = board.rows().first();
        QTRY_VERIFY_WITH_TIMEOUT(!m_api.requests(QStringLiteral("/yv-lec/halbrook-client-tr/api/aiVideo/uploadAiVideo")).isEmpty(),
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(first && first->statusLabel->text() == QStringLiteral("上报打点信息失败"), 10000);
        saveShot(&board, QStringLiteral("board-dot-report-lost"));
        // The credential request of 704 proves that the board went on to the next lesson, not
        // merely that the failed row changed its text.
        QTRY_VERIFY_WITH_TIMEOUT(!m_api.requests(QStringLiteral("/big-live/aliyun/vod/704/createOSSUploadVideo")).isEmpty(),
                                 10000);
        QTRY_COMPARE_WITH_TIMEOUT(board.prepareUploadNum(), 0, 20000);
        QCOMPARE(reportedIds(QStringLiteral("704")), QStringList{QStringLiteral("vid-704")});
    }

    void popupLayout()
    {
        // The widget is 20 larger than asked for in both directions: 380 x 154 becomes 400 x 174.
        // The positions follow the requested size: two buttons of 110 with a gap of 20 take 240,
        // and (380 - 240) / 2 puts the left one at 70 and the right one at 70 + 110 + 20 = 200.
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

// The board and its popups are widgets, so this needs the full application object that QTEST_MAIN
// creates, not the guiless variant.
QTEST_MAIN(TestProgressBoard)
#include "tst_board.moc"
