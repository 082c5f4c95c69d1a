#pragma once
// The small bar that stands for a collapsed answer or publish panel: the panel's title, and a
// click that brings the panel back at the question the title names. GUI thread only.
#include "Uifeatures.h"

#include <QString>
#include <QWidget>

class CPanelBar : public QWidget
{
    Q_OBJECT
public:
    explicit CPanelBar(QWidget* parent = nullptr);

    void setPanelType(const PanelType& type) { m_type = type; }
    PanelType panelType() const { return m_type; }
    // Keeps the text with the panels' title glyph replaced by the bar's.
    void setShowText(const QString& text);
    QString showText() const { return m_text; }
    // The question number the text carries ("3/5" after the glyph gives 3), 0 when none.
    int getQuestionIndex() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PanelType m_type = PanelNone;
    QString m_text;
};
