#pragma once
// The PK's result page over the classroom's central area: duration, both sides with coins and
// praises, crowns or rings by outcome, and flowers over the winner. The close button (teacher)
// only asks: the page closes when the room says so. GUI thread only.
#include "PkResultInfo.h"

#include <QWidget>

class QLabel;
class QMovie;
class QPushButton;

class CPkResultWidget : public QWidget
{
    Q_OBJECT
public:
    CPkResultWidget(int width, int height, bool showClose, const PkResultInfo& info, QWidget* parent);

    void create1V1Widget(PkResultCompare compare, const PkResultInfo& info);
    void create2V2Widget(PkResultCompare compare, const PkResultInfo& info);

    QWidget* resultPanel() const { return m_resultPanel; }
    QWidget* leftWidget() const { return m_left; }
    QWidget* rightWidget() const { return m_right; }
    QLabel* durationLabel() const { return m_duration; }
    QLabel* centrePicture() const { return m_centre; }
    QLabel* flowerLabel() const { return m_flowerLabel; }
    QMovie* flowerMovie() const { return m_flower; }
    QPushButton* closeButton() const { return m_close; }
    // The 1 V 1 crowns (left, right); null in a team PK.
    QLabel* crown(bool left) const { return left ? m_leftCrown : m_rightCrown; }

signals:
    void sigWidgetClosedClicked();

private:
    QWidget* m_resultPanel = nullptr;
    QWidget* m_left = nullptr;
    QWidget* m_right = nullptr;
    QMovie* m_flower = nullptr;
    QLabel* m_duration = nullptr;
    QLabel* m_centre = nullptr;
    QLabel* m_flowerLabel = nullptr;
    QLabel* m_leftCrown = nullptr;
    QLabel* m_rightCrown = nullptr;
    QPushButton* m_close = nullptr;
};

// One side of a 1 V 1 result, 200 x 292: the first member of the list.
class C1V1WidgetGroup : public QWidget
{
    Q_OBJECT
public:
    C1V1WidgetGroup(bool isLeft, bool golden, const QList<PkPeopleInfo>& members, QWidget* parent);
};

// One member row of a team result, 224 x 70.
class C2V2WidgetItem : public QWidget
{
    Q_OBJECT
public:
    C2V2WidgetItem(const PkPeopleInfo& member, QWidget* parent);
};

// One team of a team result, 224 x 310: header with the sums over all members, then a row each.
class C2V2WidgetGroup : public QWidget
{
    Q_OBJECT
public:
    C2V2WidgetGroup(bool isLeft, const QString& crownPicture, const QString& groupName,
                    const QList<PkPeopleInfo>& members, QWidget* parent);
};

namespace pkui {
// The side's colour: "#1D91FC" left, "#B83DFF" right.
QString sideColor(bool isLeft);
// A label showing a picture stretched over its geometry; its style is bound to its object name,
// so that labels inside it do not take the picture.
QLabel* pictureLabel(const QString& path, const QRect& geometry, QWidget* parent,
                     const QString& name = QStringLiteral("pkPicture"));
// A text label in white of the pixel size and weight.
QLabel* textLabel(const QString& text, int pixelSize, int weight, QWidget* parent);
// A head picture in a black disc of the given diameter and alpha.
QWidget* headDisc(const QString& url, const QRect& geometry, int alpha, QWidget* parent);
// Text elided at the right to the width in the label's font.
QString elided(const QLabel* label, const QString& text, int width);
} // namespace pkui
