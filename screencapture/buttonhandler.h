#pragma once

#include "yqscreenshot_global.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QVector>

class CaptureButton;

/// Lays the capture buttons out in rings around a selection, counter-clockwise from its
/// bottom-left, or in rows inside it when no side has room. GUI thread only.
class YQSCREENSHOT_EXPORT ButtonHandler : public QObject
{
    Q_OBJECT
public:
    explicit ButtonHandler(QObject *parent = nullptr);
    ButtonHandler(const QVector<CaptureButton *> &buttons, QObject *parent = nullptr);

    bool isVisible() const;
    bool buttonsAreInside() const;
    int size() const;
    CaptureButton *buttonAt(int index) const { return m_vectorButtons.at(index); }

    /// Deletes the buttons of the current list and takes `buttons`; an empty list changes nothing.
    void setButtons(QVector<CaptureButton *> buttons);
    bool contains(const QPoint &p) const;
    void updateScreenRegions(const QVector<QRect> &rects);
    void updateScreenRegions(const QRect &rect);
    void init();
    void resetRegionTrack();

public slots:
    void updatePosition(const QRect &selection);
    void hide();
    void show(QString dir = QStringLiteral("x1"));

private:
    int firstPointShift(int elements, bool forward) const;
    QVector<QPoint> horizontalPoints(const QPoint &center, int elements, bool leftToRight) const;
    QVector<QPoint> verticalPoints(const QPoint &center, int elements, bool topToBottom) const;
    QRect intersectWithAreas(const QRect &rect) const;
    void moveButtonsToPoints(const QVector<QPoint> &points, int &index);
    void positionButtonsInside(int index);
    void updateBlockedSides();
    void expandSelection();
    void ensureSelectionMinimunSize();
    void adjustHorizontalCenter(QPoint &center) const;

    QVector<CaptureButton *> m_vectorButtons;
    QRegion m_screenRegions;
    QRect m_selection;
    int m_separator = 0;
    int m_buttonExtendedSize = 0;
    int m_buttonBaseSize = 0;
    bool m_buttonsAreInside = false;
    bool m_blockedRight = false;
    bool m_blockedLeft = false;
    bool m_blockedBotton = false;
    bool m_blockedTop = false;
    bool m_oneHorizontalBlocked = false;
    bool m_horizontalyBlocked = false;
    bool m_allSidesBlocked = false;
};
