/*
 * Holds the application's switches as fields whose starting values apply until a write replaces
 * them. Q_PROPERTY ties each name to a field or accessor, so setProperty() can write by name and
 * converts the value to the property's type. The names must match the configuration reply letter
 * for letter, unusual spellings included: QObject stores an unknown name as a dynamic property and
 * leaves the field as it was. No property has a NOTIFY signal, so a new value is seen only at the
 * next read.
 */
#pragma once

#include "yqyavcore_global.h"

#include <QObject>
#include <QString>

// The server's application switches, set by property name from the configuration reply.
// Properties ending in "Win" read their "Mac" twin and ignore writes; videoPlayerModeGL
// ignores writes too.
class YQYAVCORE_EXPORT ServerAppConfig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool uploadTeacherLogs MEMBER uploadTeacherLogs)
    Q_PROPERTY(bool uploadStudentLogs MEMBER uploadStudentLogs)
    Q_PROPERTY(bool openBlackBoard MEMBER openBlackBoard)
    Q_PROPERTY(bool openBeautyWin READ readOpenBeautyWin WRITE ignoreBool)
    Q_PROPERTY(bool openBeautyMac MEMBER openBeautyMac)
    Q_PROPERTY(bool whiteboardNoCb MEMBER whiteboardNoCb)
    Q_PROPERTY(bool netJudgeGreyPoly MEMBER netJudgeGreyPoly)
    Q_PROPERTY(bool netJudgeUseRtcStatsV2 MEMBER netJudgeUseRtcStatsV2)
    Q_PROPERTY(bool openAiPlayerWinV2 READ readOpenAiPlayerWinV2 WRITE ignoreBool)
    Q_PROPERTY(bool openAiPlayerMacV2 MEMBER openAiPlayerMacV2)
    Q_PROPERTY(int seekTimeWin READ readSeekTimeWin WRITE ignoreInt)
    Q_PROPERTY(int seekTimeMac MEMBER seekTimeMac)
    Q_PROPERTY(int maxSeekCountWin READ readMaxSeekCountWin WRITE ignoreInt)
    Q_PROPERTY(int maxSeekCountMac MEMBER maxSeekCountMac)
    Q_PROPERTY(bool videoPlayerModeGL READ readVideoPlayerModeGL WRITE ignoreBool)
    Q_PROPERTY(bool openBackgroudWin READ readOpenBackgroudWin WRITE ignoreBool)
    Q_PROPERTY(bool openBackgroudMac MEMBER openBackgroudMac)
    Q_PROPERTY(bool openVideoPK MEMBER openVideoPK)
    Q_PROPERTY(int myGroupAswRankTime MEMBER myGroupAswRankTime)
    Q_PROPERTY(int groupsAswRankTime MEMBER groupsAswRankTime)
    Q_PROPERTY(bool openWebOptimize MEMBER openWebOptimize)
    Q_PROPERTY(bool whiteboardMsgOptimize MEMBER whiteboardMsgOptimize)
    Q_PROPERTY(double doubleValueTest MEMBER doubleValueTest)
    Q_PROPERTY(QString userCustomConfigUrl MEMBER userCustomConfigUrl)
    Q_PROPERTY(bool useNewDeviceDetection MEMBER useNewDeviceDetection)
    Q_PROPERTY(int autoDeviceDetectionLimit MEMBER autoDeviceDetectionLimit)
    Q_PROPERTY(int selectDeviceDetectionLimit MEMBER selectDeviceDetectionLimit)
    Q_PROPERTY(int AiPlayerType MEMBER AiPlayerType)
    Q_PROPERTY(QString deviceDetectionLimit MEMBER deviceDetectionLimit)
    Q_PROPERTY(bool agoraPlayerUseSoftwareDecoding MEMBER agoraPlayerUseSoftwareDecoding)

public:
    explicit ServerAppConfig(QObject* parent = nullptr);
    ~ServerAppConfig() override;

    bool uploadTeacherLogs = true;
    bool uploadStudentLogs = true;
    bool openBlackBoard = true;
    // Read under two names, openBeautyMac and openBeautyWin; changing it affects both.
    bool openBeautyMac = true;
    bool whiteboardNoCb = true;
    bool netJudgeGreyPoly = true;
    bool netJudgeUseRtcStatsV2 = true;
    bool openAiPlayerMacV2 = true;
    // Writes by property name are dropped, so this changes only when C++ code assigns the field.
    bool videoPlayerModeGL = false;
    bool openBackgroudMac = false;
    bool openVideoPK = true;
    bool openWebOptimize = true;
    bool whiteboardMsgOptimize = false;
    bool useNewDeviceDetection = false;
    bool agoraPlayerUseSoftwareDecoding = false;
    // Also what seekTimeWin returns, so no separate value for Windows can be held.
    qint32 seekTimeMac = 0;
    qint32 maxSeekCountMac = 0;
    qint32 myGroupAswRankTime = 5;
    qint32 groupsAswRankTime = 15;
    qint32 autoDeviceDetectionLimit = 10080;
    qint32 selectDeviceDetectionLimit = 1440;
    qint32 AiPlayerType = 0;
    double doubleValueTest = 0.0;
    // Gets its default in the constructor.
    QString userCustomConfigUrl;
    // A text property of its own, not derived from the two numeric limits above.
    QString deviceDetectionLimit;

private:
    // After openBeautyMac is set to false, openBeautyWin reads false too, while setting
    // openBeautyWin changes neither. These readers can be private because the code moc generates
    // belongs to the class.
    bool readOpenBeautyWin() const { return openBeautyMac; }
    bool readOpenAiPlayerWinV2() const { return openAiPlayerMacV2; }
    int readSeekTimeWin() const { return seekTimeMac; }
    int readMaxSeekCountWin() const { return maxSeekCountMac; }
    bool readVideoPlayerModeGL() const { return videoPlayerModeGL; }
    bool readOpenBackgroudWin() const { return openBackgroudMac; }
    // Without a WRITE function the property would be read-only and setProperty() would return
    // false; with this one the write is accepted and its value dropped.
    void ignoreBool(bool) {}
    void ignoreInt(int) {}
};
