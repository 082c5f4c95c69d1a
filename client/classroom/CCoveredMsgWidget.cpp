/*
 * Lays a frameless tool window over the classroom window and shows one state at a time in it: a
 * picture with text and buttons, or an animation. showWidget drives it all: it clears the previous
 * view, sets size, content and button signals for the new kind, then applies the theme, places the
 * cover and shows it. The two views are built on first use and reused afterwards. Button clicks
 * only leave as signals, so whoever owns the cover decides what quitting, refreshing or logging in
 * again does.
 */
#include "CCoveredMsgWidget.h"

#include "CMediaPlayerManager.h"
#include "CSmoothImageLabel.h"
#include "CYqYavCore.h"
#include "ClassroomResources.h"
#include "OutsideClose.h"
#include "YavClientGlobal.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives a button its size and mouse behaviour but no look; the style comes from the caller or from
// appThemeColorChanged. NoFocus keeps a click from taking the keyboard focus.
QPushButton* viewButton(QWidget* parent, const QSize& size)
{
    auto* button = new QPushButton(parent);
    button->setFixedSize(size);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The 22px radius is half the 44px button height, which gives fully round ends. It is only the
// first look of the animation button: appThemeColorChanged replaces it with the theme's filled
// style.
const QString kFilledRed = QStringLiteral(
    "QPushButton{border:0px solid #EF4C4F;border-radius:22px;background-color:#EF4C4F;font-size:16px;color:#FFFFFF;}");

} // namespace

// With Qt::Tool the cover is a window of its own although it has a parent. The parent still owns
// it, but it is placed in global coordinates and does not move along with the parent, hence
// posChange.
CCoveredMsgWidget::CCoveredMsgWidget(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_window(parent)
{
    classroomresources::init();
    // No effect on Linux: tool windows show whether or not the application is active.
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    // Lets the window below show through, which the almost transparent Reconnecting background
    // depends on.
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("CCoveredMsgWidget"));

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_mainBgWidget = new QWidget(this);
    m_mainBgWidget->setObjectName(QStringLiteral("mainBgWidget"));
    outer->addWidget(m_mainBgWidget);
    // Both views go into this layout, and a hidden one takes no room in it, so the view on show is
    // centred as long as the other is hidden.
    m_bgLayout = new QHBoxLayout(m_mainBgWidget);
    m_bgLayout->setContentsMargins(0, 0, 0, 0);

    m_btBack = new QPushButton(m_mainBgWidget);
    m_btBack->setObjectName(QStringLiteral("btCoveredBack"));
    // Placed by hand and kept out of m_bgLayout, so it stays in the corner whichever view is shown
    // and does not push the view off centre.
    m_btBack->setGeometry(15, 15, 20, 20);
    m_btBack->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;border-style:solid;border-width:0px;background-image:url(:res/images/back.png);"
        "background-repeat:no-repeat;}"));
    m_btBack->setFocusPolicy(Qt::NoFocus);
    m_btBack->setCursor(Qt::PointingHandCursor);
    YavClientGlobal::setWidgetOpacity(m_btBack, 0.6f);
    connect(m_btBack, &QPushButton::clicked, this, &CCoveredMsgWidget::sigBack);
    m_btBack->hide();
    // Closed from outside, the cover goes back as its back button does; a cover without one stays.
    OutsideClose::pressButton(this, {m_btBack});
}

// Builds the picture, the two text lines and the button row once; later calls return at once. The
// labels and buttons exist only after this, so other code tests m_textWidget before touching them.
void CCoveredMsgWidget::createTextWidget()
{
    if (m_textWidget)
        return;
    m_textWidget = new QWidget(m_mainBgWidget);
    m_textWidget->setObjectName(QStringLiteral("coveredTextView"));
    m_textWidget->setFixedSize(266, 334);
    m_bgLayout->addWidget(m_textWidget);

    m_pictureLabel = new QLabel(m_textWidget);
    m_pictureLabel->setGeometry(13, 24, 240, 190);
    m_titleLabel = new QLabel(m_textWidget);
    m_titleLabel->setGeometry(0, 214, 266, 18);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_subtitleLabel = new QLabel(m_textWidget);
    m_subtitleLabel->setGeometry(0, 234, 266, 18);
    m_subtitleLabel->setAlignment(Qt::AlignCenter);
    YavClientGlobal::setWidgetOpacity(m_subtitleLabel, 0.5f);

    auto* row = new QWidget(m_textWidget);
    row->setGeometry(0, 285, 266, 44);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Left button, spacer and right button take 110 + 20 + 110 = 240 of the 266 pixels, and the
    // stretches leave 13 on each side, in line with the picture above.
    m_btLeft = viewButton(row, QSize(110, 44));
    m_spacerLabel = new QLabel(row);
    m_spacerLabel->setFixedSize(20, 44);
    m_btRight = viewButton(row, QSize(110, 44));
    layout->addStretch();
    layout->addWidget(m_btLeft);
    layout->addWidget(m_spacerLabel);
    layout->addWidget(m_btRight);
    layout->addStretch();
}

// Builds the animation view once, like createTextWidget. m_btAnimation, m_movie and m_textLabel
// all exist exactly when m_animationWidget does, so a test of that one pointer covers them.
void CCoveredMsgWidget::createAnimationWidget()
{
    if (m_animationWidget)
        return;
    m_animationWidget = new QWidget(m_mainBgWidget);
    m_animationWidget->setObjectName(QStringLiteral("coveredAnimationView"));
    m_animationWidget->setFixedSize(316, 336);
    // appThemeColorChanged sets a background for all widgets below the panel; this nearer rule
    // overrides it for the animation view and its children.
    m_animationWidget->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    m_bgLayout->addWidget(m_animationWidget);

    auto* column = new QVBoxLayout(m_animationWidget);
    auto* labelRow = new QHBoxLayout();
    m_animationLabel = new CSmoothImageLabel(m_animationWidget);
    labelRow->addStretch();
    labelRow->addWidget(m_animationLabel);
    labelRow->addStretch();
    column->addLayout(labelRow);

    m_buttonRow = new QWidget(m_animationWidget);
    m_buttonRow->setFixedSize(316, 44);
    auto* buttons = new QHBoxLayout(m_buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_btAnimation = viewButton(m_buttonRow, QSize(110, 44));
    m_btAnimation->setStyleSheet(kFilledRed);
    buttons->addStretch();
    buttons->addWidget(m_btAnimation);
    buttons->addStretch();
    m_buttonRow->hide();
    column->addWidget(m_buttonRow);

    m_textLabel = new QLabel(m_animationWidget);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setStyleSheet(
        QStringLiteral("QLabel{font-size:14px;color:%1;}").arg(CYqYavCore::instance()->appConfig.appTheme.textColor1));
    column->addWidget(m_textLabel);
    column->addStretch();

    // The file named here is only a starting value; playAnimation sets the real one before the
    // movie first runs.
    m_movie = new QMovie(QStringLiteral(":res/gif/enterclass.gif"), QByteArray(), m_animationWidget);
    m_animationLabel->setMovie(m_movie);
}

// Must run before a caller touches the text view's buttons, because it creates them if needed.
// Colours are read from the theme at each call, so a view built under another theme is shown in
// the current one.
void CCoveredMsgWidget::showTextView(const QString& picture, const QString& title, const QString& subtitle)
{
    createTextWidget();
    const AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    m_pictureLabel->setStyleSheet(
        QStringLiteral("QLabel{border-image:url(%1);background-repeat:no-repeat;}").arg(picture));
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{font-size:14px;color:%1;}").arg(theme.textColor1));
    m_subtitleLabel->setStyleSheet(QStringLiteral("QLabel{font-size:12px;color:%1;}").arg(theme.textColor2));
    m_titleLabel->setText(title);
    m_subtitleLabel->setText(subtitle);
    m_textWidget->show();
}

void CCoveredMsgWidget::playAnimation(const QString& file, const QSize& size)
{
    createAnimationWidget();
    m_animationLabel->setFixedSize(size);
    // QMovie::start does nothing to a movie that is already running, so it is stopped first; the
    // new file then begins at its first frame. The scaled size is set before the start so that the
    // first frame already fits the label.
    m_movie->stop();
    m_movie->setFileName(file);
    m_movie->setScaledSize(size);
    m_textLabel->setStyleSheet(
        QStringLiteral("QLabel{font-size:14px;color:%1;}").arg(CYqYavCore::instance()->appConfig.appTheme.textColor1));
    m_movie->start();
    m_animationWidget->show();
}

// Switches the cover to another kind. Everything the last kind left behind is undone first, so
// each case below only sets up what it needs and may follow any other kind.
void CCoveredMsgWidget::showWidget(CCoveredMsgWidget::WidgetType type, const QString& text)
{
    qDebug().noquote() << "CCoveredMsgWidget::showWidget-" + QString::number(type);
    // Once a kind that isFinal accepts is on show, later calls are ignored, Hide included, so a
    // late network state cannot replace it. Without a window there is nothing to cover.
    if (!m_window || isFinal(m_type))
        return;
    m_type = type;
    m_btBack->hide();
    if (m_animationWidget) {
        // Drops the connections made for the last kind. They would otherwise add up: after
        // LoadFailed and then TooEarly, one click on the right button would send both
        // sigRefreshClass and sigQuitClass.
        disconnect(m_btAnimation, &QPushButton::clicked, this, nullptr);
        m_animationWidget->hide();
        m_movie->stop();
    }
    if (m_textWidget) {
        m_textWidget->hide();
        disconnect(m_btLeft, &QPushButton::clicked, this, nullptr);
        disconnect(m_btRight, &QPushButton::clicked, this, nullptr);
    }

    CYqYavCore* core = CYqYavCore::instance();
    const AppTheme& theme = core->appConfig.appTheme;
    const QSize full = m_window->size();
    // Kinds sized with this leave the window's top strip free. In a window of 1000 by 700 with a
    // banner of 40, the cover is 1000 by 660.
    const QSize belowTitle(full.width(), full.height() - core->uiMetrics.bannerHeight);
    // The text kinds that end the lesson show only the right button.
    auto rightButtonOnly = [this](const QString& label, void (CCoveredMsgWidget::*signal)()) {
        // The spacer has to go together with the left button. Alone, the right button sits centred
        // with 78 pixels on each side; with the 20-pixel spacer still there it would start at 88.
        m_btLeft->hide();
        m_spacerLabel->hide();
        m_btRight->setText(label);
        m_btRight->show();
        connect(m_btRight, &QPushButton::clicked, this, signal);
    };
    const QString quitText = QStringLiteral("退出课堂");

    switch (type) {
    case Hide:
        // The views are already hidden and their buttons disconnected above. Returning here skips
        // the show() at the end, which would bring the cover back.
        hide();
        return;
    case TooEarly:
        setFixedSize(full);
        m_btBack->show();
        showTextView(theme.timeImage, QStringLiteral("太早了，老师还没来"), QStringLiteral("先去预习下吧"));
        rightButtonOnly(quitText, &CCoveredMsgWidget::sigQuitClass);
        break;
    case LoginExpired:
        setFixedSize(full);
        m_btBack->show();
        showTextView(theme.socketFailedImage, QStringLiteral("登录过期"), QStringLiteral("请重新登录"));
        rightButtonOnly(QStringLiteral("重新登录"), &CCoveredMsgWidget::sigReLogin);
        break;
    case ChosenLessonEnded:
        setFixedSize(full);
        m_btBack->show();
        showTextView(theme.timeImage, QStringLiteral("该课程已结束"), QStringLiteral("请选择其他课程"));
        rightButtonOnly(quitText, &CCoveredMsgWidget::sigQuitClass);
        break;
    case LessonEnded:
        setFixedSize(full);
        m_btBack->show();
        showTextView(theme.timeImage, QStringLiteral("课程已结束"), QString());
        rightButtonOnly(quitText, &CCoveredMsgWidget::sigQuitClass);
        break;
    case LessonEndAnimation:
        setFixedSize(full);
        playAnimation(classroomresources::dataFile(QStringLiteral("/gif/endlesson.gif")), QSize(316, 175));
        // The label may still be visible from EnteringClassroom. It is hidden after playAnimation
        // because that call creates it when this is the first animation shown.
        m_textLabel->hide();
        m_btAnimation->setText(quitText);
        connect(m_btAnimation, &QPushButton::clicked, this, &CCoveredMsgWidget::sigQuitClass);
        m_buttonRow->show();
        CMediaPlayerManager::instance()->closeMicroVideoInClassRoom();
        break;
    // Offers no button at all, not even the back button, so the cover stays until another
    // showWidget call replaces or hides it.
    case NoNetwork:
        setFixedSize(belowTitle);
        showTextView(theme.noNetworkImage, QStringLiteral("当前网络不可用"), QStringLiteral("请检查网络设置"));
        m_btLeft->hide();
        m_spacerLabel->hide();
        m_btRight->hide();
        CMediaPlayerManager::instance()->closeVideoMediaInClassRoom();
        CMediaPlayerManager::instance()->closeMicroVideoInClassRoom();
        break;
    case LoadFailed:
        // Only as wide as the content area. The cover is aligned to the window's left edge, so
        // whatever lies to the right of that width stays visible and usable.
        setFixedSize(core->uiMetrics.contentWidth, belowTitle.height());
        showTextView(theme.socketFailedImage, QStringLiteral("加载失败"), QStringLiteral("请刷新课堂或退出重进"));
        m_btLeft->setText(quitText);
        m_btLeft->show();
        m_spacerLabel->show();
        m_btRight->setText(QStringLiteral("刷新课堂"));
        m_btRight->show();
        connect(m_btLeft, &QPushButton::clicked, this, &CCoveredMsgWidget::sigQuitClass);
        connect(m_btRight, &QPushButton::clicked, this, &CCoveredMsgWidget::sigRefreshClass);
        CMediaPlayerManager::instance()->closeVideoMediaInClassRoom();
        CMediaPlayerManager::instance()->closeMicroVideoInClassRoom();
        break;
    // Unlike NoNetwork and LoadFailed, this kind does not ask the media players to close.
    case Reconnecting:
        setFixedSize(belowTitle);
        playAnimation(QStringLiteral(":res/gif/reconnecting.gif"), QSize(200, 200));
        // The reconnecting view shows its animation alone; the text is kept for it.
        m_textLabel->setText(text.isEmpty() ? QStringLiteral("网络异常，正在重连...") : text);
        m_textLabel->hide();
        m_buttonRow->hide();
        break;
    case EnteringClassroom:
        setFixedSize(full);
        m_btBack->show();
        playAnimation(QStringLiteral(":res/gif/enterclass.gif"), QSize(316, 200));
        m_textLabel->setText(QStringLiteral("正在进入课堂..."));
        m_textLabel->show();
        m_buttonRow->hide();
        break;
    case GoingToGroupRoom:
        setFixedSize(full);
        // The student's own animation goes with the picture background chosen in
        // appThemeColorChanged; the two conditions must stay the same.
        if (core->isSelfStudent())
            playAnimation(QStringLiteral(":res/gif/entergroup.gif"), QSize(215, 175));
        else
            playAnimation(QStringLiteral(":res/gif/enterclass.gif"), QSize(316, 200));
        m_textLabel->setText(text.isEmpty() ? QStringLiteral("正在前往小组教室...") : text);
        m_textLabel->show();
        m_buttonRow->hide();
        break;
    // No size is set here, so the cover keeps the one from the kind before.
    default:
        // An unknown kind shows the background alone.
        break;
    }
    // The order matters: the theme step needs m_type and the views set up above, and posChange
    // compares heights, so it needs the new size. Both come before show(), so the cover does not
    // appear in its old place or colours.
    appThemeColorChanged();
    posChange();
    show();
    raise();
}

// Puts the cover back over the window; it has to be called whenever the window moves, as a
// separate window does not follow by itself.
void CCoveredMsgWidget::posChange()
{
    if (!m_window)
        return;
    const int title = CYqYavCore::instance()->uiMetrics.bannerHeight;
    // Tells from the heights whether the cover leaves the banner free. With a window 700 high and
    // a banner of 40, a cover of 660 gives 700 > 664 and moves down by 40, while a full cover
    // gives 700 > 704, which is false, and starts at the top. This holds while the banner is more
    // than 4 pixels high.
    const QPoint offset = m_window->height() > height() + 4 ? QPoint(0, title) : QPoint(0, 0);
    move(m_window->mapToGlobal(offset));
}

// Restyles the panel and whichever views exist. The background depends on m_type, so showWidget
// sets that first.
void CCoveredMsgWidget::appThemeColorChanged()
{
    const AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    if (m_type == GoingToGroupRoom && CYqYavCore::instance()->isSelfStudent()) {
        // The name in the selector limits the picture to the panel itself; a plain QWidget rule
        // would draw it again in each child.
        m_mainBgWidget->setStyleSheet(
            QStringLiteral("QWidget#mainBgWidget{border-image:url(:/res/images/background/bg_entergroup.png);}"));
    } else {
        // The reconnecting layer is nearly transparent but still takes the mouse.
        const QString colour = m_type == Reconnecting ? QStringLiteral("rgba(255,255,255,0.01)") : theme.color1;
        m_mainBgWidget->setStyleSheet(QStringLiteral("QWidget{background-color:%1;}").arg(colour));
    }
    // The buttons are created with their views, so before the first text or animation kind there
    // is nothing to style.
    if (m_textWidget) {
        m_btLeft->setStyleSheet(theme.buttonOutlineStyle);
        m_btRight->setStyleSheet(theme.buttonFilledStyle);
    }
    if (m_animationWidget)
        m_btAnimation->setStyleSheet(theme.buttonFilledStyle);
}
