/*
 * Keeps entries readable in a narrow combo box: insert() elides the visible text to the current
 * width and stores the full text under the tool tip role, which enterEvent() reads for the current
 * entry and eventFilter() for the list. A click on an empty list skips the popup; it asks for the
 * no-data toast through sigToastWidgetVisible and starts a 3-second timer that asks for it to be
 * hidden again. The class shows no toast itself, so a listener has to act on the signal.
 */
#include "CCommonComboBox.h"

#include "WidgetToolTip.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolTip>

CCommonComboBox::CCommonComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // QWidget::setStyle() takes no ownership of the style, so the combo box becomes its parent and
    // deletes it.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("fusion"))) {
        fusion->setParent(this);
        setStyle(fusion);
    }
    if (QWidget* container = view()->parentWidget()) {
        container->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
        container->setAttribute(Qt::WA_TranslucentBackground);
    }
    view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view()->installEventFilter(this);
}

CCommonComboBox::~CCommonComboBox()
{
    if (m_noDataTimer) {
        m_noDataTimer->stop();
        m_noDataTimer->disconnect(this);
        m_noDataTimer->deleteLater();
    }
}

void CCommonComboBox::insert(int index, const QString& text, const QVariant& data)
{
    if (text.isEmpty())
        return;
    QString shown = text;
    // Uses the width at the time of the call: a box 120 wide with the default reserve of 10 leaves
    // 110 pixels for text. Entries are not elided again after a resize or a later setElideWidth(),
    // so set both first.
    const int room = width() - m_elideWidth;
    if (fontMetrics().horizontalAdvance(text.simplified()) > room)
        shown = fontMetrics().elidedText(text, Qt::ElideRight, qMax(0, room));
    // The first entry put into an empty box becomes current; blocking keeps that from reaching
    // listeners as a selection change. The earlier state is restored, so a caller's own block
    // survives.
    const bool blocked = blockSignals(true);
    insertItem(index, QIcon(), shown, data);
    blockSignals(blocked);
    // insertItem clamps the index; the tool tip goes to the entry actually inserted.
    const int row = (index < 0 || index >= count()) ? count() - 1 : index;
    model()->setData(model()->index(row, 0), greyToolTipHtml(text), Qt::ToolTipRole);
}

void CCommonComboBox::startNoDataTimer()
{
    if (!m_noDataTimer) {
        m_noDataTimer = new QTimer(this);
        m_noDataTimer->setSingleShot(true);
        m_noDataTimer->setInterval(3000);
        connect(m_noDataTimer, &QTimer::timeout, this, [this] { emit sigToastWidgetVisible(ToastNoData, false); });
    }
    // Restarting gives each click the full interval: clicks at 0 s and 2 s hide the toast at 5 s,
    // not at 3 s.
    m_noDataTimer->stop();
    m_noDataTimer->start();
}

void CCommonComboBox::mousePressEvent(QMouseEvent* event)
{
    if (count() == 0 && m_showNoData) {
        event->accept();
        emit sigToastWidgetVisible(ToastNoData, true);
        startNoDataTimer();
        return;
    }
    QComboBox::mousePressEvent(event);
}

void CCommonComboBox::enterEvent(QEvent* event)
{
    QComboBox::enterEvent(event);
    if (!m_showCurrentData)
        return;
    const QString tip = currentData(Qt::ToolTipRole).toString();
    if (!tip.isEmpty())
        QToolTip::showText(QCursor::pos(), greyToolTipHtml(tip), this);
}

void CCommonComboBox::leaveEvent(QEvent* event)
{
    QComboBox::leaveEvent(event);
    if (m_showCurrentData)
        QToolTip::hideText();
}

void CCommonComboBox::showPopup()
{
    // The base class places the popup, so the 5-pixel shift down has to follow it.
    QComboBox::showPopup();
    if (QFrame* container = findChild<QFrame*>())
        container->move(container->x(), container->y() + 5);
}

bool CCommonComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = view()->indexAt(help->pos());
        if (index.isValid() && index.data(Qt::ToolTipRole).toString().isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}
