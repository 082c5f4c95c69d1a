#pragma once
// The classroom's tool button: an icon-font glyph above a short text, an optional red dot at the
// top right, and a tip bubble shown while the pointer rests on the button while it is disabled.
// StuToolBtn: a plain push button with a small check-style glyph at its right edge and an active
// flag. GUI thread only.
#include <QPointer>
#include <QPushButton>
#include <QString>

#include "CTipsWidget.h"
class QLabel;

class CTipsButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CTipsButton(QWidget* parent);

    void setIconAndText(const QChar& glyph, const QString& text, int iconSize, int textSize, int textWeight);
    void updateIconAndText(const QChar& glyph, const QString& text);
    void updateText(const QString& text);
    // "0" normal, "1" highlighted (green).
    void updateTextStyle(const QString& state);
    void setTipMessage(const QString& message);
    // Use this, not QWidget::setDisabled, so that the tip knows the state.
    void setDisabled(bool disabled);
    void setTipDotVisible(bool visible);

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* textLabel() const { return m_textLabel; }
    QLabel* dotLabel() const { return m_dotLabel; }
    CTipsWidget* tipBubble() const { return m_tip; }
    bool disabledFlag() const { return m_disabledFlag; }
    QString tipMessage() const { return m_tipMessage; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // An enable from outside (a click limiter's pause ending) leaves a button disabled here so.
    void changeEvent(QEvent* event) override;

private:
    void closeTip();

    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QLabel* m_dotLabel = nullptr;
    QPointer<CTipsWidget> m_tip;
    bool m_disabledFlag = false;
    QString m_tipMessage;
};

class StuToolBtn : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString m_strBtnDesc READ btnDesc WRITE setBtnDesc)
    Q_PROPERTY(bool m_bActive READ isActive WRITE SetActiveFlag)
public:
    explicit StuToolBtn(QWidget* parent);

    // Creates the glyph at the right edge, for the button's size at that moment.
    void SetupUI();
    void SetActiveFlag(bool active);
    bool isActive() const { return m_bActive; }
    QString btnDesc() const { return m_strBtnDesc; }
    void setBtnDesc(const QString& desc) { m_strBtnDesc = desc; }
    QPushButton* innerButton() const { return m_innerButton; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QPushButton> m_innerButton;
    QString m_strBtnDesc;
    bool m_bActive = false;
};
