#pragma once
// The praise picker under a student seat's praise button: a 202 x 63 pop-up bubble with four
// praise items; a click emits sigPraise with "THUMB_UP", "FLOWER", "CROWN" or "CANDY". The seat
// owns it (a child, although a pop-up) and shows and hides it. Least form: the four items as text
// buttons; their pictures and animations come with the praise work of the activities.
#include "CArrowWidget.h"

#include <QString>
#include <QStringList>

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
