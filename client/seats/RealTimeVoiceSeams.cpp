/*
 * Holds the single hook set, built on first use, and declares its four members under one name, set
 * only when all four are.
 */
#include "RealTimeVoiceSeams.h"

#include "YavClientWiring.h"

RealTimeVoiceSeams& RealTimeVoiceSeams::instance()
{
    static RealTimeVoiceSeams seams;
    return seams;
}

void RealTimeVoiceSeams::declareHooks()
{
    const RealTimeVoiceSeams& s = instance();
    YavClientWiring::declare(QStringLiteral("RealTimeVoiceSeams::createHeadItem"), QStringLiteral("students"), [&s] {
        return s.createHeadItem && s.setVolume && s.themeChanged && s.hideHoverTools;
    });
}
