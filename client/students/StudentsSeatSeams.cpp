/*
 * Fills the shared RealTimeVoiceSeams table with lambdas that know the concrete roster classes.
 * The table's signatures use plain QWidget pointers, so each lambda casts back to the type it
 * needs, and only then are the hooks declared.
 */
#include "StudentsSeatSeams.h"

#include "CStudentHeadItem.h"
#include "CStudentListWidget.h"
#include "RealTimeVoiceSeams.h"

void StudentsSeatSeams::install()
{
    RealTimeVoiceSeams& seams = RealTimeVoiceSeams::instance();
    seams.createHeadItem = [](YqUserInfo* record, QWidget* roster, QWidget* parent) -> QWidget* {
        // If the roster is of another type, the cast gives null and the tile is built with a null
        // list.
        return new CStudentHeadItem(record, qobject_cast<CStudentListWidget*>(roster), parent, CStudentHeadItem::VoiceItem);
    };
    seams.setVolume = [](QWidget* item, int volume) {
        // A widget that is no head tile is ignored.
        if (auto* head = qobject_cast<CStudentHeadItem*>(item))
            head->setAudioVolumeIndication(volume);
    };
    seams.themeChanged = [](QWidget* item) {
        if (auto* head = qobject_cast<CStudentHeadItem*>(item))
            head->appThemeColorChanged();
    };
    seams.hideHoverTools = [](QWidget* roster) {
        if (auto* list = qobject_cast<CStudentListWidget*>(roster))
            list->hideHoverToolWidget(false, QPoint());
    };
    RealTimeVoiceSeams::declareHooks();
}
