#include "CMultiSourceBtnV2.h"

#include "WidgetFont.h"

#include <QPainter>

CMultiSourceBtnV2::CMultiSourceBtnV2(QWidget* parent) : QPushButton(parent)
{
    m_square = new QPushButton(this);
    m_square->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_square->setFocusPolicy(Qt::NoFocus);
    m_square->setFixedSize(13, 13);
    m_square->move(4, 4);
    m_square->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;border-radius:2px;border:0px;color:#B4B9C5;font-size:12px;}"));
}

CMultiSourceBtnV2::~CMultiSourceBtnV2() = default;

void CMultiSourceBtnV2::SetFontText(QChar glyph)
{
    m_strFontText = glyph;
    if (m_square)
        m_square->setText(QString(glyph));
}

void CMultiSourceBtnV2::SetRenderType(int type)
{
    m_dwRenderType = type;
}

void CMultiSourceBtnV2::SetColor(QString colour)
{
    m_strColor = colour;
    if (m_square) {
        const QString sheet = m_dwRenderType == 0
            ? QStringLiteral("QPushButton{background:transparent;border-radius:2px;border:1px solid %1;font-size:12px;}")
            : QStringLiteral("QPushButton{background:%1;border-radius:2px;border:0px solid #B4B9C5;font-size:12px;}");
        m_square->setStyleSheet(sheet.arg(colour));
    }
    update();
}

void CMultiSourceBtnV2::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour(m_strColor);
    painter.setPen(colour);
    painter.setBrush(colour);
    QFont textFont(QStringLiteral(YQ_UI_FONT_FAMILY));
    textFont.setPixelSize(12);
    painter.setFont(textFont);
    const int left = (m_square ? m_square->width() : 0) + 3;
    painter.drawText(QRect(left, 0, width() - left, height()), Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter,
                     m_strBtnDesc);
}
