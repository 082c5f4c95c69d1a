#pragma once
// The hands-up list: a small frameless tool window with every student who raised a hand while it
// was open (the first 50 get rows), each with the stage or voice state and two actions: onto the
// stage, or a real-time voice link. Rows stay for the life of the window. GUI thread only.
#include "YqUserInfo.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

class CElidedLabel;
class QLabel;
class QListWidget;
class QPushButton;

class HandsUpListItem : public QWidget
{
    Q_OBJECT
public:
    HandsUpListItem(const YqUserInfo& user, QWidget* parent);

    void updateUserStatus(const YqUserInfo& user);
    QString getUserId() const { return m_userId; }

    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QPushButton* stepUpButton() const { return m_stepUpButton; }
    QPushButton* lianMaiButton() const { return m_lianMaiButton; }
    QLabel* handLabel() const { return m_handLabel; }

public slots:
    void onBtStepUpClicked();
    void onBtLianMaiClicked();

private:
    QString m_userId;
    CElidedLabel* m_nameLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QPushButton* m_stepUpButton = nullptr;
    QPushButton* m_lianMaiButton = nullptr;
    QLabel* m_handLabel = nullptr;
};

class FormHandsUpList : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxRows = 50;

    explicit FormHandsUpList(QWidget* parent);

    // A change of a user's hand, online, stage or voice state, or a user of the server's list.
    void updateUserInfo(const YqUserInfo& user);
    void updateItem(const YqUserInfo& user);
    void addItem(const YqUserInfo& user);
    void addMaxShowTipsItem();

    QListWidget* listWidget() const { return m_list; }
    // The user rows in order (the tip row not counted).
    QList<HandsUpListItem*> items() const;
    int storedCount() const { return int(m_users.size()); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<std::unique_ptr<YqUserInfo>> m_users;
    QListWidget* m_list = nullptr;
    bool m_dragging = false;
    QPoint m_pressPos;
};
