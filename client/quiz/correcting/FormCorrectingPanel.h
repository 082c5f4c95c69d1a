#pragma once
// One student's answers to a fill-in question, to correct ("Corrected" sends the results) or,
// once published or corrected, to read ("Back"). The mode is fixed when the panel is built.
// Deletes itself when closed.
#include "ClassroomExamRecords.h"

#include <QList>
#include <QString>
#include <QWidget>

class CCorrectingDataListItem;
class CRequestGuard;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class FormCorrectingPanel : public QWidget
{
    Q_OBJECT
public:
    explicit FormCorrectingPanel(QWidget* parent = nullptr);

    // Shows the answers of the student the core names now, in place of any shown before.
    void setUserAnswerInfo(UserAnswerInfo* info);
    void addAnswerContent(int index, const ExamAnswerInfo& answer);
    // Walks the rows in order: each answer row's result (empty when not corrected); returns the
    // number of corrected answers.
    int getCorrectResult(QList<QString>& results) const;
    // The correction was refused or not answered: "Corrected" may be pressed again.
    void correctionFailed();

    bool isReadOnly() const { return m_readOnly; }
    QPushButton* correctedButton() const { return m_corrected; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* backArrow() const { return m_backArrow; }
    QLabel* rightCountLabel() const { return m_rightCount; }
    QLabel* wrongCountLabel() const { return m_wrongCount; }
    QLabel* partRightCountLabel() const { return m_partRightCount; }
    QVBoxLayout* rowLayout() const { return m_rows; }
    QList<CCorrectingDataListItem*> answerRows() const;
    // The student whose answers are shown, and whom "Corrected" corrects.
    QString studentId() const { return m_studentId; }
    QString studentName() const;

private:
    void onCorrected();
    void onBack();
    void clearAnswerRows();

    QLabel* m_name = nullptr;
    QLabel* m_rightCount = nullptr;
    QLabel* m_wrongCount = nullptr;
    QLabel* m_partRightCount = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QPushButton* m_corrected = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_backArrow = nullptr;
    // "Corrected" and both backs: one request of the panel out at a time.
    CRequestGuard* m_guard = nullptr;
    QString m_studentId;
    bool m_readOnly = false;
};
