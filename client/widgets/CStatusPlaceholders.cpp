// The loading and reload placeholders share one centred column: stretch, widget, tip, stretch.
#include "CLoadingLabel.h"
#include "CLoadingWidget.h"
#include "CReloadWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* makeTipLabel(QWidget* owner)
{
    auto* label = new QLabel(owner);
    label->setObjectName(QStringLiteral("tipLabel"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The layout is installed on owner, which must not have one yet. Both stretches have the same
// factor, so spare height is split evenly: of 100 px about 50 go above the widget and 50 below the
// tip.
void layOutColumn(QWidget* owner, QWidget* top, QLabel* tip)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addStretch(0);
    layout->addWidget(top, 0, Qt::AlignHCenter);
    layout->addWidget(tip, 0, Qt::AlignHCenter);
    layout->addStretch(0);
}

} // namespace

CLoadingWidget::CLoadingWidget(QWidget* parent)
    : QWidget(parent)
{
    m_loadingLabel = new CLoadingLabel(this);
    m_tipLabel = makeTipLabel(this);
    layOutColumn(this, m_loadingLabel, m_tipLabel);
}

void CLoadingWidget::setLoadingPic(const QString& path)
{
    m_loadingLabel->setLoadingPic(path);
}

void CLoadingWidget::setLoadingSize(int width, int height)
{
    m_loadingLabel->setFixedSize(width, height);
}

void CLoadingWidget::setTipLabel(const QString& text)
{
    // An empty text hides the label, so the layout leaves it out and centres the animation alone.
    if (text.isEmpty()) {
        m_tipLabel->hide();
        return;
    }
    m_tipLabel->setText(text);
    // Needed after an earlier empty text, since setText() does not bring a hidden label back.
    m_tipLabel->show();
}

void CLoadingWidget::updateState(const LoadingState& state)
{
    m_loadingLabel->onUpdateState(state);
}

CReloadWidget::CReloadWidget(QWidget* parent)
    : QWidget(parent)
{
    m_reloadButton = new QPushButton(this);
    m_reloadButton->setObjectName(QStringLiteral("reloadButton"));
    m_reloadButton->setFlat(true);
    m_reloadButton->setCursor(Qt::PointingHandCursor);
    // Neither a click nor the Tab key moves the focus here, so it stays with the widget that had
    // it.
    m_reloadButton->setFocusPolicy(Qt::NoFocus);
    m_tipLabel = makeTipLabel(this);
    layOutColumn(this, m_reloadButton, m_tipLabel);
    connect(m_reloadButton, &QPushButton::clicked, this, &CReloadWidget::sigReload);
}

CReloadWidget::~CReloadWidget()
{
    // The button is a child and dies only later, in ~QWidget(), when the CReloadWidget part is
    // already gone; cutting the connection first keeps its signals from reaching that part.
    m_reloadButton->disconnect(this);
}

void CReloadWidget::setReloadButtonStyle(const QString& styleSheet)
{
    m_reloadButton->setStyleSheet(styleSheet);
}

void CReloadWidget::setTipLabel(const QString& text)
{
    m_tipLabel->setText(text);
}
