#pragma once
// The classroom's help window: the device information page, the common questions page and the
// problem report in one stack, over a cover of the classroom window. Teachers and tutors start on
// the device information, students on the common questions (with a silent self check).
#include <QWidget>

class FormCommonQuestion;
class FormDeviceInfo;
class FormOnlineHelp;
class QStackedLayout;

class FormHelpCenter : public QWidget
{
    Q_OBJECT
public:
    explicit FormHelpCenter(QWidget* parent);
    ~FormHelpCenter() override;

    void showDeviceInfo();
    void showCommonQuestion(bool deviceOk);
    void showOnlineHelp(bool deviceOk);

    FormDeviceInfo* deviceInfoPage() const { return m_deviceInfo; }
    FormCommonQuestion* commonQuestionPage() const { return m_commonQuestion; }
    FormOnlineHelp* onlineHelpPage() const { return m_onlineHelp; }
    QWidget* currentPage() const;

signals:
    void sigClose();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QStackedLayout* m_stack = nullptr;
    FormDeviceInfo* m_deviceInfo = nullptr;
    FormCommonQuestion* m_commonQuestion = nullptr;
    FormOnlineHelp* m_onlineHelp = nullptr;
};
