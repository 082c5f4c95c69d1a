#pragma once
// The teacher's self-study task setting: free study, micro lectures and an exam paper as task
// tiles, and the start button; it prepares the chosen parts when the manager asks.
#include "Request.h"
#include "Response.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

class CIconButton;
class CRequestGuard;
class QCheckBox;
class QVBoxLayout;

enum TaskType { SelfStudyTask = 0, MicroLectureTask = 1, ExamTask = 2 };

// The fixed tick of the required tile.
class CCheckedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CCheckedLabel(QWidget* parent = nullptr);
};

// One task tile: a checkable flat button with a check box, a cover, a name, a tip and a select
// button.
class CStudyTaskChoice : public QPushButton
{
    Q_OBJECT
public:
    explicit CStudyTaskChoice(QWidget* parent = nullptr);

    void setTaskType(TaskType type);
    int taskType() const { return m_taskType; }
    void setTaskCheckable(bool checkable);
    void setTaskChecked(bool checked);
    void updateTaskChecked(bool checked);
    void setTaskName(const QString& name);
    void setTaskTip(const QString& tip);
    QString taskTip() const;
    void updateSelectButtonText(const QString& text);
    QString selectButtonText() const;
    void updataTaskTipStyle(bool selected);
    void updateCoverImageEnabled(bool enabled);
    void updateTaskNameEnabled(bool enabled);
    void updateTaskTipEnabled(bool enabled);
    QCheckBox* checkBox() const { return m_checkBox; }
    CIconButton* selectButton() const { return m_selectButton; }

signals:
    void sigChoiceChecked(TaskType type, bool checked);
    void sigSelectBtnClicked(TaskType type);

private:
    int m_taskType = -1;
    CCheckedLabel* m_tick = nullptr;
    QCheckBox* m_checkBox = nullptr;
    QLabel* m_cover = nullptr;
    QVBoxLayout* m_textColumn = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_tip = nullptr;
    CIconButton* m_selectButton = nullptr;
};

class CStudyTaskSetting : public QWidget
{
    Q_OBJECT
public:
    explicit CStudyTaskSetting(QWidget* parent = nullptr);

    void resetUI();
    static int calUsefulMicroLectureCount();
    static int calAllMicroLectureDuration();
    CStudyTaskChoice* microLectureChoice() const { return m_microLecture; }
    CStudyTaskChoice* examChoice() const { return m_exam; }
    QPushButton* startButton() const { return m_startButton; }

public slots:
    void prepareMicroLecture();
    void prepareSelfStudyExam();
    void onSelectButtonClicked(TaskType type);
    void onChoiceChecked(TaskType type, bool checked);
    void onSaveMicroLectureSnapshotRequestFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onSaveExamPaperSnapshotRequestFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void holdStep(int timeoutMs);
    void saveMicroLectureSnapshot();
    void lessueExamPaper();

    QPushButton* m_startButton = nullptr;
    CRequestGuard* m_startGuard = nullptr; // from a start through its preparation to its answer
    CStudyTaskChoice* m_selfStudy = nullptr;
    CStudyTaskChoice* m_microLecture = nullptr;
    CStudyTaskChoice* m_exam = nullptr;
};
