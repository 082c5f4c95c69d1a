#pragma once
// The classroom exam's windows: the exam, the fill-in correcting window and the per-student
// correcting panel. The records passed are copied; the caller keeps them. Least form: it keeps
// which window is open with a copy of its record.
#include "ClassroomExamRecords.h"

#include <QObject>
#include <QRect>

class QWidget;

class CClassroomExamManager : public QObject
{
    Q_OBJECT
public:
    static CClassroomExamManager* instance();

    void showClassroomExam(ExamSettingInfo* info, const QRect& area, QWidget* parent);
    void updateRecordInfo(const ExamRecordInfo& info);
    void closeClassroomExam();
    // The exam menu (records, a new exam) at an anchor; least form: its anchor.
    void openExamSettingMenu(const QRect& anchor) { m_examMenuAnchor = anchor; }
    QRect examMenuAnchor() const { return m_examMenuAnchor; }
    bool isClassroomExamShown() const { return m_examShown; }
    void showExamCorrecting(BlankAnswerInfo* info, const QRect& area, QWidget* parent);
    void updateCorrectingInfo(ExamCorrectInfo* info);
    bool isExamCorrectingShown() const { return m_correctingShown; }
    void closeExamCorrecting();
    void showCorrectingPanel(UserAnswerInfo* info, const QRect& area, QWidget* parent);
    bool isCorrectingPanelShown() const { return m_panelShown; }
    void closeCorrectingPanel();

    const ExamSettingInfo& examSetting() const { return m_setting; }
    const ExamRecordInfo& examRecord() const { return m_record; }
    const BlankAnswerInfo& blankAnswer() const { return m_blank; }
    const ExamCorrectInfo& correctInfo() const { return m_correct; }
    const UserAnswerInfo& userAnswer() const { return m_userAnswer; }

private:
    CClassroomExamManager() = default;
    bool m_examShown = false;
    bool m_correctingShown = false;
    bool m_panelShown = false;
    QRect m_examMenuAnchor;
    ExamSettingInfo m_setting;
    ExamRecordInfo m_record;
    BlankAnswerInfo m_blank;
    ExamCorrectInfo m_correct;
    UserAnswerInfo m_userAnswer;
};
