/*
 * Gives the help pages one look and builds the parts they have in common. A page calls pageLayout
 * first, which names it, styles it and creates its main layout, then header to put the title row
 * on top. Its paint and resize events call paintBackground and roundCorners, because the style
 * sheet alone neither draws the page's background nor clips its corners.
 */
#include "HelpCenterStyle.h"

#include "CYqYavCore.h"
#include "DeviceCheckStyle.h"
#include "IconGlyph.h"
#include "WidgetFont.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace HelpCenterStyle {

// The rules select by class name and object name, so renaming a page class or a child widget
// silently drops its style. The header's extern declaration gives this const array external
// linkage; without it the array would be private to this source.
const char kPageStyle[] =
    "FormDeviceInfo, FormCommonQuestion, FormOnlineHelp{background:#ffffff;border-radius:8px;}"
    "QLabel#title_label{font-size:16px;font-weight:600;color:#333333;}"
    "QPushButton#close_button, QPushButton#back_button{border:none;color:#999999;background:transparent;}"
    "QPushButton#close_button:hover, QPushButton#back_button:hover{color:#666666;}"
    "QLabel#head_separator, QLabel#bottom_separator{min-height:1px;max-height:1px;background:#eeeeee;}"
    "QLabel#separator_label{min-width:1px;max-width:1px;min-height:20px;max-height:20px;background:#dddddd;}"
    "QLabel#tip_label{font-size:12px;color:#999999;}"
    "QPushButton#online_help, QPushButton#device_info{border:none;background:transparent;font-size:14px;color:#333333;}"
    "QPushButton#online_help:disabled{color:#cccccc;}"
    "QPushButton#online_help QLabel#text, QPushButton#device_info QLabel#text{font-size:14px;color:#333333;}"
    "QPushButton#online_help QLabel#icon, QPushButton#device_info QLabel#icon{color:#666666;}"
    "QLabel#device_error_label{color:rgba(239, 76, 79, 1);}"
    "QScrollArea#content_area, QWidget#area_widget{border:none;background:transparent;}"
    "QLabel#select_tip{font-size:14px;color:#333333;}"
    "QRadioButton{font-size:13px;color:#666666;spacing:8px;}"
    "QRadioButton:checked{color:#ef4c4f;}"
    "QRadioButton::indicator{width:16px;height:16px;image:url(:/res/images/help_center/icon_normal.png);}"
    "QRadioButton::indicator:checked{image:url(:/res/images/help_center/icon_selected.png);}"
    "QTextEdit#question_edit{border:1px solid #eeeeee;border-radius:4px;font-size:13px;color:#333333;padding:6px;}"
    "QPushButton#submit_button{background:#ef4c4f;color:#ffffff;border:none;border-radius:20px;font-size:16px;"
    "min-width:160px;min-height:40px;}"
    "QPushButton#submit_button:disabled{background:#f7a5a7;}";

void applyPageLook(QWidget* page)
{
    // The family through the font, so that the icon-font labels keep theirs.
    QFont font = page->font();
    font.setFamily(QStringLiteral(YQ_UI_FONT_FAMILY));
    page->setFont(font);
    page->setStyleSheet(QLatin1String(kPageStyle));
}

QVBoxLayout* pageLayout(QWidget* page, const QString& name)
{
    // Comes before the style sheet, whose radio button indicators load their images from resource
    // paths.
    DeviceCheckStyle::registerResources();
    page->setObjectName(name);
    applyPageLook(page);
    // Passing the page to the constructor installs the layout, so the page must not have a layout
    // already.
    auto* main = new QVBoxLayout(page);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    return main;
}

QHBoxLayout* header(QWidget* page, QVBoxLayout* main, const QString& title, QPushButton** back, QPushButton** close)
{
    // Both out pointers are written without a test and must not be null. The buttons are children
    // of the page, and the caller connects their clicks. The stretches on both sides of the title
    // share the free space; a hidden back button takes no room in the row.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 15, 20, 15);
    row->setSpacing(0);
    *back = backButton(page);
    (*back)->setVisible(CYqYavCore::instance()->isSelfStudent());
    row->addWidget(*back);
    row->addStretch();
    row->addWidget(DeviceCheckStyle::label(page, QStringLiteral("title_label"), title), 0, Qt::AlignCenter);
    row->addStretch();
    *close = DeviceCheckStyle::closeButton(page, QStringLiteral("close_button"));
    row->addWidget(*close);
    main->addLayout(row);
    main->addWidget(DeviceCheckStyle::label(page, QStringLiteral("head_separator"), QString()));
    return row;
}

void paintBackground(QWidget* page)
{
    QStyleOption option;
    option.initFrom(page);
    QPainter painter(page);
    // A QWidget subclass does not draw its style-sheet background by itself. PE_Widget makes the
    // style draw the background and border radius that the sheet sets for the page.
    page->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, page);
}

QPushButton* backButton(QWidget* parent)
{
    auto* button = new QPushButton(QString(QChar(0xE650)), parent);
    button->setObjectName(QStringLiteral("back_button"));
    IconGlyph::apply(button, 14);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void roundCorners(QWidget* widget)
{
    QBitmap bitmap(widget->size());
    // In a mask, color0 pixels are cut away and color1 pixels stay visible, so the bitmap starts
    // fully cut and the rounded rectangle opens it.
    bitmap.fill(Qt::color0);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(bitmap.rect(), 8, 8);
    // The mask also limits mouse input: clicks on the cut corners do not reach the widget. It
    // keeps the size it was made with, so callers apply it again after a resize.
    widget->setMask(bitmap);
}

} // namespace HelpCenterStyle
