#pragma once
// The random-selection panel: a slot-machine handle and the name wheel. Every client shows it;
// the class holder pulls the handle, closes the selection and, once the wheel has stopped, puts
// the chosen student on stage or on the microphone. GUI thread only.
#include "FeatureRecords.h"
#include "Uifeatures.h"
#include "YqUserInfo.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class CIconButton;
class CRandomSelector;
#include "CYqMessageBox.h"
class QLabel;
class QPushButton;

class FormRandomSelection : public QWidget
{
    Q_OBJECT
public:
    explicit FormRandomSelection(QWidget* parent);

    void setRandomSelectionInfo(const RandomSelectionInfo& info);
    void setCurrentStatus(const SelectStatus& status);
    void startHandleBarAnimation();
    void updateStepupButtonStatus(const YqUserInfo& user);
    void updateLianmaiButtonStatus(const YqUserInfo& user);
    void updateUserOnTableAndLianmaiStatus(const YqUserInfo& user);

    SelectStatus currentStatus() const { return m_status; }
    const YqUserInfo& chosenStudent() const { return m_userInfo; }
    CRandomSelector* selector() const { return m_selector; }
    QPushButton* handleBar() const { return m_handleBar; }
    QPushButton* closeButton() const { return m_closeButton; }
    CIconButton* stepupButton() const { return m_stepupButton; }
    CIconButton* lianmaiButton() const { return m_lianmaiButton; }
    CYqMessageBox* offlineBox() const { return m_offlineBox.data(); }

    static constexpr QPoint kHandleRest{0, 13};

public slots:
    void onStartRandomSelection();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onSelectionFinished();

    bool m_open = false;
    YqUserInfo m_userInfo;
    QList<QString> m_names;
    QWidget* m_contentView = nullptr;
    QLabel* m_tipLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_handleBar = nullptr;
    CRandomSelector* m_selector = nullptr;
    CIconButton* m_stepupButton = nullptr;
    CIconButton* m_lianmaiButton = nullptr;
    SelectStatus m_status = -1;
    bool m_holder = false;
    QPointer<CYqMessageBox> m_offlineBox;
};
