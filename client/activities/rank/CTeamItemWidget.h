#pragma once
// One group row of the after-class group rank, and one member card of the own-group rank.
#include <QWidget>

class CStudentHeadWidget;
class QLabel;

namespace teamrank {
// A count as the rank pages show it: "1w+" above 9999, otherwise the number (negative ones too).
QString countText(int count);
// The first @p keep characters and "..." when the name is longer than that, else the name.
QString shortName(const QString& name, int keep);
} // namespace teamrank

class CTeamItemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CTeamItemWidget(QWidget* parent = nullptr);

    void setIconLabel(int rank);
    void setTeamLabel(const QString& name);
    void setCoinNum(const QString& number);
    void setPraiseNum(const QString& number);
    // Highlights the own group's row; false leaves the row as it is.
    void setMainWidget(bool mine);

    QLabel* rankLabel() const { return m_rankLabel; }
    QLabel* teamLabel() const { return m_teamLabel; }
    QLabel* coinLabel() const { return m_coinLabel; }
    QLabel* praiseLabel() const { return m_praiseLabel; }
    bool isMainWidget() const;

private:
    QWidget* m_background = nullptr;
    QLabel* m_rankLabel = nullptr;
    QLabel* m_teamLabel = nullptr;
    QLabel* m_coinLabel = nullptr;
    QLabel* m_praiseLabel = nullptr;
};

class CUserItemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CUserItemWidget(QWidget* parent = nullptr);

    void setHeadImage(const QString& url);
    void setNameLabel(const QString& name);
    void setCoinNum(const QString& number);
    void setPraiseNum(const QString& number);
    // Highlights the own user's card; false leaves the card as it is.
    void setMainWidget(bool mine);

    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* coinLabel() const { return m_coinLabel; }
    QLabel* praiseLabel() const { return m_praiseLabel; }
    bool isMainWidget() const;

private:
    QWidget* m_background = nullptr;
    CStudentHeadWidget* m_head = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_coinLabel = nullptr;
    QLabel* m_praiseLabel = nullptr;
};
