#pragma once
// The answer machine's option bar chart: one bar per option with the number of students who
// chose it, the correct options in green, an optional grey bar for the students without an
// answer, a value axis with a rounded maximum and a hover tip naming the option under the mouse.
// It paints everything itself and keeps the rectangles it painted for hovering. GUI thread only.
#include "YqSocketRecords.h"

#include <QMap>
#include <QRect>
#include <QWidget>

class CAnswerOptionTip;
class QPainter;

struct OptionBarInfo {
    int count = 0;
    QRect barRect;
    QRect columnRect;
    // 0 an ordinary option, 1 a correct option, 2 the students without an answer.
    int kind = 0;
};

class CAnswerClassHistogram : public QWidget
{
    Q_OBJECT
public:
    explicit CAnswerClassHistogram(QWidget* parent = nullptr);
    ~CAnswerClassHistogram() override;

    // counts: option key to students; the key "UNANSWERED" counts those without an answer.
    // The question is kept only when its options and correct options are both given.
    void updateAnswerResult(const QMap<QString, int>& counts, const YqQuestion& question, bool unansweredFirst);

    // The axis maximum and its division count for a largest count.
    static void axisScale(int largestCount, int* maximum, int* divisions);

    int getMaxOptionStuCount() const;
    // The axis maximum; sets the division count.
    int getBarMaxHeight();
    int getPerCountSize();
    float getPerHeight();
    float getPerWidth() const;
    float getSpacingWidth() const;
    float getHeightSpacingSize() const;

    int divisions() const { return m_divisions; }
    const QMap<QString, int>& optionCounts() const { return m_counts; }
    const YqQuestion& question() const { return m_question; }
    // The bars painted last, by the label under each.
    const QMap<QString, OptionBarInfo>& optionBars() const { return m_bars; }
    CAnswerOptionTip* optionTip() const { return m_tip; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawCoordinateSystems(QPainter& painter);
    void drawHoverBar(QPainter& painter, const QRect& rect);
    bool containsCursorPos(const QPoint& localPos);
    void showAnswerOptionTip(bool show, const QString& label = QString(), int count = 0, int kind = 0);
    // The two measures taken from the current size.
    void measure();

    float m_perCountHeight = 0;
    float m_columnWidth = 0;
    int m_divisions = 5;
    QMap<QString, int> m_counts;
    YqQuestion m_question;
    CAnswerOptionTip* m_tip = nullptr;
    QMap<QString, OptionBarInfo> m_bars;
    bool m_hoverPainted = false;
    bool m_mouseInside = false;
    bool m_unansweredFirst = false;
    QPoint m_cursor;
};
