#pragma once
// Loading placeholder: the loading animation with a tip line under it, centred.
#include "LoadingState.h"

#include <QWidget>

class CLoadingLabel;
class QLabel;

class CLoadingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CLoadingWidget(QWidget* parent);

    void setLoadingPic(const QString& path);
    void setLoadingSize(int width, int height);
    // An empty text hides the tip line.
    void setTipLabel(const QString& text);
    void updateState(const LoadingState& state);

    CLoadingLabel* loadingLabel() const { return m_loadingLabel; }
    QLabel* tipLabel() const { return m_tipLabel; }

private:
    CLoadingLabel* m_loadingLabel = nullptr;
    QLabel* m_tipLabel = nullptr;
};
