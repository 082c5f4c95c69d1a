/*
 * Builds a checkable tile of fixed size from labels: the picture and texts sit in a layout, while
 * the badge and the selected mark are placed by coordinates. The mark follows this class's
 * setChecked, so the owner has to call that after a click to bring the mark in line.
 */
#include "CRECModelButton.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// The width is the 360 px picture plus two 21 px margins. Of the height, 30 + 203 + 8 + 20 + 4 +
// 10 = 275 px are taken, which leaves 45 px for the sub text.
const int kWidth = 402;
const int kHeight = 320;
}

CRECModelButton::CRECModelButton(QWidget* parent)
    : QPushButton(parent)
{
    setFixedSize(kWidth, kHeight);
    setCheckable(true);
    setFlat(true);

    m_pictureLabel = new QLabel(this);
    m_pictureLabel->setFixedSize(360, 203);
    m_mainTextLabel = new QLabel(this);
    m_mainTextLabel->setFixedHeight(20);
    m_mainTextLabel->setAlignment(Qt::AlignCenter);
    m_subTextLabel = new QLabel(this);
    m_subTextLabel->setWordWrap(true);
    m_subTextLabel->setContentsMargins(20, 0, 20, 0);
    m_subTextLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(21, 30, 21, 10);
    layout->setSpacing(0);
    layout->addWidget(m_pictureLabel);
    layout->addSpacing(8);
    layout->addWidget(m_mainTextLabel);
    layout->addSpacing(4);
    layout->addWidget(m_subTextLabel);

    m_selectLabel = new QLabel(this);
    m_selectLabel->setFixedSize(22, 22);
    // Puts the 22 px mark at (370, 288), 10 px from the right and bottom edges. A change of its
    // size needs a change of the offset.
    m_selectLabel->move(kWidth - 32, kHeight - 32);
    m_selectLabel->hide();

    m_pictureLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
    m_mainTextLabel->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;color:#333333;font-size:14px;font-weight:500;}"));
    m_subTextLabel->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;color:#666666;font-size:14px;font-weight:400;}"));
    m_selectLabel->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;border-image:url(:res/images/recroom/rec_model_select.png);}"));
}

void CRECModelButton::setImage(const QString& path)
{
    m_pictureLabel->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;border-image:url(%1);}").arg(path));
}

void CRECModelButton::setMainText(const QString& text)
{
    m_mainTextLabel->setText(text);
}

void CRECModelButton::setSubText(const QString& text)
{
    m_subTextLabel->setText(text);
}

void CRECModelButton::setRecommendVisible(bool visible)
{
    // Made on the first call, even for false. As the newest child it is drawn above the picture,
    // whose corner it overlaps slightly.
    if (!m_recommendLabel) {
        m_recommendLabel = new QLabel(this);
        m_recommendLabel->setFixedSize(35, 35);
        m_recommendLabel->move(kWidth - 35, 0);
        m_recommendLabel->setStyleSheet(QStringLiteral(
            "QLabel{background:transparent;border-image:url(:res/images/studyroom/rec_model_recommend.png);}"));
    }
    m_recommendLabel->setVisible(visible);
}

// Hides the base method, which is not virtual: a call through a QPushButton pointer, or Qt's own
// toggle on a click, changes the state but not the mark.
void CRECModelButton::setChecked(bool checked)
{
    QPushButton::setChecked(checked);
    m_selectLabel->setVisible(checked);
}

bool CRECModelButton::isMarkVisible() const
{
    // isHidden() looks at the label's own flag, so the answer holds even while the tile or its
    // window is not on screen.
    return !m_selectLabel->isHidden();
}

bool CRECModelButton::isRecommendVisible() const
{
    return m_recommendLabel && !m_recommendLabel->isHidden();
}
