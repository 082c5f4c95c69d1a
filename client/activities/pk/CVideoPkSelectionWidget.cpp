/*
 * Builds a frameless floating card on which the user picks one of three PK sizes and starts the
 * mode. Clicking an option stores its number in m_pvpCount; the start button reads that field to
 * log the choice, emit sigReadyPk and close the window. The close button ends the widget without
 * emitting the signal. Closing also deletes the widget, so its accessors can be used only while it
 * is open.
 */
#include "CVideoPkSelectionWidget.h"

#include "ActivitiesResources.h"
#include "CCheckMarkButton.h"
#include "CLimitDClickPushButton.h"
#include "IconGlyph.h"
#include "YqTrackAgent.h"

#include <QButtonGroup>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CVideoPkSelectionWidget::CVideoPkSelectionWidget(QWidget* parent)
    : QWidget(parent)
{
    initActivitiesResources();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // macOS hides tool windows while their application is inactive; this attribute keeps the
    // chooser visible.
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    // Both buttons end in close(), which therefore also deletes the widget; a raw pointer kept
    // elsewhere dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(500, 286);

    auto* outer = new QVBoxLayout(this);
    // The margin gives the shadow's 10 px blur room inside the window, where a smaller one would
    // cut it off. It leaves the card 480 by 266 px.
    outer->setContentsMargins(10, 10, 10, 10);
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("mainWidget"));
    main->setAttribute(Qt::WA_StyledBackground);
    auto* shadow = new QGraphicsDropShadowEffect(main);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 120));
    main->setGraphicsEffect(shadow);
    outer->addWidget(main);
    // The id selectors match the object names set in this constructor, so renaming an object
    // silently drops its styling.
    setStyleSheet(QStringLiteral(
        "QWidget#mainWidget{background:#454545;border-radius:8px;}"
        "QLabel#pkTitle{color:white;font-size:16px;font-weight:500;}"
        "QLabel#pkSubtitle{color:rgba(255,255,255,0.5);font-size:12px;}"
        "QWidget#pkLine{background:rgba(255,255,255,0.1);}"
        "QPushButton#pkClose{background:transparent;border:none;color:rgba(255,255,255,0.6);}"
        "CCheckMarkButton{background:#5A5A5A;border:2px solid transparent;border-radius:4px;color:white;"
        "font-size:16px;}"
        "CCheckMarkButton:checked{border:2px solid #EF4C4F;}"
        "QPushButton#pkStart{background:#EF4C4F;border:none;border-radius:20px;color:white;font-size:16px;}"));

    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new QWidget(main);
    title->setFixedHeight(49);
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(20, 14, 15, 14);
    row->setSpacing(0);
    auto* name = new QLabel(QStringLiteral("视频PK"), title);
    name->setObjectName(QStringLiteral("pkTitle"));
    auto* hint = new QLabel(QStringLiteral("可以结合答题器开启学生PK"), title);
    hint->setObjectName(QStringLiteral("pkSubtitle"));
    m_close = new QPushButton(QString(QChar(0xE70C)), title);
    m_close->setObjectName(QStringLiteral("pkClose"));
    m_close->setFixedSize(20, 20);
    IconGlyph::apply(m_close, 12);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setFocusPolicy(Qt::NoFocus);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    row->addWidget(name);
    row->addSpacing(4);
    row->addWidget(hint);
    row->addStretch();
    row->addWidget(m_close);
    column->addWidget(title);
    auto* line = new QWidget(main);
    line->setObjectName(QStringLiteral("pkLine"));
    line->setAttribute(Qt::WA_StyledBackground);
    line->setFixedHeight(1);
    column->addWidget(line);
    column->addSpacing(30);

    // Three options of 132 px and two gaps of 22 px take 440 of the card's 480 px; the stretches
    // centre them.
    auto* optionRow = new QHBoxLayout;
    optionRow->setSpacing(22);
    optionRow->addStretch();
    m_options = new QButtonGroup(this);
    m_options->setExclusive(true);
    for (int count = 1; count <= 3; ++count) {
        auto* option = new CCheckMarkButton(main);
        // One arg() call replaces both %1 marks, so a count of 2 reads "2 V 2".
        option->setText(QStringLiteral("%1 V %1").arg(count));
        option->setFixedSize(132, 86);
        option->setCheckable(true);
        option->setCheckMarkSize(38, 32);
        option->setCheckMarkImage(QStringLiteral(":/res1/images1/pk/type_checked.png"), 4);
        option->setCursor(Qt::PointingHandCursor);
        option->setFocusPolicy(Qt::NoFocus);
        // The button's id is the team size itself, which the buttonClicked handler stores
        // unchanged.
        m_options->addButton(option, count);
        optionRow->addWidget(option);
        // Checking a button in code does not emit buttonClicked, so this default has to agree with
        // m_pvpCount's initial 1.
        if (count == 1)
            option->setChecked(true);
    }
    optionRow->addStretch();
    connect(m_options, QOverload<int>::of(&QButtonGroup::buttonClicked), this, [this](int id) { m_pvpCount = id; });
    column->addLayout(optionRow);
    column->addSpacing(40);

    auto* startRow = new QHBoxLayout;
    m_start = new QPushButton(QStringLiteral("开启PK模式"), main);
    m_start->setObjectName(QStringLiteral("pkStart"));
    m_start->setFixedSize(146, 40);
    m_start->setCursor(Qt::PointingHandCursor);
    m_start->setFocusPolicy(Qt::NoFocus);
    new CLimitDClickPushButton(m_start, 1000);
    connect(m_start, &QPushButton::clicked, this, [this] {
        // A choice of 2 is logged as "tea_zbj_gjl_sppk_2v2".
        YqTrackAgent::instance()->onEventTriger4NormalType(
            QStringLiteral("tea_zbj_gjl_sppk_%1v%1").arg(m_pvpCount), QStringLiteral("0090"));
        // The signal goes out before close(), while the widget is still intact for directly
        // connected slots.
        emit sigReadyPk(m_pvpCount);
        close();
    });
    startRow->addStretch();
    startRow->addWidget(m_start);
    startRow->addStretch();
    column->addLayout(startRow);
    column->addStretch();
}
