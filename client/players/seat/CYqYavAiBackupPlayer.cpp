/*
 * Shows one backup video with a back button above it. The constructor builds only the button; the
 * player is made by the first startPlay() that has a URL, and is returned to the player manager on
 * destruction.
 */
#include "CYqYavAiBackupPlayer.h"

#include "CYqYavCore.h"
#include "CYqYavPlayer.h"
#include "CYqYavPlayerManager.h"
#include "IconGlyph.h"

#include <QDebug>
#include <QPushButton>

CYqYavAiBackupPlayer::CYqYavAiBackupPlayer(QWidget* parent)
    : QWidget(parent)
{
    CYqYavCore* core = CYqYavCore::instance();
    m_backButton = new QPushButton(this);
    m_backButton->setFocusPolicy(Qt::NoFocus);
    m_backButton->setCursor(Qt::PointingHandCursor);
    IconGlyph::apply(m_backButton, 18);
    m_backButton->setText(QString(QChar(0xE650)));
    // Centred in the classroom title bar.
    m_backButton->setGeometry(15, core->uiMetrics.bannerHeight / 2 - 10, 20, 20);
    m_backButton->setStyleSheet(QStringLiteral("QPushButton{border-style:solid;border-width:0px;background:rgba(0,0,0,0.1);"
                                               "color:rgba(255,255,255,0.6);}"));
    // The slot is looked up by name at run time, since the window is known here only as a QWidget;
    // without a window the button does nothing.
    if (QWidget* window = core->classroomWindow.data())
        connect(m_backButton, SIGNAL(clicked()), window, SLOT(onBtBackClicked()));
}

// Runs before QWidget deletes its children, so the manager gets the player while its parent still
// exists.
CYqYavAiBackupPlayer::~CYqYavAiBackupPlayer()
{
    if (m_player)
        CYqYavPlayerManager::instance()->deletePlayer(m_player);
}

void CYqYavAiBackupPlayer::startPlay(const QString& url, qint64 positionMs)
{
    if (!m_player && url.isEmpty()) {
        // Later calls never change the URL: an empty one would keep the window black for good.
        qWarning() << "ai backup player: no url to play";
        return;
    }
    if (!m_player) {
        CYqYavCore* core = CYqYavCore::instance();
        // Any value other than 1 selects QtAV.
        const auto type = core->appConfig.serverAppConfig.AiPlayerType == 1 ? CYqYavPlayer::PlayerTypeAgoraSdk
                                                                             : CYqYavPlayer::PlayerTypeQtAV;
        m_player = CYqYavPlayerManager::instance()->createPlayer(type, core->loginInfo.lastLoginUid, this);
        m_player->setGeometry(0, 0, width(), height());
        m_player->play(url, 0);
        // Must follow play(), which in the kit back end clears a held target; there, a seek before
        // the media is open waits for it.
        if (positionMs > 0)
            m_player->seek(positionMs);
        // The player's view is added after the button and would otherwise cover it.
        m_backButton->raise();
    }
    m_player->show(true);
}
