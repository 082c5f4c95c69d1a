#pragma once
// The client-wide toast: a one-line message that slides down from the top of a window, stays,
// slides back up and deletes itself. GUI thread only.
#include <QLabel>
#include <QPoint>
#include <QWidget>

class CToastMessage : public QWidget
{
    Q_OBJECT
public:
    enum TipType : int { TipError = 0, TipInfo = 1, TipSuccess = 2, TipWarning = 3 };

    CToastMessage(const QString& text, QWidget* parent);

    // parent null: the active window; none: nothing is shown. Returns the toast (or null).
    static CToastMessage* showMessage(const QString& text, TipType type, QWidget* parent, int msec,
                                      const QString& name);

    void updateTipInfo(TipType type);
    void showWithAnimation(const QPoint& endPos, int startY);
    void hideWithAnimation(const QPoint& startPos, int endY);

private:
    QWidget* m_frame = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
};

// A dark rounded label shown centred on a widget (or just above a rectangle) for a while.
class CToastLabel : public QLabel
{
public:
    CToastLabel(const QString& text, QWidget* parent);

    static CToastLabel* showMessage(const QString& text, QWidget* parent, int msec, const QString& name);
    static CToastLabel* showMessage(const QString& text, QWidget* parent, const QRect& rect, int msec,
                                    const QString& name);
};
