#pragma once
// The teacher's classroom exam window: a head line, the "Exam Setting" and "Exam Record" tabs
// and their pages. In the self-study room it is the paper chooser of the exam task: no tabs, a
// back button in place of the title and the close button, and a lower window. Deletes itself
// when closed.
#include "ClassroomExamRecords.h"

#include <QWidget>

class CIconButton;
class FormExamRecord;
class FormExamSetting;
class QButtonGroup;
class QPushButton;
class QStackedLayout;

class FormClassroomExam : public QWidget
{
    Q_OBJECT
public:
    explicit FormClassroomExam(QWidget* parent = nullptr);

    void setExamSettingInfo(const ExamSettingInfo& info);
    void updateExamRecordInfo(const ExamRecordInfo& info);

    FormExamSetting* settingPage() const { return m_settingPage; }
    FormExamRecord* recordPage() const { return m_recordPage; }
    QButtonGroup* tabGroup() const { return m_tabGroup; }
    QPushButton* settingTab() const { return m_settingTab; }
    QPushButton* recordTab() const { return m_recordTab; }
    QPushButton* closeButton() const { return m_closeButton; }
    CIconButton* backButton() const { return m_backButton; }
    int currentPage() const;

private:
    void setupUI();

    QStackedLayout* m_stack = nullptr;
    QButtonGroup* m_tabGroup = nullptr;
    QPushButton* m_settingTab = nullptr;
    QPushButton* m_recordTab = nullptr;
    QPushButton* m_closeButton = nullptr;
    CIconButton* m_backButton = nullptr;
    FormExamSetting* m_settingPage = nullptr;
    FormExamRecord* m_recordPage = nullptr;
    QList<ExamContent> m_papers;
    QList<ExamTypeInfo> m_types;
};
