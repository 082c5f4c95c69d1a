/*
 * Shows the available capture tools as a list of tick boxes and keeps the stored button choice in
 * step with them. Rows are built once from short-lived tool objects, then ticked from the
 * settings. A click flips the row's tick, maps its text back to a button type and saves the
 * updated list.
 */
#include "buttonlistview.h"

#include "capturetool.h"
#include "confighandler.h"
#include "toolfactory.h"

#include <algorithm>

ButtonListView::ButtonListView(QWidget *parent)
    : QListWidget(parent)
{
    setMouseTracking(true);
    setFlow(QListWidget::TopToBottom);
    // The rows must exist before updateComponents() can tick them.
    initButtonList();
    updateComponents();
    connect(this, &QListWidget::itemClicked, this, &ButtonListView::reverseItemCheck);
}

void ButtonListView::initButtonList()
{
    ToolFactory factory;
    const QColor background = palette().color(backgroundRole());
    const QColor foreground = palette().color(foregroundRole());
    for (CaptureButton::ButtonType t : CaptureButton::getIterableButtonTypes()) {
        CaptureTool *tool = factory.CreateTool(t, this);
        if (!tool)
            continue;
        // Clicks find the type again through the row's text, so tool names have to be distinct.
        m_buttonTypeByName.insert(tool->name(), t);
        auto *item = new QListWidgetItem(this);
        item->setIcon(tool->icon(background, false));
        // Only tickable, so the view itself never toggles a row; the text keeps the normal colour.
        item->setFlags(Qt::ItemIsUserCheckable);
        item->setForeground(QBrush(foreground, Qt::SolidPattern));
        item->setText(tool->name());
        item->setToolTip(tool->description());
        item->setCheckState(Qt::Unchecked);
        // The tool was needed only for its icon, name and description.
        tool->deleteLater();
    }
}

void ButtonListView::updateComponents()
{
    // Reloading the cached list here makes the next click edit what is stored at this moment.
    m_listButtons = ConfigHandler().getButtons();
    const QVector<CaptureButton::ButtonType> types = CaptureButton::getIterableButtonTypes();
    for (int i = 0; i < count() && i < types.size(); ++i)
        item(i)->setCheckState(m_listButtons.contains(types.at(i)) ? Qt::Checked : Qt::Unchecked);
}

void ButtonListView::reverseItemCheck(QListWidgetItem *item)
{
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    updateActiveButtons(item);
}

void ButtonListView::updateActiveButtons(QListWidgetItem *item)
{
    const auto found = m_buttonTypeByName.constFind(item->text());
    if (found == m_buttonTypeByName.constEnd())
        return;
    const CaptureButton::ButtonType type = found.value();
    if (item->checkState() == Qt::Checked) {
        m_listButtons.append(type);
        // The new type was appended at the end; sorting by priority puts it in its place, and the
        // stable sort keeps types of equal priority in their previous order.
        std::stable_sort(m_listButtons.begin(), m_listButtons.end(),
                         [](CaptureButton::ButtonType a, CaptureButton::ButtonType b) {
                             return CaptureButton::getPriorityByButton(a) < CaptureButton::getPriorityByButton(b);
                         });
    } else {
        m_listButtons.removeOne(type);
    }
    // The whole list is written, not just the change.
    ConfigHandler().setButtons(m_listButtons);
}

void ButtonListView::selectAll()
{
    ConfigHandler().setAllTheButtons();
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(Qt::Checked);
}
