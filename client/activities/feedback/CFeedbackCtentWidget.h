#pragma once
// The feedback form's white card: five star rows, the comment box and the send button, which is
// usable only once every row is rated and a comment is typed.
#include <QString>
#include <QWidget>

class CCommonTextEdit;
class QPushButton;
class QVBoxLayout;

class CFeedbackCtentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CFeedbackCtentWidget(QWidget* parent);

    void submitFeedback();
    void updateSendBt();
    bool starScoreComplete() const;
    static QString matchFeedbackType(int row);
    static QString matchFeedbackTypeName(int row);

    CCommonTextEdit* commentBox() const { return m_textEdit; }
    QPushButton* sendButton() const { return m_sendButton; }

signals:
    void sigCloseFeedBack();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_starColumn = nullptr;
    CCommonTextEdit* m_textEdit = nullptr;
    QPushButton* m_sendButton = nullptr;
};
