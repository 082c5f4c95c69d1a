#pragma once
// The real-time voice panel: the users connected by voice, with their volume. Least form: it
// keeps the connected users in order and answers who they are; the heads and the expand view
// come with the seats' own work.
#include "YqUserInfo.h"

#include <QList>
#include <QRect>
#include <QWidget>

class CStudentHeadItem;
class CStudentListWidget;

class CRealTimeVoiceWidget : public QWidget
{
    Q_OBJECT
public:
    CRealTimeVoiceWidget(CStudentListWidget* studentList, QWidget* parent);

    void getLianMaiUserInfos(QList<YqUserInfo>& out) const;
    CStudentHeadItem* getStudentHeadItemByUserId(const QString& userId) const;
    bool isExpandView() const { return false; }
    CStudentListWidget* studentList() const { return m_studentList; }
    QRect getRetractGlobalRect() const;
    void lessonStateChange();
    // Adds the listed users once each (by user id).
    void openRTVoice(const QList<YqSimpleUserInfo>& users);
    void closeRTVoice(const QList<YqSimpleUserInfo>& users);
    void closeAllRTVoice();
    void setAudioVolumeIndication(const QString& uid, int volume);
    void appThemeColorChanged();

public slots:
    void onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY);

private:
    CStudentListWidget* m_studentList;
    QList<YqUserInfo> m_users;
};
