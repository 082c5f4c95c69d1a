#pragma once
// The chat's emoticon panel. Least form: it asks for the user's own emoticons; the grid comes
// with the activities' own work.
#include <QWidget>

class CChatEmotionPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CChatEmotionPanel(QWidget* parent);

    void initEmotion();
    void applyThemeColor() {}
};
