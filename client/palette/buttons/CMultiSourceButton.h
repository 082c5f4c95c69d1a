#pragma once
// An option button: an icon-font glyph and, to its right, a description, both in one colour.
#include <QChar>
#include <QPointer>
#include <QPushButton>
#include <QString>

class CMultiSourceButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QChar m_strFontText READ fontText WRITE SetFontText)
    Q_PROPERTY(QString m_strColor READ color WRITE SetColor)
    Q_PROPERTY(QString m_strBtnDesc READ btnDesc WRITE setBtnDesc)
    Q_PROPERTY(bool m_bSelected MEMBER m_bSelected)

public:
    explicit CMultiSourceButton(QWidget* parent = nullptr);
    ~CMultiSourceButton() override;

    void SetFontText(QChar glyph);
    QChar fontText() const { return m_strFontText; }
    void SetColor(QString colour);
    QString color() const { return m_strColor; }
    // Stores the description and repaints.
    void setBtnDesc(const QString& text);
    QString btnDesc() const { return m_strBtnDesc; }
    QPushButton* glyphButton() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QChar m_strFontText;
    QString m_strColor;
    QString m_strBtnDesc;
    bool m_bSelected = false;
    QPointer<QPushButton> m_glyph;
};
