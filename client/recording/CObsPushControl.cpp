#include "CObsPushControl.h"

#include "CSocketControl.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "YavClientGlobal.h"
#include "YqUploadSeams.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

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

QString CObsPushControl::getUrlHost(const QString& url)
{
    const int scheme = url.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return QString();
    const int from = scheme + 3;
    const int slash = url.indexOf(QLatin1Char('/'), from);
    if (slash < 0)
        return QString();
    return url.mid(from, slash - from);
}

void CObsPushControl::parseBestLivePushUrl(const PingResultData& best)
{
    if (best.host.isEmpty() || best.status != 2 || best.delay < 0)
        return;
    CourseInfo& course = CYqYavCore::instance()->courseInfo;
    const QString address = course.livepushUrl;
    const QString host = getUrlHost(address);
    if (host.isEmpty() || host == best.host)
        return;
    if (course.liveSupplier == QLatin1String("TENCENT")) {
        QString rewritten = address;
        rewritten.replace(host, best.host, Qt::CaseSensitive);
        course.bestLivePushUrl = rewritten + QStringLiteral("&txHost=") + host;
    } else if (course.liveSupplier == QLatin1String("ALIYUN")) {
        QString rewritten = address;
        rewritten.insert(address.indexOf(QLatin1String("://")) + 3, best.host + QLatin1Char('/'));
        course.bestLivePushUrl = rewritten;
    }
}

void CObsPushControl::writeAiOffset(const char* key, qint64 serverMs)
{
    if (m_strAiRecordDir.isEmpty() || m_strAiRecordFileName.isEmpty())
        return;
    QSettings ini(m_strAiRecordDir + QStringLiteral("/record.ini"), QSettings::IniFormat);
    ini.beginGroup(m_strAiRecordFileName);
    ini.setValue(QLatin1String(key), serverMs - QDateTime::currentMSecsSinceEpoch());
    ini.endGroup();
}

void CObsPushControl::checkAiStartTime(qint64 serverMs)
{
    writeAiOffset("offset_start_time", serverMs);
}

void CObsPushControl::checkAiStopTime(qint64 serverMs)
{
    writeAiOffset("offset_end_time", serverMs);
}

bool CObsPushControl::getAiRecordFileTime(const QString& file, const QString& iniFile, qint64& start, qint64& end)
{
    return YqUploadSeams::aiRecordFileTime(file, iniFile, start, end);
}

void CObsPushControl::recordCheck(const QString& path, int contentType, const RecordCheckTexts& texts)
{
    const QVariantMap type{{QStringLiteral("videoContentType"), QStringLiteral("json_int|%1").arg(contentType)}};
    qInfo() << texts.start << path;
    YqUploadSeams::trackEvent(QStringLiteral("videoRecordStart"), type);
    if (QFileInfo::exists(path)) {
        qInfo() << texts.success << path;
        YqUploadSeams::trackEvent(QStringLiteral("videoRecordSuccess"), type);
    } else {
        qInfo() << texts.failed;
        QVariantMap failed = type;
        failed.insert(QStringLiteral("errorMessage"), QString());
        YqUploadSeams::trackEvent(QStringLiteral("videoLocalFailedMessage"), failed);
    }
}

void CObsPushControl::startAiLessonRecord()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString dir = YavClientGlobal::getLocalRecordDir() + QLatin1Char('/') + now.toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral("/ai_record/") + QString::number(quint32(CYqYavCore::instance()->courseInfo.lessonId));
    bool made = false;
    for (int attempt = 0; attempt < 3 && !made; ++attempt)
        made = QDir().mkpath(dir);
    if (!made) {
        qWarning() << "==startAiLessonRecord: cannot create the folder" << dir;
        return;
    }
    qInfo() << "==mkpath sucess==" << dir;
    m_strAiRecordDir = dir;
    m_strAiRecordFileName = now.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + QStringLiteral(".flv");
    m_strAiRecordFilePath = QDir::toNativeSeparators(dir + QLatin1Char('/') + m_strAiRecordFileName);
    qInfo() << "==startAiLessonRecord file path" << m_strAiRecordFilePath;
    CYqAgoraControl::instance()->startFrameTap(m_strAiRecordFilePath);
    CSocketControl::instance()->resumeLiveRecord();
    // Before the room socket has the server's time there is nothing to correct by.
    const qint64 serverMs = CSocketControl::instance()->getServerTime();
    if (serverMs > 0) {
        checkAiStartTime(serverMs);
        checkAiStopTime(serverMs);
    }
    const QString path = m_strAiRecordFilePath;
    QTimer::singleShot(30000, this, [path] {
        recordCheck(path, 1, {"==ai tracker start = and file path is:", "==ai tracker success :startAiLessonRecord file path",
                              "==ai tracker failed"});
    });
}

void CObsPushControl::stopAiLessonRecord()
{
    qInfo() << "==stopAiLessonRecord";
    CYqAgoraControl::instance()->stopFrameTap();
    CSocketControl::instance()->resumeLiveRecord();
}
