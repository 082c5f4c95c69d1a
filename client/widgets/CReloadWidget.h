#pragma once
// Reload placeholder: a button styled by its owner with a tip line under it, centred.
#include <QWidget>

class QLabel;
class QPushButton;

class CReloadWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CReloadWidget(QWidget* parent);
    ~CReloadWidget() override;

    void setReloadButtonStyle(const QString& styleSheet);
    // Sets the text only; the tip line's visibility does not change.
    void setTipLabel(const QString& text);

    QPushButton* reloadButton() const { return m_reloadButton; }
    QLabel* tipLabel() const { return m_tipLabel; }

signals:
    void sigReload();

private:
    QPushButton* m_reloadButton = nullptr;
    QLabel* m_tipLabel = nullptr;
};
