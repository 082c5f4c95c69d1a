#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

/// Small frameless confirmation popup with a message and two buttons; its owner deletes it.
class UploadPopup : public QWidget
{
    Q_OBJECT
public:
    UploadPopup(int width, int height, QWidget* parent);
    ~UploadPopup() override;

    void setLabel();
    // Centred over @p owner's window, or on the screen's free area without one.
    void centreOn(const QWidget* owner);
    QLabel* getLabel() const { return m_label; }
    QPushButton* getLeftBt() const { return m_leftButton; }
    QPushButton* getRightBt() const { return m_rightButton; }

signals:
    void sigLeftBtClicked();
    void sigRightBtClicked();

public slots:
    void onLeftBtClicked();
    void onRightBtClicked();

private:
    int m_width;
    int m_height;
    QWidget* m_panel = nullptr;
    QLabel* m_label = nullptr;
    QPushButton* m_leftButton = nullptr;
    QPushButton* m_rightButton = nullptr;
};
