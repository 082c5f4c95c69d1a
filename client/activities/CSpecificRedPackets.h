#pragma once
// The coin red packet a teacher gives one student from the student's seat: a pop-up child of the
// seat with its title, placed at a global point and kept inside a limit rectangle; it closes (and
// goes) when its window is deactivated. Least form: the pop-up with its title; choosing and
// sending the coins come with the red-packet work of the activities.
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class CSpecificRedPackets : public QWidget
{
    Q_OBJECT
public:
    // Opens the pop-up for `userId` and activates it; returns it (owned by `parent`).
    static CSpecificRedPackets* showSpecificRedPackets(QWidget* parent, const QString& userId, const QString& title,
                                                       const QPoint& point, const QRect& limit);

    // Where a pop-up of `size` opens for `point`: moved left by its width when it would cross
    // the right edge of `limit`, up by its height when it would cross the bottom edge.
    static QPoint placeFor(const QSize& size, const QPoint& point, const QRect& limit);

    QString userId() const { return m_userId; }
    QString title() const;

protected:
    bool event(QEvent* event) override;

private:
    CSpecificRedPackets(QWidget* parent, const QString& userId, const QString& title);

    QString m_userId;
    class QLabel* m_title = nullptr;
};
