/*
 * Builds the dialog on a new CMaskWidget and gives it a shadowed content widget to be filled
 * through contentWidget(). The mask is created in the initialiser list because QWidget's
 * constructor needs the parent.
 */
#include "CommonDialog.h"

#include "CMaskWidget.h"

#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>

CommonDialog::CommonDialog(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(new CMaskWidget(parent, 0), flags | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget()))
        mask->installWidget(this);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    // The area around the content has to be transparent for the shadow to show against what lies
    // behind.
    setAttribute(Qt::WA_TranslucentBackground);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("client_content"));
    auto* shadow = new QGraphicsDropShadowEffect(m_content);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(QStringLiteral("#515151")));
    shadow->setBlurRadius(10);
    m_content->setGraphicsEffect(shadow);

    auto* layout = new QVBoxLayout(this);
    // As wide as the shadow's blur radius, so the shadow has room inside the window.
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);
    layout->addWidget(m_content);
}
