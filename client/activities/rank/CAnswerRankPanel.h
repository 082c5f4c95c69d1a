#pragma once
// This round's group ranking at the courseware's left edge: a title and one row per group, a tab
// that folds the list away, and a timer that closes the panel after the server's rank time.
#include <QWidget>

struct AnswerRankInfo;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

class CAnswerRankPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CAnswerRankPanel(QWidget* parent);

    void setPkRankPanel(const AnswerRankInfo& info);
    // The server's rank time in milliseconds, clamped to 0 s .. 1 h.
    static int closeDelayMs(qint64 seconds);

    bool isExpanded() const { return m_expanded; }
    QWidget* detailWidget() const { return m_detailWidget; }
    QPushButton* foldButton() const { return m_foldButton; }
    QTimer* closeTimer() const { return m_closeTimer; }
    QWidget* rowList() const { return m_listWidget; }

public slots:
    void onCloseTimerTimeout();

private:
    void onFoldClicked();
    // The box is larger than what it draws: clicks elsewhere go to what lies below.
    void takeClicksOnlyWhereDrawn();

    bool m_expanded = false;
    QPushButton* m_foldButton = nullptr;
    QWidget* m_detailWidget = nullptr;
    QWidget* m_listWidget = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QTimer* m_closeTimer = nullptr;
};
