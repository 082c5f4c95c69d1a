#include "CCoursewareBtn.h"

#include "CRoundButton.h"
#include "IconGlyph.h"
#include "WidgetToolTip.h"
#include "YavClientGlobal.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTextDocument>
#include <QStyleOption>

namespace {
const QString kInactiveLook = QStringLiteral(
    "QPushButton#CCoursewareBtn{background-color:rgb(41,41,41);border-radius:4px;border:none;}");
const QString kActiveLook = QStringLiteral(
    "QPushButton#CCoursewareBtn{background-color:rgb(92,92,92);border-radius:4px;border:none;}");
constexpr int kBaseline = 24;
}

CCourseNameLabel::CCourseNameLabel(QWidget* parent) : QLabel(parent) {}

void CCourseNameLabel::setName(const QString& name)
{
    m_name = name;
    update();
}

void CCourseNameLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(Qt::white);

    const QFontMetrics metrics(font());
    const int h = height();
    const int w = metrics.horizontalAdvance(m_name);
    QString shown = m_name;
    int start = 0;
    if (w >= h)
        shown = metrics.elidedText(m_name, Qt::ElideRight, h);
    else
        start = (h - w) / 2;
    // After the rotation x runs up from the bottom edge and y to the right from the left edge.
    painter.translate(0, h);
    painter.rotate(270);
    painter.drawText(QPoint(start, kBaseline), shown);
}

CCoursewareBtn::CCoursewareBtn(QWidget* parent) : QPushButton(parent)
{
    m_closeButton = new QPushButton(this);
    m_nameLabel = new CCourseNameLabel(this);
    m_nameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    setupUI();
}

void CCoursewareBtn::setupUI()
{
    setFixedSize(35, 170);
    setObjectName(QStringLiteral("CCoursewareBtn"));
    applyLook(false);

    YavClientGlobal::initIconFont();
    m_closeButton->setGeometry(10, 15, 13, 13);
    IconGlyph::apply(m_closeButton, 18);
    m_closeButton->setText(QString(QChar(0xE626)));
    m_closeButton->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;color:#B4B9C5;}"));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->hide();

    m_nameLabel->setGeometry(0, 30, width(), 125);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setWordWrap(true);
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel{color:white;font-size:12px;background:transparent;}"));
}

void CCoursewareBtn::applyLook(bool active)
{
    setStyleSheet(active ? kActiveLook : kInactiveLook);
}

void CCoursewareBtn::SetActiveFlag(bool active)
{
    m_bActiveFlag = active;
    applyLook(active);
    update();
}

void CCoursewareBtn::SetDocName(QString name)
{
    m_strDocName = name;
    if (m_nameLabel)
        m_nameLabel->setName(name);
    setToolTip(plainToolTip(name));
}

void CCoursewareBtn::enterEvent(QEvent* event)
{
    if (!m_bActiveFlag)
        applyLook(false);
    if (m_closeButton)
        m_closeButton->show();
    update();
    QPushButton::enterEvent(event);
}

void CCoursewareBtn::leaveEvent(QEvent* event)
{
    applyLook(m_bActiveFlag);
    if (m_closeButton)
        m_closeButton->hide();
    update();
    QPushButton::leaveEvent(event);
}

void CCoursewareBtn::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 2, 2);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void CCoursewareBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

AnswerFormBtn::AnswerFormBtn(QWidget* parent) : QPushButton(parent)
{
    m_dot = new CRoundButton(this);
    m_dot->setGeometry(4, 10, 5, 5);
    m_dot->SetRenderRadius(kDotRadius);
    m_dot->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dot->hide();
}

void AnswerFormBtn::SetActiveFlag(bool active)
{
    m_bActive = active;
    if (m_dot) {
        if (active) {
            m_dot->SetRenderColor(QStringLiteral("#7fff00"));
            m_dot->show();
        } else {
            m_dot->hide();
        }
    }
    update();
}
