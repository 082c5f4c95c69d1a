#include "CLobbyPlaceholderWindow.h"

#include "CYqYavCore.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CLobbyPlaceholderWindow::CLobbyPlaceholderWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("LobbyPlaceholderWindow"));
    setWindowTitle(QStringLiteral("Halbrook Yavel"));
    setWindowIcon(QIcon(QStringLiteral(":res/images/update/YqYavClient.ico")));
    setFixedSize(480, 320);
    setStyleSheet(QStringLiteral("QWidget#LobbyPlaceholderWindow{background-color:#ffffff;}"));

    auto* banner = new QWidget(this);
    banner->setFixedHeight(120);
    banner->setStyleSheet(QStringLiteral("QWidget{border-image:url(:res/images/update/updatebg.png);}"));
    auto* title = new QLabel(QStringLiteral("Halbrook Yavel"), this);
    title->setAlignment(Qt::AlignCenter);
    // YQ_UI_FONT_CSS is pasted between two literals, so it has to be a string literal itself and
    // end its declaration with a semicolon.
    title->setStyleSheet(QStringLiteral("QLabel{" YQ_UI_FONT_CSS "font-size:20px;font-weight:500;color:#333333;}"));
    auto* text = new QLabel(QStringLiteral("登录和大厅页面尚未包含在此版本中。\nThe sign-in and lobby pages are not part of this build yet."), this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("QLabel{" YQ_UI_FONT_CSS "font-size:14px;color:#666666;}"));
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("PlaceholderQuit"));
    quit->setFixedSize(110, 36);
    quit->setFocusPolicy(Qt::NoFocus);
    quit->setCursor(Qt::PointingHandCursor);
    quit->setStyleSheet(QStringLiteral(
        "QPushButton{border-style:solid;border-width:0px;border-radius:6px;background-color:#F32735;"
        "font-size:14px;font-weight:500;color:#ffffff;}"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 24);
    layout->addWidget(banner);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(quit, 0, Qt::AlignHCenter);

    connect(quit, &QPushButton::clicked, this, &CLobbyPlaceholderWindow::onConfirmQuitClassroom);
    // The fixed size is set above, so width() and height() already give 480 and 320 here.
    move(YavClientGlobal::getMainWindowGlobalCenterPos(width(), height()));
}

// The controller calls this directly and compares the position before and after, to shift its open
// prompt by the same distance.
void CLobbyPlaceholderWindow::screenAvailableGeometryChanged()
{
    move(YavClientGlobal::getMainWindowGlobalCenterPos(width(), height()));
}

// Hides at once, then reports. The controller takes sigQuitApp queued, so it deletes this window
// only after the slot has returned.
void CLobbyPlaceholderWindow::onConfirmQuitClassroom()
{
    hide();
    emit sigQuitApp();
}
