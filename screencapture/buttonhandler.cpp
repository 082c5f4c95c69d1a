/*
 * Arranges buttons in rings around a selection, and in rows inside it once no ring can take them
 * all. updatePosition() drives the work: it clips the selection to one screen part, works out
 * which sides have room, fills the sides in turn and widens the selection by one cell for the next
 * ring. A running index says how many buttons are placed, so each row or column continues where
 * the last one stopped. The button list and the screen regions have to be set before
 * updatePosition() is called, because sizes come from the first and blocked sides from the second.
 */
#include "buttonhandler.h"

#include "capturebutton.h"
#include "globalvalues.h"

#include <algorithm>

ButtonHandler::ButtonHandler(QObject *parent)
    : QObject(parent)
{
    // Runs before the delegating constructor calls setButtons(), which adds m_separator to the
    // button size.
    init();
}

ButtonHandler::ButtonHandler(const QVector<CaptureButton *> &buttons, QObject *parent)
    : ButtonHandler(parent)
{
    setButtons(buttons);
}

void ButtonHandler::init()
{
    // With a base size of 40 the gap is 10, and setButtons() then makes one cell (button plus gap)
    // 50 wide.
    m_separator = GlobalValues::buttonBaseSize() / 4;
}

void ButtonHandler::hide()
{
    for (CaptureButton *b : qAsConst(m_vectorButtons))
        b->hide();
}

void ButtonHandler::show(QString)
{
    // The first button stands for the whole list, so the style sheets are not set again while it
    // is visible.
    if (m_vectorButtons.isEmpty() || m_vectorButtons.first()->isVisible())
        return;
    // updateCss() takes a non-const reference, so the folder needs a named variable.
    QString folder = QStringLiteral("x1");
    for (CaptureButton *b : qAsConst(m_vectorButtons))
        b->updateCss(folder);   // also shows the button
}

bool ButtonHandler::isVisible() const
{
    // An empty list counts as visible, since all_of is true for no elements.
    return std::all_of(m_vectorButtons.cbegin(), m_vectorButtons.cend(),
                       [](const CaptureButton *b) { return b->isVisible(); });
}

bool ButtonHandler::buttonsAreInside() const
{
    return m_buttonsAreInside;
}

int ButtonHandler::size() const
{
    return m_vectorButtons.size();
}

void ButtonHandler::setButtons(QVector<CaptureButton *> buttons)
{
    if (buttons.isEmpty())
        return;
    // The old buttons die before the new list is stored, so the new list must not hold any of
    // them.
    qDeleteAll(m_vectorButtons);
    m_vectorButtons = std::move(buttons);
    m_buttonBaseSize = GlobalValues::buttonBaseSize();
    m_buttonExtendedSize = m_buttonBaseSize + m_separator;
}

bool ButtonHandler::contains(const QPoint &p) const
{
    if (m_vectorButtons.isEmpty())
        return false;
    QPoint first = m_vectorButtons.first()->pos();
    QPoint last = m_vectorButtons.last()->pos();
    if (last.x() < first.x() || last.y() < first.y())
        std::swap(first, last);
    // pos() is a button's top-left corner, so the far end is extended by a whole button plus the
    // gap, while the near end needs only the gap.
    const QRect area(first - QPoint(m_separator, m_separator),
                     last + QPoint(m_buttonExtendedSize, m_buttonExtendedSize));
    return area.normalized().contains(p);
}

void ButtonHandler::updateScreenRegions(const QVector<QRect> &rects)
{
    m_screenRegions = QRegion();
    for (const QRect &r : rects)
        m_screenRegions += r;
}

void ButtonHandler::updateScreenRegions(const QRect &rect)
{
    m_screenRegions = QRegion(rect);
}

void ButtonHandler::resetRegionTrack()
{
    m_buttonsAreInside = false;
}

// Returns the largest piece of `rect` that lies in one rectangle of the region, or a null
// rectangle when they don't meet. If 30 of 100 columns fall in one rectangle and 70 in another of
// the same height, the 70-wide piece wins; on a tie the first stays.
QRect ButtonHandler::intersectWithAreas(const QRect &rect) const
{
    QRect best;
    qint64 bestArea = 0;
    for (const QRect &screen : m_screenRegions) {
        const QRect part = screen.intersected(rect);
        const qint64 area = qint64(part.width()) * part.height();
        if (!part.isEmpty() && area > bestArea) {
            best = part;
            bestArea = area;
        }
    }
    return best;
}

void ButtonHandler::updateBlockedSides()
{
    // Room for one button with a gap on both sides. With base 40 and gap 10 this is 60, so a right
    // edge at 1000 is open only if x = 1060 is on screen at both the top and the bottom corner.
    const int reach = 2 * m_separator + m_buttonBaseSize;
    const QRect &w = m_selection;
    m_blockedRight = !(m_screenRegions.contains(QPoint(w.right() + reach, w.bottom()))
                       && m_screenRegions.contains(QPoint(w.right() + reach, w.top())));
    m_blockedLeft = !(m_screenRegions.contains(QPoint(w.left() - reach, w.bottom()))
                      && m_screenRegions.contains(QPoint(w.left() - reach, w.top())));
    m_blockedBotton = !(m_screenRegions.contains(QPoint(w.left(), w.bottom() + reach))
                        && m_screenRegions.contains(QPoint(w.right(), w.bottom() + reach)));
    m_blockedTop = !(m_screenRegions.contains(QPoint(w.left(), w.top() - reach))
                     && m_screenRegions.contains(QPoint(w.right(), w.top() - reach)));
    m_oneHorizontalBlocked = m_blockedLeft != m_blockedRight;
    m_horizontalyBlocked = m_blockedLeft && m_blockedRight;
    m_allSidesBlocked = m_blockedLeft && m_blockedRight && m_blockedBotton && m_blockedTop;
}

void ButtonHandler::ensureSelectionMinimunSize()
{
    if (m_selection.width() < m_buttonBaseSize) {
        // setX() moves the left edge and keeps the right one. With base 40, a selection at x = 100
        // and 10 wide moves to 85, and setWidth() then makes it 40 wide around the same centre.
        // With the left side blocked it grows to the right only.
        if (!m_blockedLeft)
            m_selection.setX(m_selection.x() - (m_buttonBaseSize - m_selection.width()) / 2);
        m_selection.setWidth(m_buttonBaseSize);
    }
    if (m_selection.height() < m_buttonBaseSize) {
        if (!m_blockedTop)
            m_selection.setY(m_selection.y() - (m_buttonBaseSize - m_selection.height()) / 2);
        m_selection.setHeight(m_buttonBaseSize);
    }
}

// Moves a row with one extra button half a cell away from the blocked side, so the extra one lands
// at the open corner. With both sides blocked no extras are granted, so the order of the tests
// doesn't matter.
void ButtonHandler::adjustHorizontalCenter(QPoint &center) const
{
    if (m_blockedLeft)
        center.setX(center.x() + m_buttonExtendedSize / 2);
    else if (m_blockedRight)
        center.setX(center.x() - m_buttonExtendedSize / 2);
}

int ButtonHandler::firstPointShift(int elements, bool forward) const
{
    // Distance from the centre to the outer edge of the first button. With base 40 and gap 10, two
    // buttons give 50 - 5 = 45 and three give 50 + 20 = 70.
    int shift = (elements % 2 == 0) ? m_buttonExtendedSize * (elements / 2) - m_separator / 2
                                    : m_buttonExtendedSize * ((elements - 1) / 2) + m_buttonBaseSize / 2;
    // Going backwards, the first button is the far one, and its top-left corner is one button
    // width nearer to the centre: 45 becomes 5 for two buttons, which yields the same places in
    // reverse order.
    if (!forward)
        shift -= m_buttonBaseSize;
    return shift;
}

QVector<QPoint> ButtonHandler::horizontalPoints(const QPoint &center, int elements, bool leftToRight) const
{
    QVector<QPoint> points;
    const int shift = firstPointShift(elements, leftToRight);
    const int step = leftToRight ? m_buttonExtendedSize : -m_buttonExtendedSize;
    int x = leftToRight ? center.x() - shift : center.x() + shift;
    for (int i = 0; i < elements; ++i, x += step)
        points.append(QPoint(x, center.y()));
    return points;
}

QVector<QPoint> ButtonHandler::verticalPoints(const QPoint &center, int elements, bool topToBottom) const
{
    // The same as a row, along y.
    QVector<QPoint> points;
    // The centre goes in with x and y swapped, and each point is swapped back.
    for (const QPoint &p : horizontalPoints(QPoint(center.y(), center.x()), elements, topToBottom))
        points.append(QPoint(p.y(), p.x()));
    return points;
}

// Advances the caller's `index` for each button moved, which is how consecutive rows share one
// list; surplus points are ignored.
void ButtonHandler::moveButtonsToPoints(const QVector<QPoint> &points, int &index)
{
    for (const QPoint &p : points) {
        if (index >= m_vectorButtons.size())
            break;
        m_vectorButtons.at(index)->move(p);
        ++index;
    }
}

void ButtonHandler::expandSelection()
{
    const int step = m_buttonExtendedSize;
    m_selection = m_selection + QMargins(step, step, step, step);
    m_selection = intersectWithAreas(m_selection);
}

void ButtonHandler::positionButtonsInside(int index)
{
    const QRect main = intersectWithAreas(m_selection);
    // Zero means that not even one cell fits across; the buttons then stay where they are and the
    // inside flag stays false.
    const int perRow = main.width() / m_buttonExtendedSize;
    if (perRow == 0)
        return;
    QPoint center(main.center().x(), main.bottom() - m_buttonExtendedSize);
    // Rows are stacked upwards from the bottom edge: with five per row, 12 buttons give rows of 5,
    // 5 and 2. `count` is at least 1, so the index advances on each pass and the loop ends.
    while (index < m_vectorButtons.size()) {
        const int count = std::min(perRow, int(m_vectorButtons.size()) - index);
        moveButtonsToPoints(horizontalPoints(center, count, true), index);
        center.setY(center.y() - m_buttonExtendedSize);
    }
    m_buttonsAreInside = true;
}

void ButtonHandler::updatePosition(const QRect &selection)
{
    resetRegionTrack();
    const int total = m_vectorButtons.size();
    if (total == 0)
        return;
    m_selection = intersectWithAreas(selection);
    updateBlockedSides();
    ensureSelectionMinimunSize();
    int placed = 0;

    while (!m_allSidesBlocked) {
        const int step = m_buttonExtendedSize;
        // The last button needs no gap after it, hence the added separator: a width of 190 with
        // cells of 50 holds (190 + 10) / 50 = 4 buttons.
        const int perRow = (m_selection.width() + m_separator) / step;
        const int perCol = (m_selection.height() + m_separator) / step;
        const int remaining = total - placed;
        // Up to four buttons beyond the four sides may go to the corners. With 4 per row, 3 per
        // column and 17 buttons, 3 are left over: the top row takes 2 and the bottom row 1, so the
        // sides hold 5, 3, 6 and 3.
        const int extra = std::min(remaining - 2 * (perRow + perCol), 4);
        const int maxExtra = m_oneHorizontalBlocked ? 1 : (m_horizontalyBlocked ? 0 : 2);
        const int topExtra = std::max(std::min(extra, maxExtra), 0);
        const int bottomExtra = std::max(std::min(extra - topExtra, maxExtra), 0);

        // Bottom row, placed even when the bottom side is blocked.
        int count = std::max(std::min(perRow + bottomExtra, remaining), 0);
        QPoint center(m_selection.center().x(), m_selection.bottom() + m_separator);
        if (count > perRow)
            adjustHorizontalCenter(center);
        moveButtonsToPoints(horizontalPoints(center, count, true), placed);

        if (placed < total && !m_blockedRight) {
            count = std::min(perCol, total - placed);
            center = QPoint(m_selection.right() + m_separator, m_selection.center().y());
            moveButtonsToPoints(verticalPoints(center, count, false), placed);
        }
        if (placed < total && !m_blockedTop) {
            count = std::min(perRow + topExtra, total - placed);
            // Points are top-left corners, so the top row starts a whole cell above the selection,
            // while the bottom row needs only the gap.
            center = QPoint(m_selection.center().x(), m_selection.top() - step);
            if (count == perRow + 1)
                adjustHorizontalCenter(center);
            moveButtonsToPoints(horizontalPoints(center, count, false), placed);
        }
        if (placed < total && !m_blockedLeft) {
            count = std::min(perCol, total - placed);
            center = QPoint(m_selection.left() - step, m_selection.center().y());
            moveButtonsToPoints(verticalPoints(center, count, true), placed);
        }
        if (placed >= total) {
            updateBlockedSides();
            return;
        }
        const QRect before = m_selection;
        expandSelection();
        updateBlockedSides();
        // A ring that can grow no further (the largest screen part is already covered while a
        // neighbouring screen keeps a side open) would repeat forever: go inside instead.
        if (m_selection == before)
            break;
    }
    // The loop has widened m_selection, so the caller's rectangle is put back before rows are laid
    // inside it.
    m_selection = selection;
    positionButtonsInside(placed);
}
