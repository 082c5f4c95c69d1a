#pragma once
// One group's row in the answer rank: place (medal for 1 to 3), name, coin gain and a bar coloured
// by the row's position.
#include <QColor>
#include <QWidget>

struct GroupAnswerRankInfo;
class CElidedLabel;
class CPkProgressBar;
class QLabel;

class CAnswerRankListItem : public QWidget
{
    Q_OBJECT
public:
    CAnswerRankListItem(QWidget* parent, bool isSelfGroup);

    void updateGroupInfo(const GroupAnswerRankInfo& group, int index);
    void setGroupSortNum(int number);
    void setGroupName(const QString& name, bool isSelf);
    void setCoinCount(int count);
    void setProgressValue(const GroupAnswerRankInfo& group, int index);
    void appThemeColorChanged();

    // "+n" for 0..9999, "+1w+" above, the plain number when negative.
    static QString coinText(int count);
    static QColor indexColor(int index);

    QLabel* numberLabel() const { return m_numberLabel; }
    QLabel* medalLabel() const { return m_medalLabel; }
    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QLabel* coinLabel() const { return m_coinLabel; }
    CPkProgressBar* progressBar() const { return m_progressBar; }

private:
    QLabel* m_numberLabel = nullptr;
    QLabel* m_medalLabel = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QLabel* m_coinLabel = nullptr;
    CPkProgressBar* m_progressBar = nullptr;
};
