/*
 * Frames the feedback card in a frameless tool window, with a tip banner, a close button and a
 * picture on top, over a mask widget that it creates as its own parent. The close button and the
 * card's close signal both lead to closeFeedback, which tells listeners and then closes and
 * deletes the form. Create it with new, since it deletes itself.
 */
#include "CFeedbackWidget.h"

#include "CFeedbackCtentWidget.h"
#include "CMaskWidget.h"
#include "IconGlyph.h"
#include "OutsideClose.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CFeedbackWidget::CFeedbackWidget(QWidget* parent)
    : QWidget(new CMaskWidget(parent, 0), Qt::Tool | Qt::FramelessWindowHint)
{
    // The cast holds because the initialiser above has just passed a new CMaskWidget as parent.
    m_mask = static_cast<CMaskWidget*>(parentWidget());
    m_mask->installWidget(this);
    setObjectName(QStringLiteral("FeedbackWidget"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    // The height is the sum of the parts: 20 + 83 + 16 for the banner row and 346 for the card
    // make 465. Changing one of them means changing this.
    setFixedSize(800, 465);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(173, 20, 0, 16);
    top->setSpacing(0);
    auto* tip = new QLabel(QStringLiteral("同学，本次课程怎么样？\n快来给课堂体验做个评价吧~我们会参考你的评价优化课堂哦~"), this);
    tip->setObjectName(QStringLiteral("feedback_tip"));
    tip->setFixedSize(512, 83);
    tip->setWordWrap(true);
    tip->setContentsMargins(20, 0, 20, 0);
    tip->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;font-size:16px;border-radius:16px;"
                                      "background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #FF7A5C,stop:1 #EF4C4F);}"));
    top->addWidget(tip);
    top->addStretch();
    m_closeButton = new QPushButton(QString(QChar(0xE700)), this);
    m_closeButton->setObjectName(QStringLiteral("feedback_close"));
    m_closeButton->setFlat(true);
    m_closeButton->setFixedSize(34, 34);
    IconGlyph::apply(m_closeButton, 26);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setStyleSheet(QStringLiteral("QPushButton{color:#FFFFFF;border:none;background:transparent;}"));
    top->addWidget(m_closeButton, 0, Qt::AlignTop);
    layout->addLayout(top);
    m_content = new CFeedbackCtentWidget(this);
    layout->addWidget(m_content);
    // Placed by hand outside the layout and raised, so it overlaps the banner's left edge (173
    // against 180) and the top 12 px of the card (119 against 131), ending above the star rows.
    auto* mascot = new QLabel(this);
    mascot->setObjectName(QStringLiteral("feedback_mascot"));
    mascot->setGeometry(0, 0, 180, 131);
    mascot->setAlignment(Qt::AlignCenter);
    mascot->setPixmap(QPixmap(QStringLiteral(":/res1/images1/praise/imageFlower.png"))
                          .scaled(120, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    mascot->raise();
    connect(m_closeButton, &QPushButton::clicked, this, &CFeedbackWidget::closeFeedback);
    connect(m_content, &CFeedbackCtentWidget::sigCloseFeedBack, this, &CFeedbackWidget::closeFeedback);
    // Closed from outside, the form closes as its close button does: the lesson's end shows next.
    OutsideClose::pressButton(this, {m_closeButton});
}

// The signal goes out before close(), because closing schedules the form's deletion through
// WA_DeleteOnClose; listeners still find it open.
void CFeedbackWidget::closeFeedback()
{
    emit sigCloseFeedBack();
    close();
}
