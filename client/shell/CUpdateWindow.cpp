/*
 * Builds a frameless window with two panels in the same place, one for the release notes and one
 * for a failure, and fits its height to the panel being shown. The constructor creates both;
 * showContentWidget() and showAbnormalWidget() then switch between them. Clicks leave as signals:
 * both cancel buttons and the close glyph share one slot, while update and retry have signals of
 * their own. The window is placed once, at construction, and can afterwards be dragged by its top
 * strip.
 */
#include "CUpdateWindow.h"

#include "OutsideClose.h"
#include "YavClientGlobal.h"
#include "YqDialogStyle.h"
#include "YqTrackAgent.h"
#include "YqUrlOpener.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

#include <algorithm>


// The panels and the close glyph hang on m_mainWidget, the body drawn 10 px inside the translucent
// window. The heights set here are provisional: showContentWidget() computes them from the length
// of the notes.
CUpdateWindow::CUpdateWindow(const QString& content, bool forced, QWidget* parent, bool modal)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_forced(forced)
{
    setFixedSize(380, 430);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    // close() deletes the window, so it has to be created with new, and whoever keeps a pointer to
    // it needs a guarded one.
    setAttribute(Qt::WA_DeleteOnClose);
    if (modal)
        setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Halbrook Yavel"));
    setWindowIcon(QIcon(QStringLiteral(":res/images/update/YqYavClient.ico")));

    m_mainWidget = YqDialogStyle::makeBody(this, QStringLiteral("MainWidget"),
                                           QStringLiteral("QWidget{border-radius:10px;background-color:rgb(255,255,255);}"),
                                           QRect(10, 10, 360, 410));

    m_contentPanel = new QWidget(m_mainWidget);
    m_contentPanel->setGeometry(0, 0, 360, 400);
    auto* band = new QWidget(m_contentPanel);
    band->setGeometry(0, 0, 360, 40);
    band->setStyleSheet(QStringLiteral("QWidget{border-radius:8px;background-color:rgb(255,0,0);}"));
    auto* banner = new QWidget(m_contentPanel);
    banner->setGeometry(0, 0, 360, 166);
    banner->setStyleSheet(QStringLiteral("QWidget{border-image:url(:res/images/update/updatebg.png);}"));

    m_notes = new QTextEdit(m_contentPanel);
    m_notes->setGeometry(20, 180, 320, 100);
    m_notes->setStyleSheet(QStringLiteral(
        "QTextEdit{border-style:solid;border-width:0px;font-size:14px;color:#333333;background:transparent;}"));
    m_notes->setReadOnly(true);
    m_notes->setContentsMargins(0, 0, 0, 0);
    m_notes->horizontalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar:horizontal{height:0px;width:0px;}"));
    m_notes->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{border-style:solid;border-width: 0px;width:5px;background-color:transparent;}"
        "QScrollBar::handle:vertical{padding:0px 0px 0px 0px;margin:0px 0px 0px 0px;border-style:solid;"
        "border-width: 0px;border-radius:2px;width:5px;height:50px;background:rgb(232,232,232);}"
        "QScrollBar::handle:vertical:hover{background:rgb(232,232,232);}"
        "QScrollBar::add-page:vertical{background:transparent;}"
        "QScrollBar::sub-page:vertical{background:transparent;}"
        "QScrollBar::add-line:vertical {height: 0px;}"
        "QScrollBar::sub-line:vertical {height: 0px;}"));

    // A forced update leaves one button, centred at (360 - 110) / 2 = 125. Otherwise the pair
    // stands at 60 and 190 with 20 px between them.
    m_cancel = YqDialogStyle::makeButton(m_contentPanel, YqDialogStyle::Outline, QStringLiteral("取消"), QRect(60, 339, 110, 36));
    m_update = YqDialogStyle::makeButton(m_contentPanel, YqDialogStyle::Filled, QStringLiteral("立即更新"),
                          QRect(forced ? 125 : 190, 339, 110, 36));
    m_cancel->setVisible(!forced);

    m_errorPanel = new QWidget(m_mainWidget);
    m_errorPanel->setGeometry(0, 0, 360, 218);
    m_errorPanel->hide();
    auto* errorTitle = new QLabel(QStringLiteral("更新异常"), m_errorPanel);
    errorTitle->setGeometry(10, 30, 340, 25);
    errorTitle->setStyleSheet(QStringLiteral("QLabel{font-size:18px;font-weight:500;color:#333333;}"));
    errorTitle->setAlignment(Qt::AlignCenter);
    m_errorMessage = new QLabel(m_errorPanel);
    m_errorMessage->setGeometry(10, 65, 340, 100);
    m_errorMessage->setStyleSheet(QStringLiteral("QLabel{font-size:16px;font-weight:400;color:#666666;}"));
    m_errorMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_errorMessage->setWordWrap(true);
    // Rich text makes the browser link clickable, but it also means that text inserted into the
    // message has to be escaped first.
    m_errorMessage->setTextFormat(Qt::RichText);
    m_errorCancel = YqDialogStyle::makeButton(m_errorPanel, YqDialogStyle::Outline, QStringLiteral("取消"), QRect(60, 157, 110, 36));
    m_retry = YqDialogStyle::makeButton(m_errorPanel, YqDialogStyle::Filled, QStringLiteral("重新更新"), QRect(190, 157, 110, 36));

    // Created after both panels, so it is stacked above them. The error panel has its own cancel
    // button, and showAbnormalWidget() hides the glyph.
    m_close = YqDialogStyle::makeCloseGlyph(m_mainWidget, QStringLiteral("QPushButton{background:transparent;color:#FFFFFF}"));
    m_close->setObjectName(QStringLiteral("UpdateCloseGlyph"));
    m_cancel->setObjectName(QStringLiteral("UpdateCancel"));
    m_update->setObjectName(QStringLiteral("UpdateNow"));
    m_notes->setObjectName(QStringLiteral("UpdateNotes"));
    m_contentPanel->setObjectName(QStringLiteral("UpdateContentPanel"));
    m_errorPanel->setObjectName(QStringLiteral("UpdateErrorPanel"));
    m_errorMessage->setObjectName(QStringLiteral("UpdateErrorMessage"));
    m_errorCancel->setObjectName(QStringLiteral("UpdateErrorCancel"));
    m_retry->setObjectName(QStringLiteral("UpdateRetry"));

    // The parent's screen (the first one without a parent), with its origin.
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QScreen* screen = parent && parent->screen() ? parent->screen() : screens.isEmpty() ? nullptr : screens.first();
    move(placement(parent, screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080)));

    m_notes->setText(content); // plain or rich text, as Qt detects it
    // Has to follow setText(), which replaces the document's blocks and their formats with them.
    setTextEditLineHeight();

    connect(m_cancel, &QPushButton::clicked, this, &CUpdateWindow::onBtCancelUpdateClicked);
    connect(m_close, &QPushButton::clicked, this, &CUpdateWindow::onBtCancelUpdateClicked);
    connect(m_update, &QPushButton::clicked, this, &CUpdateWindow::onBtUpdateClicked);
    connect(m_errorCancel, &QPushButton::clicked, this, &CUpdateWindow::onBtCancelUpdateClicked);
    connect(m_retry, &QPushButton::clicked, this, &CUpdateWindow::sigRetryUpdate);
    connect(m_errorMessage, &QLabel::linkActivated, this, &CUpdateWindow::openUrl);
    // Closed from outside, the window cancels as its close glyph (or the error page's cancel) does.
    OutsideClose::pressButton(this, {m_close, m_errorCancel});
}

// 180 and 205 are half of the 360 by 410 body. Take an available area at (0, 25) of 1440 by 875
// and a parent at (200, 100) of 1000 by 700: the origin is (200, 75), x = 200 + 500 - 180 = 520
// and y = 75 + 350 - 205 = 220. Both are within the limits 1070 and 465, so the result is (520,
// 245).
QPoint CUpdateWindow::placement(const QWidget* parent, const QRect& available)
{
    if (parent) {
        // The limits in the screen's own coordinates.
        const QPoint origin = parent->mapToGlobal(QPoint(0, 0)) - available.topLeft();
        const int x = origin.x() + parent->width() / 2 - 180;
        const int y = origin.y() + parent->height() / 2 - 205;
        if (x >= 0 && x <= available.width() - 370 && y >= 0 && y <= available.height() - 410)
            return QPoint(x, y) + available.topLeft();
    }
    // Reached without a parent, or when the place over it breaks a limit: the centre of the
    // available area, (540, 257) for the area in the example above.
    return QPoint(available.width() / 2 - 180, available.height() / 2 - 205) + available.topLeft();
}

// Adds 10 px between the lines of each block. The format is read from the block and written back
// with one change, so its other properties are kept.
void CUpdateWindow::setTextEditLineHeight()
{
    QTextDocument* document = m_notes->document();
    QTextCursor cursor = m_notes->textCursor();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.setLineHeight(10, QTextBlockFormat::LineDistanceHeight);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
        m_notes->setTextCursor(cursor);
    }
}

void CUpdateWindow::showContentWidget()
{
    m_errorPanel->hide();
    m_close->show();
    // Setting the text width first makes size() give the height of the wrapped text. Notes 180 px
    // tall give h = 190, so the panel gets 445 and the window 465. Short notes still get 155, and
    // beyond 245 the text scrolls.
    m_notes->document()->setTextWidth(m_notes->viewport()->width());
    const int h = std::clamp(static_cast<int>(m_notes->document()->size().height() + 10), 155, 245);
    m_notes->setGeometry(20, 180, 320, h);
    m_contentPanel->setFixedHeight(h + 255);
    m_contentPanel->show();
    // The buttons end 25 px above the panel's bottom. For h = 190 that is 445 - 36 - 25 = 384,
    // just below the notes, which end at 370. Half is 180, so cancel goes to 60 and update to 190,
    // or to 125 when forced.
    const int buttonY = m_contentPanel->height() - m_cancel->height() - 25;
    const int half = m_contentPanel->width() / 2;
    m_cancel->move(half - m_cancel->width() - 10, buttonY);
    m_update->move(m_forced ? half - m_update->width() / 2 : half + 10, buttonY);
    setFixedHeight(h + 275);
    m_mainWidget->setFixedHeight(h + 255);
}

// Shrinks the window to the 218 px error panel plus the two 10 px margins; showContentWidget()
// undoes this before a new try. An empty code or address simply leaves its part out of the
// message.
void CUpdateWindow::showAbnormalWidget(const QString& code, const QString& url)
{
    m_contentPanel->hide();
    m_close->hide();
    m_errorPanel->show();
    setFixedHeight(238);
    m_mainWidget->setFixedHeight(218);
    QString text = QStringLiteral("非常抱歉，更新不成功，您可重新尝试更新哦");
    if (!code.isEmpty())
        text += QStringLiteral("(") + code.toHtmlEscaped() + QStringLiteral(")");
    if (!url.isEmpty()) {
        // The address comes from the server: quoted and escaped, so it stays one link.
        text += QStringLiteral("<a href = \"%1\">点击这里使用浏览器打开</a>").arg(url.toHtmlEscaped());
    }
    m_errorMessage->setText(text);
}

void CUpdateWindow::onBtCancelUpdateClicked()
{
    emit sigCancelUpdate();
    // Uses no member, so the tracking does not depend on what the signal's receiver has done with
    // the window.
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("update_cancel"), QStringLiteral("0090"));
}

void CUpdateWindow::onBtUpdateClicked()
{
    emit sigStartUpdate();
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("update_btn"), QStringLiteral("0090"));
}

// Following the link also reports a wish to quit, because the update goes on in the browser.
void CUpdateWindow::openUrl(const QString& url)
{
    YqUrlOpener::open(QUrl(url));
    emit sigQuitApp(true);
}

void CUpdateWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The offset runs from the window's corner to the cursor. With the window at (300, 200), a
        // press at (350, 230) gives (50, 30); 30 is below 40 + 10, the title height plus the
        // transparent margin, so a drag starts. Moving to (400, 260) then puts the window at (350,
        // 230).
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
        if (m_dragOffset.y() < m_titleHeight + 10)
            m_dragging = true;
    }
    QWidget::mousePressEvent(event);
}

void CUpdateWindow::mouseMoveEvent(QMouseEvent* event)
{
    // A press below the strip records an offset too but leaves m_dragging unset, so it moves
    // nothing. The y of -1 is the value before the first press.
    if ((event->buttons() & Qt::LeftButton) && m_dragging && m_dragOffset.y() != -1
        && m_dragOffset.y() < m_titleHeight + 10)
        move(event->globalPos() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void CUpdateWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // The offset stays as it was; clearing the flag is what ends the drag.
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
