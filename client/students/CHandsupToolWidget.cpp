/*
 * Shows a round hands-up counter whose look depends on one number. At zero the button is disabled
 * and shows a dim still icon; above zero it is enabled and an animation plays in the icon's place.
 * Counts flow inwards: the outer widget clamps and stores the count, then the button picks the
 * look and writes the text. Clicks flow outwards, from the button's clicked signal to
 * sigHandsupClicked, so none is reported while the count is zero.
 */
#include "CHandsupToolWidget.h"

#include "CHandsAnimationButton.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "StudentsUi.h"
#include "YavClientGlobal.h"

#include <QLabel>
#include <QVBoxLayout>

CHandsupPushButton::CHandsupPushButton(QWidget* parent)
    : QPushButton(parent)
{
    YavClientGlobal::initIconFont();
    setFixedSize(48, 48);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QPushButton{border-radius:24px;background:rgba(80,80,80,1);}"));

    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("icon_label"));
    m_iconLabel->setFixedSize(24, 24);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    IconGlyph::apply(m_iconLabel, 24);
    m_iconLabel->setText(QString(QChar(0xE662)));
    m_iconLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;color:rgba(255,255,255,0.2);}"));
    m_iconLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("text_label"));
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setText(QStringLiteral("0/0"));
    m_textLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:10px;font-weight:500;color:#FFFFFF;}"
                                              "QLabel:disabled{color:rgba(255,255,255,0.2);}"));
    m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Left out of the column layout below, because startHands gives it rectangles worked out from
    // the icon's place.
    m_animation = new CHandsAnimationButton(this);
    m_animation->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(4);
    column->addWidget(m_iconLabel, 0, Qt::AlignHCenter);
    column->addStretch();
    column->addWidget(m_textLabel, 0, Qt::AlignHCenter);
    column->addSpacing(5);
}

void CHandsupPushButton::startHands()
{
    if (!m_animation)
        return;
    // Qt lays out lazily, so the icon's position may be stale until the layout is activated. The
    // icon sits at (12,4), which gives a 24 px rectangle there and a 30 px one at (9,1), both
    // around the same centre.
    layout()->activate();
    const QPoint at = m_iconLabel->pos();
    m_iconLabel->hide();
    m_animation->show();
    m_animation->startHands(QRect(at, QSize(24, 24)), QRect(at - QPoint(3, 3), QSize(30, 30)));
}

void CHandsupPushButton::stopHands()
{
    if (m_animation) {
        m_animation->stopHands();
        m_animation->hide();
    }
    m_iconLabel->show();
}

void CHandsupPushButton::updateHandsUpCount(int handsUpCount, int handsSum)
{
    if (!m_iconLabel || !m_textLabel || !m_animation)
        return;
    // A running animation is left alone when only the number changes, say from 2 to 3 hands, so it
    // doesn't start over.
    if (handsUpCount == 0)
        stopHands();
    else if (!m_animation->handsing())
        startHands();
    setDisabled(handsUpCount == 0);
    m_textLabel->setDisabled(handsUpCount == 0);
    m_textLabel->setText(QStringLiteral("%1/%2").arg(StudentsUi::shortCount(handsUpCount), StudentsUi::shortCount(handsSum)));
}

CHandsupToolWidget::CHandsupToolWidget(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(48, 48);
    setAttribute(Qt::WA_TranslucentBackground);
    m_button = new CHandsupPushButton(this);
    m_button->setGeometry(0, 0, 48, 48);
    m_button->setDisabled(true);
    connect(m_button, &QPushButton::clicked, this, &CHandsupToolWidget::sigHandsupClicked);
}

void CHandsupToolWidget::updateHandsUpCount(int handsUpCount, int handsSum)
{
    // The button tests for exactly 0, so a negative count passed on as it is would enable it and
    // start the animation.
    m_handsUpCount = qMax(0, handsUpCount);
    m_button->updateHandsUpCount(m_handsUpCount, handsSum);
}

void CHandsupToolWidget::onMainWindowPosChange(int, int)
{
    // The arguments are ignored; the place comes from the shared metrics alone. With a 1920x1080
    // screen, a 320 px side panel and a 60 px top bar, the button moves to x = 1600 - 58 = 1542
    // and y = 1020 - 58 = 962.
    const UiMetrics& m = CYqYavCore::instance()->uiMetrics;
    const int rightColumnX = m.screenWidth - m.sidePanelWidth;
    move(rightColumnX - 48 - 10, m.screenHeight - m.topBarHeight - 48 - 10);
}
