#pragma once
// The help centre's device information page: the seven self-check rows, analytics once all are
// in, and for teachers and tutors the "Online" way to the problem report.
#include <QMap>
#include <QWidget>

class CHelpListItem;
class CHelpSelfCheck;
class QPushButton;

class FormDeviceInfo : public QWidget
{
    Q_OBJECT
public:
    explicit FormDeviceInfo(QWidget* parent);
    ~FormDeviceInfo() override;

    void startDetect();
    void stopDetect();
    void clearDetetedData();
    bool isDeviceNormal() const;
    void setOnlineHelpButtonEnable(bool enable);

    CHelpSelfCheck* selfCheck() const { return m_check; }
    CHelpListItem* row(const QString& key) const { return m_rows.value(key); }
    QPushButton* onlineButton() const { return m_online; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* closeButton() const { return m_close; }

signals:
    void sigGotoCommonQuestion(bool deviceOk);
    void sigGotoOnlineHelp(bool deviceOk);
    void sigClose();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void broadcastDeviceInfo(const QString& key, bool ok, const QString& data, const QString& evaluate,
                             const QString& tip);

    CHelpSelfCheck* m_check = nullptr;
    QMap<QString, CHelpListItem*> m_rows;
    QPushButton* m_back = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_online = nullptr;
};
