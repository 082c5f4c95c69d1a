#pragma once
// The red-packet overlay's pulsing button: its picture with the sender's name painted on it,
// drawn over the whole button. Without a picture it paints nothing.
#include <QImage>
#include <QPushButton>

class CRedPacketAnimationButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CRedPacketAnimationButton(QWidget* parent);

    // The name is cut at the right to the picture's width less 64; the suffix is never cut.
    void updateImageInfo(const QString& imagePath, const QString& name, const QString& suffix);
    const QImage& image() const { return m_image; }
    // The text last painted on the picture (empty when there is no picture).
    const QString& paintedText() const { return m_paintedText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QString m_paintedText;
};
