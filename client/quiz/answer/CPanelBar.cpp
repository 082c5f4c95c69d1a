/*
 * Draws a collapsed panel's title on a picture-shaped bar and turns a click into a request to show
 * that panel again. The question number is kept nowhere but in the text, so the title's form
 * matters.
 */
#include "CPanelBar.h"

#include "AnswerStyle.h"
#include "YavClientGlobal.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

const QChar barGlyph(0xE605);
const QChar panelGlyph(0xE606);

const QPixmap& barPicture()
{
    // Loaded on first use, because a QPixmap can't be created before the application object
    // exists.
    static const QPixmap picture(QStringLiteral(":/res/images/answer_question/answerbar.png"));
    return picture;
}

} // namespace

CPanelBar::CPanelBar(QWidget* parent)
    : QWidget(parent)
    , m_text(barGlyph)
{
    answerstyle::studentPanelWindow(this);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(90, 27);
    // The mask cuts the window, and the area that takes clicks, to the picture's outline.
    // paintEvent scales the picture the same way, so both match.
    if (!barPicture().isNull())
        setMask(barPicture().scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation).mask());
}

void CPanelBar::setShowText(const QString& text)
{
    m_text = text;
    m_text.replace(panelGlyph, barGlyph);
    update();
}

int CPanelBar::getQuestionIndex() const
{
    if (m_text.isEmpty())
        return 0;
    // For the glyph followed by " 3/5", the second space-separated part is "3/5" and the text
    // before the slash gives 3.
    const QString part = m_text.section(QLatin1Char(' '), 1, 1);
    if (!part.contains(QLatin1Char('/')))
        return 0;
    bool ok = false;
    const int number = part.left(part.indexOf(QLatin1Char('/'))).toInt(&ok);
    return ok ? number : 0;
}

void CPanelBar::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    Uifeatures* hub = Uifeatures::instance();
    if (m_type == PanelPublish)
        emit hub->sigShowPublishPanel(true, getQuestionIndex());
    else if (m_type == PanelAnswer)
        emit hub->sigShowAnswerPanel(true, getQuestionIndex());
    // With any other panel type the click just hides the bar.
    emit hub->sigShowPanelBar(false, PanelNone, QString());
}

void CPanelBar::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    if (!barPicture().isNull())
        painter.drawPixmap(0, 0, barPicture().scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    const QFont font = YavClientGlobal::getIconFont(13);
    painter.setFont(font);
    painter.setPen(QColor(180, 180, 180));
    const QFontMetrics metrics(font);
    const int x = (width() - metrics.horizontalAdvance(m_text)) / 2;
    // drawText takes the baseline as y: a font height of 16 gives 7 + 10 = 17.
    painter.drawText(x, (30 - metrics.height()) / 2 + 10, m_text);
}
