#pragma once
// The line tool's panel: straight line, arrow or dashed line, three widths, letter marks and
// nine colours.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class CMultiSourceButton;
class CRoundButton;
class ColorButton;
class QCheckBox;
class QLabel;
class QPushButton;

class CLinePanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int m_dwLineType READ lineType WRITE setLineType NOTIFY LineTypeChanged)
    Q_PROPERTY(int m_dwPenWidth MEMBER m_dwPenWidth)
    Q_PROPERTY(QString m_dwCurColor MEMBER m_dwCurColor)

public:
    explicit CLinePanel(QWidget* parent = nullptr);
    ~CLinePanel() override;

    void OnPanelShow(QWidget* anchor, QWidget* ignored, bool show);
    void GenPaletteMessage(bool select);
    // The line button of kind 1-3, its click connected.
    CMultiSourceButton* CreateLineBtns(int lineType);
    // The width dot of index 0-2, its click connected.
    CRoundButton* CreatePenWidthBtns(int index);
    void OnColorBtnClicked(ColorButton* button);

    int lineType() const { return m_dwLineType; }
    // Stores the kind and emits LineTypeChanged.
    void setLineType(int lineType);

signals:
    void LineTypeChanged();
    void PaletteEventChanged(QString json, bool select);
    void ColorChanged(QString colour);

public slots:
    // Not connected: a line kind changes nothing else in the panel.
    void OnLineTypeChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUI();
    void initStyle();
    void onLineClicked(int lineType, CMultiSourceButton* button);

    int m_dwLineType = 1;
    int m_dwPenWidth = 1;
    QString m_dwCurColor = QStringLiteral("#EF4C4F");
    QStringList m_colorList;
    QPointer<QLabel> m_title;
    QPointer<QLabel> m_hint;
    QPointer<QPushButton> m_separator;
    QPointer<QPushButton> m_verticalSeparator;
    QPointer<QCheckBox> m_markBox;
    QPointer<CMultiSourceButton> m_selectedLine;
    QPointer<CRoundButton> m_selectedWidth;
    QList<ColorButton*> m_colorButtons;
    QPointer<ColorButton> m_selectedColor;
};
