#pragma once
// The random selection: creates, places, updates and closes the one panel. GUI thread only.
#include "CLimitMovePosWidget.h"
#include "CToolControlWidget.h"
#include "CWebViewRectObserver.h"
#include "FeatureRecords.h"
#include "FormRandomSelection.h"
#include "Uifeatures.h"

#include <QPointer>
#include <QRect>

class QWidget;

using CRandomSelectionPanel = CToolControlWidget<CLimitMovePosWidget<FormRandomSelection>>;

class CRandomSelectionManager : public CWebViewRectObserver
{
public:
    static CRandomSelectionManager* instance();
    ~CRandomSelectionManager() override;

    // status 0 restore, 1 begun, 2 student selected; the record is copied, not freed.
    void showRandomSelection(SelectStatus status, RandomSelectionInfo* info, const QRect& area, QWidget* parent);
    void closeRandomSelection();
    bool isRandomSelectionRunning() const { return !m_panel.isNull(); }
    void updateRandomSelectionLimitRect(const QRect& rect);
    void coursewareChangeRect(const QRect& rect) override;
    void lowerRandomSelection();

    CRandomSelectionPanel* panel() const { return m_panel.data(); }

private:
    CRandomSelectionManager();

    QPointer<CRandomSelectionPanel> m_panel;
};
