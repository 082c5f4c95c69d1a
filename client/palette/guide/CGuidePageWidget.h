#pragma once
// The two-step first-use guide over the classroom window: step one points at the palette's
// tool-bar button, step two shows a mock tool bar with the answer tool marked. Shown once: starting
// it clears the core's show-guide setting. The guide deletes itself when closed, its dimming mask
// with it.
#include <QPoint>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include "CGuideTipMessage.h"
class QLabel;
class QStackedLayout;

// One cell of the mock tool bar: a glyph above a text, outlined while highlighted.
class CGuidePageToolButton : public QWidget
{
    Q_OBJECT
public:
    explicit CGuidePageToolButton(QWidget* parent = nullptr);

    void setIconAndText(const QChar& glyph, const QString& text);
    void updateButtonStatus(bool highlighted);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
};

class CToolBarGuidePage : public QWidget
{
    Q_OBJECT
public:
    explicit CToolBarGuidePage(QWidget* parent);

    void moveGuideToolPanel(const QPoint& anchor);
    QLabel* toolBarLabel() const { return m_label; }
    CGuideTipMessage* tip() const { return m_tip; }

signals:
    void sigOkClicked();

private:
    void makeLabel();

    QPointer<QLabel> m_label;
    QPointer<CGuideTipMessage> m_tip;
};

class CAnswerGuidePage : public QWidget
{
    Q_OBJECT
public:
    explicit CAnswerGuidePage(QWidget* parent);
    ~CAnswerGuidePage() override;

    void moveGuideToolPanel(const QPoint& anchor);
    QLabel* toolBarLabel() const { return m_label; }
    QWidget* mockToolBar() const { return m_toolBar; }
    CGuideTipMessage* tip() const { return m_tip; }

signals:
    void sigOkClicked();

private:
    void makeLabel();
    void makeToolBar();

    QPointer<QLabel> m_label;
    QPointer<QWidget> m_toolBar;
    QPointer<CGuideTipMessage> m_tip;
};

class CGuidePageWidget : public QWidget
{
    Q_OBJECT
public:
    CGuidePageWidget(QVector<QPoint> points, QWidget* parent);

    void beginGuide();
    void showAnswerMachineGuide();
    void endGuide();

    CToolBarGuidePage* toolBarPage() const { return m_toolBarPage; }
    CAnswerGuidePage* answerPage() const { return m_answerPage; }
    int currentStep() const;

private:
    QVector<QPoint> m_points;
    QPointer<QStackedLayout> m_layout;
    QPointer<CToolBarGuidePage> m_toolBarPage;
    QPointer<CAnswerGuidePage> m_answerPage;
};
