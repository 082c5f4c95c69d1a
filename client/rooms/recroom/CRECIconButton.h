#pragma once
// A flat button of the recording bar: an icon and a text side by side.
#include <QPushButton>

class QLabel;

class CRECIconButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CRECIconButton(QWidget* parent = nullptr);

    // Empty arguments leave the icon or the text as they are.
    void setIconAndText(const QString& iconPath, const QString& text, int fontPixels, int fontWeight);
    QString labelText() const;

private:
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
};
