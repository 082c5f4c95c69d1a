/*
 * Builds a fixed-size strip of two icon buttons whose shared button group turns a click into an
 * id, which goes out unchanged through scrawlType, so the owner needs a single connection.
 */
#include "CYQScrawlBar.h"

#include "IconGlyph.h"

#include <QButtonGroup>
#include <QPushButton>

CYQScrawlBar::CYQScrawlBar(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(104, 40);
    setAttribute(Qt::WA_TranslucentBackground);
    m_background = new QWidget(this);
    m_background->setGeometry(rect());
    m_background->setStyleSheet(QStringLiteral("QWidget{border-radius: 4px;background-color:#454545;}"));
    m_group = new QButtonGroup(this);

    // Three equal gaps around two 22-pixel buttons: (104 - 1 - 43) / 3 = 20, so the buttons cover
    // x 20 to 41 and 62 to 83.
    const int f = (width() - 1 - 43) / 3;
    const int g = height() / 2;
    const auto makeButton = [this](const QChar glyph, const QString& tip, const QRect& geometry, int id) {
        auto* button = new QPushButton(m_background);
        button->setGeometry(geometry);
        button->setStyleSheet(QStringLiteral(
            "QPushButton{border-style:solid;outline:none;background:transparent;color:#FFFFFF;}"));
        button->setCursor(Qt::PointingHandCursor);
        IconGlyph::apply(button, 20);
        button->setText(QString(glyph));
        button->setToolTip(tip);
        m_group->addButton(button, id);
        return button;
    };
    // A QRect built from two points includes both, so 9 to 30 vertically makes 22 pixels.
    m_cancel = makeButton(QChar(0xE6EB), QStringLiteral("取消"), QRect(QPoint(f, g - 11), QPoint(f + 21, g + 10)),
                          CancelId);
    m_ok = makeButton(QChar(0xE6EA), QStringLiteral("确定"),
                      QRect(QPoint(2 * f + 22, g - 11), QPoint(2 * f + 43, g + 10)), OkId);
    connect(m_group, &QButtonGroup::idClicked, this, &CYQScrawlBar::onDealScrawlClicked);
}

void CYQScrawlBar::onDealScrawlClicked(int id)
{
    emit scrawlType(id);
}
