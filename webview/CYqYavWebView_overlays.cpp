// The overlays of the web view: background, logo, close button, loading and refresh panels.
#include "CYqYavWebView.h"

#include "CYqYavCore.h"
#include "YqYavWebViewSetup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QPushButton>

namespace {

const char kBackgroundStyle[] = "QWidget{background-color:%1;}";
const char kCompactTextStyle[] = "QLabel{background:transparent;font-size:14px;font-weight:500;color:%1;}";
// The radius of 18 is half the 36-pixel side of the compact button, which makes it a circle.
const char kCompactButtonStyle[] = "QPushButton{border-radius:18px;background-color:rgba(0,0,0,0.1);color:%1;}";
// A sheet set on a parent also reaches its children, so the background's QWidget rule would colour
// the labels too; a label's own sheet overrides it.
const char kTransparentLabelStyle[] = "QLabel{background:transparent;}";
const char kTimeoutIconStyle[] =
    "QLabel{background:transparent;border-image:url(:res/images/message/webloadtimeout.png);}";
const char kFailedIconStyle[] =
    "QLabel{background:transparent;border-image:url(:res/images/message/webloadfailed.png);}";

const QSize kCompactPanel(200, 70);
const QSize kWindowLoadingPanel(200, 180);
const QSize kWindowRefreshPanel(250, 300);

QString styled(const char* style, const QString& colour)
{
    return QString::fromLatin1(style).arg(colour);
}

QFont iconFontAt(int pixelSize)
{
    QFont font = YqYavWebView::webViewIconFont();
    font.setPixelSize(pixelSize);
    return font;
}

// The overlays' icon glyphs keep the library's icon family and their pixel size in their own style
// sheet, under the same property as the client's glyph widgets ("yqIconGlyph", the size): the sheet
// of a window the view sits in never reaches them.
QString glyphStyle(const QWidget* button, const QString& style)
{
    // The size is read back from the property, so a later colour change can rebuild the same font
    // rule. A button that never went through makeGlyph has no such property, reads as 0 and keeps
    // its style unchanged.
    const int pixelSize = button->property("yqIconGlyph").toInt();
    if (pixelSize <= 0)
        return style;
    // The first arg fills both places of %1, the second fills %2: size 14 gives a selector for
    // yqIconGlyph="14" and a font-size of 14px.
    return style + QStringLiteral("\n*[yqIconGlyph=\"%1\"] { font-family: \"%2\"; font-size: %1px; }")
                       .arg(pixelSize)
                       .arg(YqYavWebView::webViewIconFont().family());
}

void makeGlyph(QPushButton* button, int pixelSize, const QString& style)
{
    // The property has to be set before glyphStyle runs; otherwise it would read 0 and leave the
    // font rule out.
    button->setProperty("yqIconGlyph", pixelSize);
    button->setFont(iconFontAt(pixelSize));
    button->setStyleSheet(glyphStyle(button, style));
}

QLabel* makeLabel(QWidget* parent, const QRect& geometry, const QString& style, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setStyleSheet(style);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Moves the panel to the middle of the area, or does nothing for a null panel. A 200x70 panel in
// an 800x600 area lands at (300, 265); in an area smaller than the panel the offset turns negative
// and the panel is clipped on both sides.
void centre(QWidget* panel, const QSize& area)
{
    if (panel)
        panel->move((area.width() - panel->width()) / 2, (area.height() - panel->height()) / 2);
}

} // namespace

// Builds the background once, as the parent of all other overlays, so hiding or deleting it takes
// them along. It does not call show(): Qt leaves a child added to an already visible parent
// hidden, so the caller has to show it.
void CYqYavWebView::createBackgroundWidget()
{
    if (m_lpBackground)
        return;
    m_lpBackground = new QWidget(this);
    m_lpBackground->setObjectName(QStringLiteral("webViewBackground"));
    m_lpBackground->setAttribute(Qt::WA_StyledBackground);
    m_lpBackground->setStyleSheet(styled(kBackgroundStyle, m_config.backgroundColor));
    m_lpBackground->setFocusPolicy(Qt::StrongFocus);
    // The view sees the background's events before the background does; removeBackgroundWidget
    // undoes this before it lets the widget go.
    m_lpBackground->installEventFilter(this);
    m_lpBackground->setGeometry(rect());

    if (m_config.showLogo) {
        m_lpLogo = new QLabel(m_lpBackground);
        m_lpLogo->resize(141, 33);
        m_lpLogo->setStyleSheet(CYqYavCore::instance()->isRECRoom()
                                    ? QStringLiteral("QLabel{border-image:url(:res/images/logo_halbrook.png);}")
                                    : QStringLiteral("QLabel{border-image:url(:res/images/logo_yav.png);}"));
    }
    if (!isCompact()) {
        m_lpCloseButton = new QPushButton(m_lpBackground);
        m_lpCloseButton->resize(20, 20);
        makeGlyph(m_lpCloseButton, 14, QStringLiteral(
            "QPushButton{border-style:solid;border-width:0px;color:#999999;background-color:transparent;"
            "background-repeat:no-repeat;}"));
        // The code point lies in Unicode's private use area, so it draws a meaningful sign only in
        // the icon font that makeGlyph has set.
        m_lpCloseButton->setText(QString(QChar(0xE653)));
        // A click on the button leaves the keyboard focus where it was.
        m_lpCloseButton->setFocusPolicy(Qt::NoFocus);
        m_lpCloseButton->setCursor(Qt::PointingHandCursor);
        connect(m_lpCloseButton, &QPushButton::clicked, this, &CYqYavWebView::sigCloseClicked);
    }
    // Placed after the children are created, because layoutOverlays positions only those that
    // exist at the time.
    layoutOverlays();
    m_lpBackground->raise();
}

// Needs the background and does nothing without it or when the panel already exists. The result is
// a running animation, centred in the view, in either the compact or the window form.
void CYqYavWebView::createLoadingWidget()
{
    if (!m_lpBackground || m_lpLoadingWidget)
        return;
    m_lpLoadingWidget = new QWidget(m_lpBackground);
    m_lpLoadingWidget->setObjectName(QStringLiteral("webViewLoading"));
    if (isCompact()) {
        m_lpLoadingWidget->resize(kCompactPanel);
        m_lpLoadingIcon = makeLabel(m_lpLoadingWidget, QRect(85, 0, 30, 30), QLatin1String(kTransparentLabelStyle));
        // The label is the movie's parent because setMovie does not take ownership; this way the
        // movie is deleted together with the panel.
        m_lpLoadingMovie = new QMovie(QStringLiteral(":res/gif/wait.gif"), QByteArray(), m_lpLoadingIcon);
        // Scales the frames to the 30x30 label, which sits at x = 85 because (200 - 30) / 2 = 85.
        m_lpLoadingMovie->setScaledSize(QSize(30, 30));
        m_lpLoadingText = makeLabel(m_lpLoadingWidget, QRect(0, 40, 200, 20),
                                    styled(kCompactTextStyle, m_config.textColor),
                                    QStringLiteral("数据加载中，请稍后..."));
    } else {
        m_lpLoadingWidget->resize(kWindowLoadingPanel);
        m_lpLoadingIcon = makeLabel(m_lpLoadingWidget, QRect(0, 0, 200, 180), QLatin1String(kTransparentLabelStyle));
        // A picture put in the data folder wins; the library ships its own.
        QString animation = CYqYavCore::instance()->getDataPath() + QStringLiteral("/gif/loading.gif");
        if (!QFileInfo::exists(animation))
            animation = QStringLiteral(":res/gif/loading.gif");
        m_lpLoadingMovie = new QMovie(animation, QByteArray(), m_lpLoadingIcon);
        m_lpLoadingText = makeLabel(m_lpLoadingWidget, QRect(0, 180, 200, 20),
                                    styled(kCompactTextStyle, m_config.textColor));
        m_lpLoadingText->hide();
    }
    m_lpLoadingIcon->setMovie(m_lpLoadingMovie);
    m_lpLoadingMovie->start();
    layoutOverlays();
}

// Has the same preconditions as createLoadingWidget. Both forms create the icon, the two texts and
// the button, so showRefreshWidget can use them without null checks.
void CYqYavWebView::createRefreshWidget()
{
    if (!m_lpBackground || m_lpRefreshWidget)
        return;
    m_lpRefreshWidget = new QWidget(m_lpBackground);
    m_lpRefreshWidget->setObjectName(QStringLiteral("webViewRefresh"));
    if (isCompact()) {
        m_lpRefreshWidget->resize(kCompactPanel);
        // The icon takes the same rectangle as the button below, and the second text the same as
        // the first, so both stay hidden in the compact form.
        m_lpRefreshIcon = makeLabel(m_lpRefreshWidget, QRect(82, 0, 36, 36), QLatin1String(kFailedIconStyle));
        m_lpRefreshIcon->hide();
        m_lpRefreshSecondText = makeLabel(m_lpRefreshWidget, QRect(0, 46, 200, 20),
                                          styled(kCompactTextStyle, m_config.textColor));
        m_lpRefreshSecondText->hide();
        m_lpRefreshButton = new QPushButton(m_lpRefreshWidget);
        m_lpRefreshButton->setGeometry(82, 0, 36, 36);
        makeGlyph(m_lpRefreshButton, 24, styled(kCompactButtonStyle, m_config.iconColor));
        m_lpRefreshButton->setText(QString(QChar(0xE6FC)));
        m_lpRefreshText = makeLabel(m_lpRefreshWidget, QRect(0, 46, 200, 20),
                                    styled(kCompactTextStyle, m_config.textColor),
                                    QStringLiteral("加载失败，请点击刷新重试"));
    } else {
        m_lpRefreshWidget->resize(kWindowRefreshPanel);
        m_lpRefreshIcon = makeLabel(m_lpRefreshWidget, QRect(37, 0, 176, 124), QLatin1String(kFailedIconStyle));
        m_lpRefreshText = makeLabel(m_lpRefreshWidget, QRect(0, 134, 250, 20),
                                    QStringLiteral("QLabel{background:transparent;font-size:16px;color:rgba(0,0,0,0.8);}"),
                                    QStringLiteral("网络异常"));
        m_lpRefreshSecondText = makeLabel(m_lpRefreshWidget, QRect(0, 160, 250, 20),
                                          QStringLiteral("QLabel{background:transparent;font-size:14px;color:#999999;}"),
                                          QStringLiteral("请检查网络设置或刷新重试"));
        // This button carries plain text and skips makeGlyph, so it has no yqIconGlyph property.
        m_lpRefreshButton = new QPushButton(QStringLiteral("刷新重试"), m_lpRefreshWidget);
        m_lpRefreshButton->setGeometry(70, 190, 110, 36);
        m_lpRefreshButton->setStyleSheet(QStringLiteral(
            "QPushButton{border-style:solid;background-color:#EF4C4F;border-radius:18px;font-size:16px;"
            "color:rgb(255,255,255);}"));
    }
    m_lpRefreshButton->setCursor(Qt::PointingHandCursor);
    connect(m_lpRefreshButton, &QPushButton::clicked, this, &CYqYavWebView::onBtRefreshClicked);
    layoutOverlays();
}

// Takes down the whole overlay tree and forgets it at once, while the widgets themselves live on
// until the event loop deletes them. A createBackgroundWidget call right afterwards therefore
// builds a fresh set.
void CYqYavWebView::removeBackgroundWidget()
{
    if (!m_lpBackground)
        return;
    QWidget* background = m_lpBackground;
    background->removeEventFilter(this);
    // Drops events still queued for the background. This must come before deleteLater, which
    // itself posts an event to the widget: clearing the queue afterwards would cancel the deletion
    // and leak the tree.
    QCoreApplication::removePostedEvents(background);
    background->hide();
    // Deferred, because the call may come from a click on one of the overlay's own buttons, which
    // must outlive its signal.
    background->deleteLater();
    // The children die with the background, so the pointers to them are cleared too; the other
    // methods take null to mean "not built" and would otherwise touch deleted widgets.
    m_lpBackground = nullptr;
    m_lpCloseButton = nullptr;
    m_lpLogo = nullptr;
    m_lpLoadingWidget = nullptr;
    m_lpLoadingIcon = nullptr;
    m_lpLoadingText = nullptr;
    m_lpLoadingMovie = nullptr;
    m_lpRefreshWidget = nullptr;
    m_lpRefreshIcon = nullptr;
    m_lpRefreshText = nullptr;
    m_lpRefreshSecondText = nullptr;
    m_lpRefreshButton = nullptr;
}

// Swaps the loading panel for the refresh panel and words it for a time-out or a failure. It may
// run repeatedly: the create calls do nothing when their widgets exist.
void CYqYavWebView::showRefreshWidget(bool timedOut)
{
    // With this setting on, no refresh panel appears and overlays already present stay as they
    // are.
    if (CYqYavCore::instance()->appConfig.hideWebLoading)
        return;
    // Comes first, since the next lines use m_lpBackground unchecked and createRefreshWidget
    // returns without building anything when it is null.
    createBackgroundWidget();
    m_lpBackground->show();
    m_lpBackground->raise();
    if (m_lpLoadingWidget)
        m_lpLoadingWidget->hide();
    createRefreshWidget();
    // Icon and texts are set on each call, because a panel kept from an earlier error may still
    // show the other reason.
    m_lpRefreshIcon->setStyleSheet(QLatin1String(timedOut ? kTimeoutIconStyle : kFailedIconStyle));
    if (isCompact()) {
        m_lpRefreshText->setText(timedOut ? QStringLiteral("加载超时，请点击刷新重试")
                                          : QStringLiteral("加载失败，请点击刷新重试"));
        m_lpRefreshSecondText->hide();
        m_lpRefreshIcon->hide();
    } else {
        m_lpRefreshText->setText(timedOut ? QStringLiteral("加载超时") : QStringLiteral("当前网络异常"));
        m_lpRefreshSecondText->setText(timedOut ? QStringLiteral("请点击重新加载")
                                                : QStringLiteral("请检查网络设置或刷新重试"));
    }
    // A panel just created under a visible background is hidden until it is shown explicitly.
    m_lpRefreshWidget->show();
}

void CYqYavWebView::showRefreshWidgetForLoadTimeout()
{
    showRefreshWidget(true);
}

void CYqYavWebView::showRefreshWidgetForLoadFailed()
{
    showRefreshWidget(false);
}

// Fits the background to the view and places whichever overlays exist. Positions come from the
// current size, so it has to run again after a resize or after an overlay is added.
void CYqYavWebView::layoutOverlays()
{
    if (!m_lpBackground)
        return;
    m_lpBackground->setGeometry(rect());
    const int w = width();
    // The logo is 141 wide, so w - 161 leaves 20 pixels on its right: in a view 800 wide it spans
    // 639 to 780. The 20-pixel close button at w - 32 likewise leaves 12.
    if (m_lpLogo)
        m_lpLogo->move(w - 161, 20);
    if (m_lpCloseButton)
        m_lpCloseButton->move(w - 32, 12);
    centre(m_lpLoadingWidget, size());
    centre(m_lpRefreshWidget, size());
}

// Copies the theme colours into m_config first, so that overlays built later pick them up as well,
// then restyles those already there.
void CYqYavWebView::appThemeColorChanged()
{
    const AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    m_config.backgroundColor = theme.color2;
    m_config.iconColor = theme.textColor1;
    m_config.textColor = theme.textColor2;
    applyOverlayColours();
}

void CYqYavWebView::applyOverlayColours()
{
    if (m_lpBackground)
        m_lpBackground->setStyleSheet(styled(kBackgroundStyle, m_config.backgroundColor));
    if (m_lpLoadingWidget && m_lpLoadingText)
        m_lpLoadingText->setStyleSheet(styled(kCompactTextStyle, m_config.textColor));
    if (m_lpRefreshWidget) {
        m_lpRefreshText->setStyleSheet(styled(kCompactTextStyle, m_config.textColor));
        m_lpRefreshButton->setStyleSheet(glyphStyle(m_lpRefreshButton, styled(kCompactButtonStyle, m_config.iconColor)));
    }
}
