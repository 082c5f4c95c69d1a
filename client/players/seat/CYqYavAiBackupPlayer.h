#pragma once
// The AI lesson's backup video over the whole classroom window, with a back button of its own.
#include <QPointer>
#include <QWidget>

class CYqYavPlayer;
class QPushButton;

class CYqYavAiBackupPlayer : public QWidget
{
    Q_OBJECT
public:
    explicit CYqYavAiBackupPlayer(QWidget* parent = nullptr);
    ~CYqYavAiBackupPlayer() override;

    // The first call with a URL makes the player, plays the URL and seeks to the position when it
    // is above 0; every call shows it. Later calls keep the URL and the position; an empty URL
    // before the first is only logged.
    void startPlay(const QString& url, qint64 positionMs);

    CYqYavPlayer* player() const { return m_player; }
    QPushButton* backButton() const { return m_backButton; }

private:
    CYqYavPlayer* m_player = nullptr;
    QPushButton* m_backButton = nullptr;
};
