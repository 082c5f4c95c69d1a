/*
 * Shows one downloaded picture over the screen, with zoom, rotation, dragging and saving.
 * loadImage starts the request, the finished slot checks and decodes the bytes, and onRecover fits
 * the result before the window appears. m_sourcePixmap then stays untouched until the next load;
 * each zoom or turn renders m_shownPixmap anew from it, using m_curSize and m_rotateCount. The
 * label's geometry is shared state: zoom and rotation read the current size from it. Closing goes
 * through sigDeleteImageTool, which CScreenShotManager receives.
 */
#include "ImageTool.h"

#include "CScreenShotManager.h"
#include "CToastMessage.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "OutsideClose.h"
#include "Request.h"
#include "Response.h"
#include "ScreenshotResources.h"
#include "ToolButtens.h"

#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTransform>
#include <QUrl>

namespace {

constexpr int kToastMs = 3000;
// Larger pictures are refused before they are decoded (a chat picture is a screen at most).
constexpr qint64 kMaxPixels = 64LL * 1024 * 1024;
// The most bytes of a picture the decoder takes: its pixels uncompressed at 32 bits each (no
// format it reads needs more) and room for the file's headers and tables.
constexpr qint64 kMaxPictureBytes = kMaxPixels * 4 + 1024 * 1024;

// The static inside a function is built on first use, so the hook can be set at any time; while it
// is empty, the file dialog is used.
ImageTool::SaveNameAsker& saveNameAsker()
{
    static ImageTool::SaveNameAsker asker;
    return asker;
}

QSize availableSize(const QSize& fallback)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? fallback : screens.first()->availableSize();
}

// Where that area starts: a screen right of or below another does not start at (0, 0).
QPoint availableOrigin()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? QPoint() : screens.first()->availableGeometry().topLeft();
}

void toastOnClassroom(const QString& text)
{
    CToastMessage::showMessage(text, CToastMessage::TipError, CYqYavCore::instance()->classroomWindow.data(), kToastMs,
                               QString());
}

// The picture in @p bytes, or a null picture for bytes that are none or announce a huge one.
QPixmap decodeBounded(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // size() comes from the header without decoding the pixels. Pictures whose size cannot be told
    // this way are refused as well.
    const QSize size = reader.size();
    // The cast keeps the product from overflowing 32 bits: 100000 x 100000 is 10,000,000,000. A
    // picture of 8192 x 8192 meets the limit exactly and passes.
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPixels)
        return QPixmap();
    return QPixmap::fromImageReader(&reader);
}

} // namespace

ImageTool::ImageTool(QWidget* parent)
    : QWidget(parent)
{
    initScreenshotResources();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    // On macOS tool windows vanish when the application becomes inactive; this keeps the viewer
    // up.
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowOpacity(1.0);
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    setFixedSize(ui.screenWidth, ui.screenHeight);

    m_imageLabel = new QLabel(this);
    m_toolButtens = new ToolButtens(ui.screenWidth, ui.screenHeight, this);
    // The viewer covers the screen's free area; its tool bar, a window of its own, sits at that
    // area's bottom centre.
    const QPoint origin = availableOrigin();
    move(origin);
    m_toolButtens->move(m_toolButtens->pos() + origin);
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("imageToolClose"));
    close->setGeometry(width() - 80, 20, 60, 60);
    close->setStyleSheet(QStringLiteral(
        "QPushButton{border-style:solid;background:transparent;border-image:url(:res/images/screenshot/close.png);}"));
    close->setFocusPolicy(Qt::NoFocus);
    close->setCursor(Qt::PointingHandCursor);

    connect(close, &QPushButton::clicked, this, &ImageTool::sigDeleteImageTool);
    // Closed from outside, the viewer (or its tool bar, a window of its own) closes as its close button does.
    OutsideClose::pressButton(this, {close});
    OutsideClose::pressButton(m_toolButtens, {close});
    connect(m_toolButtens, &ToolButtens::sigMinusBtclicked, this, &ImageTool::onToolMinus);
    connect(m_toolButtens, &ToolButtens::sigPlusBtclicked, this, &ImageTool::onToolPlus);
    connect(m_toolButtens, &ToolButtens::sigCenterBtclicked, this, &ImageTool::onRecover);
    connect(m_toolButtens, &ToolButtens::sigLeftSpinBtclicked, this, &ImageTool::onToolLeft);
    connect(m_toolButtens, &ToolButtens::sigRightSpinBtclicked, this, &ImageTool::onToolRight);
    connect(m_toolButtens, &ToolButtens::sigDownloadBtclicked, this, &ImageTool::onToolDownload);
    // Queued: the viewer is never deleted while it emits.
    connect(this, SIGNAL(sigDeleteImageTool()), CScreenShotManager::instance(), SLOT(onDeleteImageTool()),
            Qt::QueuedConnection);

    m_imageLabel->hide();
    m_toolButtens->hide();
    hide();
}

ImageTool::~ImageTool()
{
    qInfo() << "====leave===ImageTool=======";
    // Deleted children leave their parent's list, so QWidget does not delete them a second time.
    delete m_imageLabel;
    delete m_toolButtens;
}

void ImageTool::setSaveNameAsker(SaveNameAsker asker)
{
    saveNameAsker() = std::move(asker);
}

// Adds the filter's extension to a name that has none: "shot" with " *.png" becomes "shot.png",
// while "shot.bmp" stays. The filter has to be a bare pattern, since everything from its last dot
// on is taken; "*" or a trailing dot adds nothing.
QString ImageTool::withFilterSuffix(const QString& name, const QString& filter)
{
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    const QString pattern = filter.trimmed();
    const int dot = pattern.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == pattern.size() - 1)
        return name;
    return name + pattern.mid(dot);
}

void ImageTool::loadImage(const QString& url)
{
    const QString scheme = QUrl(url).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        qWarning().noquote() << "image tool: not an http(s) picture" << CScreenShotManager::loggableUrl(url);
        loadFailed(QString());
        return;
    }
    CYqNetworkRequest* requests = CYqNetworkRequest::instance();
    if (!requests) {
        loadFailed(QString());
        return;
    }
    // The slot is named by text and matched at run time, so its parameter types must be spelled as
    // in the declaration.
    requests->requestScreenshotImageWithUrl(
        url, this, SLOT(onDownloadScreenshotImageUrlFinished(const YqYavCore::Request&, const YqYavCore::Response&)),
        kMaxPictureBytes);
}

// A viewer that already shows a picture stays open with it; an empty message selects the general
// text.
void ImageTool::loadFailed(const QString& message)
{
    toastOnClassroom(message.isEmpty() ? tr("failed to load image.") : message);
    // With no picture on show the viewer goes: kept, it would come back with the classroom
    // window as an empty dimmed layer over the screen.
    if (m_sourcePixmap.isNull())
        emit sigDeleteImageTool();
}

void ImageTool::onDownloadScreenshotImageUrlFinished(const YqYavCore::Request& request,
                                                     const YqYavCore::Response& response)
{
    if (response.code != 0) {
        qWarning().noquote() << "onDownloadScreenshotImageUrlFinished" << CScreenShotManager::loggableUrl(request.url)
                             << "error : " << response.message;
        loadFailed(response.message);
        return;
    }
    const QPixmap picture = decodeBounded(response.raw);
    if (picture.isNull()) {
        qWarning().noquote() << "onDownloadScreenshotImageUrlFinished" << CScreenShotManager::loggableUrl(request.url)
                             << "error : not a picture or too large," << response.raw.size() << "bytes";
        loadFailed(QString());
        return;
    }
    // Replaced only once decoding worked, so a failed load keeps the earlier picture. onRecover
    // sizes and places the label before the window shows.
    m_sourcePixmap = picture;
    onRecover();
    show();
    showLater();
}

void ImageTool::showLater()
{
    QTimer::singleShot(10, this, [this] {
        m_imageLabel->show();
        m_toolButtens->show();
        m_toolButtens->raise();
    });
}

void ImageTool::toolShow()
{
    show();
    showLater();
}

void ImageTool::toolHide()
{
    m_imageLabel->hide();
    m_toolButtens->hide();
    hide();
}

// Back to the fitted, upright state. Larger pictures shrink to the viewer, 3840 x 1080 becoming
// 1920 x 540 in one of 1920 x 1080; smaller ones keep their size. The base size found here sets
// the zoom step.
void ImageTool::onRecover()
{
    if (m_sourcePixmap.width() > width() || m_sourcePixmap.height() > height())
        m_shownPixmap = m_sourcePixmap.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    else
        m_shownPixmap = m_sourcePixmap;
    m_baseWidth = m_shownPixmap.width();
    m_baseHeight = m_shownPixmap.height();
    m_curSize = m_shownPixmap.size();
    m_imageLabel->setGeometry(50, 50, m_curSize.width(), m_curSize.height());
    onToolCenter();
    // 100 is a multiple of 4 and so means upright: showScaled takes the count modulo 4 as quarter
    // turns.
    m_rotateCount = 100;
    m_imageLabel->setPixmap(m_shownPixmap);
}

void ImageTool::onToolCenter()
{
    const QSize screen = availableSize(QSize(1920, 1080));
    // Centred in the viewer: 800 x 600 in 1920 x 1080 lands at (560, 240). If that does not fit
    // the screen's free area, the area's own centre is used, with negative values for a larger
    // picture: a width of 2400 on 1920 gives x -240.
    int x = width() / 2 - m_curSize.width() / 2;
    int y = height() / 2 - m_curSize.height() / 2;
    if (x < 0 || y < 0 || x > screen.width() - m_curSize.width() || y > screen.height() - m_curSize.height()) {
        x = screen.width() / 2 - m_curSize.width() / 2;
        y = screen.height() / 2 - m_curSize.height() / 2;
    }
    m_imageLabel->move(x, y);
}

void ImageTool::showScaled()
{
    // Rendered from the source, so repeated zooming does not pile up scaling loss. The turn comes
    // first because m_curSize already has the sides swapped.
    m_shownPixmap = m_sourcePixmap.transformed(QTransform().rotate((m_rotateCount % 4) * 90), Qt::SmoothTransformation)
                        .scaled(m_curSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_imageLabel->setPixmap(m_shownPixmap);
}

void ImageTool::onToolMinus()
{
    // One step is a fifth of the fitted size, and both sides are checked before anything changes.
    // From 1000 wide the steps go to 800, 600 and 400; the next would reach 200, the step itself,
    // and is refused.
    const QSize step(m_baseWidth / 5, m_baseHeight / 5);
    const int newW = m_imageLabel->width() - step.width();
    if (newW <= step.width())
        return;
    const int newH = m_imageLabel->height() - step.height();
    if (newH <= step.height())
        return;
    m_curSize = QSize(newW, newH);
    m_imageLabel->setGeometry(50, 50, newW, newH);
    showScaled();
    onToolCenter();
}

void ImageTool::onToolPlus()
{
    const QSize limit = availableSize(QSize(1920, 1080)) * 2;
    // Tested before growing, so the label may end one step beyond twice the screen.
    if (m_imageLabel->width() > limit.width() || m_imageLabel->height() > limit.height())
        return;
    m_curSize = QSize(m_imageLabel->width() + m_baseWidth / 5, m_imageLabel->height() + m_baseHeight / 5);
    m_imageLabel->setGeometry(QRect(QPoint(50, 50), m_curSize));
    showScaled();
    onToolCenter();
}

void ImageTool::onToolLeft()
{
    rotateLabel(--m_rotateCount);
}

void ImageTool::onToolRight()
{
    rotateLabel(++m_rotateCount);
}

void ImageTool::rotateLabel(int count)
{
    // The zoom steps have to turn with the picture.
    std::swap(m_baseWidth, m_baseHeight);
    const QRect g = m_imageLabel->geometry();
    const int w = g.width();
    const int h = g.height();
    // Turned about its centre: 400 x 200 at (100, 100) becomes 200 x 400 at (200, 0), with (300,
    // 200) in the middle both times.
    m_imageLabel->setGeometry(g.x() + w / 2 - h / 2, g.y() + h / 2 - w / 2, h, w);
    m_curSize = QSize(h, w);
    m_shownPixmap = m_sourcePixmap.transformed(QTransform().rotate(count * 90), Qt::SmoothTransformation)
                        .scaled(m_curSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_imageLabel->setPixmap(m_shownPixmap);
}

void ImageTool::mousePressEvent(QMouseEvent* event)
{
    const QPoint pointer = mapFromGlobal(event->globalPos());
    if (m_imageLabel->geometry().contains(pointer)) {
        m_labelPressPos = m_imageLabel->pos();
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
    } else {
        // A press beside the picture closes the viewer; the connection to the manager is queued,
        // so the code below still runs on a live object.
        emit sigDeleteImageTool();
        m_rotateCount = 100;
    }
    QWidget::mousePressEvent(event);
}

void ImageTool::mouseMoveEvent(QMouseEvent* event)
{
    // Counted from the press, not from the last event: with the label at (50, 50) and the pointer
    // moved by (20, 10), the new place is (70, 60).
    if (event->buttons() != Qt::NoButton)
        m_imageLabel->move(m_labelPressPos + (event->globalPos() - frameGeometry().topLeft() - m_dragOffset));
    QWidget::mouseMoveEvent(event);
}

void ImageTool::mouseReleaseEvent(QMouseEvent* event)
{
    // Pressing the viewer may have put it in front of the separate tool bar window.
    if (m_imageLabel->geometry().contains(mapFromGlobal(event->globalPos())))
        m_toolButtens->raise();
    QWidget::mouseReleaseEvent(event);
}

void ImageTool::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}

void ImageTool::onToolDownload()
{
    const QString proposed = CScreenShotManager::instance()->screenshotPath() + QLatin1Char('/')
                             + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    const QString caption = tr("Save Image");
    const QString filter = tr("*.jpg;; *.png;; *.bmp");
    QString chosenFilter;
    // The viewer may go while the dialog runs (the network is lost, the classroom closes): the
    // dialog, its child, goes with it, and nothing of the viewer is touched after that.
    const QPointer<ImageTool> self(this);
    QString name;
    if (saveNameAsker()) {
        name = saveNameAsker()(this, caption, proposed, filter, &chosenFilter);
    } else {
        QPointer<QFileDialog> dialog = new QFileDialog(this, caption, proposed, filter);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // exec() runs first, so the pointer test sees a dialog deleted meanwhile; deleting the
        // null pointer below then does nothing.
        if (dialog->exec() == QDialog::Accepted && dialog) {
            name = dialog->selectedFiles().value(0);
            chosenFilter = dialog->selectedNameFilter();
        }
        delete dialog.data();
    }
    if (!self || name.isEmpty())
        return;
    // save() picks the format from the suffix, so the name needs one.
    name = withFilterSuffix(name, chosenFilter.isEmpty() ? QStringLiteral("*.jpg") : chosenFilter);
    // Remembered before saving, so the next proposal starts in this folder even if the save fails.
    CScreenShotManager::instance()->setScreenshotPath(QFileInfo(name).absolutePath());
    // The source is written: full size, without zoom or rotation.
    if (!m_sourcePixmap.save(name)) {
        qWarning() << "==download screenshot image failed";
        toastOnClassroom(tr("failed to save image."));
    }
}
