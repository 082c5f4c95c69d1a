#pragma once
// The help centre's first page for students: the server's common questions (one answer open at
// a time, each with a vote), "Online" to the problem report and "Device Info" with an error mark,
// while the self check runs silently.
#include <QList>
#include <QWidget>

class CExpandContractWidget;
class CHelpSelfCheck;
class CIconButton;
class QLabel;
class QVBoxLayout;

class FormCommonQuestion : public QWidget
{
    Q_OBJECT
public:
    explicit FormCommonQuestion(QWidget* parent);
    ~FormCommonQuestion() override;

    void startDetect();
    void stopDetect();
    void setDeviceInfoErrorTipVisible(bool visible);
    bool isDeviceNormal() const;
    void expandAndcontractWidget(CExpandContractWidget* item);

    CHelpSelfCheck* selfCheck() const { return m_check; }
    QList<CExpandContractWidget*> items() const;
    CIconButton* onlineButton() const { return m_online; }
    CIconButton* deviceInfoButton() const { return m_deviceInfo; }
    QLabel* deviceErrorLabel() const { return m_errorMark; }

signals:
    void sigGotoOnlineHelp(bool deviceOk);
    void sigGotoDeviceInfo();
    void sigClose();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onResult();

    CHelpSelfCheck* m_check = nullptr;
    QVBoxLayout* m_list = nullptr;
    CIconButton* m_online = nullptr;
    CIconButton* m_deviceInfo = nullptr;
    QLabel* m_errorMark = nullptr;
};
