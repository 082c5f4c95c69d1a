#pragma once
// The exam setting page: the teacher picks an exam type, one paper and a duration of 5 to 120
// minutes and issues the paper (an HTTP snapshot of the choice first, then the room's issue
// request). In the self-study room it only chooses the paper of the self-study exam task and
// hands it to the study room. The issue button stays disabled while an issue is in flight: from
// the click until the snapshot fails or the room answers the issue (time-out included).
#include "CExamProgressTip.h"
#include "ClassroomExamRecords.h"
#include "Request.h"
#include "Response.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CEmptyExamInfoTip;
class CExamPaperListItem;
class CWatchUpdateObject;
class QButtonGroup;
class QGridLayout;
class QRadioButton;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedLayout;

class FormExamSetting : public QWidget
{
    Q_OBJECT
public:
    explicit FormExamSetting(QWidget* parent = nullptr);
    ~FormExamSetting() override;

    void setExamSettingInfo(const ExamSettingInfo& info);
    void updateExamTypeChoices();
    void updateExamPaperList(const QList<ExamContent>& papers);
    void showExamProcessingTip(bool show);
    QString getExamTypeIdBySeq(int seq) const;
    QString getExamTypeNameBySeq(int seq) const;
    bool checkAndEnableLssuePaper() const;
    bool checkExamPaperChecked(const ExamContent& paper) const;
    void addItem(const ExamContent& paper);
    void addItems(const QList<ExamContent>& papers);
    void clearExamTypeChoices();
    void clearExamPaperList();
    void saveExamPaperSnapshot();
    void lessueExamPaper();
    // An issue was sent (or its snapshot) and is not answered yet.
    bool isIssuing() const { return m_issuing; }

    QButtonGroup* examTypeGroup() const { return m_typeGroup; }
    QListWidget* paperList() const { return m_paperList; }
    QLineEdit* durationEdit() const { return m_durationEdit; }
    QPushButton* issueButton() const { return m_issueButton; }
    QPushButton* backButton() const { return m_backButton; }
    CEmptyExamInfoTip* emptyTip() const { return m_emptyTip; }
    CExamProgressTip* progressTip() const { return m_progressTip; }
    bool isEmptyTipShown() const;
    CExamPaperListItem* paperRow(int row) const;

public slots:
    void onLssueExamPaperClicked();
    void onSaveExamPaperSnapshotRequestFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUI();
    void initStyle();
    void initExamTypeChoices();
    static void elideTypeName(QRadioButton* radio, const QString& name);
    void applyEnableRule();
    void onPaperSelected(CExamPaperListItem* sender, bool checked);
    void onShowRowToast(const QString& tip);
    void onBack();
    void finishIssue();
    static bool selfStudyMode();
    void takeRow(QListWidget* list, int row);

    QGridLayout* m_typeGrid = nullptr;
    QButtonGroup* m_typeGroup = nullptr;
    QStackedLayout* m_paperStack = nullptr;
    QListWidget* m_paperList = nullptr;
    CEmptyExamInfoTip* m_emptyTip = nullptr;
    QPointer<CExamProgressTip> m_progressTip;
    QLineEdit* m_durationEdit = nullptr;
    QPushButton* m_issueButton = nullptr;
    QPushButton* m_backButton = nullptr;
    CWatchUpdateObject* m_watcher = nullptr;
    QList<ExamContent> m_papers;
    QList<ExamTypeInfo> m_types;
    bool m_issuing = false;
};
