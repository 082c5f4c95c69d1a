/*
 * Collects five star ratings and a comment and passes them to CYqNetworkRequest. The star rows are
 * built from two parallel tables: one gives the key stored as the row's object name, the other the
 * visible title. Changes to stars or text run updateSendBt, which alone opens the send button
 * after construction. Submitting reads the rows back from the layout and then emits
 * sigCloseFeedBack, leaving the closing to the owner.
 */
#include "CFeedbackCtentWidget.h"

#include "CCommonTextEdit.h"
#include "CStarScoreWidget.h"
#include "CYqNetworkRequest.h"

#include <QHBoxLayout>
#include <QMap>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// Sizes both row tables and the constructor's loop. A new row needs an entry at the same position
// in each table; a missing one would leave a null pointer there.
constexpr int kRows = 5;
constexpr int kMinimumComment = 1;
constexpr int kMaximumComment = 500;

} // namespace

CFeedbackCtentWidget::CFeedbackCtentWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FeedbackCtentWidget"));
    setFixedSize(800, 346);
    setStyleSheet(QStringLiteral("#FeedbackCtentWidget{background:#FFFFFF;border-radius:20px;}"
                                 "QPushButton#feedback_send{background:#EF4C4F;color:#FFFFFF;border:none;border-radius:20px;"
                                 "font-size:16px;}"
                                 "QPushButton#feedback_send:disabled{background:rgba(239,76,79,0.3);}"
                                 "CCommonTextEdit{background:#F5F6F8;border:none;border-radius:8px;color:#333333;"
                                 "font-size:14px;padding:6px;}"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 25, 20, 20);
    layout->setSpacing(20);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    m_starColumn = new QVBoxLayout;
    m_starColumn->setSpacing(20);
    for (int row = 0; row < kRows; ++row) {
        auto* stars = new CStarScoreWidget(this);
        // The object name doubles as the score's key in submitFeedback, so it must differ from row
        // to row.
        stars->setObjectName(matchFeedbackType(row));
        stars->setType(matchFeedbackTypeName(row));
        connect(stars, &CStarScoreWidget::sigStarClicked, this, &CFeedbackCtentWidget::updateSendBt);
        m_starColumn->addWidget(stars);
    }
    // The stretch is a layout item without a widget, which is why loops over this column check the
    // cast result.
    m_starColumn->addStretch();
    top->addLayout(m_starColumn);
    top->addSpacing(30);
    m_textEdit = new CCommonTextEdit(this);
    m_textEdit->setFixedSize(405, 240);
    m_textEdit->setPlaceholderText(QStringLiteral("还有其他建议可以在此补充哦~"));
    m_textEdit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Limits and counter are set before the signals are connected: updateSendBt uses m_sendButton,
    // which is still null at this point.
    m_textEdit->setLimitCount(kMinimumComment, kMaximumComment);
    m_textEdit->updateCharacterCount();
    connect(m_textEdit, &CCommonTextEdit::sigStateChanged, this, &CFeedbackCtentWidget::updateSendBt);
    connect(m_textEdit, &QTextEdit::textChanged, this, &CFeedbackCtentWidget::updateSendBt);
    top->addWidget(m_textEdit, 0, Qt::AlignTop);
    top->addStretch();
    layout->addLayout(top);
    m_sendButton = new QPushButton(QStringLiteral("提交"), this);
    m_sendButton->setObjectName(QStringLiteral("feedback_send"));
    m_sendButton->setFixedSize(150, 40);
    m_sendButton->setCursor(Qt::PointingHandCursor);
    // Starts disabled, as no row is rated and the comment is empty.
    m_sendButton->setEnabled(false);
    connect(m_sendButton, &QPushButton::clicked, this, &CFeedbackCtentWidget::submitFeedback);
    layout->addWidget(m_sendButton, 0, Qt::AlignHCenter);
}

// Returns an empty string for a row outside 0 to 4.
QString CFeedbackCtentWidget::matchFeedbackType(int row)
{
    static const char* const keys[kRows] = {"teacherEvolution", "lessonInteractive", "functionFeeling", "uiEvolution",
                                            "smoothly"};
    return row >= 0 && row < kRows ? QString::fromLatin1(keys[row]) : QString();
}

QString CFeedbackCtentWidget::matchFeedbackTypeName(int row)
{
    static const char* const names[kRows] = {"老师讲解", "课堂互动", "功能体验", "界面美观", "运行流畅"};
    return row >= 0 && row < kRows ? QString::fromUtf8(names[row]) : QString();
}

// A score of 0 or less counts as unrated, so scores of 5, 4, 0, 3, 5 give false at the third row.
// The stretch item is skipped.
bool CFeedbackCtentWidget::starScoreComplete() const
{
    for (int i = 0; i < m_starColumn->count(); ++i) {
        auto* stars = qobject_cast<CStarScoreWidget*>(m_starColumn->itemAt(i)->widget());
        if (stars && stars->curScore() <= 0)
            return false;
    }
    return true;
}

void CFeedbackCtentWidget::updateSendBt()
{
    // The length is counted as typed, so spaces count towards the minimum. The upper limit is left
    // to the text box.
    const bool ready = m_textEdit->toPlainText().size() >= kMinimumComment && starScoreComplete();
    // The previous blocking state is restored afterwards, so a caller that had already blocked the
    // button's signals keeps them blocked.
    const bool blocked = m_sendButton->blockSignals(true);
    m_sendButton->setEnabled(ready);
    m_sendButton->blockSignals(blocked);
}

// Does not check the ratings or the comment itself; it relies on the disabled button, so code
// calling it directly must check first. The map holds one score per object name, and the close
// signal follows without looking at a result.
void CFeedbackCtentWidget::submitFeedback()
{
    QMap<QString, int> scores;
    for (int i = 0; i < m_starColumn->count(); ++i) {
        if (auto* stars = qobject_cast<CStarScoreWidget*>(m_starColumn->itemAt(i)->widget()))
            scores.insert(stars->objectName(), stars->curScore());
    }
    if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
        request->submitFeedback(scores, m_textEdit->toPlainText());
    emit sigCloseFeedBack();
}

// A QWidget subclass does not draw its style sheet background by itself; without this the white
// rounded card would be missing.
void CFeedbackCtentWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
