#pragma once
// One-line strip with an icon-font glyph that floats over a window and closes (or hides) itself
// 3 s after it was last shown. GUI thread only.
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

class CMessageTip : public QWidget
{
    Q_OBJECT
public:
    enum IconType : int {
        Wrong = 1,
        Error = 2,
        Success = 3,
        Info = 4,
        Warning = 5,
    };

    CMessageTip(QWidget* parent, IconType icon);

    void setAutoClose(bool autoClose);
    bool isAutoClose() const { return m_autoClose; }
    // The tip's place below its anchor's top, for every message shown with showText.
    void setYOffset(int offset);
    int yOffset() const { return m_yOffset; }
    IconType iconType() const { return m_iconType; }
    // Restyles, sets the text, shows and places the tip; countDown starts (or restarts) the 3 s.
    void showText(const QString& text, QWidget* anchor, bool countDown, IconType icon, const QString& extra);
    // The same for one message placed `offset` below the anchor's top: the tip's own place
    // (yOffset) stays for the next showText.
    void showTextAt(int offset, const QString& text, QWidget* anchor, bool countDown, IconType icon,
                    const QString& extra);
    // Follows the anchor's current geometry, at the shown message's place.
    void posChange(QWidget* anchor);

    QString shownText() const;
    QLabel* glyphLabel() const { return m_iconLabel; }
    QWidget* panel() const { return m_mainWidget; }
    bool isCounting() const { return m_countTimer.isActive(); }
    int countdownRemainingMs() const { return m_countTimer.remainingTime(); }

    // Text of the strip: text, text(extra) or extra alone.
    static QString composeText(const QString& text, const QString& extra);

public slots:
    void onCountTimerTimeout();

protected:
    // A size that settles after the tip was placed (a late layout pass, the window system's
    // answer) keeps it centred on its anchor.
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateStyleSheet(IconType icon);
    QPoint anchoredPos(QWidget* anchor) const;

    bool m_autoClose = true;
    IconType m_iconType = IconType(0);
    int m_yOffset = 100;
    int m_shownOffset = 100; // the message on show
    bool m_placed = false;    // shown by showText: resizes re-centre it
    bool m_onScreen = false;  // placed on the screen, not on a widget
    QPointer<QWidget> m_anchor;
    QWidget* m_mainWidget = nullptr;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QTimer m_countTimer;
};
