/*
 * Builds the subject rows and the amount field of the send page. updateItems sorts the delivered
 * subjects into rows, selects the first and emits sigRedPacketsSubjectChanged; a click on a row
 * later moves the selection, emits the same signal and hides the pop-up. The pop-up is not deleted
 * on closing, so its rows stay until the next list replaces them.
 */
#include "RedPacketsSendWidgets.h"

#include "WidgetFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// The order is shared: displayName reads these by index and updateItems uses the index as the row
// group, so reordering changes both names and row order.
const char* const kKnownKeys[] = {"WHOLE", "EXAM_RECENT_CORRECT", "EXAM_CORRECT_RATE_100", "EXAM_CORRECT_RATE_80"};

} // namespace

CSelectButton::CSelectButton(const RedPacketsSubject& subject, QWidget* parent)
    : QPushButton(parent)
    , m_subject(subject)
{
    setObjectName(QStringLiteral("selectButton"));
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;}"
                                 "QPushButton:hover{background-color:rgb(59,59,59);}"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    m_name = new QLabel(subject.subjectName, this);
    // Plain text shows a delivered name literally, even when it contains markup.
    m_name->setTextFormat(Qt::PlainText);
    m_count = new QLabel(tr("%1人").arg(subject.userCount), this);
    m_count->setTextFormat(Qt::PlainText);
    row->addWidget(m_name);
    row->addStretch();
    row->addWidget(m_count);
    // Gives both labels their first style, as the constructor sets none itself.
    setSelected(false);
}

void CSelectButton::setSelected(bool selected)
{
    m_selected = selected;
    const QString style = selected ? QStringLiteral("QLabel{font-size:14px;color:white;background:transparent;}")
                                   : QStringLiteral("QLabel{font-size:14px;color:rgba(255,255,255,0.5);background:transparent;}");
    m_name->setStyleSheet(style);
    m_count->setStyleSheet(style);
}

CPopupSelectWidget::CPopupSelectWidget(QWidget* parent)
    : CBasePopupWidget(parent)
{
    setObjectName(QStringLiteral("subjectPopup"));
    setAttribute(Qt::WA_DeleteOnClose, false); // kept for the next drop
    mainWidget->setStyleSheet(QStringLiteral("QWidget#MainWidget{border-radius:4px;background-color:#313131;}"));
    m_layout = new QVBoxLayout(mainWidget);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->setAlignment(Qt::AlignTop);
    setFixedSize(270, 60);
}

QString CPopupSelectWidget::displayName(const QString& key, const QString& delivered)
{
    if (key == QLatin1String(kKnownKeys[0]))
        return tr("全部学生");
    if (key == QLatin1String(kKnownKeys[1]))
        return tr("本题正确的学生");
    if (key == QLatin1String(kKnownKeys[2]))
        return tr("答题准确率100%的学生");
    if (key == QLatin1String(kKnownKeys[3]))
        return tr("答题准确率超过80%的学生");
    return delivered;
}

CSelectButton* CPopupSelectWidget::createSelectButton(const RedPacketsSubject& subject)
{
    auto* button = new CSelectButton(subject, mainWidget);
    button->setFixedSize(270, 30);
    connect(button, &QPushButton::clicked, this, &CPopupSelectWidget::onSelectButtonClicked);
    return button;
}

void CPopupSelectWidget::updateItems(QList<RedPacketsSubject>* list)
{
    if (list) {
        // Deleting a button also takes it out of the layout, so only the list needs clearing.
        qDeleteAll(m_buttons);
        m_buttons.clear();
        QList<RedPacketsSubject> known[4];
        QList<RedPacketsSubject> others;
        QSet<QString> seen;
        // Each subject is a copy, so the changes below leave the caller's list untouched.
        for (RedPacketsSubject subject : qAsConst(*list)) {
            if (subject.subject.isEmpty() || seen.contains(subject.subject))
                continue;
            // The first entry of a key wins; later ones are skipped even when their count or name
            // differs.
            seen.insert(subject.subject);
            subject.userCount = qMax(0, subject.userCount);
            subject.subjectName = displayName(subject.subject, subject.subjectName);
            int place = -1;
            for (int i = 0; i < 4; ++i) {
                if (subject.subject == QLatin1String(kKnownKeys[i]))
                    place = i;
            }
            (place < 0 ? others : known[place]).append(subject);
        }
        // Delivered as A, EXAM_CORRECT_RATE_80, WHOLE, B, the rows become WHOLE,
        // EXAM_CORRECT_RATE_80, A, B.
        for (const QList<RedPacketsSubject>& group : known)
            for (const RedPacketsSubject& subject : group)
                m_buttons.append(createSelectButton(subject));
        for (const RedPacketsSubject& subject : qAsConst(others))
            m_buttons.append(createSelectButton(subject));
        for (int i = 0; i < m_buttons.size(); ++i) {
            m_buttons.at(i)->setSelected(i == 0);
            m_layout->addWidget(m_buttons.at(i));
        }
    }
    // Rows are 30 high, so five give 150; with none the height is 60 and no signal is emitted.
    setFixedHeight(m_buttons.isEmpty() ? 60 : 30 * m_buttons.size());
    if (!m_buttons.isEmpty())
        emit sigRedPacketsSubjectChanged(m_buttons.first()->getRedPacketsSubject());
}

void CPopupSelectWidget::onSelectButtonClicked()
{
    // sender() is null when this is called directly rather than through a row's clicked signal;
    // then nothing changes.
    auto* clicked = qobject_cast<CSelectButton*>(sender());
    if (!clicked)
        return;
    for (CSelectButton* button : qAsConst(m_buttons))
        button->setSelected(button == clicked);
    emit sigRedPacketsSubjectChanged(clicked->getRedPacketsSubject());
    hide();
}

CEditMoneyWidget::CEditMoneyWidget(QWidget* parent)
    : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("moneyEdit"));
    m_edit->setGeometry(0, 0, 180, 36);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->setFrame(false);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;border:none;color:white;font-size:14px;"
                                         "padding-left:10px;padding-right:10px;}"));
    // Accepts digits only, with no limit on length or value; the field can still be emptied, but
    // empty text does not count as acceptable input.
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), m_edit));
}

void CEditMoneyWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A QWidget subclass with its own paintEvent must draw PE_Widget itself, or a style sheet's
    // background and border would not appear.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QFont font(QStringLiteral(YQ_UI_FONT_FAMILY));
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(0x66, 0x66, 0x66));
    // Starts just right of the 180 wide edit and ends at x 260, so typed digits do not run under
    // the currency.
    painter.drawText(QRect(181, 0, 80, height()), Qt::AlignRight | Qt::AlignVCenter, tr("棱光币"));
}
