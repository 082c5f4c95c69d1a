#pragma once
// A widget whose animatable fakeGeometry moves it and bounds its size at once; it paints its
// style sheet's background and border.
#include <QRect>
#include <QWidget>

class CGrabWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QRect fakeGeometry READ getFakeGeometry WRITE setFakeGeometry)
public:
    explicit CGrabWidget(QWidget* parent);

    QRect getFakeGeometry() const { return m_fakeGeometry; }
    void setFakeGeometry(int x, int y, int w, int h);
    void setFakeGeometry(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect m_fakeGeometry;
};
