/*
 * Small helpers that turn a student's record, a text or a count into what the widgets show, and
 * pass analytics events to the track agent. They keep no state of their own.
 */
#include "StudentsUi.h"

#include "CYqYavCore.h"
#include "WidgetToolTip.h"
#include "YqTrackAgent.h"
#include "YqUserInfo.h"

namespace StudentsUi {

const AppTheme& theme()
{
    return CYqYavCore::instance()->appConfig.appTheme;
}

QString deviceTroubleText(const YqUserInfo& user)
{
    // Offline wins: the network and device flags are not looked at.
    if (!user.online)
        return QStringLiteral("学生已离线");
    QString text;
    if (!user.networkOk)
        text = QStringLiteral("学生网络不佳");
    QString media;
    // Exactly one of these three cases applies once a device fails; with both in order media stays
    // empty.
    if (user.audioDeviceOk && !user.videoDeviceOk)
        media = QStringLiteral("学生视频异常");
    else if (!user.audioDeviceOk && user.videoDeviceOk)
        media = QStringLiteral("学生音频异常");
    else if (!user.audioDeviceOk && !user.videoDeviceOk)
        media = QStringLiteral("学生音视频异常");
    if (!media.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += media;
    }
    return text;
}

QString toolTipHtml(const QString& text)
{
    QString html = greyToolTipHtml(text);
    // HTML does not break a line at "\r\n", so the pair becomes a tag. A lone "\n" is left as it
    // is.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br/>"));
    return html;
}

void track(const QString& eventId, const QString& code)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(eventId, code);
}

void track(const QString& eventId, const QMap<QString, QString>& params, const QString& code)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(eventId, params, code);
}

QString shortCount(int count)
{
    // 99 gives "99", 100 gives "99+" and -3 gives "0".
    return count >= 100 ? QStringLiteral("99+") : QString::number(qMax(0, count));
}

} // namespace StudentsUi
