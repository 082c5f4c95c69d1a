#pragma once
// An option button: a small square, outlined (render type 0) or filled in a colour, and a
// description to its right.
#include <QChar>
#include <QPointer>
#include <QPushButton>
#include <QString>

class CMultiSourceBtnV2 : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QChar m_strFontText READ fontText WRITE SetFontText)
    Q_PROPERTY(int m_dwRenderType READ renderType WRITE SetRenderType)
    Q_PROPERTY(int m_dwStokeWidth MEMBER m_dwStokeWidth)
    Q_PROPERTY(QString m_strColor READ color WRITE SetColor)
    Q_PROPERTY(QString m_strBtnDesc MEMBER m_strBtnDesc)
    Q_PROPERTY(bool m_bSelected MEMBER m_bSelected)

public:
    explicit CMultiSourceBtnV2(QWidget* parent = nullptr);
    ~CMultiSourceBtnV2() override;

    void SetFontText(QChar glyph);
    QChar fontText() const { return m_strFontText; }
    // Stored only: the look follows at the next SetColor.
    void SetRenderType(int type);
    int renderType() const { return m_dwRenderType; }
    void SetColor(QString colour);
    QString color() const { return m_strColor; }
    // Stores the description without repainting.
    void setBtnDesc(const QString& text) { m_strBtnDesc = text; }
    QString btnDesc() const { return m_strBtnDesc; }
    QPushButton* squareButton() const { return m_square; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QChar m_strFontText;
    int m_dwRenderType = 0;
    int m_dwStokeWidth = 0;
    QString m_strColor;
    QString m_strBtnDesc;
    bool m_bSelected = false;
    QPointer<QPushButton> m_square;
};
