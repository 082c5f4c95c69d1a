#pragma once
// A dark push button with a small animated picture and a text.
#include <QPushButton>

class CLoadingLabel;
class QLabel;

class CImageButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CImageButton(QWidget* parent = nullptr);

    void setShowImage(const QString& path);
    void setShowText(const QString& text);
    void setImageVisible(bool visible);
    CLoadingLabel* imageLabel() const { return m_imageLabel; }

private:
    CLoadingLabel* m_imageLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QString m_imagePath;
};
