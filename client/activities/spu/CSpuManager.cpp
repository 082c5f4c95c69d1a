/*
 * Creates, places and closes the goods widgets of the classroom: the setting popup, the shop
 * window, the tool at the courseware's left edge and the goods box beside that tool. The
 * courseware rectangle is the shared state behind the last two: each change is stored first, then
 * limits the tool, then moves the box. The box takes its position from the tool, so the tool has
 * to be placed before it.
 */
#include "CSpuManager.h"

#include "CSocketControl.h"
#include "CSpuGoodsBoxWidget.h"
#include "CSpuSettingWidget.h"
#include "CSpuShopWindowWidget.h"
#include "CSpuToolWidget.h"
#include "CWebViewRectManager.h"
#include "CYqYavCore.h"
#include "OpenBox.h"
#include "YqTrackAgent.h"

#include <QCursor>
#include <QDebug>

#include <algorithm>

namespace {
constexpr int kShopWindowWidth = 650;
constexpr int kShopWindowHeight = 560;
constexpr int kGoodsBoxWidth = 420;
constexpr int kGoodsBoxHeight = 390;

// May be null; openSpuSettingWidget and openShopwindowWebView then skip the placement that needs
// the parent.
QWidget* classroomWindow()
{
    return qobject_cast<QWidget*>(CYqYavCore::instance()->classroomWindow.data());
}
} // namespace

CSpuManager* CSpuManager::instance()
{
    static CSpuManager manager;
    return &manager;
}

// Rectangle changes arrive only from the first instance() call on.
CSpuManager::CSpuManager()
{
    CWebViewRectManager::instance()->registerObserver(this);
}

CSpuManager::~CSpuManager()
{
    CWebViewRectManager::instance()->unregisterObserver(this);
}

void CSpuManager::coursewareChangeRect(const QRect& rect)
{
    m_coursewareRect = rect;
    updateSpuToolLimitRect();
    updateGoodsboxWebViewPos();
}

void CSpuManager::openSpuSettingWidget(const QRect& buttonRect)
{
    QWidget* parent = classroomWindow();
    if (!m_setting)
        m_setting = new SettingWidget(parent);
    m_setting->setBtSpuSettingSwitch(m_goodsSwitch);
    // Shown before it is measured, since a widget not yet shown may not have its final size.
    m_setting->show();

    // Centred on the button, then pulled in at the right. With a button at 500, 60 wide, and a
    // popup 200 wide, x is 430; if the window ends at 600, x becomes 600 - 200 - 10 = 390. A
    // window too narrow for that keeps the centred x.
    int x = buttonRect.left() - (m_setting->width() - buttonRect.width()) / 2;
    if (parent) {
        const int parentRight = parent->mapToGlobal(QPoint(0, 0)).x() + parent->width() - 1;
        if (parentRight < x + m_setting->width()) {
            const int g = parentRight - m_setting->width();
            if (g > 10)
                x = g - 10;
        }
    }
    const int y = buttonRect.top() - m_setting->height() + 3;
    m_setting->updateGoodsBoxNum();
    // A child of the classroom window: the global point goes through the parent.
    m_setting->move(parent && !m_setting->isWindow() ? parent->mapFromGlobal(QPoint(x, y)) : QPoint(x, y));
}

void CSpuManager::closeSpuSettingWidget()
{
    if (m_setting)
        m_setting->close();
    m_setting = nullptr;
}

bool CSpuManager::mouseIsOnSpuSettingWidget() const
{
    return m_setting && m_setting->isVisible() && m_setting->rect().contains(m_setting->mapFromGlobal(QCursor::pos()));
}

void CSpuManager::openShopwindowWebView()
{
    QWidget* parent = classroomWindow();
    // Noted before creation, so that only a window that was already there is told to reload its
    // list.
    const bool existed = m_shopWindow;
    if (!existed) {
        m_shopWindow = new CSpuShopWindowWidget(kShopWindowWidth, kShopWindowHeight,
                                                CYqYavCore::instance()->appConfig.networkUrl.shop_window_url, parent);
    }
    m_shopWindow->show();
    // Position (0, 0) counts as not yet placed; a window that lies elsewhere stays where it is.
    if (m_shopWindow->pos() == QPoint(0, 0) && parent) {
        // A window of its own: centred on the classroom wherever that lies on the desktop.
        m_shopWindow->move(parent->mapToGlobal(QPoint((parent->width() - m_shopWindow->width()) / 2,
                                                      (parent->height() - m_shopWindow->height()) / 2)));
    }
    if (existed)
        m_shopWindow->updateGoodsList();
    OpenBox::bringForward(m_shopWindow);
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("shop_window"), QStringLiteral("0090"));
}

void CSpuManager::closeShopwindowWebView()
{
    if (m_shopWindow)
        m_shopWindow->close();
    m_shopWindow = nullptr;
}

// Does nothing if the box exists. A new one stays hidden until openGoodsboxWebView shows it.
void CSpuManager::createGoodsboxWebView()
{
    if (m_goodsBox)
        return;
    m_goodsBox = new CSpuGoodsBoxWidget(kGoodsBoxWidth, kGoodsBoxHeight,
                                        CYqYavCore::instance()->appConfig.networkUrl.goods_box_url, classroomWindow());
    m_goodsBox->hide();
}

void CSpuManager::openGoodsboxWebView()
{
    createGoodsboxWebView();
    m_goodsBox->show();
    updateGoodsboxWebViewPos();
}

void CSpuManager::hideGoodsboxWebView()
{
    if (m_goodsBox)
        m_goodsBox->hide();
}

void CSpuManager::closeGoodsboxWebView()
{
    if (m_goodsBox)
        m_goodsBox->close();
    m_goodsBox = nullptr;
}

bool CSpuManager::isShowGoodsboxWebView() const
{
    return m_goodsBox && m_goodsBox->isVisible();
}

void CSpuManager::showSpuToolWidget(bool show)
{
    showSpuToolWidget(show, m_coursewareRect);
}

void CSpuManager::showSpuToolWidget(bool show, const QRect& rect)
{
    m_goodsSwitch = show;
    // The rectangle must be stored before the tool is created, because its first position is
    // computed from it.
    coursewareChangeRect(rect);
    if (show) {
        if (!m_tool) {
            m_tool = new ToolWidget(classroomWindow());
            m_tool->setMoveAreaHeight(30);
            m_tool->setMoveAreaHeight(m_tool->height());
            // Placed only on creation, so showing a hidden tool again does not reset its position.
            // Switching off hides the tool but closes and drops the goods box.
            updateSpuToolWidgetPos();
        }
        createGoodsboxWebView();
    }
    if (m_tool)
        m_tool->setVisible(show);
    if (!show)
        closeGoodsboxWebView();
}

void CSpuManager::updateSpuList(const QStringList& spuIds)
{
    // Stored before the widgets are told, so that a getJsSpuIds call during their update gives the
    // new list.
    m_spuIds = spuIds;
    if (m_goodsBox)
        m_goodsBox->updateGoodsBoxData();
    if (m_setting)
        m_setting->updateGoodsBoxNum();
}

// The ids are written without quotes, so one that is not all ASCII digits would break the array of
// numbers. The ids 12, a7 and 305 give [12,305]; an empty list gives [].
QString CSpuManager::getJsSpuIds() const
{
    QStringList bare;
    for (const QString& id : m_spuIds) {
        const bool digits = !id.isEmpty() && std::all_of(id.cbegin(), id.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        if (digits)
            bare.append(id);
        else
            qWarning().noquote() << "spu: a goods id that is not all digits is dropped:" << id.left(64);
    }
    return QLatin1Char('[') + bare.join(QLatin1Char(',')) + QLatin1Char(']');
}

QPoint CSpuManager::getSpuToolAnchorPoint() const
{
    if (!m_tool)
        return QPoint(0, 0);
    return QPoint(m_tool->x() + m_tool->width() - 5, m_tool->y() + m_tool->height() / 2);
}

void CSpuManager::updateSpuToolLimitRect()
{
    if (!m_tool)
        return;
    // The strip is exactly as wide as the tool and centred on the courseware's left edge, which
    // leaves no room sideways. A tool 40 wide at left 100 gets 80 to 119, both ends included.
    const int left = m_coursewareRect.left() - m_tool->width() / 2;
    const QRect strip(QPoint(left, m_coursewareRect.top()),
                      QPoint(left + m_tool->width() - 1, m_coursewareRect.bottom()));
    if (strip != m_tool->limitRect())
        m_tool->resetLimitRect(strip);
}

void CSpuManager::updateSpuToolWidgetPos()
{
    if (!m_tool)
        return;
    updateSpuToolLimitRect();
    m_tool->move(m_coursewareRect.left() - m_tool->width() / 2,
                 m_coursewareRect.bottom() - (m_tool->height() - 1));
}

// Centres the box vertically on the anchor, then keeps it within the courseware. With a top of 50,
// a bottom of 699 and a height of 390, an anchor at 120 gives 50 and one at 650 gives 699 - 390 =
// 309. The top is tested first and wins when both edges are crossed. The arrow gets the anchor
// itself, not the corrected y.
void CSpuManager::updateGoodsboxWebViewPos()
{
    if (!m_goodsBox)
        return;
    const QPoint anchor = getSpuToolAnchorPoint();
    m_goodsBox->setArrowGlobalPos(anchor);
    const int h = m_goodsBox->height();
    int y = anchor.y() - h / 2;
    if (y < m_coursewareRect.top())
        y = m_coursewareRect.top();
    else if (m_coursewareRect.bottom() < anchor.y() + h / 2)
        y = m_coursewareRect.bottom() - h;
    m_goodsBox->move(anchor.x(), y);
}

CSpuShopWindowWidget* CSpuManager::shopWindowWidget() const
{
    return m_shopWindow.data();
}

CSpuGoodsBoxWidget* CSpuManager::goodsBoxWidget() const
{
    return m_goodsBox.data();
}
