#pragma once
// The eraser's panel: five sizes in a column, the chosen one ringed.
#include <QPointer>
#include <QWidget>

class CRoundButton;

class CEraserPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int m_dwRadius MEMBER m_dwRadius)

public:
    explicit CEraserPanel(QWidget* parent = nullptr);
    ~CEraserPanel() override;

    void OnPanelShow(QWidget* anchor, QWidget* ignored, bool show);
    // The message carries `radius` as given, not the member.
    void GenPaletteMessage(int radius, bool select);

signals:
    void PaletteEventChanged(QString json, bool select);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUI();
    void initStyle();
    void onSizeClicked(int size, CRoundButton* button);

    int m_dwRadius = 40;
    QPointer<CRoundButton> m_selectedSize;
};
