/*
 * Builds the widgets that both correcting windows would otherwise repeat: the shadowed frame and
 * the row of three counts. A window calls buildFrame on itself first and then lays out its content
 * in the returned area. addGroup hands back the count labels so that the caller can read or change
 * the numbers later.
 */
#include "CorrectingLook.h"

#include "ExamStyle.h"
#include "IconGlyph.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QVBoxLayout>

namespace correctingcounts {

QWidget* buildFrame(QWidget* window)
{
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_TranslucentBackground);
    // The sizes depend on each other: 480 + 2 * 4 = 488 and 420 + 2 * 4 = 428. The 4 px margin on
    // each side is the translucent strip where the shadow is drawn, so a change to one size or
    // margin needs the others changed too.
    window->setFixedSize(488, 428);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* main = new QWidget(window);
    main->setObjectName(QStringLiteral("main_widget"));
    main->setAttribute(Qt::WA_StyledBackground);
    main->setFixedSize(480, 420);
    auto* shadow = new QGraphicsDropShadowEffect(main);
    shadow->setColor(QColor(0, 0, 0, 50));
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 0);
    main->setGraphicsEffect(shadow);
    outer->addWidget(main);
    return main;
}

QHBoxLayout* addGroup(QWidget* parent, int right, int wrong, int partRight, QLabel** rightLabel, QLabel** wrongLabel,
                      QLabel** partRightLabel)
{
    // The row has no parent yet: the caller must add it to a layout, which then owns it. The
    // labels belong to the given parent.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    const struct {
        QChar glyph;
        const char* color;
        int count;
        QLabel** out;
    } groups[] = {{examstyle::kRightGlyph, examstyle::kRightColor, right, rightLabel},
                  {examstyle::kWrongGlyph, examstyle::kWrongColor, wrong, wrongLabel},
                  {examstyle::kPartRightGlyph, examstyle::kPartRightColor, partRight, partRightLabel}};
    // The array order is the order on screen. Each out pointer is written without a check, so all
    // three must be valid.
    for (const auto& group : groups) {
        auto* glyph = new QLabel(QString(group.glyph), parent);
        IconGlyph::apply(glyph, 12);
        const QString color = QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(group.color));
        glyph->setStyleSheet(color);
        auto* count = new QLabel(QString::number(group.count), parent);
        count->setStyleSheet(color);
        row->addWidget(glyph);
        row->addWidget(count);
        *group.out = count;
    }
    return row;
}

} // namespace correctingcounts
