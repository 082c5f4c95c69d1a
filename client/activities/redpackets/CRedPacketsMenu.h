/*
 * Declares the menu, its bubbles, the two dialogs and the receiver row, which pass data to each
 * other through constructor arguments and answer slots. The menu and both dialogs declare
 * onRedPacketsResponse with the same parameters and are connected to it by signature text, so
 * name, types and slot status must change together with that connection. Raw widget pointers refer
 * to children owned by Qt's parent tree, while QPointer marks bubbles and tips that may be gone
 * before the window.
 */
#pragma once
// A second front end on the red-packet requests: a small menu ("发红包", "红包历史") that opens a
// send dialog for a class-wide lucky-draw packet and a history dialog of the lesson's packets with
// their receivers. The classroom opens the tab dialog (CRedPacketsDialog) instead; nothing in the
// program opens this menu. Every window acts only on answers to its own requests.
#include "CArrowWidget.h"
#include "RedPacketsRecords.h"
#include "SignalEventType.h"
#include "YqBaseMsgBox.h"

#include <QList>
#include <QPointer>
#include <QTimer>

class CMessageTip;
class CRequestGuard;
class CScrollWidget;
class CTipsWidget;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

// "本堂课你还未发红包", beside the menu's history entry.
class CNoDataArrowWidget : public CArrowWidget
{
    Q_OBJECT
public:
    explicit CNoDataArrowWidget(QWidget* parent);
};

// A white bubble with one grey line.
class CPromptsWidget : public CArrowWidget
{
    Q_OBJECT
public:
    explicit CPromptsWidget(QWidget* parent);
    void setText(const QString& text);
    QString text() const;

private:
    QLabel* m_label = nullptr;
};

// Asks for the packet list as soon as it is built, so that a hover or press on the history entry
// can already know whether there is anything to show.
class CRedPacketsMenu : public CBasePopupWidget
{
    Q_OBJECT
public:
    CRedPacketsMenu(bool hideHistory, QWidget* parent);
    ~CRedPacketsMenu() override;

    bool noHistory() const { return m_noHistory; }
    QPushButton* historyButton() const { return m_history; }
    CNoDataArrowWidget* noDataBubble() const { return m_noData; }

public slots:
    void onRedPacketsResponse(SignalEventType eventType, QString strValue, int nValue, void* pData);
    void onBtSendClicked();
    void onBtHistoryClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True only after a good answer with an empty list. False therefore also covers "not answered
    // yet" and "failed".
    bool m_noHistory = false;
    // Set when the history dialog opens; from then on a list answer no longer changes m_noHistory.
    bool m_historyOpened = false;
    QPushButton* m_history = nullptr;
    // Null until the first hover over the history entry with an empty history, then kept and
    // reused.
    QPointer<CNoDataArrowWidget> m_noData;
};

class CSendRedPacketsDialog : public YqBaseMsgBox
{
    Q_OBJECT
public:
    explicit CSendRedPacketsDialog(QWidget* parent);
    ~CSendRedPacketsDialog() override;

    // Run by the constructor and meant for one call: it creates the child widgets, so a second
    // call would add a second set.
    void initUI();
    void updateAmountUI(int count);
    void showPromptsWidget(bool show);
    void showMsgTip(const QString& message, const QString& detail, bool success);

    int remainingSends() const { return m_remainingSends; }
    int maxAmount() const { return m_maxAmount; }
    int minAmount() const { return m_minAmount; }
    int pendingTarget() const { return m_pendingTarget; }
    QString subject() const { return m_subject; }
    bool requestTimerActive() const { return m_requestTimer.isActive(); }
    int requestTimerInterval() const { return m_requestTimer.interval(); }

public slots:
    void onRedPacketsResponse(SignalEventType eventType, QString strValue, int nValue, void* pData);
    void onButtonClicked(QAbstractButton* button);
    void onRequestTimeout();
    void onBtRightClicked() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void updateRemainingLine();

    // Sends left and coins a student, both from the last valid state answer; 0 until then.
    int m_remainingSends = 0;
    int m_coinsPerStudent = 0;
    // Limits for the total amount, both ends allowed. updateAmountUI() sets them together with the
    // fields, so they belong to the count on show.
    int m_maxAmount = 0;
    int m_minAmount = 0;
    // Last known student counts for subjects 1 to 3, stored at index - 1. The room-wide subject
    // has no slot.
    int m_targetCounts[3] = {0, 0, 0};
    // Subject index, 1 to 3, of the count request in progress; 0 means none.
    int m_pendingTarget = 0;
    QString m_subject = QStringLiteral("WHOLE");
    // What the last press on send asked for, kept for the chat message once the answer arrives.
    int m_sentAmount = 0;
    int m_sentCount = 0;
    QString m_sentSubject;
    // Running only while a count request waits, so a lost answer cannot hold m_pendingTarget for
    // good.
    QTimer m_requestTimer;
    QLabel* m_remainingLine = nullptr;
    QLineEdit* m_countField = nullptr;
    QLabel* m_countSuffix = nullptr;
    QLineEdit* m_amountField = nullptr;
    QButtonGroup* m_subjects = nullptr;
    QPointer<CTipsWidget> m_prompt;
    QPointer<CMessageTip> m_messageTip;
};

class CRedPacketsUserWidget : public QWidget
{
    Q_OBJECT
public:
    CRedPacketsUserWidget(const YqUserInfo& user, QWidget* parent);
    ~CRedPacketsUserWidget() override;

    void updateUI(const YqUserInfo& user);
    // Public because the nested picture observer delivers through it; a null or empty picture is
    // ignored.
    void updateHeadImage(QSharedPointer<QPixmap> pixmap);

    QString userId() const { return m_userId; }
    QString nameText() const;
    QString coinText() const;

    class CPictureManage;

private:
    // Copied from the user record. The history dialog fills in only name and coins, so its rows
    // get no id from the answer.
    QString m_userId;
    QLabel* m_head = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_coins = nullptr;
    // Child of the row that receives the downloaded picture.
    CPictureManage* m_picture = nullptr;
};

class CRedPacketsHistoryDialog : public YqBaseMsgBox
{
    Q_OBJECT
public:
    explicit CRedPacketsHistoryDialog(QWidget* parent);
    ~CRedPacketsHistoryDialog() override;

    void initUI();
    // Takes a non-null list that it only reads; the caller keeps it.
    void createLeftMenuBt(QList<RedPacketsInfo>* list);
    void createRightUserInfo(QList<YqUserInfo>* users);
    void showMsgTip(const QString& message, const QString& detail);

    const QList<QPushButton*>& packetButtons() const { return m_buttons; }
    const QList<CRedPacketsUserWidget*>& userRows() const { return m_rows; }
    QLabel* heading() const { return m_heading; }

public slots:
    void onRedPacketsResponse(SignalEventType eventType, QString strValue, int nValue, void* pData);
    void onButtonClicked(QAbstractButton* button);

private:
    QButtonGroup* m_group = nullptr;
    // Must exist before createLeftMenuBt(), which adds each new packet button to it.
    CRequestGuard* m_infoGuard = nullptr;
    CScrollWidget* m_left = nullptr;
    CScrollWidget* m_right = nullptr;
    QLabel* m_noPacket = nullptr;
    QLabel* m_heading = nullptr;
    // Pools that grow and are never shortened: after a shorter answer the tail is hidden, so their
    // size is the largest number shown so far, not the current one.
    QList<QPushButton*> m_buttons;
    QList<CRedPacketsUserWidget*> m_rows;
    QPointer<CMessageTip> m_messageTip;
};
