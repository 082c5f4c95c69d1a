// The palette's looks: tool buttons, colour marks, shape and line glyphs, the course-type
// segment, the resource button and the page box.
#include "CPaletteWidget.h"

#include "CCirclePanel.h"
#include "CCoursePanel.h"
#include "CImageButton.h"
#include "CLinePanel.h"
#include "CPaletteButton.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "WidgetFont.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

namespace {

const char kToolNormal[] = "QPushButton{background:rgb(51,51,51);color:rgb(180,185,197);border:none;}"
                           "QPushButton:hover{background:rgb(37,37,47);border-radius:4px;}";
const char kToolCurrent[] = "QPushButton{background:rgb(25,25,25);color:rgb(255,255,255);border:none;}"
                            "QPushButton:hover{background:rgb(25,25,25);color:rgb(255,255,255);border-radius:4px;}";
const char kResourceEnabled[] = "QPushButton{background:rgb(92,92,92);border-radius:4px;color:rgba(255,255,255,0.8);"
                                "font-size:12px;font-weight:400;border:none;}"
                                "QPushButton:hover{background:rgb(113,113,113);}";
const char kResourceDisabled[] = "QPushButton{background:rgb(72,72,72);border-radius:4px;color:rgb(89,89,89);"
                                 "font-size:12px;border:none;}";
const char kPageCount[] = "QLabel{background:transparent;border:none;color:rgb(215,215,215);font-size:14px;font-weight:500;}";

// A course-type button's look: active or not, which corners are rounded (left, right).
QString segmentStyle(bool active, bool roundLeft, bool roundRight, int weight)
{
    const QString left = roundLeft ? QStringLiteral("4px") : QStringLiteral("0px");
    const QString right = roundRight ? QStringLiteral("4px") : QStringLiteral("0px");
    return QStringLiteral("QPushButton{background:%1;color:%2;font-size:12px;font-weight:%3;border:none;"
                          "border-top-left-radius:%4;border-bottom-left-radius:%4;"
                          "border-top-right-radius:%5;border-bottom-right-radius:%5;}")
        .arg(active ? QStringLiteral("rgb(92,92,92)") : QStringLiteral("rgb(25,25,25)"),
             active ? QStringLiteral("rgba(255,255,255,1)") : QStringLiteral("rgba(255,255,255,0.5)"))
        .arg(weight)
        .arg(left, right);
}

} // namespace

QString CPaletteWidget::arrowUsableStyle()
{
    return QStringLiteral("background:transparent;border:none;color:rgb(224,224,224);font-size:14px;font-weight:500;");
}

QString CPaletteWidget::arrowBoundStyle()
{
    return QStringLiteral("background:transparent;border:none;color:rgb(133,135,139);font-size:14px;font-weight:500;");
}

void CPaletteWidget::setToolLook(QPushButton* button, bool current)
{
    if (button)
        button->setStyleSheet(QLatin1String(current ? kToolCurrent : kToolNormal));
}

void CPaletteWidget::initStyle()
{
    setObjectName(QStringLiteral("PaletteWidget"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#PaletteWidget{background:rgb(51,51,51);border:none;border-radius:0px;}"));
    for (auto it = m_toolButtons.constBegin(); it != m_toolButtons.constEnd(); ++it) {
        const int type = it.key();
        QPushButton* button = it.value();
        connect(button, &QPushButton::clicked, this, [this, type] { onToolButtonClicked(type); });
        setToolLook(button, type == Pen);
    }
    m_currentToolBtn = m_penBtn;
    m_paletteType = Pen;
    emit PaletteTypeChanged(Pen);

    setWidgetSizeAndPolicy(m_toolbarBtn, 26, 60, 51);
    m_toolbarBtn->setCursor(Qt::PointingHandCursor);
    m_toolbarBtn->setFocusPolicy(Qt::NoFocus);
    m_toolbarBtn->setStyleSheet(QStringLiteral("QPushButton{background:rgb(92,92,92);border-radius:4px;border:none;}"
                                               "QPushButton:hover{background:rgb(113,113,113);}"
                                               "QLabel{color:rgba(255,255,255,0.8);font-size:12px;background:transparent;}"));
    setWidgetSizeAndPolicy(m_resourceBtn, 26, 54, 45);
    m_resourceBtn->setCursor(Qt::PointingHandCursor);
    m_resourceBtn->setFocusPolicy(Qt::NoFocus);
    m_resourceBtn->setStyleSheet(QLatin1String(kResourceEnabled));
    for (QPushButton* button : {m_yqlBtn.data(), m_pptBtn.data(), m_draftBtn.data()}) {
        setWidgetSizeAndPolicy(button, 26, 56, 35);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
    }
    setWidgetSizeAndPolicy(m_pageEdit, 26, 32, 15);
    m_pageEdit->setFocusPolicy(Qt::ClickFocus);
    m_pageEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_pageEdit->setAlignment(Qt::AlignCenter);
    m_pageEdit->setValidator(new QIntValidator(1, 100, m_pageEdit));
    m_pageEdit->setText(QStringLiteral("1"));
    m_pageEdit->setStyleSheet(QStringLiteral("QLineEdit{background:rgb(35,35,35);border-radius:4px;border:none;"
                                             "color:rgb(215,215,215);" YQ_UI_FONT_CSS "font-size:14px;"
                                             "font-weight:500;}"));
    for (QPushButton* button : {m_lastPageBtn.data(), m_nextPageBtn.data()}) {
        setWidgetSizeAndPolicy(button, 20, 10, 10);
        button->setFocusPolicy(Qt::NoFocus);
        // 14 px, the size the buttons' style sheets draw them at.
        IconGlyph::apply(button, 14);
    }
    m_lastPageBtn->setText(QString(QChar(0xE6F4)));
    m_nextPageBtn->setText(QString(QChar(0xE604)));
    m_lastPageBtn->setStyleSheet(arrowBoundStyle());
    m_nextPageBtn->setStyleSheet(arrowUsableStyle());
    setWidgetSizeAndPolicy(m_pageCountLabel, 30, 42, 42);
    m_pageCountLabel->setAlignment(Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter);
    m_pageCountLabel->setStyleSheet(QLatin1String(kPageCount));
    UpdateCSS4YqlBtns();
}

void CPaletteWidget::UpdateCSS4OutDateBtn()
{
    if (!m_currentToolBtn)
        return;
    setToolLook(m_currentToolBtn, false);
    if (m_paletteType != Point && m_paletteType != SelectShape && m_paletteType != Eraser)
        OnColorChanged(QStringLiteral("transparent"));
}

void CPaletteWidget::UpdateCSS4NoOutDateBtn()
{
    setToolLook(m_currentToolBtn, true);
    switch (m_paletteType) {
    case Pen:
    case Polygon:
    case Coordinate:
    case Text:
        OnColorChanged(panelColour(m_paletteType));
        break;
    case Shape:
        UpdateCSS4CircleBtn();
        OnColorChanged(panelColour(Shape));
        break;
    case Line:
        UpdateCSS4LineBtn();
        OnColorChanged(panelColour(Line));
        break;
    default:
        break;
    }
}

void CPaletteWidget::UpdateCSS4CircleBtn()
{
    if (!m_circleBtn || !m_circlePanel)
        return;
    static const ushort kGlyphs[] = {0xE634, 0xE639, 0xE63E, 0xE622, 0xE637};
    const int kind = m_circlePanel->eclipseType();
    if (kind >= 1 && kind <= 5)
        m_circleBtn->setText(QString(QChar(kGlyphs[kind - 1])));
}

void CPaletteWidget::UpdateCSS4LineBtn()
{
    if (!m_lineBtn || !m_linePanel)
        return;
    static const ushort kGlyphs[] = {0xE635, 0xE636, 0xE644};
    const int kind = m_linePanel->lineType();
    if (kind >= 1 && kind <= 3)
        m_lineBtn->setText(QString(QChar(kGlyphs[kind - 1])));
}

void CPaletteWidget::UpdateCSS4YqlBtns()
{
    const int type = CYqYavCore::instance()->coursewareState.coursewareKind;
    const bool yqlHidden = !m_yqlBtn || m_yqlBtn->isHidden();
    const bool pptHidden = !m_pptBtn || m_pptBtn->isHidden();
    if (m_yqlBtn)
        m_yqlBtn->setStyleSheet(segmentStyle(type == 0, true, false, 500));
    if (m_pptBtn)
        m_pptBtn->setStyleSheet(segmentStyle(type == 1, yqlHidden, false, 400));
    if (m_draftBtn)
        m_draftBtn->setStyleSheet(segmentStyle(type == 2, yqlHidden && pptHidden, true, 400));
    if (type >= 0 && type <= 2)
        ChangePageNum();
}

void CPaletteWidget::updateResourceBtnStatus(bool selfStudyRoomRunning)
{
    if (!m_resourceBtn)
        return;
    const CoursewareState& state = CYqYavCore::instance()->coursewareState;
    const int items = state.documentCoursewares.size() + state.videoCoursewares.size() + state.yqlCoursewares.size();
    const bool enabled = !selfStudyRoomRunning && items > 1;
    disconnect(m_resourceBtn, &QPushButton::clicked, this, &CPaletteWidget::onResourceBtnClicked);
    m_resourceBtn->setEnabled(enabled);
    if (enabled) {
        m_resourceBtn->setCursor(Qt::PointingHandCursor);
        m_resourceBtn->setStyleSheet(QLatin1String(kResourceEnabled));
        connect(m_resourceBtn, &QPushButton::clicked, this, &CPaletteWidget::onResourceBtnClicked);
    } else {
        m_resourceBtn->setCursor(Qt::ForbiddenCursor);
        m_resourceBtn->setStyleSheet(QLatin1String(kResourceDisabled));
    }
    m_resourceBtn->show();
}

void CPaletteWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
