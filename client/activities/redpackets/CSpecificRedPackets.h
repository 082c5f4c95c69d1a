#pragma once
// The coin red packet a teacher gives one student: a pop-up opened next to the clicked point
// and kept inside a limit rectangle. It asks how many packets are left and how many coins one
// student may get, sends the award, posts the packet into the chat and closes 2 s after a
// success; it closes (and goes) as soon as it loses activation.
#include "SignalEventType.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class CElidedLabel;
class QLineEdit;
class QPushButton;

class CSpecificRedPackets : public QWidget
{
    Q_OBJECT
public:
    // Opens the pop-up for `userId` and activates it; returns it (deleted when it closes).
    static CSpecificRedPackets* showSpecificRedPackets(QWidget* parent, const QString& userId, const QString& userName,
                                                       const QPoint& pos, const QRect& limitRect);

    // Where a pop-up of `size` opens for `point`: moved left by its width when it would cross
    // the right edge of `limit`, up by its height when it would cross the bottom edge.
    static QPoint placeFor(const QSize& size, const QPoint& point, const QRect& limit);

    // The chat text of an award of `coins` to `userName` answered with `seq` and `ts`.
    static QString chatText(int coins, const QString& userName, qint64 seq, qint64 ts);

    ~CSpecificRedPackets() override;

    void setSpecificUserInfo(const QString& userId, const QString& userName);

    QString userId() const { return m_userId; }
    QString title() const { return m_userName; }
    int maxCoins() const { return m_maxCoins; }
    int remainingSends() const { return m_remainingSends; }
    int currentAmount() const { return m_currentAmount; }

public slots:
    void onLineEditCoinTextChanged(const QString& text);
    void onBtSendClicked();
    void onRedPacketsResponse(SignalEventType eventType, QString strValue, int nValue, void* pData);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    explicit CSpecificRedPackets(QWidget* parent);

    void setCoinMaxNumText();
    void showMessage(const QString& text);
    void updateSendButton();
    void onAwardAnswer(const QString& text, void* payload);

    CElidedLabel* m_nameLabel = nullptr;
    QLineEdit* m_coinEdit = nullptr;
    QPushButton* m_sendButton = nullptr;
    int m_maxCoins = 60;
    int m_currentAmount = 0;
    int m_remainingSends = 1;
    bool m_statePending = false;
    bool m_awardPending = false;
    QString m_userId;
    QString m_userName;
};
