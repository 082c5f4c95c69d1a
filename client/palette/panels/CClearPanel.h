#pragma once
// The clear tool's panel: box-select deletion, deletion of the selected figure, clearing the page.
#include <QWidget>

class CClearPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int m_dwClearType MEMBER m_dwClearType)

public:
    explicit CClearPanel(QWidget* parent = nullptr);
    ~CClearPanel() override;

    void OnPanelShow(QWidget* anchor, QWidget* ignored, bool show);
    void GenPaletteMessage(bool select);

signals:
    void PaletteEventChanged(QString json, bool select);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUI();
    void onClearClicked(int clearType);

    int m_dwClearType = 1;
};
