#pragma once

#include <QObject>
#include <QString>

#include <functional>

/*!
 * The object a page reaches as "QBridge" over the web channel. Every public slot and signal is
 * seen by the page; the caller check is not.
 *
 * Calls are dropped with a warning when the caller check refuses them (the page is not from a
 * backend host), when a text is longer than the bridge's limits, when the parameter of
 * invokeMethodWhithCallback is not a JSON object with a "method" text, and when whiteboard data
 * lacks its "param" or "uuid" text. GUI thread only.
 */
class CWebBridge : public QObject
{
    Q_OBJECT
public:
    explicit CWebBridge(QObject* parent = nullptr);

    /// Asked before every call; an empty check accepts none.
    void setCallerCheck(std::function<bool()> check);

signals:
    void dovivav_socket(const QString& param);
    void sigReceivedWebViewMessage(const QString& method, const QString& action, const QString& data);
    void sigReceivedWebViewMessageWithCallback(const QString& method, const QString& action, const QString& data,
                                               const QString& msgUuid, const int& withoutCallback);

public slots:
    void invokeMethod(QString method, QString action, QString data);
    void invokeMethodWhithCallback(QString domain, QString param);

private:
    bool callerAccepted(const char* slot) const;

    std::function<bool()> m_callerCheck;
};
