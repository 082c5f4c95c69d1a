#pragma once
// What the two rows of the answer lists share: a student's name and answering time, the row's
// own value columns, and the step and voice buttons with which the teacher puts the student on
// the stage or takes him off and opens or closes a real-time voice link. The rows follow the
// students' stage and voice changes live. GUI thread only.
#include "AnswerQuestionRecords.h"
#include "YqUserInfo.h"

#include <QList>
#include <QMargins>
#include <QWidget>

class CElidedLabel;
class QLabel;
class QPushButton;

class CAnswerListItem : public QWidget
{
    Q_OBJECT
public:
    // A row's measures, which its list's header follows.
    struct Geometry {
        QMargins rowMargins;
        // Widths of the name, the time and each value column.
        QList<int> widths;
        // The space after each of those columns; the last one lies before the operation box.
        QList<int> gaps;
        int boxRightMargin = 0;
        int boxSpacing = 0;
    };

    const StudentAnswerDetail& answerDetail() const { return m_detail; }

    void updateUserOnTableAndLianmaiStatus(const YqUserInfo& user);
    void updateStepupButtonStatus(const YqUserInfo& user);
    void updateLianmaiButtonStatus(const YqUserInfo& user);

protected:
    // Shown in place of the buttons to an AI lesson's tutor.
    struct Placeholder {
        QString text;
        QString style;
    };

    CAnswerListItem(const StudentAnswerDetail& detail, QWidget* parent);

    // Lays the row out with its value columns and shows its first state; called by the row
    // class's constructor, so that texts are translated in its context.
    void buildRow(const QList<QWidget*>& values, const Geometry& geometry, const Placeholder& placeholder);
    // Called before a step action for the row's user.
    virtual void aboutToStep(const QString& userId, bool stepDown);
    QString text(const char* source) const;
    // The rules both rows share: labels, the dimmed offline row, the red and white buttons.
    static QString sharedStyle();

private:
    void onStepClicked();
    void onLianmaiClicked();
    void showStepState(bool onStage, bool online);
    void showLianmaiState(bool onVoice, bool onStage, bool online);

    StudentAnswerDetail m_detail;
    CElidedLabel* m_name = nullptr;
    QLabel* m_time = nullptr;
    QWidget* m_box = nullptr;
    QPushButton* m_step = nullptr;
    QPushButton* m_lianmai = nullptr;
    QLabel* m_aiTutorPlaceholder = nullptr;
};
