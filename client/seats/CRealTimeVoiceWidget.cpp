#include "CRealTimeVoiceWidget.h"

#include <algorithm>

CRealTimeVoiceWidget::CRealTimeVoiceWidget(CStudentListWidget* studentList, QWidget* parent)
    : QWidget(parent)
    , m_studentList(studentList)
{
}

void CRealTimeVoiceWidget::getLianMaiUserInfos(QList<YqUserInfo>& out) const
{
    out = m_users;
}

CStudentHeadItem* CRealTimeVoiceWidget::getStudentHeadItemByUserId(const QString&) const
{
    return nullptr;
}

QRect CRealTimeVoiceWidget::getRetractGlobalRect() const
{
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

void CRealTimeVoiceWidget::lessonStateChange() {}

void CRealTimeVoiceWidget::openRTVoice(const QList<YqSimpleUserInfo>& users)
{
    for (const YqSimpleUserInfo& user : users) {
        const bool known = std::any_of(m_users.cbegin(), m_users.cend(),
                                       [&user](const YqUserInfo& u) { return u.userId == user.userId; });
        if (known)
            continue;
        YqUserInfo record;
        record.userId = user.userId;
        record.name = user.name;
        record.avatar = user.avatar;
        record.lianMai = true;
        m_users.append(record);
    }
}

void CRealTimeVoiceWidget::closeRTVoice(const QList<YqSimpleUserInfo>& users)
{
    for (const YqSimpleUserInfo& user : users) {
        for (int i = 0; i < m_users.size(); ++i) {
            if (m_users.at(i).userId == user.userId) {
                m_users.removeAt(i);
                break;
            }
        }
    }
}

void CRealTimeVoiceWidget::closeAllRTVoice()
{
    m_users.clear();
}

void CRealTimeVoiceWidget::setAudioVolumeIndication(const QString&, int) {}

void CRealTimeVoiceWidget::appThemeColorChanged() {}

void CRealTimeVoiceWidget::onMainWindowPosChange(int, int) {}
