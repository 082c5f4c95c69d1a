/*
 * Declares a widget that keeps the current width, mark and colour and publishes them through
 * signals. PaletteEventChanged carries the whole state as JSON, ColorChanged only the colour.
 */
#pragma once
// The polygon tool's panel: four stroke widths, letter marks on or off, nine colours.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class CRoundButton;
class ColorButton;
class QCheckBox;
class QLabel;
class QPushButton;

class CPolygonPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int m_dwPenWidth MEMBER m_dwPenWidth)
    Q_PROPERTY(QString m_dwCurColor MEMBER m_dwCurColor)

public:
    explicit CPolygonPanel(QWidget* parent = nullptr);
    ~CPolygonPanel() override;

    void OnPanelShow(QWidget* anchor, QWidget* ignored, bool show);
    void GenPaletteMessage(bool select);

signals:
    void PaletteEventChanged(QString json, bool select);
    void ColorChanged(QString colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUI();
    void initStyle();
    void onPenWidthClicked(int index, CRoundButton* button);
    void onColorClicked(ColorButton* button);

    // A width index from 0 to 3, not pixels. Its initial value decides which dot setupUI
    // highlights.
    int m_dwPenWidth = 2;
    // Empty until setupUI copies the first swatch's colour into it.
    QString m_dwCurColor;
    QStringList m_colorList;
    QPointer<QLabel> m_title;
    QPointer<QPushButton> m_separator;
    QPointer<QPushButton> m_verticalSeparator;
    // The mark has no member of its own: GenPaletteMessage reads it from this box and treats a
    // missing box as unmarked.
    QPointer<QCheckBox> m_markBox;
    QList<CRoundButton*> m_widthButtons;
    // Kept so that a colour click can repaint the active dot.
    QPointer<CRoundButton> m_selectedWidth;
    QList<ColorButton*> m_colorButtons;
    QPointer<ColorButton> m_selectedColor;
};
