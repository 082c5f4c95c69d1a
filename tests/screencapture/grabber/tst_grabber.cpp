/*
 * Checks desktop detection from environment variables and the grab of the whole screen. The
 * detection tests take rows of NAME=value items, let an Environment object put them into the
 * process environment and only then create a DesktopInfo; leaving the test restores the old
 * values. The grab tests go through ScreenGrabber, whose grab function is shared by the whole
 * process, so cleanup empties it after each test.
 */
#include "desktopinfo.h"
#include "screengrabber.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

// Cleared before a row's own values are set, so the desktop that runs the tests cannot influence
// them. Only these names are restored, so a variable used in a new row has to be listed here too.
const char *const desktopVariables[] = {"XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE", "WAYLAND_DISPLAY",
                                        "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "DESKTOP_SESSION"};

// Sets the desktop variables from "NAME=value" items for one test and restores them after.
class Environment
{
public:
    explicit Environment(const QStringList &assignments)
    {
        for (const char *name : desktopVariables) {
            // An unset variable and an empty one both read as an empty array, so whether it was
            // set is kept apart in m_wasSet, at the same index.
            m_saved.append(qMakePair(QByteArray(name), qgetenv(name)));
            m_wasSet.append(qEnvironmentVariableIsSet(name));
            qunsetenv(name);
        }
        for (const QString &item : assignments) {
            // Splits at the first equals sign: XDG_SESSION_TYPE=wayland has it at index 16, with
            // the name to its left and the value to its right. Each item must contain one.
            const int eq = item.indexOf(QLatin1Char('='));
            qputenv(item.left(eq).toLatin1().constData(), item.mid(eq + 1).toUtf8());
        }
    }
    ~Environment()
    {
        for (int i = 0; i < m_saved.size(); ++i) {
            if (m_wasSet.at(i))
                qputenv(m_saved.at(i).first.constData(), m_saved.at(i).second);
            else
                qunsetenv(m_saved.at(i).first.constData());
        }
    }

private:
    QVector<QPair<QByteArray, QByteArray>> m_saved;
    QVector<bool> m_wasSet;
};

} // namespace

class GrabberTest : public QObject
{
    Q_OBJECT
private slots:
    // The function installed by nullGrabIsAFailure refers to a local variable of that test, so it
    // must not stay in place.
    void cleanup() { ScreenGrabber::setGrabFunction({}); }
    void wayland_data();
    void wayland();
    void windowManager_data();
    void windowManager();
    void grabsTheWholeDesktop();
    void nullGrabIsAFailure();
};

void GrabberTest::wayland_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("wayland");
    QTest::newRow("nothing set") << QStringList{} << false;
    QTest::newRow("session type wayland") << QStringList{"XDG_SESSION_TYPE=wayland"} << true;
    // The session type is matched with its case, while the display name is searched for the word
    // in either case.
    QTest::newRow("session type with a capital W") << QStringList{"XDG_SESSION_TYPE=Wayland"} << false;
    QTest::newRow("session type x11") << QStringList{"XDG_SESSION_TYPE=x11"} << false;
    QTest::newRow("display wayland-0") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << true;
    QTest::newRow("display in capitals") << QStringList{"WAYLAND_DISPLAY=WAYLAND-1"} << true;
    QTest::newRow("display without the word") << QStringList{"WAYLAND_DISPLAY=:1"} << false;
}

void GrabberTest::wayland()
{
    QFETCH(QStringList, environment);
    QFETCH(bool, wayland);
    // A named object, since a temporary would restore the variables at the end of this statement,
    // before DesktopInfo reads them.
    Environment env(environment);
    QCOMPARE(DesktopInfo().waylandDectected(), wayland);
}

void GrabberTest::windowManager_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("kind");
    QTest::newRow("nothing set") << QStringList{} << int(DesktopInfo::DESKTOP_OTHER);
    QTest::newRow("GNOME second in the list")
        << QStringList{"XDG_CURRENT_DESKTOP=ubuntu:GNOME"} << int(DesktopInfo::DESKTOP_GNOME);
    QTest::newRow("gnome in lower case") << QStringList{"XDG_CURRENT_DESKTOP=gnome"} << int(DesktopInfo::DESKTOP_GNOME);
    QTest::newRow("GNOME session id") << QStringList{"GNOME_DESKTOP_SESSION_ID=this-is-deprecated"}
                                      << int(DesktopInfo::DESKTOP_GNOME);
    QTest::newRow("kde-plasma session") << QStringList{"DESKTOP_SESSION=kde-plasma"} << int(DesktopInfo::DESKTOP_KDE);
    QTest::newRow("KDE full session") << QStringList{"KDE_FULL_SESSION=true"} << int(DesktopInfo::DESKTOP_KDE);
    QTest::newRow("GNOME wins over KDE")
        << QStringList{"XDG_CURRENT_DESKTOP=GNOME", "KDE_FULL_SESSION=true"} << int(DesktopInfo::DESKTOP_GNOME);
    // DESKTOP_SESSION counts as KDE when it reads kde-plasma; plasma alone ends up as
    // DESKTOP_OTHER.
    QTest::newRow("plasma spelt otherwise") << QStringList{"DESKTOP_SESSION=plasma"} << int(DesktopInfo::DESKTOP_OTHER);
}

void GrabberTest::windowManager()
{
    QFETCH(QStringList, environment);
    QFETCH(int, kind);
    Environment env(environment);
    QCOMPARE(int(DesktopInfo().windowManager()), kind);
}

void GrabberTest::grabsTheWholeDesktop()
{
    // The test display is one 1920 x 1080 screen at (0, 0).
    QCOMPARE(QGuiApplication::screens().size(), 1);
    QCOMPARE(ScreenGrabber::desktopGeometry(), QRect(0, 0, 1920, 1080));
    bool ok = false;
    // The ratio 2.5 neither scales the picture nor is stored in it: the size stays 1920 x 1080 and
    // the ratio 1.0.
    const QPixmap picture = ScreenGrabber().grabEntireDesktop(2.5, ok);
    QVERIFY(ok);
    QCOMPARE(picture.size(), QSize(1920, 1080));
    QCOMPARE(picture.devicePixelRatio(), 1.0);
}

void GrabberTest::nullGrabIsAFailure()
{
    QRect asked;
    ScreenGrabber::setGrabFunction([&asked](const QRect &geometry) {
        asked = geometry;
        return QPixmap();   // what a platform that refuses the grab delivers
    });
    // Starts as true, so the false checked below can only come from the call.
    bool ok = true;
    const QPixmap picture = ScreenGrabber().grabEntireDesktop(1.0, ok);
    QVERIFY(!ok);
    QVERIFY(picture.isNull());
    QCOMPARE(asked, QRect(0, 0, 1920, 1080));
}

QTEST_MAIN(GrabberTest)
#include "tst_grabber.moc"
