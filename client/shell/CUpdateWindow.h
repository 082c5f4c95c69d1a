#pragma once
// The frameless window that presents an offered update: the content panel (release notes,
// "立即更新" and "取消") and the error panel (failure text, retry, optional browser link). It only
// reports what the user does; the update check object switches its panels and destroys it.
// GUI thread only.
#include <QPoint>
#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;

class CUpdateWindow : public QWidget
{
    Q_OBJECT
public:
    CUpdateWindow(const QString& content, bool forced, QWidget* parent, bool modal);

    void showContentWidget();
    // `url` must already be one the caller may open; it is escaped into the link.
    void showAbnormalWidget(const QString& code, const QString& url);

    // The place computed at construction, for a parent (may be null) and the available area of
    // its screen, with that screen's origin.
    static QPoint placement(const QWidget* parent, const QRect& available);

public slots:
    void onBtCancelUpdateClicked();
    void onBtUpdateClicked();
    void openUrl(const QString& url);

signals:
    void sigCancelUpdate();
    void sigStartUpdate();
    void sigRetryUpdate();
    void sigQuitApp(bool bQuit);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setTextEditLineHeight();

    bool m_forced = false;
    bool m_dragging = false;
    QPoint m_dragOffset{0, -1};
    const int m_titleHeight = 40;

    QWidget* m_mainWidget = nullptr;
    QWidget* m_contentPanel = nullptr;
    QTextEdit* m_notes = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_update = nullptr;
    QWidget* m_errorPanel = nullptr;
    QLabel* m_errorMessage = nullptr;
    QPushButton* m_errorCancel = nullptr;
    QPushButton* m_retry = nullptr;
    QPushButton* m_close = nullptr;
};
