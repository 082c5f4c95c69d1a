#pragma once
// What the student's answer panel and publish panel share: the running question's number shown,
// the tabbed background with the title, and the tab as a handle that collapses the panel into
// the panel bar. In the web view's self-rendering mode the panel is a frameless tool window,
// otherwise a child of the classroom window. GUI thread only.
#include "CYqYavCore.h"
#include "Uifeatures.h"

#include <QString>
#include <QWidget>

class QPushButton;

class CQuestionSheetPanel : public QWidget
{
    Q_OBJECT
public:
    CQuestionSheetPanel(PanelType kind, const QSize& size, QWidget* parent);

    // Questions of the running set (0 when there is none).
    int questionCount() const;
    bool canGotoNextQuestion() const;
    bool canGotoPrevQuestion() const;
    void setQuestionIndex(int number) { m_number = number; }
    int questionIndex() const { return m_number; }
    // The title the last painting drew, the text of the panel bar after a collapse.
    QString titleText() const { return m_title; }
    // The title for the shown question: the glyph and "single/multiple choice" for a set of one
    // question, else the glyph and "number/count".
    QString shownTitle() const;
    // Where a press collapses the panel: the tab at the top centre.
    QRect collapseHandle() const;

    static QChar titleGlyph() { return QChar(0xE606); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Back to the glyph alone, as at creation.
    void resetTitle() { m_title = QString(titleGlyph()); }
    QPushButton* createNavigationButton(QChar glyph, const char* name, const QString& tip);
    static const CurrentQuestionInfo& question() { return CYqYavCore::instance()->currentQuestion; }

private:
    PanelType m_kind;
    int m_number = 1;
    QString m_title;
};
