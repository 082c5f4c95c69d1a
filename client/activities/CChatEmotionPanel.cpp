/*
 * initEmotion() does nothing while there is no CYqNetworkRequest instance; the constructor itself
 * requests nothing.
 */
#include "CChatEmotionPanel.h"

#include "CYqNetworkRequest.h"

CChatEmotionPanel::CChatEmotionPanel(QWidget* parent)
    : QWidget(parent)
{
}

void CChatEmotionPanel::initEmotion()
{
    if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
        request->getMineEmotion(nullptr, nullptr);
}
