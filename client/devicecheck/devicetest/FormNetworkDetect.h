#pragma once
// The device test's network page. A run sends eleven test requests one after another; the first
// reply only warms the connection, the next ten give the samples. A reply that failed or never
// came is a loss; the run grades good when at most 20 % are lost and the average delay is at most
// 400 ms. A new run forgets the request of the run before, whose reply is then dropped.
#include "LoadingState.h"
#include "ToastType.h"
#include "YqGlobal.h"

#include <QVector>
#include <QWidget>

class CCommonLabel;
class CLoadingLabel;
class CNetworkDelayProbe;
class QLabel;

class FormNetworkDetect : public QWidget
{
    Q_OBJECT
public:
    explicit FormNetworkDetect(QWidget* parent = nullptr);
    ~FormNetworkDetect() override;

    void updateDelayInfo(double ms);
    void updatePacketLoss(int percent);
    void updateNetworkInfo(double ms, int percent);
    void updateNetworkQuality(YqGlobal::NetworkState state);
    void updateNetworkState(const QString& text);
    // One more test request, outside the count of the run.
    void detectNetwork();

    bool isRunning() const { return m_running; }
    const QVector<int>& samples() const { return m_samples; }

public slots:
    void startDetect();
    // One reply of the run: replied false for a failed or timed-out request.
    void onNetworkDetect(bool replied, int delayMs);

signals:
    void updateLoadingState(const LoadingState& state);
    void sigToastWidgetVisible(const ToastType& type, bool visible);
    void sigDetectResult(int result);

private:
    static void setLabelText(QLabel* label, const QString& text);

    CNetworkDelayProbe* m_probe = nullptr;
    int m_replyCount = 0;
    bool m_running = false;
    QVector<int> m_samples;
    CLoadingLabel* m_loading = nullptr;
    QLabel* m_state = nullptr;
    CCommonLabel* m_tip = nullptr;
    QLabel* m_delay = nullptr;
    QLabel* m_loss = nullptr;
};
