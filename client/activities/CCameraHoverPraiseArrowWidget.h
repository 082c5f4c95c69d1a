#pragma once
// The praise picker under a student seat's praise button: a 202 x 63 pop-up bubble with four
// praise items; a click emits sigPraise with "THUMB_UP", "FLOWER", "CROWN" or "CANDY". The seat
// owns it (a child, although a pop-up) and shows and hides it.
#include "CArrowWidget.h"

#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

enum PraiseType : int { THUMB_UP = 0, FLOWER = 1, CROWN = 2, CANDY = 3 };

// One choice: a 36 x 36 picture button over its caption; any type outside the four has neither
// and reports an empty kind.
class CPraiseItem : public QWidget
{
    Q_OBJECT
public:
    CPraiseItem(QWidget* parent, PraiseType type);

    void initItem();
    PraiseType praiseType() const { return m_type; }
    QString kind() const { return m_kind; }
    QPushButton* button() const { return m_button; }
    QLabel* caption() const { return m_caption; }

signals:
    void sigPraise(QString kind);

private:
    PraiseType m_type;
    QPushButton* m_button = nullptr;
    QLabel* m_caption = nullptr;
    QString m_kind;
};

class CCameraHoverPraiseArrowWidget : public CArrowWidget
{
    Q_OBJECT
public:
    explicit CCameraHoverPraiseArrowWidget(QWidget* parent);

    // The kinds in the order of the items.
    static QStringList praiseTypes();

signals:
    void sigPraise(QString type);
};
