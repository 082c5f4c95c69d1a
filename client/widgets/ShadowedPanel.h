#pragma once
// The floating panels' body: a 4-pixel margin around one styled widget named "main_widget" that
// casts a soft shadow all round.
#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>
#include <QWidget>

namespace YqShadowedPanel {

inline QWidget* addMainWidget(QWidget* owner)
{
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(0);
    auto* main = new QWidget(owner);
    main->setObjectName(QStringLiteral("main_widget"));
    main->setAttribute(Qt::WA_StyledBackground);
    auto* shadow = new QGraphicsDropShadowEffect(main);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 50));
    shadow->setBlurRadius(4);
    main->setGraphicsEffect(shadow);
    outer->addWidget(main);
    return main;
}

} // namespace YqShadowedPanel
