/*
 * Draws one seat of a team card from a two-page stack, picture or free-seat text, with the name
 * underneath. updateInfo() stores the member's id and picture address, asks for the picture and
 * ends in initStyle(), which works out the page and all colours from m_userId and m_selfTeam.
 * setSelfTeam() only stores its flag, so it has to be called before updateInfo() for the colours
 * to follow.
 */
#include "CTeamClassHeadItem.h"

#include "CElidedLabel.h"
#include "CLabelHead.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"

#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QVBoxLayout>

CTeamClassHeadItem::CTeamClassHeadItem(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(50, 80);
    auto* layout = new QVBoxLayout(this);
    // Of the 80 pixels, 18 + 38 + 3 + 6 go to the margins, the frame and the spacing, which leaves
    // 15 for the name.
    layout->setContentsMargins(0, 18, 0, 6);
    layout->setSpacing(3);
    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("headFrame"));
    m_frame->setFixedSize(38, 38);
    auto* frameLayout = new QVBoxLayout(m_frame);
    // The 1-pixel margins hold the 36-pixel stack inside the 38-pixel frame, so the ring drawn for
    // the student's own seat stays visible around the picture.
    frameLayout->setContentsMargins(1, 1, 1, 1);
    m_stack = new QStackedWidget(m_frame);
    m_stack->setObjectName(QStringLiteral("headStack"));
    m_stack->setFixedSize(36, 36);
    m_head = new CLabelHead(m_stack);
    // The qualified call reaches the ordinary object name past any member of the same name in
    // CLabelHead. The style sheet in initStyle() finds the picture by it.
    m_head->QLabel::setObjectName(QStringLiteral("headPicture"));
    m_head->setScaledContents(true);
    m_head->setPixmap(QPixmap(QStringLiteral(":res/images/headoffline.png")));
    m_freeLabel = new QLabel(QStringLiteral("空位"), m_stack);
    m_freeLabel->setObjectName(QStringLiteral("freeSeatLabel"));
    m_freeLabel->setAlignment(Qt::AlignCenter);
    // The order fixes the page numbers: 0 is the picture and 1 the free seat, and initStyle() and
    // isFreeShown() rely on that.
    m_stack->addWidget(m_head);
    m_stack->addWidget(m_freeLabel);
    frameLayout->addWidget(m_stack);
    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setElideWidth(3);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_frame, 0, Qt::AlignHCenter);
    layout->addWidget(m_nameLabel);
    initStyle();
}

void CTeamClassHeadItem::setSelfTeam(bool selfTeam)
{
    m_selfTeam = selfTeam;
}

void CTeamClassHeadItem::updateInfo(const CTeamClassStudentItemInfo& info)
{
    // Seats move up when a member leaves: another member's picture must not stand in for this
    // one's while it loads, or when it has none.
    if (info.userId != m_userId || info.avatar != m_avatar)
        m_head->setPixmap(QPixmap(QStringLiteral(":res/images/headoffline.png")));
    // Stored only after the comparison above, which needs the former member's values. A repeated
    // update for the same member keeps the picture already loaded.
    m_userId = info.userId;
    m_avatar = info.avatar;
    // Without the downloader (not made yet) the default picture stays.
    if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
        request->getHeadPicture(info.avatar, m_head);
    m_nameLabel->setText(info.isFree() ? QString() : info.name);
    initStyle();
}

bool CTeamClassHeadItem::isFreeShown() const
{
    return m_stack->currentIndex() == 1;
}

QString CTeamClassHeadItem::shownName() const
{
    return m_nameLabel->text();
}

QImage CTeamClassHeadItem::shownPicture() const
{
    // The label returns a null pointer when it holds no pixmap; the caller then gets a null image.
    const QPixmap* picture = m_head->pixmap();
    return picture ? picture->toImage() : QImage();
}

void CTeamClassHeadItem::initStyle()
{
    const bool free = m_userId.isEmpty();
    // A free seat has an empty id and is never compared with the student's own.
    const bool self = !free && CYqYavCore::instance()->isSelf(m_userId);
    m_stack->setCurrentIndex(free ? 1 : 0);
    const QString ring = self ? QStringLiteral("border:1px solid rgba(239,76,79,1);") : QStringLiteral("border:none;");
    QString inner;
    QString freeText;
    // A taken seat gets a grey ground behind its picture. A free one is pale red in the student's
    // own team and pale blue in another, each with a matching text colour.
    if (!free)
        inner = QStringLiteral("rgba(127,127,127,1)");
    else if (m_selfTeam)
        inner = QStringLiteral("rgba(239,76,79,0.1)"), freeText = QStringLiteral("rgba(239,76,79,0.5)");
    else
        inner = QStringLiteral("rgba(242,248,255,1)"), freeText = QStringLiteral("rgba(149,174,205,1)");
    const QString name = self ? QStringLiteral("rgba(239,76,79,1)") : QStringLiteral("rgba(0,0,0,0.5)");
    // Radii of 19 and 18 are half of the 38 and 36 pixel sizes and make both shapes circles. For a
    // taken seat freeText is empty, so "transparent" stands in to keep the colour rule valid.
    setStyleSheet(QStringLiteral("QWidget#headFrame{border-radius:19px;background:transparent;%1}"
                                 "QStackedWidget#headStack{border-radius:18px;background:%2;}"
                                 "QLabel#headPicture{border-radius:18px;background:transparent;}"
                                 "QLabel#freeSeatLabel{font-size:10px;color:%3;background:transparent;}"
                                 "QLabel#nameLabel{font-size:12px;color:%4;background:transparent;}")
                      .arg(ring, inner, freeText.isEmpty() ? QStringLiteral("transparent") : freeText, name));
}
