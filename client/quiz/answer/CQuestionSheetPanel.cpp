/*
 * Draws and operates the frame that the student's question panels share: a background stretched
 * around a centred tab, a title on the tab, and a press on it that hides the panel. Only the
 * number of the shown question is kept here; the count, the limits for previous and next, and the
 * title are worked out from the core's current question on each call. Painting stores the title,
 * and the press handler in the event filter passes that stored text to the panel bar.
 */
#include "CQuestionSheetPanel.h"

#include "AnswerStyle.h"
#include "YavClientGlobal.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <array>

namespace {

// The background picture's slices: its ends and its tab, and how wide they are drawn.
constexpr int pictureEnd = 80;
constexpr int pictureTab = 150;
constexpr int drawnEnd = 50;
constexpr int drawnTab = 90;

// A strip @p width wide, @p height high, cut as left end, stretched part, centred tab,
// stretched part, right end.
std::array<QRect, 5> slices(int width, int height, int end, int tab)
{
    // For a 500 wide strip with ends of 50 and a tab of 90, tabLeft is 205 and both stretched
    // parts are 155 wide. At width 501 the division rounds down, so the right part takes the spare
    // pixel (156) and the slices still meet without a gap.
    const int tabLeft = (width - tab) / 2;
    return {QRect(0, 0, end, height), QRect(end, 0, tabLeft - end, height), QRect(tabLeft, 0, tab, height),
            QRect(tabLeft + tab, 0, width - end - tabLeft - tab, height), QRect(width - end, 0, end, height)};
}

void paintBackground(QPainter& painter, const QRect& area)
{
    // Loaded at the first painting and kept; a pixmap needs the running GUI application, so it
    // must not become a namespace-level static.
    static const QPixmap picture(QStringLiteral(":/res/images/answer_question/panel.png"));
    if (picture.isNull())
        return;
    const std::array<QRect, 5> targets = slices(area.width(), area.height(), drawnEnd, drawnTab);
    const std::array<QRect, 5> sources = slices(picture.width(), picture.height(), pictureEnd, pictureTab);
    for (size_t i = 0; i < targets.size(); ++i) {
        // Below a width of 190 (two ends and the tab) the stretched parts have no width left and
        // are skipped.
        if (targets[i].width() > 0)
            painter.drawPixmap(targets[i].translated(area.topLeft()), picture, sources[i]);
    }
}

} // namespace

CQuestionSheetPanel::CQuestionSheetPanel(PanelType kind, const QSize& size, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_title(titleGlyph())
{
    answerstyle::studentPanelWindow(this);
    // Without this attribute no HoverMove events arrive, and the cursor would not change over the
    // tab.
    setAttribute(Qt::WA_Hover);
    setFixedSize(size);
    installEventFilter(this);
}

int CQuestionSheetPanel::questionCount() const
{
    // A seq of -1 marks that no question is running, so the list is not consulted then.
    const CurrentQuestionInfo& current = question();
    return current.seq == -1 ? 0 : current.questionInfos.size();
}

bool CQuestionSheetPanel::canGotoNextQuestion() const
{
    // Numbers start at 1: in a set of three, next is possible from 1 and 2 but not from 3.
    const int count = questionCount();
    return count >= 2 && m_number < count;
}

bool CQuestionSheetPanel::canGotoPrevQuestion() const
{
    return questionCount() >= 2 && m_number > 1;
}

QString CQuestionSheetPanel::shownTitle() const
{
    const QList<YqQuestion>& questions = question().questionInfos;
    if (questions.size() == 1) {
        const bool single = questions.first().type == QLatin1String("SINGLE_CHOICE_QUESTION");
        return QStringLiteral("%1 %2").arg(titleGlyph(), single ? tr("SOps") : tr("MOps"));
    }
    return QStringLiteral("%1 %2/%3").arg(titleGlyph()).arg(m_number).arg(questions.size());
}

QRect CQuestionSheetPanel::collapseHandle() const
{
    // In a 300 wide panel the handle spans x 115 to 185. Its height band, 10 to 40, is the one
    // paintEvent draws the title in, so the two must be moved together.
    return QRect((width() - 70) / 2, 10, 70, 30);
}

QPushButton* CQuestionSheetPanel::createNavigationButton(QChar glyph, const char* name, const QString& tip)
{
    QPushButton* button = answerstyle::iconButton(glyph, 20, QSize(36, 36), name, this);
    button->setToolTip(tip);
    button->setEnabled(false);
    return button;
}

bool CQuestionSheetPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != this)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::HoverMove) {
        const auto* hover = static_cast<QHoverEvent*>(event);
        setCursor(collapseHandle().contains(hover->pos()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // Presses elsewhere or with another button fall through to the normal handling.
        if (press->button() == Qt::LeftButton && collapseHandle().contains(press->pos())) {
            emit Uifeatures::instance()->sigShowPanelBar(true, m_kind, m_title);
            hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CQuestionSheetPanel::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    paintBackground(painter, rect());
    // The title is refreshed only here, so a changed question or number shows after the next
    // repaint.
    m_title = shownTitle();
    painter.setFont(YavClientGlobal::getIconFont(13));
    painter.setPen(QColor(180, 180, 180));
    painter.drawText(QRect(0, 10, width(), 30), Qt::AlignCenter, m_title);
}
