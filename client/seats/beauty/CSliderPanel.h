#pragma once
// The beauty panel's slider page: one labelled slider per numeric beauty parameter, applied to the
// beauty filter when the mouse button is released on the slider, and at once when the wheel or a
// key moves it.
#include <QPointer>
#include <QSlider>
#include <QWidget>

class QLabel;

// A slider that jumps to a click on its track and tells when the mouse button is released.
class CfaceSlider : public QSlider
{
    Q_OBJECT
public:
    explicit CfaceSlider(QWidget* parent = nullptr);

    // The handle's rectangle in the slider.
    QRect sliderRect() const;
    bool sliderIsPressed() const { return handlePressed; }

signals:
    void sigFaceMouseReleased();
    // The wheel or a key moved the slider (no mouse button is released for those).
    void sigFaceValueStepped();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool handlePressed = false;
};

// One row: the parameter's label and its slider (position 0..100 stands for 0..paramMax).
class CfaceItem : public QWidget
{
    Q_OBJECT
public:
    explicit CfaceItem(QWidget* parent = nullptr);

    void setItemName(const QString& name);
    CfaceSlider* faceSlider() const { return slider; }

    QString paramName;
    double paramValue = 0.0;
    double paramMax = 0.0;

signals:
    void sigFaceItemChanged(QString name, double value);
    // A wheel or key step: the value to apply, without the release's analytics event.
    void sigFaceItemStepped(QString name, double value);

public slots:
    void onValueChange(int position);
    void onMouseReleased();

private:
    QPointer<CfaceSlider> slider;
    QPointer<QLabel> itemLabel;
};

class CSliderPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CSliderPanel(QWidget* parent = nullptr);

    // The analytics id of a parameter; eventId stays as it is for a parameter without one.
    static void getTrackerItem(QString name, QString& eventId);
    // The rows in display order.
    QList<CfaceItem*> items() const;

signals:
    void sigSlierSetParam();

public slots:
    void onFaceItemValueChanged(QString name, double value);

private:
    QWidget* mainWidget = nullptr;
    QList<QPointer<CfaceItem>> m_items;
};
