#include "CCameraHoverPraiseArrowWidget.h"

#include <QHBoxLayout>
#include <QPushButton>

CCameraHoverPraiseArrowWidget::CCameraHoverPraiseArrowWidget(QWidget* parent)
    : CArrowWidget(0, CArrowWidget::TopCenter, parent, true, false)
{
    setObjectName(QStringLiteral("CameraHoverPraiseArrowWidget"));
    // Shown and hidden again by the seat, never rebuilt.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(202, 63);
    auto* layout = new QHBoxLayout(mainWidget);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    const QStringList names{tr("Thumb up"), tr("Flower"), tr("Crown"), tr("Candy")};
    const QStringList types = praiseTypes();
    for (int i = 0; i < types.size(); ++i) {
        auto* item = new QPushButton(names.at(i), mainWidget);
        item->setObjectName(types.at(i));
        item->setFocusPolicy(Qt::NoFocus);
        item->setCursor(Qt::PointingHandCursor);
        item->setStyleSheet(QStringLiteral("QPushButton{background:rgba(255,255,255,0.08);border:none;border-radius:4px;"
                                           "color:rgba(255,255,255,0.8);font-size:11px;}"
                                           "QPushButton:hover{background:rgba(255,255,255,0.2);}"));
        const QString type = types.at(i);
        connect(item, &QPushButton::clicked, this, [this, type] { emit sigPraise(type); });
        layout->addWidget(item);
    }
}

QStringList CCameraHoverPraiseArrowWidget::praiseTypes()
{
    return {QStringLiteral("THUMB_UP"), QStringLiteral("FLOWER"), QStringLiteral("CROWN"), QStringLiteral("CANDY")};
}
