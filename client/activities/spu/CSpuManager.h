#pragma once
// The goods shop window of the lesson: the teacher's setting panel, the floating goods button on
// the courseware's left edge and the goods box beside it. GUI thread only.
#include "CLimitMovePosWidget.h"
#include "CSpuSettingWidget.h"
#include "CSpuToolWidget.h"
#include "CToolControlWidget.h"
#include "CWebViewRectObserver.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStringList>

class CSpuGoodsBoxWidget;
class CSpuShopWindowWidget;

class CSpuManager : public QObject, public CWebViewRectObserver
{
    Q_OBJECT
public:
    using ToolWidget = CToolControlWidget<CLimitMovePosWidget<CSpuToolWidget>>;
    using SettingWidget = CToolControlWidget<CSpuSettingWidget>;

    static CSpuManager* instance();
    ~CSpuManager() override;

    void coursewareChangeRect(const QRect& rect) override;

    void openSpuSettingWidget(const QRect& buttonRect);
    void closeSpuSettingWidget();
    bool mouseIsOnSpuSettingWidget() const;

    void openShopwindowWebView();
    void closeShopwindowWebView();
    void createGoodsboxWebView();
    void openGoodsboxWebView();
    void hideGoodsboxWebView();
    void closeGoodsboxWebView();
    bool isShowGoodsboxWebView() const;

    // True while no goods are chosen: the teacher's button then opens the shop window.
    bool isShowShopWindow() const { return m_spuIds.isEmpty(); }
    bool isShowGoodsBox() const { return m_goodsSwitch; }
    void showGoodsBox(bool on) { m_goodsSwitch = on; }
    bool isSpuToolShown() const { return m_goodsSwitch; }

    void showSpuToolWidget(bool show);
    void showSpuToolWidget(bool show, const QRect& rect);

    void updateSpuList(const QStringList& spuIds);
    const QStringList& spuList() const { return m_spuIds; }
    int getGoodsBoxNum() const { return m_spuIds.size(); }
    // The goods ids as the goods-box page reads them: "[" ids joined by "," "]", each bare.
    // Only ids of digits reach the page (they are data, never script); others are dropped
    // with a warning line.
    QString getJsSpuIds() const;
    QPoint getSpuToolAnchorPoint() const;

    void updateSpuToolLimitRect();
    void updateSpuToolWidgetPos();
    void updateGoodsboxWebViewPos();

    ToolWidget* spuToolWidget() const { return m_tool.data(); }
    SettingWidget* spuSettingWidget() const { return m_setting.data(); }
    CSpuShopWindowWidget* shopWindowWidget() const;
    CSpuGoodsBoxWidget* goodsBoxWidget() const;
    QRect coursewareRect() const { return m_coursewareRect; }

private:
    CSpuManager();

    QPointer<ToolWidget> m_tool;
    QPointer<SettingWidget> m_setting;
    QPointer<CSpuShopWindowWidget> m_shopWindow;
    QPointer<CSpuGoodsBoxWidget> m_goodsBox;
    bool m_goodsSwitch = false;
    QRect m_coursewareRect;
    QStringList m_spuIds;
};
