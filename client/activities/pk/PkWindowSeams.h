#pragma once
// What the video PK needs of the classroom window and the palette, both above this library: the
// courseware panel, the stacking of floating tools, the title bar and its help button, and the
// palette's red-packet dialog. The classroom installs them at start-up; tests replace them. An
// unset member does nothing (no courseware panel: null). GUI thread only.
#include <functional>

class QWidget;

struct PkWindowSeams {
    std::function<QWidget*()> coursewareWidget;
    std::function<void()> processWidgetLevel;
    std::function<void()> raiseTitleBar;
    std::function<void(bool enabled)> setHelpButtonEnabled;
    std::function<void()> forceCloseRedPacketDlg;

    static PkWindowSeams& instance();
    // Declares the members for the program's start-up line of unset hooks.
    static void declareHooks();

    static QWidget* courseware() { return instance().coursewareWidget ? instance().coursewareWidget() : nullptr; }
    static void call(const std::function<void()>& f)
    {
        if (f)
            f();
    }
    static void helpButtonEnabled(bool enabled)
    {
        if (instance().setHelpButtonEnabled)
            instance().setHelpButtonEnabled(enabled);
    }
};
