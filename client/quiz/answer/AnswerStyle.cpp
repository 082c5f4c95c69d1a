/*
 * Prepares the answer machine's windows: resources first, then window flags and attributes, then
 * the body. Call these helpers before the window is shown, since setWindowFlags hides a visible
 * widget.
 */
#include "AnswerStyle.h"

#include "AnswerResources.h"
#include "CYqYavCore.h"

#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>

namespace answerstyle {

QWidget* toolWindowBody(QWidget* window)
{
    initAnswerResources();
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    auto* body = new QWidget(window);
    body->setObjectName(QStringLiteral("main_widget"));
    auto* shadow = new QGraphicsDropShadowEffect(body);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(0x32, 0x32, 0x32));
    shadow->setOffset(0, 0);
    body->setGraphicsEffect(shadow);
    auto* outer = new QVBoxLayout(window);
    // The margin equals the shadow's blur radius, which leaves the shadow room to fade out inside
    // the translucent window.
    outer->setContentsMargins(10, 10, 10, 10);
    outer->addWidget(body);
    return body;
}

void studentPanelWindow(QWidget* panel)
{
    initAnswerResources();
    YavClientGlobal::initIconFont();
    // Otherwise the flags stay as they are, and the panel remains an ordinary child of its parent.
    if (CYqYavCore::instance()->isUseCefSelfRendering()) {
        panel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        panel->setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    }
    panel->setAttribute(Qt::WA_TranslucentBackground);
    // Closing destroys the panel, so whoever keeps a pointer to it needs a guarded one.
    panel->setAttribute(Qt::WA_DeleteOnClose);
}

} // namespace answerstyle
