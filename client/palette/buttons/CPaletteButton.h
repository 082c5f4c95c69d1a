#pragma once
// A tool button of the palette; after the first setColor a 5 x 5 chip at (40, 40) shows the
// tool's colour.
#include <QPointer>
#include <QPushButton>
#include <QString>

class CPaletteButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool m_bActive MEMBER m_bActive)
    Q_PROPERTY(QString m_strColor READ color WRITE setColor)

public:
    explicit CPaletteButton(QWidget* parent = nullptr);
    ~CPaletteButton() override;

    void setColor(QString colour);
    QString color() const { return m_strColor; }
    QPushButton* chip() const { return m_chip; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bActive = false;
    QString m_strColor;
    QPointer<QPushButton> m_chip;
};
