#pragma once
// The standard question box: title, message and tip lines on a 310 x 202 light panel.
#include "YqBaseMsgBox.h"

class QLabel;

class CYqMessageBox : public YqBaseMsgBox
{
    Q_OBJECT
public:
    CYqMessageBox(QWidget* parent, bool withMask, int maskKind);
    // closeOnClick false keeps the box open after a button click; its owner closes it later.
    CYqMessageBox(bool closeOnClick, QWidget* parent, bool withMask, int maskKind);

    void setTitleText(const QString& text);
    void setMsgText(const QString& text);
    void setTipText(const QString& text);
    void setMsgTextAlign(Qt::Alignment alignment);
    bool closesOnClick() const { return m_closeOnClick; }

    QLabel* titleLine() const { return m_titleLabel; }
    QLabel* msgLine() const { return m_msgLabel; }
    QLabel* tipLine() const { return m_tipTextLabel; }

public slots:
    void onCloseWindow() override;
    void onBtLeftClicked() override;
    void onBtRightClicked() override;

private:
    void build();

    QLabel* m_titleLabel = nullptr;
    QLabel* m_msgLabel = nullptr;
    QLabel* m_tipTextLabel = nullptr;
    bool m_closeOnClick = true;
};
