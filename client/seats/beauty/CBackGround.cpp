/*
 * Shows FaceUnity's backgrounds as a grid of cells with one cell marked, and applies a click at
 * once. A click goes from the CBackGroundImage to its CBackGroundBt, which adds name and path, and
 * on to the page, which moves the mark, calls FaceUnity::SetBackground and updates the core's
 * virtualBackgroundOn. The grid is filled once, during construction, from the parameter record.
 * isBeautyOpen decides only whether background clicks are tracked; the background is set either
 * way.
 */
#include "CBackGround.h"

#include "BeautySwitch.h"
#include "CYqYavCore.h"
#include "YqTrackAgent.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// Includes the none cell in the first row. Three cells of 80 and two gaps of 15 take 270; the 4 px
// scroll bar makes it 274, which is what 304 leaves after two margins of 15.
const int kColumns = 3;

void track(const QString& eventId)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(eventId, QStringLiteral("0090"));
}

bool beautyOn()
{
    return CYqYavCore::instance()->appConfig.isBeautyOpen;
}

} // namespace

CBackGroundImage::CBackGroundImage(QWidget* parent)
    : QLabel(parent)
{
}

void CBackGroundImage::setImage(const QString& path)
{
    m_image.load(path);
    // Scales to the label's present size, so the geometry must be set first, and a later resize
    // does not rescale. Proportions are not kept: in a cell the picture is stretched to 78 by 62.
    // A failed load leaves a null image, for which paintEvent falls back to QLabel.
    if (!m_image.isNull())
        m_image = m_image.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    update();
}

void CBackGroundImage::paintEvent(QPaintEvent* event)
{
    if (m_image.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // A texture brush tiles from the top left corner; since the image has the label's size, a
    // single tile fills the shape and the corners come out rounded without a mask.
    painter.setBrush(QBrush(m_image));
    painter.setPen(Qt::transparent);
    painter.drawRoundedRect(rect(), 4, 4, Qt::AbsoluteSize);
}

void CBackGroundImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit sigClicked();
}

CBackGroundBt::CBackGroundBt(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(80, 87);
    setAttribute(Qt::WA_TranslucentBackground);
    m_frame = new QLabel(this);
    // One pixel larger on each side than the plate and picture stacked above it, so the red border
    // stays visible around them.
    m_frame->setGeometry(0, 0, 80, 64);
    m_frame->setStyleSheet(QStringLiteral("QLabel{border-radius:4px;border:1px solid #EF4C4F;}"));
    m_frame->hide();
    auto* plate = new QWidget(this);
    plate->setGeometry(1, 1, 78, 62);
    plate->setStyleSheet(QStringLiteral("QWidget{background:rgba(255,255,255,0.1);border-radius:4px;}"));
    m_picture = new CBackGroundImage(this);
    m_picture->setGeometry(1, 1, 78, 62);
    m_picture->setCursor(Qt::PointingHandCursor);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setGeometry(0, 64, 80, 23);
    m_label->setAlignment(Qt::AlignCenter);
    m_checkedLabel = new QLabel(this);
    m_checkedLabel->setObjectName(QStringLiteral("checkedLabel"));
    // 68 + 12 = 80 puts the mark in the top right corner; being created last, it is drawn over the
    // picture.
    m_checkedLabel->setGeometry(68, 0, 12, 12);
    m_checkedLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;border:none;}"));
    m_checkedLabel->setPixmap(QPixmap(QStringLiteral(":res/images/beauty/checkedBt.png")));
    m_checkedLabel->hide();
    setStyleSheet(QStringLiteral("CBackGroundBt{background:transparent;}"
                                 "QLabel#label{font-size:12px;color:rgba(255,255,255,0.5);background:#454545;}"));
    // Name and path are read at click time, so values set after construction count. The caption
    // below the picture does not react.
    connect(m_picture, &CBackGroundImage::sigClicked, this, [this] { emit sigBtClicked(m_name, m_filePath); });
}

void CBackGroundBt::setDisplayName(const QString& text)
{
    m_label->setText(text);
}

QString CBackGroundBt::displayName() const
{
    return m_label->text();
}

void CBackGroundBt::setImage(const QString& path)
{
    if (m_picture)
        m_picture->setImage(path);
}

void CBackGroundBt::setChecked(bool checked)
{
    m_frame->setVisible(checked);
    m_checkedLabel->setVisible(checked);
}

bool CBackGroundBt::isChecked() const
{
    // isVisible() would be false until the whole panel is on screen, but cells are marked while it
    // is still being built; isHidden() reflects just the frame's own hide or show.
    return !m_frame->isHidden();
}

void CBackGroundBt::paintEvent(QPaintEvent*)
{
    // A QWidget subclass does not paint its style sheet background unless its paintEvent draws
    // PE_Widget.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

CBackGround::CBackGround(QWidget* parent)
    : QWidget(parent)
{
    initUi();
    initStyle();
}

void CBackGround::initUi()
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(304, 260);

    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("mainWidget"));
    m_mainWidget->setGeometry(0, 0, width(), height() - 1);
    auto* mainLayout = new QVBoxLayout(m_mainWidget);
    mainLayout->setContentsMargins(15, 0, 15, 0);

    auto* scroll = new QScrollArea(m_mainWidget);
    const QString handle = CYqYavCore::instance()->appConfig.appTheme.textColor3;
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea{border-style:solid;border-top-left-radius:4px;border-top-right-radius:4px;"
                       "background:transparent;}"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setContextMenuPolicy(Qt::NoContextMenu);
    scroll->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    scroll->setWidgetResizable(true);
    scroll->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{width:4px;background:transparent;}"
                       "QScrollBar::handle:vertical{min-height:50px;max-height:50px;border-radius:2px;background:%1;}"
                       "QScrollBar::handle:vertical:hover{background:%2;}"
                       "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
                       "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}")
            .arg(handle, handle));
    auto* content = new QWidget(scroll);
    content->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    m_listLayout = new QVBoxLayout(content);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(10);
    // Needs m_listLayout and may already run onNoneClicked, so whatever that slot uses must exist
    // by now; m_switch does not yet.
    fillContent();
    scroll->setWidget(content);

    auto* line = new QLabel(m_mainWidget);
    line->setObjectName(QStringLiteral("line"));
    line->setStyleSheet(QStringLiteral("QLabel#line{background:rgba(255,255,255,0.1);}"));
    line->setFixedSize(width() - 30, 1);

    auto* switchRow = new QHBoxLayout;
    switchRow->setContentsMargins(0, 0, 0, 0);
    auto* switchLabel = new QLabel(QStringLiteral("低性能模式 "), m_mainWidget);
    switchLabel->setObjectName(QStringLiteral("swithLabel"));
    m_switch = new CSwitchButton(m_mainWidget);
    m_switch->setObjectName(QStringLiteral("faceSwitch"));
    styleBeautySwitch(m_switch);
    // Set before the connect, so that showing the stored mode neither changes nor tracks it.
    m_switch->setToggle(FaceUnity::getFaceUnityParams()->backgroundMode
                        == FaceUnity::SelfDevelopedLowPerformanceBackground);
    connect(m_switch, &CSwitchButton::toggled, this, &CBackGround::onModeToggled);
    switchRow->addWidget(switchLabel, 0, Qt::AlignVCenter);
    switchRow->addWidget(m_switch, 0, Qt::AlignVCenter);
    switchRow->addStretch();

    auto* tips = new QLabel(QStringLiteral("如使用背景引起卡顿，建议开启低性能模式"), m_mainWidget);
    tips->setObjectName(QStringLiteral("tipsLabel"));
    tips->setFixedSize(width(), 18);

    mainLayout->addWidget(scroll);
    mainLayout->addWidget(line, 0, Qt::AlignLeft);
    mainLayout->addLayout(switchRow);
    mainLayout->addWidget(tips);
    mainLayout->addStretch();
}

void CBackGround::initStyle()
{
    m_mainWidget->setStyleSheet(QStringLiteral("QWidget#mainWidget{background:#454545;}"
                                               "QLabel#swithLabel{font-size:14px;color:rgba(255,255,255,0.8);}"
                                               "QLabel#tipsLabel{font-size:12px;color:rgba(255,255,255,0.5);}"));
}

void CBackGround::closeRow(QHBoxLayout* row)
{
    row->addStretch();
    // The cells were created as children of the page; adding their row here moves them into the
    // scroll area's content widget, so that they scroll with it.
    m_listLayout->addLayout(row);
    ++m_rows;
}

void CBackGround::fillContent()
{
    FaceUnity::FaceUnityParams* params = FaceUnity::getFaceUnityParams();
    auto newRow = [] {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(15);
        return row;
    };
    QHBoxLayout* row = newRow();
    m_noneBt = new CBackGroundBt(this);
    m_noneBt->setFilePath(QString());
    m_noneBt->setImage(QStringLiteral(":res/images/beauty/nullbg.png"));
    m_noneBt->setName(QString());
    m_noneBt->setDisplayName(QStringLiteral("无"));
    row->addWidget(m_noneBt);
    connect(m_noneBt, &CBackGroundBt::sigBtClicked, this, &CBackGround::onNoneClicked);

    bool matched = false;
    int column = 1;
    for (auto it = params->backgroundBundles.constBegin(); it != params->backgroundBundles.constEnd(); ++it) {
        CBackGroundBt* cell = createBt(*it);
        // Only the mark is restored; SetBackground and the core's flag are left alone. If two
        // entries share the name, the later one ends up marked.
        if (it->name == params->curBackgroundName && !params->curBackgroundName.isEmpty()) {
            btCheckedState(cell);
            matched = true;
        }
        // Tested before the cell is added, so a full last row is not followed by an empty one.
        // Example with five backgrounds: column starts at 1 after the none cell, two cells bring
        // it to 3, the third opens row two at 0, and the fifth ends there; m_rows is 2.
        if (column >= kColumns) {
            closeRow(row);
            m_listLayout->addSpacing(10);
            row = newRow();
            column = 0;
        }
        row->addWidget(cell);
        ++column;
    }
    closeRow(row);
    m_listLayout->addStretch();
    // Reached when the current name is empty or no longer in the list. Going through the click
    // marks the none cell, clears the filter's background and the core's flag, and tracks a close
    // if beauty is on.
    if (!matched)
        emit m_noneBt->sigBtClicked(QString(), QString());
}

CBackGroundBt* CBackGround::createBt(const FaceUnity::BundleParam& param)
{
    auto* cell = new CBackGroundBt(this);
    cell->setFilePath(param.iconPath);
    cell->setImage(param.iconPath);
    cell->setName(param.name);
    cell->setDisplayName(param.caption);
    // The signal carries only strings, so the cell is captured to tell the slot which widget to
    // mark.
    connect(cell, &CBackGroundBt::sigBtClicked, this,
            [this, cell](const QString& name, const QString&) { onBackgroundClicked(cell, name); });
    m_cells.append(cell);
    return cell;
}

void CBackGround::btCheckedState(CBackGroundBt* cell)
{
    // The old mark goes first, so clicking the selected cell again leaves it marked.
    if (m_selected)
        m_selected->setChecked(false);
    m_selected = cell;
    if (m_selected)
        m_selected->setChecked(true);
}

void CBackGround::onBackgroundClicked(CBackGroundBt* cell, const QString& name)
{
    btCheckedState(cell);
    CYqYavCore* core = CYqYavCore::instance();
    if (beautyOn()) {
        // Has to be read before the flag is set below: beauty_vb_open reports the step from no
        // background to one, while beauty_vb_switch follows every pick, even of the same cell.
        if (!core->virtualBackgroundOn)
            track(QStringLiteral("beauty_vb_open"));
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("beauty_vb_switch"),
                                                           {{QStringLiteral("type"), name}}, QStringLiteral("0090"));
    }
    core->virtualBackgroundOn = true;
    FaceUnity::SetBackground(name);
}

void CBackGround::onNoneClicked()
{
    FaceUnity::SetBackground(QString());
    btCheckedState(m_noneBt);
    CYqYavCore::instance()->virtualBackgroundOn = false;
    if (beautyOn())
        track(QStringLiteral("beauty_vb_close"));
}

void CBackGround::onModeToggled(bool on)
{
    FaceUnity::changeVirtualBackgroundMode(on ? FaceUnity::SelfDevelopedLowPerformanceBackground
                                              : FaceUnity::SelfDevelopedBackground);
    // Tracked whether or not beauty is on, unlike the background clicks.
    track(on ? QStringLiteral("beauty_vb_low_model_open") : QStringLiteral("beauty_vb_low_model_close"));
}
