/*
 * Declares a widget that builds its whole interface in its constructor and reports choices through
 * two signals: the full tool state as JSON, and the bare colour. The current choice is held both
 * as plain values and as pointers to the selected buttons.
 */
#pragma once
// The pen tool's panel: five stroke widths and nine colours.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class CRoundButton;
class ColorButton;
class QLabel;
class QPushButton;

class CPenPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int m_dwPenWidth MEMBER m_dwPenWidth)
    Q_PROPERTY(QString m_strCurColor MEMBER m_strCurColor)

public:
    explicit CPenPanel(QWidget* parent = nullptr);
    ~CPenPanel() override;

    void OnPanelShow(QWidget* anchor, QWidget* ignored, bool show);
    void GenPaletteMessage(bool select);
    void OnColorBtnClicked(ColorButton* button);
    void trackPenWidth();

signals:
    void ColorChanged(QString colour);
    void PaletteEventChanged(QString json, bool select);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUI();
    void initStyle();
    void onPenWidthClicked(int index, CRoundButton* button);

    // Index into the width tables, 0 to 4, not a pixel width. setupUI reads it to choose the
    // starting dot.
    int m_dwPenWidth = 3;
    // Paints the starting dot; in messages it serves only when no colour button is selected.
    QString m_strCurColor = QStringLiteral("#EF4C4F");
    QStringList m_colorList;
    QPointer<QLabel> m_title;
    QPointer<QPushButton> m_separator;
    QPointer<QLabel> m_hint;
    QList<CRoundButton*> m_widthButtons;
    QPointer<CRoundButton> m_selectedWidth;
    QList<ColorButton*> m_colorButtons;
    QPointer<ColorButton> m_selectedColor;
};
