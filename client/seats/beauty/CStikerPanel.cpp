/*
 * Shows the recent stickers above a grid of all stickers the filter knows, and applies the one
 * that is clicked. The constructor creates the layouts and base widgets, fillContent makes the
 * cells from FaceUnityParams, and the finished page goes into a scroll area. A CStikerBt only
 * reports hovers and clicks; the panel answers by placing the one shared preview label or by
 * setting the sticker. checkedBt points to the cell that carries the selection mark, so the mark
 * is moved through btCheckedState, and a cell must leave checkedBt before it is deleted.
 */
#include "CStikerPanel.h"

#include "CYqYavCore.h"
#include "YqTrackAgent.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

const int kMaxRecent = 5;
// Includes the no-sticker button, which takes the first place of the first row.
const int kGridColumns = 5;
// setChecked swaps these two sheets on the image label; they differ only in the border.
const char kCellStyle[] = "QWidget{background:rgba(255,255,255,0.1);border-radius:4px;}";
const char kCheckedCellStyle[] =
    "QWidget{background:rgba(255,255,255,0.1);border-radius:4px;border:1px solid #EF4C4F;}";

void track(const QString& eventId)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(eventId, QStringLiteral("0090"));
}

} // namespace

CStikerBt::CStikerBt(QWidget* parent)
    : QWidget(parent)
{
    // A cell inside the page's grid: frameless, not a window of its own.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setFixedSize(50, 50);
    label->setAlignment(Qt::AlignCenter);
    // The label fills the whole cell, so hovering is watched on it, in eventFilter.
    label->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(label);
    checkedLabel = new QLabel(this);
    checkedLabel->setObjectName(QStringLiteral("checkedLabel"));
    checkedLabel->setFixedSize(12, 12);
    // Placed by hand and kept out of the layout, so that the badge overlaps the image's top right
    // corner: it spans 37 to 49 of the 50 pixels.
    checkedLabel->move(37, 0);
    checkedLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;border:none;}"));
    checkedLabel->setPixmap(QPixmap(QStringLiteral(":res/images/beauty/checkedBt.png")));
    checkedLabel->hide();
    setStyleSheet(QStringLiteral("CStikerBt{background:transparent;border:none;}"
                                 "QLabel#label{background:rgba(255,255,255,0.1);border-radius:4px;}"));
}

// An icon that cannot be loaded leaves the label as it was. Scaling keeps the proportions, so a
// picture that is not square does not fill the label in one direction.
void CStikerBt::updateImage()
{
    if (!label)
        return;
    const QPixmap pixmap(iconPath);
    if (!pixmap.isNull())
        label->setPixmap(pixmap.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void CStikerBt::setChecked(bool checked)
{
    label->setStyleSheet(QLatin1String(checked ? kCheckedCellStyle : kCellStyle));
    checkedLabel->setVisible(checked);
    if (checked)
        checkedLabel->raise();
}

// Asks isHidden instead of isVisible, because a badge that was switched on must count as checked
// even while the panel itself is not on screen.
bool CStikerBt::isChecked() const
{
    return !checkedLabel->isHidden();
}

// A plain QWidget subclass does not draw its style sheet background by itself; drawing PE_Widget
// through the style does that.
void CStikerBt::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}

bool CStikerBt::event(QEvent* event)
{
    return QWidget::event(event);
}

void CStikerBt::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit sigBtClicked(name);
}

// A sticker without an animation previews its icon through the same signal. Enter and Leave are
// consumed here, so the label itself does not receive them.
bool CStikerBt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == label) {
        if (event->type() == QEvent::Enter) {
            emit sigShowMovie(gifPath.isEmpty() ? iconPath : gifPath);
            event->accept();
            return true;
        }
        if (event->type() == QEvent::Leave) {
            emit sigHideMovie();
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

CStikerPanel::CStikerPanel(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // These two calls come first: the scroll area is built on mainWidget, and the content below
    // uses contentLayout and allStickerLabel.
    initLayout();
    initUi();

    auto* scroll = new QScrollArea(mainWidget);
    scroll->setGeometry(0, 0, mainWidget->width(), mainWidget->height());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setContextMenuPolicy(Qt::NoContextMenu);
    scroll->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea{background:transparent;border:none;}"
        "QScrollBar:vertical{width:6px;background:transparent;}"
        "QScrollBar::handle:vertical{background:rgba(45,60,78,0.14);border-radius:3px;}"
        "QScrollBar::handle:vertical:hover{background:#bababa;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"));
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("stickerContent"));
    content->setStyleSheet(QStringLiteral("QWidget#stickerContent{background:transparent;}"));
    content->setLayout(contentLayout);

    auto* allRow = new QHBoxLayout;
    allRow->setContentsMargins(0, 0, 0, 0);
    allRow->addWidget(allStickerLabel);
    allRow->addStretch();
    contentLayout->addLayout(allRow);
    contentLayout->addSpacing(8);
    // Runs when the grid's title is already in contentLayout; if there are recent stickers,
    // createRecent inserts their section above it.
    fillContent();
    contentLayout->addLayout(gridLayout);
    contentLayout->addStretch();
    scroll->setWidget(content);

    // A child of the panel and not of the scrolled content, so the preview can lie over the cells
    // and does not move when the page scrolls.
    movieLabel = new QLabel(this);
    movieLabel->setFixedSize(102, 136);
    movieLabel->setStyleSheet(QStringLiteral("QLabel{background:#BFBFBF;border-radius:4px;}"));
    movieLabel->hide();
    initStyle();
}

// Once added to contentLayout, the recent row is owned by it and goes with the content, so it may
// be deleted here only while it has no parent.
CStikerPanel::~CStikerPanel()
{
    // Without recent stickers the recent row never joined the page.
    if (recentLayout && !recentLayout->parent())
        delete recentLayout;
}

void CStikerPanel::initLayout()
{
    if (!recentLayout) {
        recentLayout = new QHBoxLayout;
        recentLayout->setContentsMargins(0, 0, 0, 0);
        recentLayout->setSpacing(6);
    }
    if (!gridLayout) {
        gridLayout = new QVBoxLayout;
        gridLayout->setContentsMargins(0, 0, 0, 0);
        gridLayout->setSpacing(6);
    }
    if (!contentLayout) {
        contentLayout = new QVBoxLayout;
        contentLayout->setContentsMargins(15, 0, 15, 15);
        contentLayout->setSpacing(0);
    }
}

void CStikerPanel::initUi()
{
    setFixedSize(304, 260);
    mainWidget = new QWidget(this);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setGeometry(0, 0, width(), height());
    recentLabel = new QLabel(QStringLiteral("最近使用"), mainWidget);
    recentLabel->setObjectName(QStringLiteral("recentLabel"));
    recentLabel->hide();
    allStickerLabel = new QLabel(mainWidget);
    allStickerLabel->setObjectName(QStringLiteral("allLabel"));
}

void CStikerPanel::initStyle()
{
    setStyleSheet(QStringLiteral("QWidget#mainWidget{background:#454545;}"
                                 "QLabel#recentLabel,QLabel#allLabel{font-size:12px;color:rgba(255,255,255,0.5);}"));
}

// Marks the current sticker in one place: pending stays true until a cell is marked, so a sticker
// found among the recent ones is marked there and not again in the grid. Recent names without a
// bundle are left out. Each recent cell is put in front of the earlier ones, so the last name in
// the list is shown first.
void CStikerPanel::fillContent()
{
    // The stretch goes in first; cells are inserted at index 0 and so stay to the left of it.
    recentLayout->addStretch();
    FaceUnity::FaceUnityParams* params = FaceUnity::getFaceUnityParams();
    bool pending = !params->curStickerName.isEmpty();

    for (const QString& name : params->recentlyStickerNameList) {
        const auto it = params->stickerBundles.constFind(name);
        if (it == params->stickerBundles.constEnd())
            continue;
        CStikerBt* cell = createBt(*it);
        if (pending && name == params->curStickerName) {
            curStickerName = name;
            btCheckedState(cell);
            pending = false;
        }
        recentLayoutAddBt(cell, name);
    }

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    nullButton = new QPushButton(this);
    nullButton->setFixedSize(50, 50);
    nullButton->setCursor(Qt::PointingHandCursor);
    nullButton->setFocusPolicy(Qt::NoFocus);
    nullButton->setStyleSheet(QStringLiteral(
        "QPushButton{background:rgba(255,255,255,0.1);border-radius:4px;border-image:url(:res/images/beauty/null.png)}"));
    connect(nullButton, &QPushButton::clicked, this, &CStikerPanel::onNoStickerClicked);
    row->addWidget(nullButton);

    allStickerLabel->setText(QStringLiteral("全部贴纸(%1)").arg(params->stickerBundles.size()));

    // Starts at 1 for the no-sticker button. With 6 stickers, the first row takes 4 and column
    // reaches 5; the fifth sticker closes that row and opens a second one, which gets the
    // remaining 2.
    int column = 1;
    for (auto it = params->stickerBundles.constBegin(); it != params->stickerBundles.constEnd(); ++it) {
        CStikerBt* cell = createBt(*it);
        gridBts.append(cell);
        if (pending && it.key() == params->curStickerName) {
            curStickerName = it.key();
            btCheckedState(cell);
        }
        if (column >= kGridColumns) {
            closeGridRow(row);
            gridLayout->addSpacing(6);
            row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(6);
            column = 0;
        }
        row->addWidget(cell);
        ++column;
    }
    // The last row is still open here, even if it is full. A new row is opened only when another
    // sticker needs it, so no empty row is left at the end.
    closeGridRow(row);
    gridLayout->addStretch();
}

void CStikerPanel::closeGridRow(QHBoxLayout* row)
{
    row->addStretch();
    gridLayout->addLayout(row);
}

// gridLayout also holds spacers and a stretch, whose layout() is null.
int CStikerPanel::gridRowCount() const
{
    int rows = 0;
    for (int i = 0; i < gridLayout->count(); ++i)
        if (gridLayout->itemAt(i)->layout())
            ++rows;
    return rows;
}

// The cell starts as a child of the panel and moves to the content widget once its row is part of
// the page. The lambdas capture the cell itself; their connections end when it is destroyed, so
// the pointer is not used after that.
CStikerBt* CStikerPanel::createBt(const FaceUnity::BundleParam& param)
{
    auto* cell = new CStikerBt(this);
    cell->name = param.name;
    cell->bundlePath = param.bundlePath;
    cell->iconPath = param.iconPath;
    cell->gifPath = param.gifPath;
    cell->caption = param.caption;
    cell->setChecked(false);
    cell->updateImage();
    connect(cell, &CStikerBt::sigShowMovie, this, [this, cell](const QString& path) {
        moviePos(cell);
        showGif(path);
    });
    connect(cell, &CStikerBt::sigHideMovie, this, &CStikerPanel::hideGif);
    connect(cell, &CStikerBt::sigBtClicked, this, [this, cell](const QString& name) { onCellClicked(cell, name); });
    return cell;
}

// A null cell just clears the mark, which is what the no-sticker button needs.
void CStikerPanel::btCheckedState(CStikerBt* cell)
{
    if (checkedBt)
        checkedBt->setChecked(false);
    checkedBt = cell;
    if (checkedBt)
        checkedBt->setChecked(true);
}

bool CStikerPanel::IfRecentHasName(const QString& name) const
{
    for (const CStikerBt* cell : recentBts)
        if (cell->name == name)
            return true;
    return false;
}

void CStikerPanel::recentLayoutAddBt(CStikerBt* cell, const QString& name)
{
    // After the first cell the list is never empty again, because a removal is always followed by
    // an insertion. The title and gaps are therefore created once.
    if (recentBts.isEmpty())
        createRecent();
    if (recentBts.size() >= kMaxRecent) {
        CStikerBt* oldest = recentBts.takeLast();
        // Otherwise the next btCheckedState would call setChecked on a deleted cell.
        if (oldest == checkedBt)
            checkedBt = nullptr;
        recentLayout->removeWidget(oldest);
        delete oldest;
    }
    recentLayout->insertWidget(0, cell);
    recentBts.prepend(cell);
    // After a click curStickerName is already the clicked name, so the mark moves from the grid
    // cell to its new copy in the recent row.
    if (curStickerName == name)
        btCheckedState(cell);
}

// The four insertions build on each other: title at 0, gap at 1, cells at 2, gap at 3. What was in
// the page before is pushed below them.
void CStikerPanel::createRecent()
{
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(recentLabel);
    titleRow->addStretch();
    recentLabel->show();
    contentLayout->insertLayout(0, titleRow);
    contentLayout->insertSpacing(1, 8);
    contentLayout->insertLayout(2, recentLayout);
    contentLayout->insertSpacing(3, 16);
}

// Puts the preview on the side of the cell that has room. With 50 px cells, 6 px gaps and a 15 px
// margin, columns start at 15, 71, 127, 183 and 239. The first three are below 3 * 50 = 150 and
// get the preview on their right; for the fourth it starts at 183 - 102 = 81. Vertically it is
// centred in the panel, whatever row the cell is in.
void CStikerPanel::moviePos(CStikerBt* cell)
{
    if (!cell)
        return;
    const int x = cell->x();
    const int previewX = x < 3 * cell->width() ? x + cell->width() : x - movieLabel->width();
    movieLabel->move(previewX, height() / 2 - movieLabel->height() / 2);
}

// One QMovie serves all cells and is created at the first hover. It is stopped before the file
// name changes, so the previous animation does not run on.
void CStikerPanel::showGif(const QString& path)
{
    if (!movie) {
        movie = new QMovie(this);
        movie->setScaledSize(QSize(102, 136));
        movieLabel->setMovie(movie);
    }
    movie->stop();
    movie->setFileName(path);
    movie->start();
    movieLabel->show();
    movieLabel->raise();
}

void CStikerPanel::hideGif()
{
    if (movie)
        movie->stop();
    movieLabel->hide();
}

// A sticker already in the recent row keeps its place there. Only a name that is not in the row
// adds a cell and may push out the oldest, so a recent cell is never deleted while its own click
// is being handled.
void CStikerPanel::onCellClicked(CStikerBt* cell, const QString& name)
{
    curStickerName = name;
    btCheckedState(cell);
    if (!IfRecentHasName(name)) {
        // The values fill BundleParam by position, so their order must follow that type's fields.
        auto* copy = createBt({cell->name, cell->bundlePath, cell->iconPath, cell->gifPath, cell->caption});
        recentLayoutAddBt(copy, name);
    }
    FaceUnity::FaceUnityParams* params = FaceUnity::getFaceUnityParams();
    // Read before SetSticker, so that it tells whether a sticker was on before this click.
    const bool hadSticker = !params->curStickerName.isEmpty();
    FaceUnity::SetSticker(name);
    if (CYqYavCore::instance()->appConfig.isBeautyOpen) {
        if (!hadSticker)
            track(QStringLiteral("beauty_sticker_open"));
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("beauty_sticker_switch"),
                                                           {{QStringLiteral("type"), name}}, QStringLiteral("0090"));
    }
}

void CStikerPanel::onNoStickerClicked()
{
    btCheckedState(nullptr);
    FaceUnity::SetSticker(QString());
    if (CYqYavCore::instance()->appConfig.isBeautyOpen)
        track(QStringLiteral("beauty_sticker_close"));
}
