#pragma once

#include "CClassroomWebPanel.h"

#include <QPoint>

class QTimer;

/*!
 * The classroom chat: relays chat traffic between its page and the room, forwards chat events
 * and user connection changes, carries the page through the screenshot-to-chat flow, tells the
 * page who is on stage and on the microphone, and turns the page's requests into client actions.
 */
class CChatWidget : public CClassroomWebPanel
{
    Q_OBJECT
public:
    CChatWidget(int width, int height, bool roomFlag, QWidget* parent);
    CChatWidget(int width, int height, bool roomFlag, const QString& url, QWidget* parent);
    ~CChatWidget() override;

    void sizeChanged();
    void showWebView(bool) {}
    void appThemeColorChanged();
    void chatTabActive();

public slots:
    void updateCurrentStatistics(bool withCallback, const QString& callbackId);

signals:
    void sigReceivedChatMessage();
    void sigReceivedCheckUpdateMessage();
    void sigReceivedUserPraiseMessage(QString uid);
    void sigReceivedUserSendRedPacketMessage(QString uid, QString userName, QPoint chatPos);
    void sigReceivedShowEmojiPanel(bool show);
    void sigReceivedProhibitChatAck(bool all, QString userId, bool on);

protected slots:
    void onReceivedWebViewMessage(const QString& method, const QString& action, const QString& data);
    void onReceivedWebViewMessageWithCallback(const QString& method, const QString& action, const QString& data,
                                              const QString& msgUuid, const int& withoutCallback);
    void onReceivedChatMessageAck(const QString& eventName, const QString& strJson, const QString& msgId);
    void onReceivedChatMessageEvent(const QString& eventName, const QString& strJson);
    void onLoadEnd(bool) {}
    void onStartScreenshot(const QString& filePath, int width, int height);
    void onUploadImageFinished(const QString& strUrl, const QString& id);
    void onScreenshot(const QString& eventName, const QString& strJson);
    void onReceivedUserSendRedPacketMessage(const QString& uid, const QString& userName, const QPoint& chatPos);
    void onUserConnectStatusEvent(const QString& eventName, const QString& strJson);

private:
    QTimer* m_screenshotTimer = nullptr; // the 500 ms before the capture tool opens
};
