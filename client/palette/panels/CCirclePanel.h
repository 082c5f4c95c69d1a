#pragma once
// The shape tool's panel: ellipse, rectangle and triangle (outline or filled) and the editable
// circle and ellipse (with letter marks), three widths and nine colours.
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class CMultiSourceBtnV2;
class CMultiSourceButton;
class CRoundButton;
class ColorButton;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

class CCirclePanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int m_dwFillType READ fillType WRITE setFillType NOTIFY FillTypeChanged)
    Q_PROPERTY(int m_dwPenWidth READ penWidth WRITE setPenWidth NOTIFY PenWidthChanged)
    Q_PROPERTY(int m_dwEclipseType READ eclipseType WRITE setEclipseType NOTIFY EclipseTypeChanged)
    Q_PROPERTY(QString m_dwCurColor MEMBER m_dwCurColor)

public:
    enum FillType { Filled = 1, Outline = 2 };

    explicit CCirclePanel(QWidget* parent = nullptr);
    ~CCirclePanel() override;

    void OnPanelShow(QWidget* anchor, QWidget* ignored, bool show);
    void GenPaletteMessage(bool select);
    // The shape button of kind 1-5, its click connected.
    CMultiSourceButton* CreateEclipseBtns(int eclipseType);
    // The stroke and fill buttons; outline in force.
    void CreateStrokBtns();
    // The width dot of index 0-2, its click connected.
    CRoundButton* CreatePenWidthBtns(int index);
    void OnColorBtnClicked(ColorButton* button);
    void OnPenWidthBtnClicked(CRoundButton* button);

    // Each setter stores the value and emits its notify signal.
    int fillType() const { return m_dwFillType; }
    void setFillType(int fillType);
    int penWidth() const { return m_dwPenWidth; }
    void setPenWidth(int index);
    int eclipseType() const { return m_dwEclipseType; }
    void setEclipseType(int eclipseType);

signals:
    void ColorChanged(QString colour);
    void EclipseTypeChanged();
    void FillTypeChanged();
    void PenWidthChanged();
    void PaletteEventChanged(QString json, bool select);

public slots:
    // Rebuilds the option row for plain or editable shapes and sends the message.
    void OnEclipseTypeChanged();
    void OnPenWidthChanged();
    void OnFillTypeChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUI();
    void initStyle();
    void onShapeClicked(int eclipseType, CMultiSourceButton* button);
    void addWidthButtons();

    int m_dwFillType = Outline;
    int m_dwPenWidth = 1;
    int m_dwEclipseType = 1;
    QString m_dwCurColor = QStringLiteral("#EF4C4F");
    QStringList m_colorList;
    QPointer<QLabel> m_title;
    QPointer<QLabel> m_hint;
    QPointer<QPushButton> m_separators[2];
    QPointer<QPushButton> m_plainSeparator;
    QPointer<QPushButton> m_editSeparator;
    QPointer<QCheckBox> m_markBox;
    QPointer<QHBoxLayout> m_optionRow;
    QPointer<CMultiSourceButton> m_selectedShape;
    QPointer<CMultiSourceBtnV2> m_strokeButton;
    QPointer<CMultiSourceBtnV2> m_fillButton;
    QMap<int, CRoundButton*> m_widthButtons;
    QPointer<CRoundButton> m_selectedWidth;
    QList<ColorButton*> m_colorButtons;
    QPointer<ColorButton> m_selectedColor;
};
