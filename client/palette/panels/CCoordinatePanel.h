/*
 * Holds the panel's state as a width index and a colour text, both open as properties without a
 * notify signal: writing one changes the value but neither repaints the buttons nor sends a
 * message.
 */
#pragma once
// The coordinate-system tool's panel: three line widths and nine colours.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class CRoundButton;
class ColorButton;
class QLabel;
class QPushButton;

class CCoordinatePanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int m_dwPenWidth MEMBER m_dwPenWidth)
    Q_PROPERTY(QString m_dwCurColor MEMBER m_dwCurColor)

public:
    explicit CCoordinatePanel(QWidget* parent = nullptr);
    ~CCoordinatePanel() override;

    void OnPanelShow(QWidget* anchor, QWidget* ignored, bool show);
    void GenPaletteMessage(bool select);
    // The width dot of index 0-2, its click connected.
    CRoundButton* CreatePenWidthBtns(int index);
    void OnPenWidthBtnClicked(CRoundButton* button);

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

    // An index into the width dots, 0-2, and not a size in pixels.
    int m_dwPenWidth = 1;
    // Stands only until setupUI replaces it with the colour of the first swatch.
    QString m_dwCurColor = QStringLiteral("#EF4C4F");
    QStringList m_colorList;
    QPointer<QLabel> m_title;
    QPointer<QPushButton> m_separator;
    QPointer<QLabel> m_hint;
    QPointer<CRoundButton> m_selectedWidth;
    QList<ColorButton*> m_colorButtons;
    // Supplies the colour of the message for as long as it is not null.
    QPointer<ColorButton> m_selectedColor;
};
