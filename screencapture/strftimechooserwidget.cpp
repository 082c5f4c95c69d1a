/*
 * Builds two columns of buttons from a static map of labels to placeholders; a click emits the
 * button's placeholder through variableEmitted(). The map is sorted by the untranslated label, so
 * a button keeps its place in every language.
 */
#include "strftimechooserwidget.h"

#include <QGridLayout>
#include <QPushButton>

// "Century (00-99)" sorts first and is left over by the two columns of half the entries each;
// it gets no button.
const QMap<QString, QString> StrftimeChooserWidget::m_buttonData = {
    {QT_TR_NOOP("Century (00-99)"), QStringLiteral("%C")},
    {QT_TR_NOOP("Year (00-99)"), QStringLiteral("%y")},
    {QT_TR_NOOP("Year (2000)"), QStringLiteral("%Y")},
    {QT_TR_NOOP("Month Name (jan)"), QStringLiteral("%b")},
    {QT_TR_NOOP("Month Name (january)"), QStringLiteral("%B")},
    {QT_TR_NOOP("Month (01-12)"), QStringLiteral("%m")},
    {QT_TR_NOOP("Week Day (1-7)"), QStringLiteral("%u")},
    {QT_TR_NOOP("Week (01-53)"), QStringLiteral("%V")},
    {QT_TR_NOOP("Day Name (mon)"), QStringLiteral("%a")},
    {QT_TR_NOOP("Day Name (monday)"), QStringLiteral("%A")},
    {QT_TR_NOOP("Day (01-31)"), QStringLiteral("%d")},
    {QT_TR_NOOP("Day of Month (1-31)"), QStringLiteral("%e")},
    {QT_TR_NOOP("Day (001-366)"), QStringLiteral("%j")},
    {QT_TR_NOOP("Time (%H-%M-%S)"), QStringLiteral("%T")},
    {QT_TR_NOOP("Time (%H-%M)"), QStringLiteral("%R")},
    {QT_TR_NOOP("Hour (00-23)"), QStringLiteral("%H")},
    {QT_TR_NOOP("Hour (01-12)"), QStringLiteral("%I")},
    {QT_TR_NOOP("Minute (00-59)"), QStringLiteral("%M")},
    {QT_TR_NOOP("Second (00-59)"), QStringLiteral("%S")},
    {QT_TR_NOOP("Full Date (%m/%d/%y)"), QStringLiteral("%D")},
    {QT_TR_NOOP("Full Date (%Y-%m-%d)"), QStringLiteral("%F")},
};

StrftimeChooserWidget::StrftimeChooserWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QGridLayout(this);
    // Greatest label first, column by column.
    auto it = m_buttonData.constEnd();
    // Integer division: 21 entries give 10 rows and 20 buttons. The first column starts with "Year
    // (2000)", the second with "Minute (00-59)".
    const int half = m_buttonData.size() / 2;
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < half; ++row) {
            // Steps back before reading, because constEnd() lies behind the last entry.
            --it;
            const QString placeholder = it.value();
            // The map holds source texts; translation happens here, when the button is made.
            auto *button = new QPushButton(tr(it.key().toUtf8().constData()), this);
            button->setToolTip(placeholder);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            button->setMinimumHeight(25);
            layout->addWidget(button, row, column);
            // The lambda holds its own copy of the placeholder, as the loop variable is gone by
            // the time of a click. With this as context, the connection ends with the widget.
            connect(button, &QPushButton::clicked, this, [this, placeholder] { emit variableEmitted(placeholder); });
        }
    }
    setLayout(layout);
}
