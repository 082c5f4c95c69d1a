#include "CGlobalMessageTipManage.h"

#include <QCoreApplication>

CGlobalMessageTipManage* CGlobalMessageTipManage::instance()
{
    static CGlobalMessageTipManage keeper;
    return &keeper;
}

CGlobalMessageTipManage::~CGlobalMessageTipManage()
{
    // Widgets can only be deleted while the application object exists.
    if (!QCoreApplication::instance())
        return;
    delete m_centerTip;
    delete m_bottomTip;
}

CMessageTip* CGlobalMessageTipManage::getCenterMessageTip(QWidget* window, CMessageTip::IconType icon)
{
    if (!window)
        return nullptr;
    return tipFor(m_centerTip, window, icon);
}

CMessageTip* CGlobalMessageTipManage::getBottomMessageTip(QWidget* window, CMessageTip::IconType icon)
{
    return tipFor(m_bottomTip, window, icon);
}

CMessageTip* CGlobalMessageTipManage::tipFor(CMessageTip*& slot, QWidget* window, CMessageTip::IconType icon)
{
    if (slot && slot->parentWidget() == window)
        return slot;
    if (slot)
        slot->deleteLater();
    auto* tip = new CMessageTip(window, icon);
    tip->setAutoClose(true);
    slot = tip;
    // The replaced tip is destroyed later than its successor is stored: forget only this very tip.
    connect(tip, &QObject::destroyed, this, [&slot, tip] {
        if (slot == tip)
            slot = nullptr;
    });
    return tip;
}
