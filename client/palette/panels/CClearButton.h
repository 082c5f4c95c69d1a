#pragma once
// One button of the clear panel: a glyph, a description and, optionally, a detail line. The
// children let every click through to the button.
#include <QChar>
#include <QPointer>
#include <QPushButton>
#include <QString>

class CClearButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QChar m_strFontText READ fontText WRITE SetFontText)
    Q_PROPERTY(QString m_strIconDesc READ iconDesc WRITE SetIconDesc)
    Q_PROPERTY(QString m_strIconDescDetail READ iconDescDetail WRITE SetIconDescDetail)

public:
    explicit CClearButton(bool withDetail, QWidget* parent = nullptr);
    ~CClearButton() override;

    void SetFontText(QChar glyph);
    QChar fontText() const { return m_strFontText; }
    void SetIconDesc(QString text);
    QString iconDesc() const { return m_strIconDesc; }
    // Shown only on a button with a detail line.
    void SetIconDescDetail(QString text);
    QString iconDescDetail() const { return m_strIconDescDetail; }

    QPushButton* glyphButton() const { return m_glyph; }
    QPushButton* descButton() const { return m_desc; }
    QPushButton* detailButton() const { return m_detail; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUI();
    void setLook(const QString& background, const QString& glyphColour, const QString& descColour);

    bool m_withDetail = false;
    QChar m_strFontText;
    QString m_strIconDesc;
    QString m_strIconDescDetail;
    QPointer<QPushButton> m_glyph;
    QPointer<QPushButton> m_desc;
    QPointer<QPushButton> m_detail;
};
