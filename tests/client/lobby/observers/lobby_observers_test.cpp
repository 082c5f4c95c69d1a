// The registry of courseware-area observers, and the panels' page addresses and browser links.
#include "CClassroomWebPanel.h"
#include "CWebViewRectManager.h"
#include "CWebViewRectObserver.h"

#include <QUrlQuery>
#include <QtTest>

namespace {
// Feeds rectangles to the process-wide observer registry and compares what recording observers
// collected, then checks how page addresses are put together and which addresses the browser
// opener refuses. The registry is a singleton shared by the test functions, so each registry test
// takes its observers, which live on the stack, out again before it ends. The address tests are
// table-driven: Qt Test runs a function once for each row of the function with the same name plus
// _data.
class RecordingObserver : public CWebViewRectObserver
{
public:
    QList<QRect> courseware;
    void coursewareChangeRect(const QRect& rect) override { courseware << rect; }
};

// RecordingObserver is instantiated without overriding yavwebViewChangeRect, so the base class has
// a body for it; the override here keeps lobby rectangles in a list of their own.
class LobbyObserver : public RecordingObserver
{
public:
    QList<QRect> lobby;
    void yavwebViewChangeRect(const QRect& rect) override { lobby << rect; }
};

// Unregisters another observer from inside a notification.
class LeavingObserver : public RecordingObserver
{
public:
    // Borrowed, and set before the first notification, since the override passes it on as it is.
    CWebViewRectObserver* other = nullptr;
    void coursewareChangeRect(const QRect& rect) override
    {
        RecordingObserver::coursewareChangeRect(rect);
        // Runs on both notifications of the test, so the second time the other observer is already
        // gone.
        CWebViewRectManager::instance()->unregisterObserver(other);
    }
};
} // namespace

class LobbyObserversTest : public QObject
{
    Q_OBJECT

private slots:
    void notificationsReachRegisteredObservers()
    {
        CWebViewRectManager* registry = CWebViewRectManager::instance();
        registry->coursewareChangeRectNotify(QRect(0, 0, 1, 1)); // nobody registered: nothing happens
        RecordingObserver plain;
        LobbyObserver lobby;
        registry->registerObserver(&plain);
        registry->registerObserver(&lobby);
        const QRect area(QPoint(100, 50), QSize(800, 450));
        registry->coursewareChangeRectNotify(area);
        registry->yavwebViewChangeRectNotify(QRect(10, 10, 1280, 720));
        QCOMPARE(plain.courseware, QList<QRect>{area});
        // One entry after two different notifications: the lobby rectangle did not also come in
        // through the courseware callback.
        QCOMPARE(lobby.courseware, QList<QRect>{area});
        QCOMPARE(lobby.lobby, QList<QRect>{QRect(10, 10, 1280, 720)});
        QCOMPARE(area.right(), 899); // a point and a size: right edge = left + width - 1
        registry->unregisterObserver(&plain);
        registry->unregisterObserver(&lobby);
    }

    void registeringTwiceAndUnregisteringOnceLeavesNone()
    {
        CWebViewRectManager* registry = CWebViewRectManager::instance();
        RecordingObserver observer;
        registry->registerObserver(&observer);
        registry->registerObserver(&observer);
        registry->coursewareChangeRectNotify(QRect(1, 2, 3, 4));
        // Two registrations of one pointer give one call, so the registry keeps no duplicates and
        // a single unregistration is enough.
        QCOMPARE(observer.courseware.size(), 1);
        registry->unregisterObserver(&observer);
        registry->unregisterObserver(&observer); // absent: nothing changes
        registry->coursewareChangeRectNotify(QRect(5, 6, 7, 8));
        QCOMPARE(observer.courseware.size(), 1);
    }

    void anObserverMayLeaveDuringANotification()
    {
        CWebViewRectManager* registry = CWebViewRectManager::instance();
        LeavingObserver leaving;
        RecordingObserver other;
        leaving.other = &other;
        registry->registerObserver(&leaving);
        registry->registerObserver(&other);
        registry->coursewareChangeRectNotify(QRect(0, 0, 10, 10));
        // Hash order decides whether the other was called before it left; never after.
        QVERIFY(other.courseware.size() <= 1);
        registry->coursewareChangeRectNotify(QRect(0, 0, 20, 20));
        QVERIFY(other.courseware.size() <= 1);
        // Two notifications, two entries: removing the other observer in mid-round does not cost
        // the leaving one its own calls.
        QCOMPARE(leaving.courseware.size(), 2);
        registry->unregisterObserver(&leaving);
    }

    void pageAddressValuesStayInside_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("groupId");
        QTest::newRow("plain") << "https://help.example/chat" << "g-1";
        // Left unescaped, this value would end at the a and add a second role; the check on the
        // full list of role values would then find two.
        QTest::newRow("ampersand and equals") << "https://help.example/chat" << "a&role=TEACHER";
        QTest::newRow("hash") << "https://help.example/chat" << "g#frag";
        // A bare percent sign would begin an escape, and the plus must come back as a plus, not as
        // a space.
        QTest::newRow("percent and plus") << "https://help.example/chat" << "50%+1 x";
        QTest::newRow("base with a query") << "https://help.example/chat?lang=zh" << "中文 &#";
        QTest::newRow("empty value") << "https://help.example/chat" << "";
    }

    void pageAddressValuesStayInside()
    {
        QFETCH(QString, base);
        QFETCH(QString, groupId);
        const QString address = CClassroomWebPanel::pageAddress(
            base, {{QStringLiteral("role"), QStringLiteral("STUDENT")}, {QStringLiteral("groupId"), groupId}});
        const QUrl url(address);
        QVERIFY2(url.isValid(), qPrintable(address));
        QVERIFY2(!url.hasFragment(), qPrintable(address));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("groupId"), QUrl::FullyDecoded), groupId);
        QCOMPARE(query.allQueryItemValues(QStringLiteral("role")), QStringList{QStringLiteral("STUDENT")});
        QCOMPARE(url.adjusted(QUrl::RemoveQuery), QUrl(base).adjusted(QUrl::RemoveQuery));
        if (QUrl(base).hasQuery())
            QCOMPARE(query.queryItemValue(QStringLiteral("lang")), QStringLiteral("zh"));
    }

    void onlyWebAddressesAreOpened_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("javascript") << "javascript:alert(1)";
        QTest::newRow("custom scheme") << "smb://host/share";
        QTest::newRow("no scheme") << "www.example.com";
        QTest::newRow("empty") << "";
        // The scheme is a web one here, so the refusal has to come from the empty host.
        QTest::newRow("http without host") << "http:///path";
    }

    void onlyWebAddressesAreOpened()
    {
        QFETCH(QString, url);
        QVERIFY(!CClassroomWebPanel::openInBrowser(url));
    }
};

QTEST_MAIN(LobbyObserversTest)
#include "lobby_observers_test.moc"
