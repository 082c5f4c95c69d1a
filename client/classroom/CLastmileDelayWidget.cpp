/*
 * Shows the measured network delay as text plus four signal bars. A report passes through
 * onLastmileDelay(), which turns milliseconds into a level, and updateUI(), which looks up that
 * level's colours in one table. The text and the width are refreshed with each accepted report,
 * while the style sheets are left alone when the level stays the same. Going online or offline
 * resets both text and level.
 */
#include "CLastmileDelayWidget.h"

#include "CYqYavCore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// Doubles as the mark of an unlit bar: litBars() compares style sheets with this string, so a lit
// style must differ from it.
const char* const kUnlitBar = "QLabel{background-color:rgba(255,255,255,0.2);}";

struct LevelStyle {
    const char* label;
    const char* bar;
};

// Indexed by DelayLevel, so the rows must keep the enum's order. Levels 3 and 4 share a colour and
// differ just in the number of lit bars.
const LevelStyle kLevelStyles[] = {
    {"QLabel{background:transparent;font-size:12px;color:rgba(255,255,255,0.2);}", kUnlitBar},
    {"QLabel{background:transparent;font-size:12px;color:#E22D2B;}", "QLabel{background-color:#E22D2B;}"},
    {"QLabel{background:transparent;font-size:12px;color:#F5A622;}", "QLabel{background-color:#F5A622;}"},
    {"QLabel{background:transparent;font-size:12px;color:#0DA74B;}", "QLabel{background-color:#0DA74B;}"},
    {"QLabel{background:transparent;font-size:12px;color:#0DA74B;}", "QLabel{background-color:#0DA74B;}"},
};

QString delayText(int ms)
{
    return QStringLiteral("网络延时: ") + QString::number(ms) + QStringLiteral("ms");
}

} // namespace

CLastmileDelayWidget::CLastmileDelayWidget(int, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(130, 24);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(2);
    m_label = new QLabel(this);
    m_label->setStyleSheet(QLatin1String(kLevelStyles[0].label));
    m_label->setText(delayText(0));
    layout->addWidget(m_label);
    // Shortest bar first, because updateUI() lights them from index 0. The stretch and the bottom
    // margin of 6 stand all four on one line.
    for (int height : {4, 7, 10, 13}) {
        auto* column = new QVBoxLayout();
        column->setContentsMargins(0, 0, 0, 6);
        column->addStretch();
        auto* bar = new QLabel(this);
        bar->setFixedSize(2, height);
        bar->setStyleSheet(QLatin1String(kUnlitBar));
        column->addWidget(bar);
        layout->addLayout(column);
        m_bars.append(bar);
    }
    resetMsLabelWidth();
}

QString CLastmileDelayWidget::text() const
{
    return m_label->text();
}

int CLastmileDelayWidget::litBars() const
{
    int lit = 0;
    for (QLabel* bar : m_bars)
        lit += bar->styleSheet() != QLatin1String(kUnlitBar);
    return lit;
}

void CLastmileDelayWidget::resetMsLabelWidth()
{
    // 34 covers the side margins (16), four bars of 2 (8) and four gaps of 2 (8), with 2 to spare.
    setFixedWidth(m_label->sizeHint().width() + 34);
}

void CLastmileDelayWidget::onLastmileDelay(int lastmileDelay)
{
    if (!m_online)
        return;
    // The upper limits are inclusive: 10 is very good, 11 good, 31 fair, 100 still fair and 101
    // poor.
    DelayLevel level = LevelPoor;
    if (lastmileDelay <= 10)
        level = LevelVeryGood;
    else if (lastmileDelay <= 30)
        level = LevelGood;
    else if (lastmileDelay <= 100)
        level = LevelFair;
    updateUI(level);
    m_label->setText(delayText(lastmileDelay));
    resetMsLabelWidth();
}

void CLastmileDelayWidget::updateUI(DelayLevel level)
{
    if (level == m_level)
        return;
    m_level = level;
    const int index = qBound(0, int(level), 4);
    m_label->setStyleSheet(QLatin1String(kLevelStyles[index].label));
    // Level 2 gives bars 0 and 1 the amber style and puts bars 2 and 3 back to unlit.
    for (int i = 0; i < m_bars.size(); ++i)
        m_bars.at(i)->setStyleSheet(QLatin1String(i < index ? kLevelStyles[index].bar : kUnlitBar));
}

void CLastmileDelayWidget::setNetworkOnline(bool online)
{
    m_online = online;
    m_label->setText(online ? delayText(0) : QStringLiteral("无网络"));
    resetMsLabelWidth();
    // Clears the bars in both directions: back online, the badge reads 0ms with none lit until the
    // next report.
    updateUI(LevelNone);
}

void CLastmileDelayWidget::appThemeColorChanged()
{
    setStyleSheet(QStringLiteral("QWidget{background-color:%1;border-radius:12px;}")
                      .arg(CYqYavCore::instance()->appConfig.appTheme.textColor4));
}

void CLastmileDelayWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A QWidget subclass has to draw PE_Widget itself, or the background from
    // appThemeColorChanged() would not appear.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
