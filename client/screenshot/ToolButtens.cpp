/*
 * Builds a frameless tool window with six image buttons in one row. Each button's click goes to a
 * slot of this class, which emits the matching signal, so an owner can connect to the bar alone
 * and the buttons carry no behaviour of their own.
 */
#include "ToolButtens.h"

#include <QPushButton>

ToolButtens::ToolButtens(int uiWidth, int uiHeight, QWidget* parent)
    : QWidget(parent)
{
    // Qt::Tool makes the bar a window of its own even with a parent, so the geometry below counts
    // in screen coordinates.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setGeometry(uiWidth / 2 - 140, uiHeight - 100, 330, 40);
    setObjectName(QStringLiteral("toolItems"));
    setStyleSheet(QStringLiteral("QWidget{border-radius:4px;background:rgba(57,58,66,1);}"));
    const auto makeButton = [this](int x, const char* image) {
        auto* button = new QPushButton(this);
        button->setGeometry(x, 11, 16, 16);
        button->setStyleSheet(
            QStringLiteral("QPushButton{border-image:url(:res/images/screenshot/%1.png);}").arg(QLatin1String(image)));
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    // The buttons stand 48 pixels apart, each 16 wide; a seventh would start at 327 and need a
    // wider bar.
    minusBt = makeButton(39, "min");
    plusBt = makeButton(87, "plus");
    centerBt = makeButton(135, "center");
    leftSpinBt = makeButton(183, "left");
    rightSpinBt = makeButton(231, "right");
    downloadBt = makeButton(279, "downLoad");
    connect(minusBt, &QPushButton::clicked, this, &ToolButtens::onMinusBtclicked);
    connect(plusBt, &QPushButton::clicked, this, &ToolButtens::onPlusBtclicked);
    connect(centerBt, &QPushButton::clicked, this, &ToolButtens::onCenterBtclicked);
    connect(leftSpinBt, &QPushButton::clicked, this, &ToolButtens::onLeftSpinBtclicked);
    connect(rightSpinBt, &QPushButton::clicked, this, &ToolButtens::onRightSpinBtclicked);
    connect(downloadBt, &QPushButton::clicked, this, &ToolButtens::onDownloadBtclicked);
}
