#pragma once
// The two action bubbles the roster shows over a head tile for teachers and tutors: the plain one
// (praise, mic link, step up; tiles of the real-time voice panel) and the extended one (praise,
// mic link, step up, red packet, chat ban; tiles of the roster's groups). Each holds a copy of
// the clicked record, refreshed by the roster before every showing, and hides itself after
// every click. The roster creates each once and keeps it. GUI thread only.
#include "CArrowWidget.h"
#include "CStudentHeadItem.h"
#include "YqUserInfo.h"

#include <QChar>
#include <QString>

class CTipsButton;
class QPushButton;

class CHoverToolArrowWidget : public CArrowWidget
{
    Q_OBJECT
public:
    explicit CHoverToolArrowWidget(QWidget* parent);

    void updateUI();

    YqUserInfo user;
    CStudentHeadItem::HeadItemType itemType = CStudentHeadItem::ListItem;

    QPushButton* stepUpButton() const { return m_stepUpButton; }
    QPushButton* micLinkButton() const { return m_micLinkButton; }
    QPushButton* praiseButton() const { return m_praiseButton; }

signals:
    void sigPraise(QString userId, int itemType);

public slots:
    void onBtStepUpClicked();
    void onBtLianMaiClicked();
    void onBtPraiseClicked();

private:
    QPushButton* m_stepUpButton = nullptr;
    QPushButton* m_micLinkButton = nullptr;
    QPushButton* m_praiseButton = nullptr;
};

class CHoverToolArrowWidgetEx : public CArrowWidget
{
    Q_OBJECT
public:
    explicit CHoverToolArrowWidgetEx(QWidget* parent);

    void updateUI();
    // Re-reads the student's chat-ban state; nothing changes without one.
    void updateBtOnChat();
    CTipsButton* createTextIconBt(const QChar& glyph, const QString& text, int iconSize, int textSize,
                                  const QString& tipMessage);

    YqUserInfo user;
    CStudentHeadItem::HeadItemType itemType = CStudentHeadItem::ListItem;

    CTipsButton* stepUpButton() const { return m_stepUpButton; }
    CTipsButton* micLinkButton() const { return m_micLinkButton; }
    CTipsButton* praiseButton() const { return m_praiseButton; }
    CTipsButton* redPacketButton() const { return m_redPacketButton; }
    CTipsButton* onChatButton() const { return m_onChatButton; }
    int bubbleWidth() const { return m_width; }
    bool banOnClick() const { return m_banOnClick; }

signals:
    void sigPraise(QString userId, int itemType);
    void sigRedPacket(QString userId, QString name);
    void sigOnChat(QString userId, QString tutorId, bool ban);

public slots:
    void onBtStepUpClicked();
    void onBtLianMaiClicked();
    void onBtPraiseClicked();
    void onBtRedPacketClicked();
    void onBtOnChatClicked();

private:
    CTipsButton* m_stepUpButton = nullptr;
    CTipsButton* m_micLinkButton = nullptr;
    CTipsButton* m_praiseButton = nullptr;
    CTipsButton* m_redPacketButton = nullptr;
    CTipsButton* m_onChatButton = nullptr;
    int m_width = 240;
    bool m_banOnClick = true;
};
