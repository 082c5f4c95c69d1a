#pragma once
// One colour of a tool panel's colour row: a 16 x 16 swatch at the top-left corner and a hidden
// selection badge. Only the swatch's clicks choose the colour; the owner marks the choice.
#include "CMaterialBadge.h"

#include <QPointer>
#include <QPushButton>
#include <QString>


class ColorButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString m_strColor MEMBER m_strColor)

public:
    explicit ColorButton(QString colour, QWidget* parent = nullptr);
    ~ColorButton() override;

    QString color() const { return m_strColor; }
    QPushButton* swatch() const { return m_swatch; }
    CMaterialBadge* badge() const { return m_badge; }

    static constexpr const char* kSwatchStyle = "background:%1;border-radius:0px;border:0px;";

private:
    QString m_strColor;
    QPointer<QPushButton> m_swatch;
    QPointer<CMaterialBadge> m_badge;
};
