#pragma once
// Owner of the classroom exam's four windows: the exam window, the exam setting menu over the
// tool bar's exam button, the fill-in correcting window and the per-student correcting panel.
// It creates each on first use, places it in the room window's rectangle (global coordinates),
// hands it its record and shows it, forwards later records and closes it on request. The
// windows belong to their Qt parent; the manager holds them through guarded pointers and never
// deletes one. The records passed stay the caller's. GUI thread only.
#include "CExamSettingMenu.h"
#include "CLimitMovePosWidget.h"
#include "CToolControlWidget.h"
#include "ClassroomExamRecords.h"
#include "FormClassroomExam.h"
#include "FormCorrectingPanel.h"
#include "FormExamCorrecting.h"

#include <QPointer>
#include <QRect>

class QWidget;

template <class T>
using CExamToolWindow = CToolControlWidget<CLimitMovePosWidget<T>>;

class CClassroomExamManager
{
public:
    static CClassroomExamManager* instance();
    virtual ~CClassroomExamManager();

    void showClassroomExam(ExamSettingInfo* info, const QRect& rect, QWidget* parent);
    void updateRecordInfo(const ExamRecordInfo& info);
    void closeClassroomExam();
    void raiseClassroomExam();
    bool isClassroomExamShown() const { return !m_exam.isNull(); }

    void openExamSettingMenu(const QRect& buttonRect);
    void closeExamSettingMenu();
    bool containsExamSettingMenu() const;
    bool isShowExamSettingMenu() const { return !m_menu.isNull(); }

    void showExamCorrecting(BlankAnswerInfo* info, const QRect& rect, QWidget* parent);
    void updateCorrectingInfo(ExamCorrectInfo* info);
    // The correcting window asks for @p page of its table, or for the page it shows; nothing
    // without a window.
    void requestCorrectingPage(int page);
    void requestShownCorrectingPage();
    // A page request of the correcting window was answered with a failure.
    void correctingPageFailed();
    void closeExamCorrecting();
    bool isExamCorrectingShown() const { return !m_correcting.isNull(); }

    void showCorrectingPanel(UserAnswerInfo* info, const QRect& rect, QWidget* parent);
    void closeCorrectingPanel();
    bool isCorrectingPanelShown() const { return !m_panel.isNull(); }
    // Lets "Corrected" be pressed again after the correction failed.
    void correctionFailed();

    CExamToolWindow<FormClassroomExam>* examWindow() const { return m_exam.data(); }
    CExamSettingMenu* examSettingMenu() const { return m_menu.data(); }
    CExamToolWindow<FormExamCorrecting>* correctingWindow() const { return m_correcting.data(); }
    CExamToolWindow<FormCorrectingPanel>* correctingPanel() const { return m_panel.data(); }

private:
    CClassroomExamManager() = default;

    QPointer<CExamToolWindow<FormClassroomExam>> m_exam;
    QPointer<CExamSettingMenu> m_menu;
    QPointer<CExamToolWindow<FormExamCorrecting>> m_correcting;
    QPointer<CExamToolWindow<FormCorrectingPanel>> m_panel;
};
