/*
 * Supplies the widgets and styling shared by the team windows. buildFrame creates the panel with
 * its title and subtitle and returns the pointers in a Frame, which the caller keeps and passes to
 * applyTheme whenever the theme changes. The object names given while building are the selectors
 * the style sheets use, so a name and its sheet must change together.
 */
#include "TeamClassFrame.h"

#include "CYqYavCore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace teamclass {

Frame buildFrame(QWidget* window, QVBoxLayout* windowLayout, const QString& subtitle)
{
    Frame frame;
    frame.panel = new QWidget(window);
    frame.panel->setObjectName(QStringLiteral("teamPanel"));
    frame.panel->setFixedSize(892, 480);
    auto* layout = new QVBoxLayout(frame.panel);
    // Without margins the title touches the panel's top edge, which fits its sheet: only the
    // bottom corners are rounded.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    frame.title = new QLabel(QStringLiteral("组队上课"), frame.panel);
    frame.title->setObjectName(QStringLiteral("teamTitle"));
    frame.title->setFixedSize(130, 35);
    frame.title->setAlignment(Qt::AlignCenter);
    layout->addWidget(frame.title, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    frame.subtitle = new QLabel(subtitle, frame.panel);
    frame.subtitle->setObjectName(QStringLiteral("teamSubtitle"));
    frame.subtitle->setFixedSize(360, 17);
    frame.subtitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(frame.subtitle, 0, Qt::AlignHCenter);
    frame.panelLayout = layout;
    // This stretch takes up the space above the panel; the caller must add one after its last
    // widget, or the content is pushed to the bottom.
    windowLayout->addStretch();
    windowLayout->addWidget(frame.panel, 0, Qt::AlignHCenter);
    return frame;
}

QPushButton* makeEnterButton(QWidget* parent)
{
    auto* button = new QPushButton(QStringLiteral("进入教室"), parent);
    button->setObjectName(QStringLiteral("enterButton"));
    button->setFixedSize(128, 40);
    button->setCursor(Qt::PointingHandCursor);
    // Without focus the button cannot be triggered by the space bar while the window is open; it
    // answers to the mouse.
    button->setFocusPolicy(Qt::NoFocus);
    // The radius of 20 is half the height of 40, which makes the ends round. The button's colours
    // are fixed, so applyTheme does not touch it.
    button->setStyleSheet(QStringLiteral("QPushButton#enterButton{border:none;border-radius:20px;background:#EF4C4F;"
                                         "color:white;font-size:16px;}"
                                         "QPushButton#enterButton:disabled{background:rgb(250,201,202);}"));
    return button;
}

void applyTheme(QWidget* window, const Frame& frame)
{
    const AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    // Each colour falls back on its own when the theme leaves it empty, so a partly filled theme
    // still gives valid sheets.
    const auto pick = [](const QString& value, const char* fallback) {
        return value.isEmpty() ? QString::fromLatin1(fallback) : value;
    };
    // The selector limits the background to the window itself; without it the colour would pass
    // down to the child widgets. The window therefore needs its object name before this runs.
    window->setStyleSheet(QStringLiteral("QWidget#%1{background:%2;}")
                              .arg(window->objectName(), pick(theme.color1, "#333333")));
    frame.panel->setStyleSheet(QStringLiteral("QWidget#teamPanel{background:%1;border-radius:24px;}")
                                   .arg(pick(theme.color2, "#282828")));
    frame.title->setStyleSheet(QStringLiteral("QLabel#teamTitle{background:%1;color:%2;font-size:18px;"
                                              "border-bottom-left-radius:16px;border-bottom-right-radius:16px;}")
                                   .arg(pick(theme.color3, "#5F6067"), pick(theme.textColor1, "rgb(255, 255, 255)")));
    frame.subtitle->setStyleSheet(QStringLiteral("QLabel#teamSubtitle{font-size:12px;color:%1;background:transparent;}")
                                      .arg(pick(theme.textColor2, "rgba(255, 255, 255, 0.5)")));
}

} // namespace teamclass
