#pragma once

#include "CClassroomWebPanel.h"
#include "CMaskWidget.h"

#include <QPointer>

/*!
 * The goods shop window over a dimming mask: the teacher chooses the goods in the page and the
 * choice goes to the room. The mask lives exactly as long as the panel.
 */
class CSpuShopWindowWidget : public CClassroomWebPanel
{
    Q_OBJECT
public:
    CSpuShopWindowWidget(int width, int height, QString url, QWidget* parent);
    ~CSpuShopWindowWidget() override;

    void updateGoodsList();
    void releaseWebView();
    /// The dimming mask under the panel; it shows and hides with the panel and closes after it.
    CMaskWidget* mask() const { return m_mask.data(); }

public slots:
    void onLoadEnd(bool bOK);
    void onReceivedWebViewMessage(const QString& method, const QString& action, const QString& data);
    void onReceivedWebViewMessageWithCallback(const QString& method, const QString& action, const QString& data,
                                              const QString& msgUuid, const int& withoutCallback);
    void onSetSpuListAck(const QString& eventName, const QString& strJson, const QString& msgId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<CMaskWidget> m_mask;
};
