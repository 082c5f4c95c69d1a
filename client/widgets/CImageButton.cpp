/*
 * Builds the button from an animated label and a text label, styled by one sheet set on the
 * button. The setters pass their values on to the labels, and setImageVisible drives the animation
 * through the label's loading state.
 */
#include "CImageButton.h"

#include "CLoadingLabel.h"
#include "WidgetFont.h"

#include <QHBoxLayout>
#include <QLabel>

CImageButton::CImageButton(QWidget* parent)
    : QPushButton(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_imageLabel = new CLoadingLabel(this);
    // The object names are the keys of the style sheet's QLabel selectors below; renaming one
    // drops its style.
    m_imageLabel->setObjectName(QStringLiteral("image_label"));
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("show_label"));
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setWordWrap(false);
    // Equal stretches at both ends keep picture and text centred together.
    layout->addStretch();
    layout->addWidget(m_imageLabel, 0, Qt::AlignVCenter);
    layout->addWidget(m_textLabel);
    layout->addStretch();
    setStyleSheet(QStringLiteral(
        "CImageButton,CImageButton:pressed,CImageButton:hover{height:26px;background:rgb(92,92,92);border-radius:4px;border:none;}"
        "CImageButton QLabel#image_label{min-width:16px;max-width:16px;min-height:16px;max-height:16px;background:transparent;border:none;}"
        "CImageButton QLabel#show_label{background:transparent;border:none;" YQ_UI_FONT_CSS
        "font-size:12px;font-weight:500;color:rgba(255,255,255,0.8);}"));
}

void CImageButton::setShowImage(const QString& path)
{
    m_imagePath = path;
    m_imageLabel->setLoadingPic(path);
}

void CImageButton::setShowText(const QString& text)
{
    m_textLabel->setText(text);
}

void CImageButton::setImageVisible(bool visible)
{
    // Hiding also sends Idle, which stops the movie, so no animation keeps running behind a hidden
    // label.
    m_imageLabel->onUpdateState(visible ? Loading : Idle);
    m_imageLabel->setVisible(visible);
}
