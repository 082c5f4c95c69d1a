#pragma once
// The recording bar shown while recording: pause, finish and restart buttons, an alert line and a
// live preview that the recorder draws into a native window of its own.
#include <QWidget>

class CRECIconButton;
class DisplayWidget;
class QLabel;
class QSize;

class CRECOperatorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CRECOperatorWidget(QWidget* parent = nullptr);

    void setRECAlertVisible(bool visible);
    void setRECAlertText(const QString& text);
    void setOperatorButtonsEnable(bool enable);
    quint64 getPreviewWndId() const;
    void getPreviewSize(int& width, int& height) const;

    // The preview's height for a screen of that size (invalid: no screen), keeping its aspect
    // ratio over a 318 pixel wide preview.
    static int previewHeightFor(const QSize& screenSize);

    CRECIconButton* pauseButton() const { return m_pauseButton; }
    CRECIconButton* finishButton() const { return m_finishButton; }
    CRECIconButton* restartButton() const { return m_restartButton; }
    QWidget* buttonBar() const { return m_buttonBar; }
    QLabel* alertLabel() const { return m_alertLabel; }
    QWidget* previewFrame() const { return m_previewFrame; }
    QWidget* previewWindow() const { return m_previewWindow; }

signals:
    void sigStopREC();
    void sigPauseREC();
    void sigRestartREC();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placePreviewWindow();

    QWidget* m_buttonBar = nullptr;
    CRECIconButton* m_finishButton = nullptr;
    CRECIconButton* m_pauseButton = nullptr;
    CRECIconButton* m_restartButton = nullptr;
    QLabel* m_alertLabel = nullptr;
    QLabel* m_previewTitleLabel = nullptr;
    QLabel* m_previewTipLabel = nullptr;
    QWidget* m_previewFrame = nullptr;
    QWidget* m_previewWindow = nullptr;
    DisplayWidget* m_display = nullptr;
};
