#pragma once
// A student's own strip at the foot of the roster: head picture with its decoration, name, group,
// coins and praise in a capsule, the shop medal and three lesson stars with tool tips. The roster
// drives it; it has no signals or slots. GUI thread only.
#include <QString>
#include <QWidget>

class CLabelHead;
class CStudentHeadWidget;
class QLabel;
class YqUserInfo;

class CStudentPersonalInfoPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CStudentPersonalInfoPanel(QWidget* parent);

    void updateInfo(const YqUserInfo& user);
    // The first shop record of @p userId (exact id): its medal and head decoration.
    void updateHeadWearAndShoppingStar(const QString& userId);
    void setCoin(int coins);
    void setPraise(int praise);
    void appThemeColorChanged();
    void setName(const QString& name);
    void updatePraiseBgWidth();
    void showSignOnStar();
    void showPraiseStar();
    void showCoinStar();
    void hideLessonStar();
    void hideAllStar();
    void showShoppingStar(const QString& imageUrl, const QString& tip);

    CStudentHeadWidget* headWidget() const { return m_head; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* groupLabel() const { return m_groupLabel; }
    QLabel* coinCountLabel() const { return m_coinCount; }
    QLabel* praiseCountLabel() const { return m_praiseCount; }
    QWidget* capsule() const { return m_capsule; }
    CLabelHead* shoppingStar() const { return m_shoppingStar; }
    QString shoppingTip() const { return m_shoppingTip; }
    QLabel* signOnStar() const { return m_signOnStar; }
    QLabel* coinStar() const { return m_coinStar; }
    QLabel* praiseStar() const { return m_praiseStar; }
    // The tool tip text shown on entering @p star, empty for none.
    QString starTip(QObject* star) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initStyle();
    // Sets @p label to @p value when it differs; true when it changed.
    static bool setCount(QLabel* label, int value);

    CStudentHeadWidget* m_head = nullptr;
    QLabel* m_separator = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_groupLabel = nullptr;
    QLabel* m_signOnStar = nullptr;
    QLabel* m_coinStar = nullptr;
    QLabel* m_praiseStar = nullptr;
    CLabelHead* m_shoppingStar = nullptr;
    QWidget* m_capsule = nullptr;
    QLabel* m_coinIcon = nullptr;
    QLabel* m_coinCount = nullptr;
    QLabel* m_praiseIcon = nullptr;
    QLabel* m_praiseCount = nullptr;
    QString m_shoppingTip;
};
