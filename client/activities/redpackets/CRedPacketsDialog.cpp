#include "CRedPacketsDialog.h"

#include <QLabel>

CRedPacketsDialog::CRedPacketsDialog(QWidget* parent)
    : YqBaseMsgBox(400, 240, parent, true, 0, true)
{
    auto* title = new QLabel(tr("Send RedPackets"), panel());
    title->setObjectName(QStringLiteral("red_packets_title"));
    title->setGeometry(20, 14, 300, 20);
    title->setStyleSheet(QStringLiteral("QLabel{color:white;font-size:14px;font-weight:500;}"));
    hideLeftBt();
    hideRightBt();
}

void CRedPacketsDialog::forceCloseRedPacketDlg()
{
    close();
}
