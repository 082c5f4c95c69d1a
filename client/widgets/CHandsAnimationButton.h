/*
 * Declares a button that owns its looping geometry animation; the group and its parts are its
 * children and go with it.
 */
#pragma once
// The raised-hand picture that jumps between two rectangles while a hand is up.
#include <QPushButton>

class QPropertyAnimation;
class QSequentialAnimationGroup;

class CHandsAnimationButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CHandsAnimationButton(QWidget* parent = nullptr);

    void appThemeColorChanged();
    void startHands(const QRect& from, const QRect& to);
    void stopHands();
    bool handsing() const { return !m_stopped; }
    QSequentialAnimationGroup* animationGroup() const { return m_group; }
    QPropertyAnimation* createPropertyAnimation(const QRect& from, const QRect& to);

public slots:
    void onAnimationGroupFinished();

private:
    bool m_stopped = true;
    // Null until the first startHands call, then kept for later starts, so animationGroup() can
    // return null.
    QSequentialAnimationGroup* m_group = nullptr;
};
