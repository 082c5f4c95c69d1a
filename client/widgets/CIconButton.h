/*
 * Declares a push button that holds its glyph and its text in two child labels.
 */
#pragma once
// A push button showing an icon-font glyph and a text side by side.
#include <QPushButton>

class QHBoxLayout;
class QLabel;

enum IconButtonALign {
    IconLeftAlign = 1,
    IconRightAlign = 2,
};

class CIconButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CIconButton(QWidget* parent = nullptr, IconButtonALign align = IconLeftAlign);

    void setIconAndText(const QChar& glyph, const QString& text);
    void setIconTextSpacing(int spacing);
    int iconTextSpacing() const { return m_spacing; }
    // Hides QAbstractButton::text(), which is not virtual, so a call through a base class pointer
    // gets the base's text instead.
    QString text() const;
    void updateText(const QString& text);
    QLabel* iconLabel() const { return m_iconLabel; }

private:
    QHBoxLayout* m_layout = nullptr;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    int m_spacing = 6;
};
