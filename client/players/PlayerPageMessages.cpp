/*
 * Builds JSON texts and emits them through a signal of the classroom window, which is looked up by
 * name at run time, so this code needs no knowledge of the window's class.
 */
#include "PlayerPageMessages.h"

#include "CYqYavCore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QWidget>

namespace playerpage {

QString compactJson(const QVariantMap& values)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(values)).toJson(QJsonDocument::Compact));
}

bool sendToClassroomWindow(const char* signal, const QString& method, const QString& json)
{
    QObject* window = CYqYavCore::instance()->classroomWindow.data();
    if (!window || !window->isWidgetType())
        return false;
    // Normalising drops extra spaces, so "sig(QString, QString)" finds the same signal as
    // "sig(QString,QString)".
    const QByteArray signature = QMetaObject::normalizedSignature(signal);
    if (window->metaObject()->indexOfSignal(signature.constData()) < 0)
        return false;
    // invokeMethod() wants the bare name, so the text is cut before the parenthesis.
    const QByteArray name = signature.left(signature.indexOf('('));
    return QMetaObject::invokeMethod(window, name.constData(), Qt::DirectConnection, Q_ARG(QString, method),
                                     Q_ARG(QString, json));
}

// "close" carries the text "true", not a JSON boolean; the send result is dropped.
void sendCloseYqlMediaToJs(const QString& mediaId)
{
    sendToClassroomWindow("sigSendJsMessageToWebView(QString,QString)", QStringLiteral("PLAYER_EVENT"),
                          compactJson({{QStringLiteral("close"), QStringLiteral("true")},
                                       {QStringLiteral("mediaId"), mediaId}}));
}

} // namespace playerpage
