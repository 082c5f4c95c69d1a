#pragma once
// The sliding notice at the lower left of the courseware area: network quality, call trouble,
// help, answer time exceeded. It slides in from the left on every show. A visible call-trouble or
// device-trouble notice gives way only to a hide request. Shown through the window's
// showSlideMsgWidget, wrapped so that it follows the window. GUI thread.
#include <QPointer>
#include <QWidget>

class QLabel;
class QPropertyAnimation;
class QPushButton;
class QTimer;

class CSlideMsgWidget : public QWidget
{
    Q_OBJECT
public:
    enum WidgetType : int {
        Hide = 0,
        NetworkPoor = 1,
        NetworkFair = 2,
        CallTrouble = 3,
        DeviceTrouble = 4,
        ConnectHelp = 5,
        AnswerTimeExceeded = 6,
        YqlAnswerTimeExceeded = 7,
    };
    Q_ENUM(WidgetType)

    explicit CSlideMsgWidget(QWidget* parent);

    void showWidget(CSlideMsgWidget::WidgetType type);
    void posChange();
    void startHideTimer();
    // "End Now": kind 7 ends the courseware question, kind 6 the answer machine's question.
    void endAnswer(CSlideMsgWidget::WidgetType type);
    void appThemeColorChanged() {}

    WidgetType currentType() const { return m_type; }

public slots:
    void onHideTimerTimeout();
    void onRefreshClassClicked();
    void onHelpClicked();

signals:
    void sigRefreshClass();
    void sigHelp();
    void sigEndYQLQuestion();
    void sigGotoViewYQLAnswer();

private:
    QPushButton* closeButton(QWidget* parent, const QRect& geometry);
    void buildNetworkLabel();
    void buildCallTroublePanel();
    void buildHelpPanel();
    void buildAnswerTimePanel();
    void fitTo(QWidget* content);

    WidgetType m_type = Hide;
    QPointer<QWidget> m_window;
    QWidget* m_backgroundPanel = nullptr;
    QLabel* m_networkLabel = nullptr;
    QWidget* m_callTroublePanel = nullptr;
    QLabel* m_callTitleLabel = nullptr;
    QLabel* m_callDetailLabel = nullptr;
    QPushButton* m_btRefresh = nullptr;
    QWidget* m_helpPanel = nullptr;
    QWidget* m_answerTimePanel = nullptr;
    QLabel* m_answerTitleLabel = nullptr;
    QLabel* m_answerDetailLabel = nullptr;
    QPushButton* m_answerCloseButton = nullptr;
    QPushButton* m_btEndNow = nullptr;
    QPushButton* m_btSecond = nullptr;
    QPropertyAnimation* m_slideAnimation = nullptr;
    QTimer* m_hideTimer = nullptr;

    friend class ClassroomOverlaysTest;
};
