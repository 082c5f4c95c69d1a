#pragma once
// The recording-mode chooser shown before recording starts: courseware area only or the full
// window. Reports the mode through sigTypeChanged and the confirmed start through the base box's
// sigBtRightClicked (after its own confirm box); the recording window drives the rest.
#include "CYqMessageBox.h"
#include "YqBaseMsgBox.h"

#include <QPointer>

class CRECModelButton;
class QLabel;

class CRECModelWidget : public YqBaseMsgBox
{
    Q_OBJECT
public:
    enum RECType { RECCourseware = 0, RECFullWindow = 1 };
    Q_ENUM(RECType)

    CRECModelWidget(int width, int height, QWidget* parent);

    void setMaskGeometry(const QRect& rect);
    // Closes the confirm box if open; started also closes the chooser.
    void setOBSStartStatus(bool started);
    // The confirm box asks to try again and is usable again.
    void setLessonStartFailure();

    RECType recType() const { return m_type; }
    CRECModelButton* coursewareTile() const { return m_coursewareButton; }
    CRECModelButton* fullWindowTile() const { return m_fullWindowButton; }
    CYqMessageBox* confirmBox() const { return m_confirmBox.data(); }
    // The confirm box's question for a mode.
    static QString confirmMessage(RECType type);

signals:
    void sigTypeChanged(CRECModelWidget::RECType type);

public slots:
    void onTypeChanged();
    void onBtRightClicked() override;

private:
    QLabel* m_titleLabel = nullptr;
    QLabel* m_lineLabel = nullptr;
    CRECModelButton* m_coursewareButton = nullptr;
    CRECModelButton* m_fullWindowButton = nullptr;
    QLabel* m_footerLabel = nullptr;
    QPointer<CYqMessageBox> m_confirmBox;
    RECType m_type = RECCourseware;
};
