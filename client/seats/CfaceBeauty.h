#pragma once
// The beauty panel of the lecturer seat: the beauty switch and the slider, sticker and background
// pages. A popup that deletes itself on close; the parameter record is saved on every hide.
#include <QWidget>

class CBackGround;
class CSliderPanel;
class CStikerPanel;
class CSwitchButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QStackedLayout;

class CfaceBeauty : public QWidget
{
    Q_OBJECT
public:
    explicit CfaceBeauty(QWidget* parent);
    ~CfaceBeauty() override;

    CSwitchButton* beautySwitch() const { return faceSwitch; }
    QButtonGroup* tabs() const { return tabGroup; }
    QStackedLayout* pages() const { return pageLayout; }
    CSliderPanel* sliderPanel() const { return sliderPage; }
    CStikerPanel* stickerPanel() const { return stickerPage; }
    CBackGround* backgroundPanel() const { return backgroundPage; }

signals:
    void sigHandleTransForm();

public slots:
    void onBtFaceSwitch(bool on);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* nameLabel = nullptr;
    CSwitchButton* faceSwitch = nullptr;
    QButtonGroup* tabGroup = nullptr;
    QStackedLayout* pageLayout = nullptr;
    CStikerPanel* stickerPage = nullptr;
    CSliderPanel* sliderPage = nullptr;
    CBackGround* backgroundPage = nullptr;
    QPushButton* pasterButton = nullptr;
    QPushButton* backButton = nullptr;
};
