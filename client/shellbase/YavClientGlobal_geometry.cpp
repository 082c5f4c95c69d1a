// Screen metrics, positions, opacity, look-ups, number words, folders and request-error toasts.
#include "YavClientGlobal.h"

#include "CToastMessage.h"
#include "CYqYavCore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <utility>

namespace {
std::atomic<bool> g_useQtScale{true};

// A function-local static is built at the first call, so installing a cleaner works even during
// static initialisation. Until setRecordFileCleaner runs it holds an empty function, which tests
// as false.
YavClientGlobal::RecordFileCleaner& recordFileCleaner()
{
    static YavClientGlobal::RecordFileCleaner cleaner;
    return cleaner;
}

// Gives null when Qt reports no screen; both callers test for that and fall back to fixed sizes.
QScreen* firstScreen()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? nullptr : screens.first();
}
} // namespace

// The two available values leave out space reserved by the system, such as a task bar or menu bar,
// while screenHeight is the full height. On a 1080-high screen with a 40-high task bar,
// availableHeight is 1040 and screenHeight 1080. With no screen, all three outputs are still set.
void YavClientGlobal::getScreenResolution(int& availableWidth, int& availableHeight, int& screenHeight)
{
    QScreen* screen = firstScreen();
    if (!screen) {
        availableWidth = 1366;
        availableHeight = 768;
        screenHeight = 768;
        return;
    }
    availableWidth = screen->availableGeometry().width();
    availableHeight = screen->availableGeometry().height();
    screenHeight = screen->geometry().height();
}

double YavClientGlobal::getScreenDpiFactor()
{
    return 1.0;
}

QRect YavClientGlobal::getScreenAvailableGeometry()
{
    QScreen* screen = firstScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
}

// Returns the top-left corner that centres a box of the given size over the classroom window, in
// global coordinates. A window at (100, 50) sized 1000x700 and a box of 400x300 give (400, 250). A
// box larger than the window gets a negative offset and overhangs evenly on both sides.
QPoint YavClientGlobal::getMainWindowGlobalCenterPos(int width, int height)
{
    QWidget* window = CYqYavCore::instance()->classroomWindow.data();
    if (window) {
        const QPoint topLeft = window->mapToGlobal(QPoint(0, 0));
        return QPoint(topLeft.x() + (window->width() - width) / 2, topLeft.y() + (window->height() - height) / 2);
    }
    // On the screen's free area where that lies: a screen right of or below another does not
    // start at (0, 0).
    const QRect area = getScreenAvailableGeometry();
    return QPoint(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2);
}

// Shifts rect back inside limit and returns its new top-left; the size is not changed. A left
// overhang snaps to limit's left edge. Otherwise the distance between the right edges is added
// when negative: left 900 with right 1099 against a limit ending at 999 gives 900 - 100 = 800. The
// vertical axis works the same way.
QPoint YavClientGlobal::getLimitMovePos(const QRect& rect, const QRect& limit)
{
    const int x = rect.left() < limit.left() ? limit.left() : qMin(rect.left(), rect.left() + (limit.right() - rect.right()));
    const int y = rect.top() < limit.top() ? limit.top() : qMin(rect.top(), rect.top() + (limit.bottom() - rect.bottom()));
    return QPoint(x, y);
}

void YavClientGlobal::setWidgetOpacity(QWidget* widget, float opacity)
{
    if (!widget)
        return;
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(opacity);
    widget->setGraphicsEffect(effect); // the widget owns it and deletes an earlier one
}

// Hidden top-level widgets count too, so true means that the window exists, not that it is on
// screen.
bool YavClientGlobal::findTopLevelWidget(const QString& objectName)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == objectName)
            return true;
    return false;
}

QString YavClientGlobal::getCurrentTimeStamp()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

QString YavClientGlobal::getCapitalNumber(int n)
{
    // Translated once, at the first call, then kept for the life of the process.
    static const QStringList words = {
        QObject::tr("zero"), QObject::tr("one"), QObject::tr("two"), QObject::tr("three"), QObject::tr("four"),
        QObject::tr("five"), QObject::tr("six"), QObject::tr("seven"), QObject::tr("eight"), QObject::tr("nine")};
    // The bounds check keeps at() inside the ten words: 7 gives the word for seven, while 12 and
    // -1 come back as digits.
    if (n >= 0 && n <= 9)
        return words.at(n);
    return QString::number(n);
}

void YavClientGlobal::setUseQtScale(bool use)
{
    g_useQtScale = use;
}

bool YavClientGlobal::isUseQtScale()
{
    return g_useQtScale;
}

// Empties the folder but keeps the folder itself; a folder that does not exist counts as already
// empty.
bool YavClientGlobal::clearDirectory(const QString& path)
{
    QDir dir(path);
    if (!dir.exists())
        return true;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QString child = path + QLatin1Char('/') + entry.fileName();
        // Links to folders are not followed, so the recursion stays inside the tree. The child
        // must be emptied first because rmdir removes empty folders only.
        if (entry.isDir() && !entry.isSymLink()) {
            clearDirectory(child);
            dir.rmdir(entry.fileName()); // fails silently while hidden entries remain
        } else {
            QFile::remove(child); // a link goes, its target stays
        }
    }
    return true;
}

QString YavClientGlobal::getLocalRecordDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/yavel_record_files");
}

void YavClientGlobal::setRecordFileCleaner(RecordFileCleaner cleaner)
{
    recordFileCleaner() = std::move(cleaner);
}

bool YavClientGlobal::hasRecordFileCleaner()
{
    return bool(recordFileCleaner());
}

void YavClientGlobal::handleLocalRecordFiles()
{
    // Works on a copy, so a cleaner installed later does not replace the one being started.
    const RecordFileCleaner cleaner = recordFileCleaner();
    if (!cleaner) {
        qWarning() << "shell: no record-file clean-up installed";
        return;
    }
    // The cleaner runs on the new thread and must therefore not touch widgets. The thread object
    // belongs to the calling thread, whose event loop carries out the deleteLater once the work
    // has finished.
    QThread* thread = QThread::create(cleaner);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}

// The three known codes ignore the server's message. Other non-zero codes show it unchanged;
// trimming serves only to recognise a blank one.
QString YavClientGlobal::requestErrorText(int code, const QString& message)
{
    switch (code) {
    case 0: return QString();
    case 10000: return QStringLiteral("请求失败，服务器错误");
    case 10001: return QStringLiteral("请求超时");
    case 10002: return QStringLiteral("请求失败，请检测网络");
    default: return message.trimmed().isEmpty() ? QStringLiteral("请求失败") : message; // never an empty toast
    }
}

void YavClientGlobal::showRequestErrorTips(int code, const QString& message)
{
    // Code 0 has an empty text, so it must leave before a toast is made.
    if (code == 0)
        return;
    CToastMessage::showMessage(requestErrorText(code, message), CToastMessage::TipError,
                               CYqYavCore::instance()->classroomWindow.data(), 3000, QString());
}

// Shows one status at most: the first set flag in array order wins. With inDrillRoomSeat and flag4
// both set, index 1 is taken and the label gets 0xE73E. When no flag is set the label keeps its
// old text, so the caller has to act on false.
bool YavClientGlobal::showStudentStatus(const studentStatusInfo& info, QLabel* label)
{
    const bool flags[] = {info.chatBanned, info.inDrillRoomSeat, info.flag3, info.flag4, info.flag5};
    // Paired with flags by index, so both arrays and the loop bound must change together. The
    // values are private-use code points and need a label font that defines them.
    const ushort glyphs[] = {0xE739, 0xE73E, 0xE67E, 0xE682, 0xE681};
    for (int i = 0; i < 5; ++i) {
        if (flags[i]) {
            label->setText(QString(QChar(glyphs[i])));
            return true;
        }
    }
    return false;
}
