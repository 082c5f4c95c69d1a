/*
 * Builds the praise bubble from one table of pictures, captions and kinds. Each item looks up its
 * row by its type and emits its kind when clicked; the bubble forwards that signal unchanged, so a
 * listener connects to the bubble alone.
 */
#include "CCameraHoverPraiseArrowWidget.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The kind is the text sent with the signal; the caption is just for display.
struct PraiseLook {
    const char* picture;
    const char* caption;
    const char* kind;
};

// Indexed by PraiseType.
const PraiseLook kLooks[] = {
    {":/res1/images1/praise/imageThumb.png", "大拇指", "THUMB_UP"},
    {":/res1/images1/praise/imageFlower.png", "小红花", "FLOWER"},
    {":/res1/images1/praise/imageCrown.png", "小皇冠", "CROWN"},
    {":/res1/images1/praise/imageCandy.png", "棒棒糖", "CANDY"},
};

} // namespace

CPraiseItem::CPraiseItem(QWidget* parent, PraiseType type)
    : QWidget(parent)
    , m_type(type)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 3);
    layout->setSpacing(0);
    m_button = new QPushButton(this);
    m_button->setFixedSize(36, 36);
    m_button->setIconSize(QSize(36, 36));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;}"));
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    layout->addSpacing(2);
    m_caption = new QLabel(this);
    m_caption->setFixedSize(36, 17);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;font-size:12px;font-weight:400;background:transparent;}"));
    layout->addWidget(m_caption, 0, Qt::AlignHCenter);
    // m_kind is read at the time of the click, so connecting before initItem() fills it is fine.
    connect(m_button, &QPushButton::clicked, this, [this] { emit sigPraise(m_kind); });
    // Must come after the button and the caption exist, since it writes to both.
    initItem();
    show();
}

void CPraiseItem::initItem()
{
    const int index = static_cast<int>(m_type);
    // The type is an int underneath and may hold any value, so it is checked before it indexes the
    // table. CROWN, 2, picks the third row; 4 is already outside.
    if (index < 0 || index >= int(sizeof(kLooks) / sizeof(kLooks[0]))) {
        m_button->setIcon(QIcon());
        m_caption->clear();
        m_kind.clear();
        return;
    }
    const PraiseLook& look = kLooks[index];
    m_button->setIcon(QIcon(QString::fromUtf8(look.picture)));
    m_caption->setText(QString::fromUtf8(look.caption));
    m_kind = QString::fromLatin1(look.kind);
    m_button->setObjectName(m_kind);
}

CCameraHoverPraiseArrowWidget::CCameraHoverPraiseArrowWidget(QWidget* parent)
    : CArrowWidget(0, CArrowWidget::TopCenter, parent, true, false)
{
    setObjectName(QStringLiteral("CameraHoverPraiseArrowWidget"));
    fillColor = QColor(69, 69, 69);
    radius = 4;
    // Shown and hidden again by the seat, never rebuilt.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(202, 63);
    mainWidget->setStyleSheet(QStringLiteral("background:rgb(69,69,69);border-radius:4px;"));
    auto* layout = new QHBoxLayout(mainWidget);
    // Four 36-pixel items, three 14-pixel gaps and the two margins need 198 pixels of width; the
    // stretch takes what is left.
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(14);
    // Keep this order the same as the rows of kLooks, because praiseTypes() lists the rows and
    // promises the items' order.
    for (PraiseType type : {THUMB_UP, FLOWER, CROWN, CANDY}) {
        auto* item = new CPraiseItem(mainWidget, type);
        connect(item, &CPraiseItem::sigPraise, this, &CCameraHoverPraiseArrowWidget::sigPraise);
        layout->addWidget(item);
    }
    layout->addStretch();
}

QStringList CCameraHoverPraiseArrowWidget::praiseTypes()
{
    QStringList kinds;
    for (const PraiseLook& look : kLooks)
        kinds << QString::fromLatin1(look.kind);
    return kinds;
}
