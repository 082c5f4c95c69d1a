#pragma once
// The teacher's red-packet dialog opened from the classroom tool bar: a dark movable box with a
// send tab (a subject, a lucky-draw or equal packet, an amount checked against the limits) and a
// history tab (the lesson's packets and, page by page, who received what). A sent packet is
// posted into the chat. The dialog acts only on answers to requests it sent itself; in test mode
// it sends nothing and plays simulated answers.
#include "RedPacketsRecords.h"
#include "SignalEventType.h"
#include "YqBaseMsgBox.h"

#include <QList>
#include <QPointer>

#include <functional>

class CEditMoneyWidget;
class CHistoryLeftButton;
class CPopupSelectWidget;
class CRedPacketsResultItem;
class CRequestGuard;
class CScrollWidget;
class CTipsWidget;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

class CRedPacketsDialog : public YqBaseMsgBox
{
    Q_OBJECT
public:
    explicit CRedPacketsDialog(QWidget* parent);
    ~CRedPacketsDialog() override;

    // Closes the dialog as its close button does.
    void forceCloseRedPacketDlg();

    // The chat text of a packet sent with these values and answered with `seq` and `ts`.
    static QString chatText(int amount, int count, const QString& subject, qint64 seq, qint64 ts);
    // Whether `amountText` may be sent as a `type` packet to `count` students allowed
    // `maxPerStudent` coins each.
    static bool isInputValid(const QString& type, const QString& amountText, int count, int maxPerStudent);

    int remainingSends() const { return m_remainingSends; }
    int maxCoinsPerStudent() const { return m_maxCoins; }
    QString subjectKey() const { return m_subjectKey; }
    int subjectCount() const { return m_subjectCount; }
    QString packetType() const { return m_type; }
    qint64 chosenSeq() const { return m_chosenSeq; }
    int currentPage() const { return m_currentPage; }
    int totalPages() const { return m_totalPage; }
    CPopupSelectWidget* subjectPopup() const { return m_popup; }
    const QList<CHistoryLeftButton*>& historyButtons() const { return m_leftButtons; }
    const QList<CRedPacketsResultItem*>& resultItems() const { return m_resultItems; }
    QWidget* historyPage() const { return m_historyPage; }

public slots:
    void onRedPacketsResponse(SignalEventType eventType, QString strValue, int nValue, void* pData);
    void onBtSwitchSendClicked();
    void onBtSwitchHistoryClicked();
    void onBtSelectTypeClicked();
    void onRedPacketsSubjectChanged(RedPacketsSubject subject);
    void onRedpacketTypeChanged();
    void onBtSendClicked();
    void onLineEditMoneyTextChanged(const QString& text);
    void onHistoryLeftButtonClicked(QAbstractButton* button);
    void onBtNextPageClicked();
    void onBtPrePageClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void createSendPage();
    void createHistoryWidget();
    void createHistoryLeftMenuBt(QList<RedPacketsInfo>* list);
    void createHistoryRightUserInfo(const RedPacketResultsPage& page);
    void handleAnswer(SignalEventType code, const QString& text, int status, void* payload);
    void onAwardAnswer(const QString& text, int status, const RedPacketsInfo* packet);
    void updateSendBtStatus();
    void updateTotalAmount();
    void updateRemainingLabel();
    void showPromptsWidget(bool show);
    void showNoSendCountWidget(bool show);
    void showMsgTip(const QString& message, const QString& detail, bool success);
    bool testMode() const;
    // Sends a request whose answer `code` this dialog then waits for, or, in test mode, plays `simulated`.
    void ask(SignalEventType code, const std::function<void()>& request, const std::function<void()>& simulated);
    void requestPage(int page, bool firstOfPacket);

    // send page
    QLabel* m_remainingLabel = nullptr;
    QPushButton* m_sendTab = nullptr;
    QPushButton* m_historyTab = nullptr;
    QWidget* m_sendPage = nullptr;
    QPushButton* m_subjectButton = nullptr;
    QLabel* m_subjectCountLabel = nullptr;
    QLabel* m_subjectNameLabel = nullptr;
    QLabel* m_amountLabel = nullptr;
    QLabel* m_luckyMark = nullptr;
    CEditMoneyWidget* m_money = nullptr;
    QPointer<QLineEdit> m_lineEdit;
    QLabel* m_typeLabel = nullptr;
    QPushButton* m_typeLink = nullptr;
    QLabel* m_totalLabel = nullptr;
    QPushButton* m_sendButton = nullptr;
    CPopupSelectWidget* m_popup = nullptr;
    QPointer<CTipsWidget> m_promptTip;
    QPointer<CTipsWidget> m_noSendTip;

    int m_remainingSends = 0;
    int m_maxCoins = 0;
    QString m_subjectKey;
    QString m_subjectName;
    int m_subjectCount = 0;
    QString m_type;
    int m_sentAmount = 0;
    int m_sentCount = 0;
    QString m_sentSubject;
    bool m_sent = false;
    // An award is out and not answered yet: sending stays off.
    bool m_awardPending = false;

    // history page
    QWidget* m_historyPage = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_leftEmpty = nullptr;
    QWidget* m_leftContent = nullptr;
    QWidget* m_rightEmpty = nullptr;
    QWidget* m_rightContent = nullptr;
    CScrollWidget* m_leftList = nullptr;
    CScrollWidget* m_resultList = nullptr;
    QLabel* m_grabCountLabel = nullptr;
    QLabel* m_grabAmountLabel = nullptr;
    QWidget* m_pagingBar = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_nextPage = nullptr;
    QPushButton* m_prePage = nullptr;
    QButtonGroup* m_leftGroup = nullptr;
    CRequestGuard* m_historyGuard = nullptr;
    QList<CHistoryLeftButton*> m_leftButtons;
    QList<CRedPacketsResultItem*> m_resultItems;
    qint64 m_chosenSeq = 0;
    int m_currentPage = 0;
    int m_totalPage = 0;
};
