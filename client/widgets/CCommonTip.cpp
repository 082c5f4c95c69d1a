/*
 * Draws a speech bubble with an arrow at its left edge and switches the icon label between a still
 * picture and a movie. A click flips m_active, announces it and then calls startMovie() or
 * stopMovie(). The picture is a style sheet image and the movie is the label's content, so each
 * switch removes one before showing the other.
 */
#include "CCommonTip.h"

#include "WidgetFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

CCommonTip::CCommonTip(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 0, 0);
    layout->setSpacing(10);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setCursor(Qt::PointingHandCursor);
    m_movie = new QMovie(this);
    m_iconLabel->setMovie(m_movie);
    layout->addWidget(m_iconLabel);
    layout->addStretch();
    setCursor(Qt::PointingHandCursor);
}

CCommonTip::~CCommonTip()
{
    if (m_movie) {
        m_movie->stop();
        m_movie->deleteLater();
    }
}

void CCommonTip::ensureMovie()
{
    if (!m_movie) {
        m_movie = new QMovie(this);
        m_movie->setFileName(m_gifPath);
    }
}

void CCommonTip::setTipText(const QString& text)
{
    // An empty text is ignored and the previous one stays.
    if (text.isEmpty())
        return;
    m_tipText = text;
}

void CCommonTip::setTipGif(const QString& path)
{
    m_gifPath = path;
    ensureMovie();
    m_movie->setFileName(path);
}

void CCommonTip::setTipPixmap(const QString& path)
{
    // Only a real path is remembered. startMovie() passes an empty one to take the picture away,
    // and stopMovie() can still restore it from m_pixmapPath.
    if (!path.isEmpty())
        m_pixmapPath = path;
    m_iconLabel->style()->unpolish(m_iconLabel);
    m_iconLabel->setStyleSheet(QStringLiteral("min-width:20px; max-width:20px; min-height:20px; max-height:20px;"
                                              "background:rgb(231, 242, 255);border-image:url(%1);")
                                   .arg(path));
    m_iconLabel->style()->polish(m_iconLabel);
}

void CCommonTip::mousePressEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    m_active = !m_active;
    // Sent before the switch, so a listener can still choose the movie with setTipGif(). The flag
    // is read again afterwards, so a stopMovie() call from the listener is respected.
    emit sigClicked(m_active);
    if (m_active)
        startMovie();
    else
        stopMovie();
}

void CCommonTip::startMovie()
{
    setTipPixmap(QString());
    ensureMovie();
    // A stopped QMovie starts from its first frame, so each activation plays from the beginning.
    m_movie->stop();
    m_iconLabel->setMovie(m_movie);
    if (m_movie->state() != QMovie::Running)
        m_movie->start();
}

void CCommonTip::stopMovie()
{
    ensureMovie();
    m_movie->stop();
    // Detaches the movie, or its last frame would stay on top of the restored picture.
    m_iconLabel->setMovie(nullptr);
    m_iconLabel->clear();
    setTipPixmap(m_pixmapPath);
    m_active = false;
}

void CCommonTip::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    const QColor fill(QStringLiteral("#E7F2FF"));
    painter.setBrush(QBrush(fill, Qt::SolidPattern));
    painter.drawRoundedRect(QRect(5, 0, width() - 5, height()), 4, 4);

    const int h = height();
    painter.setPen(fill);
    // The tip points left at mid-height: for a height of 30 the corners are (5, 10), (0, 15) and
    // (5, 20), touching the bubble that begins at x = 5.
    const QPoint arrow[3] = {QPoint(5, h / 3), QPoint(0, h / 2), QPoint(5, 2 * h / 3)};
    painter.drawPolygon(arrow, 3, Qt::OddEvenFill);

    painter.setPen(QColor(QStringLiteral("#6FB2FF")));
    QFont font(QStringLiteral(YQ_UI_FONT_FAMILY));
    font.setPixelSize(11);
    painter.setFont(font);
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Text starts at 36 to clear the icon: a layout margin of 10, the icon's 20 and a gap of 6.
    painter.drawText(QRectF(36, 0, width(), height()), m_tipText, option);
}
