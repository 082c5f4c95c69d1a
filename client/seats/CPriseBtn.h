#pragma once
// A student seat's praise button: the praise count ("99+" from 100 on) painted left of a thumb
// badge, at the seat's bottom-right corner. The seat writes priseCnt and calls update().
#include <QPointer>
#include <QPushButton>

class CPriseBtn : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int priseCnt READ priseCnt WRITE setPriseCnt)
public:
    CPriseBtn(QWidget* parent, int count);

    int priseCnt() const { return m_priseCnt; }
    void setPriseCnt(int count) { m_priseCnt = count; }
    // What the button shows for a count.
    static QString countText(int count);
    QPushButton* badge() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_priseCnt = 0;
    QPointer<QPushButton> m_badge;
};
