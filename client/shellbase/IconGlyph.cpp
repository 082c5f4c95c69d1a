#include "IconGlyph.h"

#include "YavClientGlobal.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

namespace {

const char kProperty[] = "yqIconGlyph";

QString ruleFor(int pixelSize)
{
    return QStringLiteral("\n*[yqIconGlyph=\"%1\"] { font-family: \"%2\"; font-size: %1px; }")
        .arg(pixelSize)
        .arg(YavClientGlobal::getIconFont(0).family());
}

// The rule at any size, wherever a sheet read back and extended by the code left it.
const QRegularExpression& anyRule()
{
    static const QRegularExpression rule(QStringLiteral("\\n?\\*\\[yqIconGlyph=\"\\d+\"\\] \\{[^}]*\\}"));
    return rule;
}

// Puts the rule back last in the widget's own sheet when the code set a sheet without it.
void keepRule(QWidget* widget)
{
    const int size = IconGlyph::pixelSize(widget);
    if (size <= 0)
        return;
    const QString rule = ruleFor(size);
    QString sheet = widget->styleSheet();
    if (sheet.endsWith(rule))
        return;
    sheet.remove(anyRule());
    // Declarations without a selector ("color: red;") are read as "* { ... }": so written, a rule
    // can follow them.
    if (!sheet.trimmed().isEmpty() && !sheet.contains(QLatin1Char('{')))
        sheet = QStringLiteral("* { ") + sheet + QStringLiteral(" }");
    widget->setStyleSheet(sheet + rule);
}

class RuleKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A sheet set before the widget was polished sends no style change: check at the polish too.
        if ((event->type() == QEvent::StyleChange || event->type() == QEvent::Polish) && watched->isWidgetType())
            keepRule(static_cast<QWidget*>(watched));
        return false;
    }
};

RuleKeeper* ruleKeeper()
{
    static QPointer<RuleKeeper> keeper;
    if (!keeper)
        keeper = new RuleKeeper(QCoreApplication::instance());
    return keeper;
}

} // namespace

namespace IconGlyph {

void apply(QWidget* widget, int pixelSize)
{
    if (!widget || pixelSize <= 0) {
        qWarning() << "IconGlyph::apply: no widget or no size" << widget << pixelSize;
        return;
    }
    YavClientGlobal::initIconFont();
    widget->setProperty(kProperty, pixelSize);
    widget->setFont(YavClientGlobal::getIconFont(pixelSize));
    widget->installEventFilter(ruleKeeper());
    keepRule(widget);
}

void set(QLabel* label, const QString& glyph, int pixelSize)
{
    apply(label, pixelSize);
    if (label)
        label->setText(glyph);
}

void set(QAbstractButton* button, const QString& glyph, int pixelSize)
{
    apply(button, pixelSize);
    if (button)
        button->setText(glyph);
}

int pixelSize(const QWidget* widget)
{
    return widget ? widget->property(kProperty).toInt() : 0;
}

} // namespace IconGlyph
