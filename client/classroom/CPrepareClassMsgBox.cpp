/*
 * Fills the base box's content panel with two centred lines and leaves the right button as the one
 * choice. It handles no click itself.
 */
#include "CPrepareClassMsgBox.h"

#include <QLabel>

CPrepareClassMsgBox::CPrepareClassMsgBox(QWidget* parent)
    : YqBaseMsgBox(370, 202, parent, true, 0, false)
{
    hideLeftBt();
    setRightBtText(QStringLiteral("准备上课"));
    // Taken from the panel and not from the 370 passed above, so that both lines are centred in
    // the panel's real width.
    const int contentWidth = mainWidget->width();
    auto* title = new QLabel(mainWidget);
    title->setGeometry(0, 50, contentWidth, 20);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("QLabel{font-size:16px;font-weight:500;color:#282626;}"));
    title->setText(QStringLiteral("若您已做好上课准备请点击“准备上课”"));
    auto* note = new QLabel(mainWidget);
    note->setGeometry(0, 75, contentWidth, 20);
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("QLabel{font-size:15px;font-weight:400;color:rgba(0,0,0,0.4);}"));
    note->setText(QStringLiteral("点击“准备上课”后,系统将通知班主任进行准备"));
}
