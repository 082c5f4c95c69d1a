#pragma once
// One tile of the recording-mode chooser: picture, main text, sub text, a recommended badge and
// a selected mark in the lower right corner.
#include <QPushButton>

class QLabel;

class CRECModelButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CRECModelButton(QWidget* parent = nullptr);

    void setImage(const QString& path);
    void setMainText(const QString& text);
    void setSubText(const QString& text);
    void setRecommendVisible(bool visible);
    // Also shows the selected mark exactly when checked.
    void setChecked(bool checked);

    bool isMarkVisible() const;
    bool isRecommendVisible() const;

private:
    QLabel* m_pictureLabel = nullptr;
    QLabel* m_mainTextLabel = nullptr;
    QLabel* m_subTextLabel = nullptr;
    QLabel* m_recommendLabel = nullptr;
    QLabel* m_selectLabel = nullptr;
};
