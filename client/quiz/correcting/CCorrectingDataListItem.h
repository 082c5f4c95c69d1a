#pragma once
// One answer of a student in the correcting panel: the student's text, the key and either the
// three choices (right, wrong, partly right) or the stored result.
#include <QWidget>

class CCommonLabel;
class QButtonGroup;
class QLabel;
class QPushButton;
class QTextEdit;

class CCorrectingDataListItem : public QWidget
{
    Q_OBJECT
public:
    CCorrectingDataListItem(int index, QWidget* parent = nullptr);

    void setStuAnswerContent(const QString& answer);
    void setAnswerContent(QString key);
    void setCorrectResult(const QString& result);
    // "right", "wrong" or "partRight" for the checked choice; empty when none is checked.
    QString correctResult() const;

    QTextEdit* answerEdit() const { return m_answer; }
    CCommonLabel* keyLabel() const { return m_key; }
    QWidget* choiceWidget() const { return m_choices; }
    QPushButton* rightButton() const { return m_rightButton; }
    QPushButton* wrongButton() const { return m_wrongButton; }
    QPushButton* partRightButton() const { return m_partRightButton; }
    QLabel* rightLabel() const { return m_rightLabel; }
    QLabel* wrongLabel() const { return m_wrongLabel; }
    QLabel* partRightLabel() const { return m_partRightLabel; }
    QLabel* notCorrectLabel() const { return m_notCorrect; }

signals:
    void sigCorrectRight(bool checked);
    void sigCorrectError(bool checked);
    void sigCorrectHalfRight(bool checked);

private:
    QTextEdit* m_answer = nullptr;
    CCommonLabel* m_key = nullptr;
    QWidget* m_choices = nullptr;
    QButtonGroup* m_group = nullptr;
    QPushButton* m_rightButton = nullptr;
    QPushButton* m_wrongButton = nullptr;
    QPushButton* m_partRightButton = nullptr;
    QLabel* m_rightLabel = nullptr;
    QLabel* m_wrongLabel = nullptr;
    QLabel* m_partRightLabel = nullptr;
    QLabel* m_notCorrect = nullptr;
};
