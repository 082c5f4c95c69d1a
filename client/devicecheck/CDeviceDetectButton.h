#pragma once
// The button column of the pre-class device check window: one button per detection. In the
// automatic check the column is locked and only shows progress; opened by hand it navigates.
#include "CProClassDetection.h"

#include <QPushButton>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QLabel;

class CDeviceDetectButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CDeviceDetectButton(QWidget* parent);

    void setButtonText(const QString& icon, const QString& text);
    void setRoundBackground(bool round);
    // A non-empty path is stored and shown; an empty one hides the mark and keeps the path.
    void setResultImagePath(const QString& path);
    void showResultLabel(bool show);
    void initStyle();

    QString resultImagePath() const { return m_resultPath; }
    bool isResultShown() const;
    bool isRoundBackground() const { return m_round; }

protected:
    void checkStateSet() override;
    void nextCheckState() override;

private:
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_result = nullptr;
    QString m_resultPath;
    bool m_round = false;
};

class CDeviceDetectButtonGroup : public QWidget
{
    Q_OBJECT
public:
    CDeviceDetectButtonGroup(bool locked, QWidget* parent);

    void setBtClicked(DetectionType dType);
    void setResultImage(DetectionType dType, const QString& path);
    void setButtonsRoundBackground();
    CDeviceDetectButton* button(DetectionType dType) const;

signals:
    void sigDeviceBtClicked(DetectionType dType);

protected slots:
    void onButtonClicked(QAbstractButton* button);

private:
    bool m_locked = false;
    QButtonGroup* m_group = nullptr;
    CDeviceDetectButton* m_buttons[6] = {};
};
