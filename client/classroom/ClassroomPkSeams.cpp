/*
 * Fills the PkWindowSeams singleton with functions that reach into the classroom window. Each one
 * looks the window up again when it is called, so installing needs no window yet and a replaced
 * window is picked up. Where the window or the wanted child is missing, the function does nothing
 * or returns null.
 */
#include "ClassroomPkSeams.h"

#include "CCoursewareWidget.h"
#include "CDovivavMainWindow.h"
#include "CPaletteWidget.h"
#include "CSpecifyStyleButton.h"
#include "CYqYavCore.h"
#include "PkWindowSeams.h"

namespace {

// Null also when the core's window is of another class, which the callers treat like no window.
CDovivavMainWindow* window()
{
    return qobject_cast<CDovivavMainWindow*>(CYqYavCore::instance()->classroomWindow.data());
}

} // namespace

void ClassroomPkSeams::install()
{
    PkWindowSeams& s = PkWindowSeams::instance();
    s.coursewareWidget = []() -> QWidget* {
        CDovivavMainWindow* w = window();
        return w ? w->findChild<CCoursewareWidget*>() : nullptr;
    };
    s.processWidgetLevel = [] {
        if (CDovivavMainWindow* w = window())
            w->processWidgetLevel();
    };
    s.raiseTitleBar = [] {
        if (CDovivavMainWindow* w = window(); w && w->titleBarWidget())
            w->titleBarWidget()->raise();
    };
    s.setHelpButtonEnabled = [](bool enabled) {
        if (CDovivavMainWindow* w = window())
            if (auto* help = w->findChild<CSpecifyStyleButton*>(QStringLiteral("btHelp")))
                help->setEnabled(enabled); // the button's own state, which its later re-enable sets back
    };
    s.forceCloseRedPacketDlg = [] {
        if (CDovivavMainWindow* w = window())
            if (CPaletteWidget* palette = w->findChild<CPaletteWidget*>())
                palette->forceCloseRedPacketDlg();
    };
}
