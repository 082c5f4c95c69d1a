#pragma once
// The student's tool bar in the bottom bar: skin chooser, countdown pill, raise and lower the
// hand, replay mark and courseware screenshot, with a one-word tip over each button. In an AI
// lesson the skin and hand buttons carry a lock and only explain themselves.
#include "CArrowWidget.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class CHandsAnimationButton;
class CRequestGuard;
class CSkinPeelerWidget;
class CTipsWidget;
class QLabel;
class QMediaPlayer;
class QPushButton;

// The AI-lesson bubble: one line of text above a locked button; closes on a click elsewhere.
class CAiTips : public CArrowWidget
{
    Q_OBJECT
public:
    explicit CAiTips(QWidget* parent);
    void setText(const QString& text);
    QString text() const;

private:
    QLabel* label = nullptr;
};

class CStudentToolsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CStudentToolsWidget(QWidget* parent);

    void appThemeColorChanged();
    void lessonStateChange();
    void startHands();
    void stopHands();
    void timerPause(int seconds);
    void timerContinue(int seconds);
    void timerComplete();
    void timerClose();
    void closeTips();

    // For the classroom window and tests.
    bool isHandsUp() const { return m_handsUp; }
    int remainSeconds() const { return remainingSeconds; }
    bool countdownRunning() const { return countdownTimer.isActive(); }
    QPushButton* skinBt() const { return skinButton; }
    QPushButton* handsUpBt() const { return handsUpButton; }
    CHandsAnimationButton* handsDownBt() const { return handsDownButton; }
    QPushButton* markBt() const { return markButton; }
    QPushButton* grabBt() const { return grabButton; }
    QPushButton* eyeProtectionBt() const { return eyeProtectionButton; }
    QLabel* pill() const { return timerPill; }
    QLabel* pillIcon() const { return timerIcon; }
    QLabel* pillText() const { return timerLabel; }
    CTipsWidget* tip() const { return tips; }
    CSkinPeelerWidget* chooser() const;
    QMediaPlayer* ding() const { return dingPlayer; }

signals:
    void sigGrabCourseware();

public slots:
    void onBtEyeProtectionClicked();
    void onBtSkinClicked();
    void onBtHandsUpClicked();
    void onBtHandsDownClicked();
    void onBtMarkClicked();
    void onAddTagFinished(bool bSuccess, QString msg, QString filePath);
    void onTimerTimeout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* plainButton();
    void addLock(QPushButton* button);
    void showAiTips(QPushButton* anchor, const QString& text);
    void updateTimerTime(int seconds);

    QPushButton* eyeProtectionButton = nullptr;
    QPushButton* skinButton = nullptr;
    QLabel* timerPill = nullptr;
    QLabel* timerIcon = nullptr;
    QLabel* timerLabel = nullptr;
    QPushButton* handsUpButton = nullptr;
    QPushButton* markButton = nullptr;
    CRequestGuard* markGuard = nullptr; // from a sent mark to its reply
    QPushButton* grabButton = nullptr;
    CHandsAnimationButton* handsDownButton = nullptr;
    QTimer countdownTimer;
    int remainingSeconds = 0;
    QMediaPlayer* dingPlayer = nullptr;
    CTipsWidget* tips = nullptr;
    QPointer<CSkinPeelerWidget> skinChooser;
    // Grabbed files of the add-tag requests this bar sent and not yet answered.
    QStringList m_sentMarks;
    bool m_handsUp = false;
};
