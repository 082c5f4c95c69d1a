#include "CObsPushControl.h"

#include "CSocketControl.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"

#include <QDebug>
#include <QTimer>
#include <QUrl>

CObsPushControl* CObsPushControl::instance()
{
    static CObsPushControl control;
    return &control;
}

void CObsPushControl::startObsPush()
{
    qInfo() << "obs push: the live push is not available in this build";
    // Reported from the event loop, as the push server's answer would be.
    QTimer::singleShot(0, this, [this] { emit sigObsPushResult(false); });
}

void CObsPushControl::stopObsPush()
{
    if (!m_pushing)
        return;
    m_pushing = false;
    qInfo() << "obs push: stopped";
}

void CObsPushControl::obsStartSuccess()
{
    m_pushing = true;
}

void CObsPushControl::parseBestLivePushUrl(const PingResultData& best)
{
    if (best.status != 2 || best.delay < 0 || best.host.isEmpty())
        return;
    QString& address = CYqYavCore::instance()->courseInfo.livepushUrl;
    QUrl url(address);
    if (!url.isValid() || url.host().isEmpty())
        return;
    url.setHost(best.host);
    address = url.toString();
}

void CObsPushControl::checkAiStartTime(qint64) {}

void CObsPushControl::checkAiStopTime(qint64) {}

bool CObsPushControl::getAiRecordFileTime(const QString&, const QString&, qint64& start, qint64& end)
{
    start = 0;
    end = 0;
    return false;
}

void CObsPushControl::startAiLessonRecord() {}

void CObsPushControl::stopAiLessonRecord()
{
    qInfo() << "==stopAiLessonRecord";
    CYqAgoraControl::instance()->stopFrameTap();
    CSocketControl::instance()->resumeLiveRecord();
}
