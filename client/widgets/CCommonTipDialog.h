#pragma once
// Fixed 360 x 272 confirmation dialog with a picture, a bold message, cancel and confirm. Closed
// from outside (the window manager), it cancels, or confirms when confirming is all it offers.
#include <QWidget>

class QLabel;
class QPushButton;

class CCommonTipDialog : public QWidget
{
    Q_OBJECT
public:
    explicit CCommonTipDialog(QWidget* parent = nullptr);

    void setTipPixmap(const QString& path);
    void setTipText(const QString& text);
    void setTipLabelVisible(bool visible);
    void setCancelButtonVisible(bool visible);
    void setConfirmButtonText(const QString& text);
    void setConfirmButtonVisible(bool visible);
    void initStyle();
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* confirmButton() const { return m_confirmButton; }
    QLabel* tipLabel() const { return m_tipLabel; }

signals:
    void sigConfirm();
    void sigCancel();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_pixmapLabel = nullptr;
    QLabel* m_tipLabel = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_confirmButton = nullptr;
};
