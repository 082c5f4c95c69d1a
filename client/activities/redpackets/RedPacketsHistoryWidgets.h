#pragma once
// The history page's parts: a packet's button in the left column and a receiver's row.
#include "RedPacketsRecords.h"

#include <QPointer>
#include <QPushButton>

class CTipsWidget;
class QLabel;

class CHistoryLeftButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CHistoryLeftButton(QWidget* parent);

    // The packet's whole sequence number goes into the property "red_packets_seq".
    void updateRedPacketsInfo(const RedPacketsInfo& info);
    bool hasLuckyMark() const;

private:
    QLabel* m_mark = nullptr;
};

class CRedPacketsResultItem : public QWidget
{
    Q_OBJECT
public:
    explicit CRedPacketsResultItem(QWidget* parent);

    void updateUI(const RedPacketResults& result);
    void showTipsWidget(bool show);

    QString nameText() const;
    QString timeText() const;
    QString coinText() const;
    QLabel* bestLuckIcon() const { return m_best; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_name = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_coins = nullptr;
    QLabel* m_best = nullptr;
    QPointer<CTipsWidget> m_tip;
};

namespace redpackets {
// A time in milliseconds since the epoch as local "hh:mm".
QString clockText(qint64 ms);
// Shows the red-packet windows' tip bubble (black, white text, radius 4; made for `owner` on first
// need) with `text`, centred above `anchor` with its bottom edge on the anchor's top edge.
void showTip(QPointer<CTipsWidget>& tip, QWidget* owner, const QWidget* anchor, const QString& text);
void closeTip(const QPointer<CTipsWidget>& tip);
// The message for a refused award's error text; `oneStudent` adds the coin packet's "user_offline".
QString awardRefusal(const QString& error, bool oneStudent);
} // namespace redpackets
