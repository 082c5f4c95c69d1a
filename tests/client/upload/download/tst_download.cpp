// The PDF downloader against the local HTTP test server.
#include "CHttpDownload.h"
#include "UploadTestSupport.h"
#include "httpserver/YqTestHttpServer.h"
#include "testwaits/YqSignalCounter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

// The tests drive CHttpDownload against a local HTTP server and then check the files on disk, the
// stored folder setting and the toasts. initTestCase replaces the save dialog and the toast sink
// with lambdas that work on the members here, so a test sets m_chosen before it calls
// getDownloadPath and reads m_dialogStart or m_toasts afterwards. download() carries a job through
// path choice, thread start and thread end. The slots run in the order of declaration and share
// one settings file, and the first test needs that file to be absent.
class TestHttpDownload : public QObject
{
    Q_OBJECT

    YqTestHttpServer m_server;
    QTemporaryDir m_dir;
    QStringList m_toasts;
    QString m_chosen;        // what the save dialog answers
    QString m_dialogStart;   // where the dialog started

    // Opens new settings on each call, so it returns what the downloader has stored by then; an
    // empty string means that no folder is stored.
    QString setting()
    {
        QSettings settings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
        return settings.value(QStringLiteral("user_data/pdf_download_dir")).toString();
    }

    // Runs one download as the lobby does: path on the GUI thread, then its own thread.
    bool download(const QString& url, bool* ok)
    {
        // The job gets no parent, because moveToThread refuses an object that has one.
        auto* job = new CHttpDownload(_pdfInfo{url, QStringLiteral("pdf"), QStringLiteral("notes.pdf")});
        job->getDownloadPath();
        auto* thread = new QThread;
        job->moveToThread(thread);
        QSignalSpy ended(job, &CHttpDownload::sigDownloadEnded);
        connect(thread, &QThread::started, job, &CHttpDownload::startDownload);
        // Deferred deletions still run while the thread ends, so the job is gone once wait()
        // returns and must not be used below.
        connect(thread, &QThread::finished, job, &QObject::deleteLater);
        // The download ends its thread, which sends finished itself.
        YqSignalCounter threadDone(thread, &QThread::finished);
        thread->start();
        const bool finished = yqWaitForCount(threadDone, 1, 10000);
        thread->wait();
        delete thread;
        *ok = !ended.isEmpty() && ended.first().first().toBool();
        // The return value says that the job ended properly: the thread finished within 10 seconds
        // and the end signal came exactly once. A failed download can therefore return true with
        // *ok false.
        return finished && ended.size() == 1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        QFile::remove(CYqYavCore::instance()->getUserInfoFilePath());
        // The chooser returns m_chosen as it stands at the time of the call; an empty string acts
        // as a cancelled dialog.
        CHttpDownload::setSavePathChooser([this](QWidget*, const QString&, const QString& start, const QString& filter) {
            m_dialogStart = start;
            Q_UNUSED(filter);
            return m_chosen;
        });
        YqUploadSeams::setToastSink([this](const QString& text, QWidget*) { m_toasts << text; });
        m_server.setReply(QStringLiteral("/doc.pdf"), YqTestHttpServer::Reply::typed("application/pdf", QByteArray(300000, 'p')));
        // The lambda is called on the spot, because the mode has to be changed before the reply is
        // handed over.
        m_server.setReply(QStringLiteral("/cut.pdf"), [] {
            YqTestHttpServer::Reply reply = YqTestHttpServer::Reply::typed("application/pdf", QByteArray(300000, 'c'));
            reply.mode = YqTestHttpServer::Mode::Truncate;
            return reply;
        }());
        m_server.setReply(QStringLiteral("/missing.pdf"), YqTestHttpServer::Reply::text("no", 404));
    }
    // Runs before each test function and each data row, so the toast counts start from zero every
    // time.
    void init() { m_toasts.clear(); }

    void firstUseStartsOnTheDesktopAndRemembersIt()
    {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        CHttpDownload job(_pdfInfo{m_server.url("/doc.pdf"), "pdf", "notes.pdf"});
        QCOMPARE(job.downloadFolder(), desktop);
        QCOMPARE(setting(), desktop);   // written at once, even if the user cancels
        m_chosen.clear();
        job.getDownloadPath();
        QCOMPARE(m_dialogStart, desktop + QStringLiteral("/notes.pdf"));
        QVERIFY(job.savePath().isEmpty());
    }

    void downloadCompletesAndRemembersTheFolder()
    {
        const QString target = m_dir.filePath(QStringLiteral("a/notes.pdf"));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // With 500000 old bytes and 300000 new ones, writing over the file without truncating it
        // would leave 200000 'o' bytes at the end, which the full comparison below would catch.
        old.write(QByteArray(500000, 'o'));   // an existing, longer file is replaced whole
        old.close();
        m_chosen = target;
        bool ok = false;
        QVERIFY(download(m_server.url("/doc.pdf"), &ok));
        QVERIFY(ok);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(300000, 'p'));
        QVERIFY(!QFile::exists(target + QStringLiteral(".part")));
        QCOMPARE(setting(), QFileInfo(target).absolutePath());
        QVERIFY(m_toasts.isEmpty());
        // The next dialog starts in the folder chosen last.
        CHttpDownload next(_pdfInfo{m_server.url("/doc.pdf"), "pdf", "x.pdf"});
        m_chosen.clear();
        next.getDownloadPath();
        QCOMPARE(m_dialogStart, QFileInfo(target).absolutePath() + QStringLiteral("/x.pdf"));
    }

    // Previously a dropped connection left a truncated file that looked complete, the user
    // was not told and the thread never ended.
    void failedDownloadLeavesNoFileAndTellsTheUser_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("dropped connection") << "/cut.pdf";
        QTest::newRow("http 404") << "/missing.pdf";
        // This row has no leading slash, so the test passes it on unchanged instead of turning it
        // into a server address.
        QTest::newRow("not a web address") << "file:///etc/hostname";
    }
    void failedDownloadLeavesNoFileAndTellsTheUser()
    {
        QFETCH(QString, path);
        const QString target = m_dir.filePath(QStringLiteral("b/%1.pdf").arg(QTest::currentDataTag()));
        QDir().mkpath(QFileInfo(target).absolutePath());
        m_chosen = target;
        // Starts as the opposite of the expected result, so the check below proves that download()
        // has set it.
        bool ok = true;
        QVERIFY(download(path.startsWith(QLatin1Char('/')) ? m_server.url(path) : path, &ok));
        QVERIFY(!ok);
        QVERIFY(!QFile::exists(target));
        QVERIFY(!QFile::exists(target + QStringLiteral(".part")));
        // The toast may arrive after the thread has ended, so the test keeps the event loop
        // running until it is there.
        QTRY_COMPARE(m_toasts.size(), 1);
    }

    // Previously the save dialog lived on the stack with the lobby as its parent: a quit while it
    // was open (a termination signal) deleted the lobby and the dialog with it, twice.
    void theWindowGoingWhileTheDialogIsOpenEndsTheDialog()
    {
        // A null chooser brings back the real QFileDialog. The guard installs the scripted one
        // again even when a check fails, as the next test relies on it.
        CHttpDownload::setSavePathChooser(nullptr);
        const auto restore = qScopeGuard([this] {
            CHttpDownload::setSavePathChooser([this](QWidget*, const QString&, const QString& start, const QString&) {
                m_dialogStart = start;
                return m_chosen;
            });
        });
        QPointer<QWidget> lobby = new QWidget;
        lobby->resize(400, 300);
        lobby->show();
        QVERIFY(QTest::qWaitForWindowExposed(lobby));
        QApplication::setActiveWindow(lobby);
        QTRY_COMPARE(QApplication::activeWindow(), lobby.data());
        QPointer<QFileDialog> dialog;
        bool sawDialog = false;
        // getDownloadPath blocks below, so both timers fire inside the dialog's own event loop: at
        // 100 ms the dialog is looked up, at 500 ms its window is deleted.
        QTimer::singleShot(100, lobby, [&dialog, &sawDialog] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* found = qobject_cast<QFileDialog*>(window); found && found->isVisible())
                    dialog = found;
            }
            // Kept apart from the QPointer, which is null both when no dialog ever opened and when
            // it has been destroyed.
            sawDialog = dialog;
        });
        QTimer::singleShot(500, lobby, [&lobby] { delete lobby.data(); });
        CHttpDownload job(_pdfInfo{m_server.url("/doc.pdf"), QStringLiteral("pdf"), QStringLiteral("notes.pdf")});
        job.getDownloadPath();   // returns once the dialog went with the window
        QVERIFY(sawDialog);
        QVERIFY(!lobby);
        QVERIFY(!dialog);
        QVERIFY(job.savePath().isEmpty());
    }

    // A cancel still ends the job with one result, false, but without a request or a toast.
    void cancelledDialogSendsNothing()
    {
        m_chosen.clear();
        m_server.clearRequests();
        bool ok = true;
        QVERIFY(download(m_server.url("/doc.pdf"), &ok));
        QVERIFY(!ok);
        QCOMPARE(m_server.requestCount(), 0);
        // Gives a late toast time to arrive before its absence is checked.
        QTest::qWait(50);
        QVERIFY(m_toasts.isEmpty());
    }
};

QTEST_MAIN(TestHttpDownload)
#include "tst_download.moc"
