/*
 * Builds a floating dialog that lists tutors in rows of up to three and shows for each whether the
 * status has become SWITCHED. addItem fills the last row and opens a new one when it is full;
 * updateItem later finds a tutor by id and passes the new status down to that entry, which picks
 * its picture from it. The list widget holds the rows and each row holds its entries, so findItem
 * and isAllTutorSwitched walk both levels instead of keeping a separate index.
 */
#include "CFormSwitchToTutor.h"

#include "CElidedLabel.h"
#include "CLoadingExLabel.h"
#include "OutsideClose.h"
#include "StudentsDialogs.h"
#include "StudentsResources.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// The width fits a full row exactly: margins 33 + 33, three entries of 80 and two gaps of 12 make
// 330. The two heights differ by 70, the height of one row.
const int kRowWidth = 330;
const int kOneRowHeight = 190;
const int kRowsHeight = 260;
const int kTutorsPerRow = 3;

} // namespace

CSwitchToTutorItem::CSwitchToTutorItem(QWidget* parent)
    : QWidget(parent)
{
    initStudentsResources();
    // The 70 here matches the size hint addItem gives a row, so changing one means changing the
    // other.
    setFixedSize(80, 70);
    m_stateLabel = new CLoadingExLabel(this);
    m_stateLabel->setObjectName(QStringLiteral("loading_label"));
    m_stateLabel->setFixedSize(24, 24);
    m_stateLabel->setScaledContents(true);
    m_stateLabel->setLoadingMoviePath(QStringLiteral(":/res/images/uifeatrue/loading.gif"));
    m_stateLabel->setStateImagePath(QStringLiteral(":/res/images/uifeatrue/right.png"), QString());

    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("name_label"));
    // Names are shown literally; without this a name containing tags could be rendered as rich
    // text.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setFixedSize(80, 24);
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel{font-size:14px;color:#FFFFFF;background:transparent;}"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stateLabel, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    layout->addWidget(m_nameLabel, 0, Qt::AlignHCenter);
    // Comes after the picture paths are set, so the label already has them when it receives its
    // first state.
    updateLoadingState(Loading);
}

void CSwitchToTutorItem::setTutorInfo(const QString& tutorId, const QString& tutorName, const QString& status)
{
    m_tutorId = tutorId;
    m_tutorName = tutorName;
    setTutorStatus(status);
    m_nameLabel->setText(tutorName);
}

void CSwitchToTutorItem::setTutorStatus(const QString& status)
{
    m_tutorStatus = status;
    // Any status other than the exact text SWITCHED, an empty one included, shows as still
    // loading.
    updateLoadingState(status == QLatin1String("SWITCHED") ? Success : Loading);
}

void CSwitchToTutorItem::updateLoadingState(const LoadingState& state)
{
    m_state = state;
    m_stateLabel->onUpdateState(state);
}

CSwitchToTutorListItem::CSwitchToTutorListItem(QWidget* parent)
    : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(33, 0, 33, 0);
    m_layout->setSpacing(12);
    // This trailing stretch keeps entries packed to the left, and addItem relies on it staying the
    // last layout item.
    m_layout->addStretch();
}

void CSwitchToTutorListItem::addItem(CSwitchToTutorItem* item)
{
    if (!item)
        return;
    // Before the final stretch.
    m_layout->insertWidget(m_layout->count() - 1, item);
    m_items.append(item);
}

CSwitchToTutorItem* CSwitchToTutorListItem::item(int index) const
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    // Can be null even for a valid index, which is why the callers test the result.
    return m_items.at(index).data();
}

void CSwitchToTutorListItem::setHCenter()
{
    // With the trailing stretch from the constructor this leaves equal space on both sides. Call
    // it once per row: a second leading stretch would push the entries off centre.
    m_layout->insertStretch(0);
    m_centered = true;
}

CFormSwitchToTutor::CFormSwitchToTutor(QWidget* parent)
    : QWidget(parent)
{
    StudentsDialogs::makeFloatingToolWindow(this);
    // The tutors' answers close it; a close from outside leaves it.
    OutsideClose::refuse(this);
    setObjectName(QStringLiteral("CFormSwitchToTutor"));

    auto* title = new QLabel(tr("waiting for confirmation from multiple tutor"), this);
    title->setObjectName(QStringLiteral("title_label"));
    auto* prompt = new QLabel(tr("If there is no confirmation from the tutor, you can finish the course directly"), this);
    prompt->setObjectName(QStringLiteral("prompt_label"));

    m_tutorList = new QListWidget(this);
    m_tutorList->setObjectName(QStringLiteral("switch_to_tutor_list"));
    m_tutorList->setAutoScroll(false);
    m_tutorList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tutorList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tutorList->setFocusPolicy(Qt::NoFocus);
    m_tutorList->setSelectionMode(QAbstractItemView::NoSelection);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(17);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(5);
    layout->addWidget(prompt, 0, Qt::AlignHCenter);
    layout->addSpacing(17);
    // The list takes the height left over: the fixed parts use 17 + 24 + 5 + 17 + 17 + 36 = 116,
    // leaving 74 of 190 for one row or 144 of 260 for two.
    layout->addWidget(m_tutorList);
    layout->addSpacing(36);

    setFixedWidth(kRowWidth);
    setMinimumHeight(kOneRowHeight);
    setMaximumHeight(kRowsHeight);
    setStyleSheet(QStringLiteral(
        "#CFormSwitchToTutor{background:rgba(0, 0, 0, 0.8);border-radius:10px;}"
        "#title_label{font-size:16px;font-weight:500;color:#FFFFFF;min-height:24px;max-height:24px;}"
        "#prompt_label{font-size:12px;color:rgba(153, 153, 153, 1);min-height:17px;max-height:17px;}"
        "#switch_to_tutor_list{background:transparent;border:none;outline:none;}"
        "#switch_to_tutor_list::item{min-height:70px;background:transparent;border:none;}"));
    resize(kRowWidth, kOneRowHeight);
}

CSwitchToTutorListItem* CFormSwitchToTutor::row(int index) const
{
    QListWidgetItem* entry = m_tutorList->item(index);
    // An index out of range gives a null entry and so a null row.
    return entry ? qobject_cast<CSwitchToTutorListItem*>(m_tutorList->itemWidget(entry)) : nullptr;
}

CSwitchToTutorItem* CFormSwitchToTutor::findItem(const QString& tutorId) const
{
    for (int r = 0; r < m_tutorList->count(); ++r) {
        CSwitchToTutorListItem* line = row(r);
        for (int i = 0; line && i < line->itemSize(); ++i) {
            CSwitchToTutorItem* tutor = line->item(i);
            if (tutor && tutor->tutorId() == tutorId)
                return tutor;
        }
    }
    // An unknown id ends here, and updateItem then changes nothing.
    return nullptr;
}

bool CFormSwitchToTutor::isAllTutorSwitched() const
{
    for (int r = 0; r < m_tutorList->count(); ++r) {
        CSwitchToTutorListItem* line = row(r);
        for (int i = 0; line && i < line->itemSize(); ++i) {
            CSwitchToTutorItem* tutor = line->item(i);
            // One tutor with another status is enough for false; with no tutors listed the result
            // is true.
            if (tutor && tutor->tutorStatus() != QLatin1String("SWITCHED"))
                return false;
        }
    }
    return true;
}

void CFormSwitchToTutor::updateItem(const QString& tutorId, const QString& status)
{
    if (CSwitchToTutorItem* tutor = findItem(tutorId))
        tutor->setTutorStatus(status);
}

void CFormSwitchToTutor::addItem(const QString& tutorId, const QString& tutorName, const QString& status)
{
    const int rows = m_tutorList->count();
    CSwitchToTutorListItem* last = rows > 0 ? row(rows - 1) : nullptr;
    // With tutors A to D, A, B and C share the first row; D finds it full and falls through to a
    // new row.
    if (last && !last->isMaxNum()) {
        auto* tutor = new CSwitchToTutorItem(last);
        tutor->setTutorInfo(tutorId, tutorName, status);
        last->addItem(tutor);
        return;
    }
    auto* entry = new QListWidgetItem();
    auto* line = new CSwitchToTutorListItem(m_tutorList);
    line->setItemMaxNum(kTutorsPerRow);
    // The first row alone is centred, so one or two tutors sit in the middle, while later rows
    // start at the left under it.
    if (rows == 0)
        line->setHCenter();
    auto* tutor = new CSwitchToTutorItem(line);
    tutor->setTutorInfo(tutorId, tutorName, status);
    line->addItem(tutor);
    entry->setSizeHint(QSize(kRowWidth, 70));
    m_tutorList->addItem(entry);
    // The entry must already be in the list, since the widget is attached to its position there.
    // The list owns both from here on.
    m_tutorList->setItemWidget(entry, line);
    // Two rows already reach the maximum height, so a third, opened by a seventh tutor, does not
    // enlarge the dialog.
    resize(kRowWidth, m_tutorList->count() > 1 ? kRowsHeight : kOneRowHeight);
}

void CFormSwitchToTutor::paintEvent(QPaintEvent*)
{
    // A QWidget subclass does not draw its style sheet background by itself, so the dark rounded
    // box depends on this override.
    StudentsDialogs::paintStyledBackground(this);
}
