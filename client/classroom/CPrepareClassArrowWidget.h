#pragma once
// The white arrow hint "点击准备上课" that points at the title bar's prepare-class button and
// follows it when it moves.
#include "CArrowWidget.h"

class CPrepareClassArrowWidget : public CArrowWidget
{
    Q_OBJECT
public:
    explicit CPrepareClassArrowWidget(QWidget* parent);

    // Follows the widget from now on; null or the same widget again changes nothing.
    void setRelationWidget(QWidget* widget);
    // Places the hint against the relation widget (when there is one) and shows it.
    void showPrepareClassArrowWidget();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_relationWidget = nullptr;
};
