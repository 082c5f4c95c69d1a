#pragma once

#include <QPointer>
#include <QWebEngineView>

/// The engine's view; it hides leave events of its render widget from the engine.
class CYqWebEngineView : public QWebEngineView
{
public:
    explicit CYqWebEngineView(QWidget* parent = nullptr);

    QWidget* renderWidget() const { return m_renderWidget; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_renderWidget; // the last child polished into the view
};
