/*
 * Builds a card with a clickable header over a body that starts hidden, and handles its picture
 * download and its feedback. A left press on the header only emits sigExpandContract with the
 * wanted state; the card opens or closes when expandContractWidget is called. loadImage starts a
 * request whose reply arrives later in onLoadImage, which scales the picture to the card's width.
 * A click on a feedback button goes to onFeedback, which accepts one choice and then locks the
 * pair.
 */
#include "CExpandContractWidget.h"

#include "CRotatableButton.h"
#include "CWidgetToast.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include "WidgetResources.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

// index counts from 0 and is shown from 1. With an id of -1 the feedback buttons still lock after
// a click, but no signal and no toast follow.
CExpandContractWidget::CExpandContractWidget(int index, QWidget* parent, int id)
    : QFrame(parent, Qt::FramelessWindowHint)
    , m_index(index)
    , m_id(id)
{
    initWidgetResources();
    setContextMenuPolicy(Qt::NoContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_headWidget = new QWidget(this);
    m_headWidget->setObjectName(QStringLiteral("head_widget"));
    auto* head = new QHBoxLayout(m_headWidget);
    head->setContentsMargins(20, 14, 10, 14);
    head->setSpacing(0);
    m_titleLabel = new QLabel(QStringLiteral("Question"), m_headWidget);
    m_titleLabel->setObjectName(QStringLiteral("show_label"));
    m_titleLabel->setTextFormat(Qt::PlainText); // the help centre's texts come from the backend
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_expandButton = new CRotatableButton(m_headWidget);
    m_expandButton->setObjectName(QStringLiteral("expand_button"));
    m_expandButton->setAlignment(Qt::AlignCenter);
    m_expandButton->setIcon(QStringLiteral(":/res/images/uibase/down_arrow.png"));
    m_expandButton->setIconSize(16, 16);
    head->addWidget(m_titleLabel);
    head->addStretch();
    head->addWidget(m_expandButton);

    m_contentWidget = new QWidget(this);
    m_contentWidget->setObjectName(QStringLiteral("content_widget"));
    // Hidden explicitly, since isHidden() on this widget is the card's only record of being
    // collapsed.
    m_contentWidget->hide();
    auto* body = new QVBoxLayout(m_contentWidget);
    body->setContentsMargins(20, 0, 20, 0);
    body->setSpacing(10);
    m_contentLabel = new QLabel(QStringLiteral("Deatails"), m_contentWidget);
    m_contentLabel->setObjectName(QStringLiteral("content_label"));
    m_contentLabel->setTextFormat(Qt::PlainText);
    m_contentLabel->setWordWrap(true);
    m_imageLabel = new QLabel(m_contentWidget);
    m_imageLabel->setObjectName(QStringLiteral("image_label"));
    m_imageLabel->setAlignment(Qt::AlignCenter);
    body->addWidget(m_contentLabel);
    body->addWidget(m_imageLabel);
    body->addSpacing(6);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 10, 20);
    row->setSpacing(8);
    YavClientGlobal::initIconFont();
    auto* group = new QButtonGroup(m_contentWidget);
    // Checking one button unchecks the other, while a click on the checked one leaves it checked.
    // A repeated click would therefore reach onFeedback with checked true again.
    group->setExclusive(true);
    m_usefulButton = new QPushButton(tr("%1 Useful").arg(QChar(0xE705)), m_contentWidget);
    m_usefulButton->setObjectName(QStringLiteral("useful_button"));
    m_uselessButton = new QPushButton(tr("%1 Useless").arg(QChar(0xE704)), m_contentWidget);
    m_uselessButton->setObjectName(QStringLiteral("useless_button"));
    for (QPushButton* button : {m_usefulButton, m_uselessButton}) {
        IconGlyph::apply(button, 15);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCheckable(true);
        button->setChecked(false);
        group->addButton(button);
    }
    row->addStretch();
    row->addWidget(m_usefulButton);
    row->addWidget(m_uselessButton);
    body->addLayout(row);

    layout->addWidget(m_headWidget);
    layout->addWidget(m_contentWidget);
    // Takes up spare height, so the header stays at the top when the card is given more room than
    // it needs.
    layout->addStretch();

    // Equal minimum and maximum widths fix the card at 610 pixels once the style applies;
    // onLoadImage scales to that width.
    setStyleSheet(QStringLiteral(
        "CExpandContractWidget{background:rgba(0,0,0,0.05);border:none;border-radius:4px;min-width:610px;max-width:610px;}"
        "QLabel#show_label{background:transparent;border:none;" YQ_UI_FONT_CSS "font-size:16px;font-weight:700;color:#333333;line-height:22px;}"
        "QLabel#expand_button{min-width:16px;max-width:16px;min-height:16px;max-height:16px;margin-top:2px;background:transparent;border:none;}"
        "QLabel#content_label{background:transparent;border:none;" YQ_UI_FONT_CSS "font-size:14px;font-weight:400;color:#666666;}"
        "QLabel#image_label{background:transparent;border:none;}"
        "QPushButton#useful_button,QPushButton#useless_button{min-width:84px;max-width:84px;min-height:32px;max-height:32px;"
        "background:#FFFFFF;border-radius:16px;border:1px solid rgba(0,0,0,0.1);font-weight:400;line-height:17px;color:rgba(0,0,0,0.4);}"
        "QPushButton#useful_button:checked,QPushButton#useful_button:hover,QPushButton#useless_button:checked,QPushButton#useless_button:hover"
        "{background:rgba(243,39,53,0.1);color:#F32735;border:1px solid #F32735;}"
        "QPushButton#useful_button:disabled,QPushButton#useless_button:disabled"
        "{background:#FFFFFF;color:rgba(0,0,0,0.1);border:1px solid rgba(0,0,0,0.1);}"));

    // The header is a plain QWidget without a click signal, so its mouse presses are caught in
    // eventFilter.
    m_headWidget->installEventFilter(this);
    connect(m_usefulButton, &QPushButton::clicked, this, [this](bool checked) { onFeedback(true, checked); });
    connect(m_uselessButton, &QPushButton::clicked, this, [this](bool checked) { onFeedback(false, checked); });
    // Each request of this manager ends in onLoadImage, failed ones too, which makes that slot the
    // place where replies are freed.
    connect(&m_network, &QNetworkAccessManager::finished, this, &CExpandContractWidget::onLoadImage);
}

bool CExpandContractWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_headWidget && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A hidden body asks to expand (true), a shown one to contract (false). Nothing changes on
        // the card yet.
        emit sigExpandContract(m_contentWidget->isHidden());
        event->accept();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// Applies the given state without emitting sigExpandContract, so a receiver of that signal can
// call it directly without starting a loop.
void CExpandContractWidget::expandContractWidget(bool expand)
{
    m_expandButton->setRotateUp(expand);
    m_expandButton->startRotate();
    m_contentWidget->setVisible(expand);
}

bool CExpandContractWidget::isExpand() const
{
    // isHidden() reports the body's own flag. isVisible() would also be false for an expanded card
    // whose window or panel is not on screen.
    return !m_contentWidget->isHidden();
}

void CExpandContractWidget::setTitleText(const QString& text)
{
    const bool blocked = m_titleLabel->blockSignals(true);
    // Index 0 with the text "Login" gives "1.Login". The text goes in last, so a %1 inside it is
    // not taken for a placeholder.
    m_titleLabel->setText(QStringLiteral("%1.%2").arg(m_index + 1).arg(text));
    m_titleLabel->blockSignals(blocked);
}

QString CExpandContractWidget::titleText() const
{
    return m_titleLabel->text();
}

void CExpandContractWidget::setContentText(const QString& text)
{
    const bool blocked = m_contentLabel->blockSignals(true);
    m_contentLabel->setText(text);
    m_contentLabel->blockSignals(blocked);
}

// Returns at once; the picture appears when the reply has arrived. With several requests under
// way, the last usable reply to finish decides what is shown.
void CExpandContractWidget::loadImage(const QString& url)
{
    if (url.isEmpty())
        return;
    m_network.get(QNetworkRequest(QUrl(url)));
}

void CExpandContractWidget::onLoadImage(QNetworkReply* pNetworkReply)
{
    if (!pNetworkReply)
        return;
    if (pNetworkReply->error() == QNetworkReply::NoError) {
        QPixmap picture;
        if (picture.loadFromData(pNetworkReply->readAll()) && picture.width() > 0) {
            const int w = width();
            // Height that keeps the proportions at the card's width: at 610, a picture of 1220 x
            // 800 gives 610 * 800 / 1220 = 400. The product is taken in 64 bits so that large
            // pictures cannot overflow an int, and the width test above rules out a division by
            // zero.
            const int h = int(qint64(w) * picture.height() / picture.width());
            const QPixmap scaled = picture.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            const bool blocked = m_imageLabel->blockSignals(true);
            m_imageLabel->setPixmap(scaled);
            m_imageLabel->blockSignals(blocked);
        }
    }
    // Reached on success, on a network error and for undecodable data alike. The reply is deleted
    // later because this slot runs while its finished signal is being handled.
    pNetworkReply->deleteLater();
}

void CExpandContractWidget::onFeedback(bool resolved, bool checked)
{
    // Only a click that leaves the button checked counts as a choice.
    if (!checked)
        return;
    if (m_id != -1) {
        emit sigFeedback(m_id, resolved);
        QWidget* classroom = CYqYavCore::instance()->classroomWindow.data();
        CWidgetToast::showMessage(resolved ? tr("Thank you for your support") : tr("we will hard word to help you next time"),
                                  CWidgetToast::TipInfo, classroom, 3000);
    }
    QPushButton* chosen = resolved ? m_usefulButton : m_uselessButton;
    QPushButton* other = resolved ? m_uselessButton : m_usefulButton;
    // The other button is greyed out and the chosen one keeps its checked look but no longer calls
    // this widget, so a card reports at most one answer.
    other->setEnabled(false);
    chosen->disconnect(this);
}
