#pragma once
// The teacher's in-class settings pop-up: the praise sound effect, the automatic chat ban while
// the answer machine runs and (for teachers) while own-courseware questions run, kept on the
// server as common teacher properties. The praise switch flips at once and is only logged when
// the server refuses; the two chat-ban switches flip when the server has confirmed, with a toast
// either way unless the answer machine is answering; a press while a chat-ban switch waits for
// its answer sends nothing. Deleted when closed.
#include "Request.h"
#include "Response.h"

#include <QWidget>

class CRequestGuard;
class CSwitchButton;
class QLabel;

class CSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CSettingWidget(QWidget* parent);

    void setToastVisible(bool visible) { m_toastVisible = visible; }
    bool isToastVisible() const { return m_toastVisible; }

    CSwitchButton* praiseSwitch() const { return m_praise; }
    CSwitchButton* answerSwitch() const { return m_answer; }
    CSwitchButton* yqlSwitch() const { return m_yql; }

    // The text a chat-ban reply is announced with.
    static QString answerResultText(bool success, bool flagOn);
    static QString yqlResultText(bool success, bool flagOn);

public slots:
    void onBtEnablePraiseEffectClicked();
    void onBtEnableAnswerAutoForbidChatClicked();
    void onBtEnableYQLAnswerAutoForbidChatClicked();
    void onEnablePraiseEffectRequestFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onEnableAnswerAutoForbidRequestFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onEnableYQLAnswerAutoForbidChatRequestFinished(const YqYavCore::Request& request,
                                                        const YqYavCore::Response& response);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CSwitchButton* createSwitch(const QString& name, bool on, bool autoSwitch);
    QWidget* optionRow(const QString& labelName, const QString& text, CSwitchButton* button);
    // A chat-ban reply: on success flips `flag` and slides `button`; toasts the outcome.
    void chatBanReplied(const QString& what, const YqYavCore::Request& request, const YqYavCore::Response& response,
                        bool& flag, CSwitchButton* button, QString (*text)(bool, bool));

    bool m_toastVisible = true;
    // A chat-ban request is out; its switch takes no press until the answer.
    bool m_answerPending = false;
    bool m_yqlPending = false;
    CSwitchButton* m_praise = nullptr;
    CRequestGuard* m_praiseGuard = nullptr; // from a praise change to its reply
    CSwitchButton* m_answer = nullptr;
    CSwitchButton* m_yql = nullptr;
    // From a chat-ban change to its reply, and the second press of its double click.
    CRequestGuard* m_answerGuard = nullptr;
    CRequestGuard* m_yqlGuard = nullptr;
};
