/*
 * Fills the callback slots of the SeatServices singleton. The PK lambdas look up CVideoPKManager
 * when they are called, so they report its state at that moment and capture nothing. The red
 * packet and the picker are created on request, under the parent the caller passes.
 */
#include "ActivitiesSeatServices.h"

#include "CCameraHoverPraiseArrowWidget.h"
#include "CSpecificRedPackets.h"
#include "CVideoPKManager.h"
#include "PkWindowSeams.h"
#include "SeatServices.h"

void ActivitiesSeatServices::install()
{
    PkWindowSeams::declareHooks();
    SeatServices& s = SeatServices::instance();
    s.pkStage = [] { return int(CVideoPKManager::instance()->pkStage()); };
    s.pkId = [] { return CVideoPKManager::instance()->getPkId(); };
    s.isPKMember = [](const QString& userId) { return CVideoPKManager::instance()->isPKMember(userId); };
    s.isInPkGroup = [](const QPoint& point) { return CVideoPKManager::instance()->isInGroup(point); };
    s.setPkSeatInfo = [](const QRect& rect) { CVideoPKManager::instance()->setSeatInfo(rect); };
    s.showSpecificRedPackets = [](QWidget* parent, const QString& userId, const QString& title, const QPoint& point,
                                  const QRect& limit) {
        CSpecificRedPackets::showSpecificRedPackets(parent, userId, title, point, limit);
    };
    s.createPraisePicker = [](QWidget* parent, std::function<void(const QString&)> onPraise) -> QWidget* {
        auto* picker = new CCameraHoverPraiseArrowWidget(parent);
        // The picker is also the connection's context, so the connection and its copy of onPraise
        // go when the picker is destroyed.
        QObject::connect(picker, &CCameraHoverPraiseArrowWidget::sigPraise, picker,
                         [onPraise](const QString& type) { onPraise(type); });
        return picker;
    };
}
