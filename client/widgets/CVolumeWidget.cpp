/*
 * Shows a volume as a row of bars, restyling only the ones that change. The size setters feed
 * setItemCount, which builds the labels and a style sheet with one colour per state.
 * onUpdateVolume then sets the "volume" property of the bars concerned, which the sheet's
 * selectors read, and m_lit carries the lit count from one update to the next.
 */
#include "CVolumeWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVariant>

CVolumeWidget::CVolumeWidget(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

void CVolumeWidget::setVolumeItemWidth(int width)
{
    m_itemWidth = width;
}

void CVolumeWidget::setVolumeItemHeight(int height)
{
    m_itemHeight = height;
}

void CVolumeWidget::setVolumeItemSize(int width, int height)
{
    m_itemWidth = width;
    m_itemHeight = height;
}

void CVolumeWidget::setVolumeItemSize(const QSize& size)
{
    setVolumeItemSize(size.width(), size.height());
}

void CVolumeWidget::setItemCount(int count)
{
    m_itemCount = count;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < m_itemCount; ++i) {
        auto* bar = new QLabel(this);
        bar->setFixedSize(m_itemWidth, m_itemHeight);
        bar->setObjectName(QStringLiteral("volume_label"));
        bar->setProperty("volume", QVariant(false));
        layout->addWidget(bar);
        m_items.append(bar);
    }
    setStyleSheet(QStringLiteral("CVolumeWidget{min-width:320px;max-width:320px;min-height:15px;max-height:15px;"
                                 "background:rgba(255,255,255,1);border:none;}"
                                 "QLabel#volume_label{background:rgba(246,246,246,1);border-radius:3px;}"
                                 "CVolumeWidget QLabel#volume_label[volume=false]{background:rgba(246,246,246,1);}"
                                 "CVolumeWidget QLabel#volume_label[volume=true]{background:rgba(111,178,255,1);}"));
    // With -1 the next update restyles the whole row, even when its lit count is 0.
    m_lit = -1;
}

int CVolumeWidget::litFor(int count, int volume)
{
    if (count < 1)
        return 0;
    const int clamped = qBound(0, volume, 255);
    // Rounds down: with 10 bars, 25 lights none, 128 gives 1280 / 255 = 5, and the tenth bar
    // lights only at 255.
    return count * clamped / 255;
}

void CVolumeWidget::onUpdateVolume(int volume)
{
    if (m_items.isEmpty())
        return;
    const int lit = litFor(m_items.size(), volume);
    // Restyling costs a style-sheet pass per bar: only the bars whose state changes.
    if (lit == m_lit)
        return;
    // The bars between the old and the new count are the ones that flip: from 3 to 7 the indexes 3
    // to 6 turn on, from 7 to 3 the same ones turn off.
    const int from = m_lit < 0 ? 0 : qMin(m_lit, lit);
    const int to = m_lit < 0 ? m_items.size() : qMax(m_lit, lit);
    m_lit = lit;
    for (int i = from; i < to; ++i) {
        QLabel* bar = m_items.at(i);
        bar->setProperty("volume", QVariant(i < lit));
        // A changed dynamic property does not make Qt evaluate the selectors again; unpolish and
        // polish do, and without them the bar keeps its old colour.
        bar->style()->unpolish(bar);
        bar->style()->polish(bar);
    }
}
