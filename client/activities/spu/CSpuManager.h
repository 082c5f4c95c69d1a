#pragma once
// The goods shop window and goods box of the lesson. Least form: the goods list and whether the
// goods tool is shown.
#include <QObject>
#include <QRect>
#include <QStringList>

class CSpuManager : public QObject
{
    Q_OBJECT
public:
    static CSpuManager* instance();

    void updateSpuList(const QStringList& spuIds);
    const QStringList& spuList() const { return m_spuIds; }
    // The goods ids as the goods-box page reads them: "[" ids joined by "," "]", each bare.
    // Only ids of digits reach the page (they are data, never script); others are dropped
    // with a warning line.
    QString getJsSpuIds() const;
    void showSpuToolWidget(bool show, const QRect& area = QRect());
    bool isSpuToolShown() const { return m_toolShown; }
    void closeSpuSettingWidget() {}
    void openGoodsboxWebView() {}
    void closeShopwindowWebView() { m_shopWindowShown = false; }
    // The goods shop window is on; least form: it was opened and not closed.
    bool isShowShopWindow() const { return m_shopWindowShown; }
    void openShopwindowWebView() { m_shopWindowShown = true; }
    // The teacher's goods setting panel at an anchor; least form: its anchor.
    void openSpuSettingWidget(const QRect& anchor) { m_settingAnchor = anchor; }
    QRect spuSettingAnchor() const { return m_settingAnchor; }
    void closeGoodsboxWebView() {}

private:
    CSpuManager() = default;
    QStringList m_spuIds;
    bool m_toolShown = false;
    bool m_shopWindowShown = false;
    QRect m_settingAnchor;
};
