/*
 * Declares a widget that holds one text size and one colour and publishes them through signals.
 * Its size buttons are plain push buttons recoloured by style sheet, unlike the round dots of the
 * pen and polygon panels.
 */
#pragma once
// The text tool's panel: four text sizes and nine colours.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class ColorButton;
class QLabel;
class QPushButton;

class CTextPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int m_dwTextSize MEMBER m_dwTextSize)
    Q_PROPERTY(QString m_dwCurColor MEMBER m_dwCurColor)

public:
    explicit CTextPanel(QWidget* parent = nullptr);
    ~CTextPanel() override;

    void OnPanelShow(QWidget* anchor, QWidget* ignored, bool show);
    void GenPaletteMessage(bool select);
    // The text-size button of index 0-3, its click connected.
    QPushButton* CreatePenWidthBtns(int index);
    // Expects m_dwTextSize to hold the new index already; this call changes only the highlight and
    // sends the message.
    void OnTextBtnClicked(QPushButton* button);
    void trackTextSize();

signals:
    void PaletteEventChanged(QString json, bool select);
    void ColorChanged(QString colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUI();
    void initStyle();
    void onColorClicked(ColorButton* button);

    // Index into the size tables, not a font size; 2 is also the button that starts highlighted.
    int m_dwTextSize = 2;
    QString m_dwCurColor;
    QStringList m_colorList;
    QPointer<QLabel> m_title;
    QPointer<QPushButton> m_separator;
    QPointer<QLabel> m_hint;
    QList<QPushButton*> m_sizeButtons;
    // The button to grey out on the next size click and to repaint on a colour click.
    QPointer<QPushButton> m_selectedSize;
    QList<ColorButton*> m_colorButtons;
    QPointer<ColorButton> m_selectedColor;
};
