/*
 * Holds the one shared set of window hooks and declares them to the start-up check.
 */
#include "PkWindowSeams.h"

#include "YavClientWiring.h"

PkWindowSeams& PkWindowSeams::instance()
{
    static PkWindowSeams seams;
    return seams;
}

void PkWindowSeams::declareHooks()
{
    const PkWindowSeams& s = instance();
    // These four members are declared under one name, which counts as set only when all four are.
    YavClientWiring::declare(QStringLiteral("PkWindowSeams::coursewareWidget"), QStringLiteral("classroom"), [&s] {
        return s.coursewareWidget && s.processWidgetLevel && s.raiseTitleBar && s.setHelpButtonEnabled;
    });
    YavClientWiring::declare(QStringLiteral("PkWindowSeams::forceCloseRedPacketDlg"), QStringLiteral("classroom"),
                             [&s] { return bool(s.forceCloseRedPacketDlg); });
}
