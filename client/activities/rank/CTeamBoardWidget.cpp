/*
 * Builds the white board: a column of tips line, fixed-size content area and Continue button. The
 * owner fills contentWidget() and chooses the tips line through setTipsLabelText(), which also
 * stores the kind. A press of Continue emits sigConfirm() and then reports a tracking event chosen
 * by that stored kind, so the kind has to be set before the press for an event to go out.
 */
#include "CTeamBoardWidget.h"

#include "YqTrackAgent.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CTeamBoardWidget::CTeamBoardWidget(QWidget* parent)
    : QWidget(parent)
{
    // The corners outside the 32px radius stay see-through because the outer widget paints no
    // background of its own.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* board = new QWidget(this);
    board->setObjectName(QStringLiteral("boardWidget"));
    board->setAttribute(Qt::WA_StyledBackground);
    // The selectors go by object name, so the background, radius and border apply to the board
    // itself and are not repeated on its child widgets.
    board->setStyleSheet(QStringLiteral(
        "QWidget#boardWidget{background:#FFFFFF;border-radius:32px;border:6px solid #FFDD88;}"
        "QLabel#tipsLabel{font-size:12px;color:#333333;background:transparent;}"
        "QPushButton#continueButton{background:#EF4C4F;color:#FFFFFF;font-size:16px;border:none;"
        "border-radius:20px;}"));
    outer->addWidget(board);
    auto* column = new QVBoxLayout(board);
    // Spacing is zero, so the gaps are just the explicit ones: 30+20+10+220+10+40+25 gives 355px
    // of height, and the final stretch takes up the rest.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(30);
    m_tipsLabel = new QLabel(board);
    m_tipsLabel->setObjectName(QStringLiteral("tipsLabel"));
    m_tipsLabel->setFixedSize(540, 20);
    m_tipsLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(m_tipsLabel, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    m_content = new QWidget(board);
    m_content->setObjectName(QStringLiteral("contentWidget"));
    m_content->setFixedSize(540, 220);
    column->addWidget(m_content, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    m_continue = new QPushButton(QStringLiteral("继续"), board);
    m_continue->setObjectName(QStringLiteral("continueButton"));
    m_continue->setFixedSize(128, 40);
    m_continue->setFlat(true);
    m_continue->setFocusPolicy(Qt::NoFocus);
    m_continue->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_continue, 0, Qt::AlignHCenter);
    column->addSpacing(25);
    column->addStretch();
    // The kind is copied before the signal, so the choice of event does not depend on what the
    // receivers do to the board. An empty or unknown kind still confirms but reports no event.
    connect(m_continue, &QPushButton::clicked, this, [this] {
        const QString kind = m_kind;
        emit sigConfirm();
        if (kind == QLatin1String("PKGroup"))
            YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("stu_zbj_jskczpkph_jx"),
                                                               QStringLiteral("0090"));
        else if (kind == QLatin1String("userGroup"))
            YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("stu_zbj_jskcbzpkzj_jx"),
                                                               QStringLiteral("0090"));
    });
}

void CTeamBoardWidget::setTipsLabelText(const QString& kind, int rank)
{
    m_kind = kind;
    // Ranks 1 and 2 have texts of their own; other values go into the third text unchanged, so
    // rank 4 reads "NO.4".
    if (kind == QLatin1String("PKGroup")) {
        if (rank == 1)
            m_tipsLabel->setText(QStringLiteral("本组在本次课堂PK中获得NO.1，你们表现都很棒哦！"));
        else if (rank == 2)
            m_tipsLabel->setText(QStringLiteral("本组在本次课堂PK中获得NO.2，距离冠军仅一步之遥哦～"));
        else
            m_tipsLabel->setText(QStringLiteral("本组在本次课堂PK中获得NO.%1，继续加油哦！").arg(rank));
    } else if (kind == QLatin1String("userGroup")) {
        // Here just rank 1 has its own text, and rank 2 already gets the general one with its
        // number.
        if (rank == 1)
            m_tipsLabel->setText(QStringLiteral("你在本组中，贡献值排名第1，堪称表率！"));
        else
            m_tipsLabel->setText(QStringLiteral("你在本组中，贡献值排名第%1，还可以做的更好哦!").arg(rank));
    }
}
