#pragma once
// The texts of the toasts now shown on @p parent.
#include "CToastMessage.h"

#include <QLabel>
#include <QStringList>

inline QStringList toastTexts(QWidget* parent)
{
    QStringList texts;
    for (CToastMessage* toast : parent->findChildren<CToastMessage*>()) {
        if (auto* label = toast->findChild<QLabel*>(QStringLiteral("tip_text")))
            texts << label->text();
    }
    return texts;
}
