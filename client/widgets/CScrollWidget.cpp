#include "CScrollWidget.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

CScrollWidget::CScrollWidget(QWidget* parent)
    : QWidget(parent)
{
    setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    scrollArea = new QScrollArea(this);
    scrollArea->setStyleSheet(QStringLiteral("QScrollArea{border-style:solid;border-width: 0px;}"));
    scrollArea->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{border-style:solid;border-width: 0px;width:6px;background:transparent;}"
        "            QScrollBar::handle:vertical{padding:0px 0px 0px 0px;margin:0px 0px 0px 0px;border-style:solid;border-width: 0px;border-radius: 3px;width:6px;height:66px;background:rgba(45,60,78,0.14);}"
        "            QScrollBar::handle:vertical:hover{background:#bababa;}"
        "            QScrollBar::add-page:vertical{background:transparent;}"
        "            QScrollBar::sub-page:vertical{background:transparent;}"
        "            QScrollBar::add-line:vertical {height: 0px;}"
        "            QScrollBar::sub-line:vertical {height: 0px;}"));
    scrollArea->horizontalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:horizontal{border-style:solid;border-width: 0px;height:6px;background-color:transparent;}"
        "            QScrollBar::handle:horizontal{padding:0px 0px 0px 0px;margin:0px 0px 0px 0px;border-style:solid;border-width: 0px;border-radius: 3px;height:6px;width:66px;background:rgba(45,60,78,0.14);}"
        "            QScrollBar::handle:horizontal:hover{background:#bababa;}"
        "            QScrollBar::add-page:horizontal{background:transparent;}"
        "            QScrollBar::sub-page:horizontal{background:transparent;}"
        "            QScrollBar::add-line:horizontal {width: 0px;}"
        "            QScrollBar::sub-line:horizontal {width: 0px;}"));
    layout->addWidget(scrollArea);

    auto* holder = new QWidget(scrollArea);
    scrollArea->setWidget(holder);
    scrollArea->setWidgetResizable(true);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    contentWidget = new QWidget(holder);
    holderLayout->addWidget(contentWidget);
    holderLayout->addStretch(1);
    contentLayout = new QVBoxLayout(contentWidget);
}
