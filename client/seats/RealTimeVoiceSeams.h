#pragma once
// What the real-time voice panel needs of the roster library above the seats: its voice head
// tiles and the roster's hover tools. The students library installs the members at start-up
// (StudentsSeatSeams::install); tests replace them. Unset, the panel shows blank tiles and hides
// no hover tool. GUI thread only.
#include <QPoint>

#include <functional>

class QWidget;
class YqUserInfo;

struct RealTimeVoiceSeams {
    // A voice head tile showing @p record (which the panel owns), for the roster @p roster
    // (may be null), as a child of @p parent.
    std::function<QWidget*(YqUserInfo* record, QWidget* roster, QWidget* parent)> createHeadItem;
    std::function<void(QWidget* item, int volume)> setVolume;
    std::function<void(QWidget* item)> themeChanged;
    // The roster's hideHoverToolWidget(false, QPoint()).
    std::function<void(QWidget* roster)> hideHoverTools;

    static RealTimeVoiceSeams& instance();
    // Declares the members for the program's start-up line of unset hooks.
    static void declareHooks();
};
