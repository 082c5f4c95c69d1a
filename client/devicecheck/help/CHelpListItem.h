#pragma once
// One row of the device information page: icon, name, loading mark, measured value, verdict and
// tip. The value and the verdict are green while "good", red otherwise.
#include <QPointer>
#include <QWidget>

class CLoadingLabel;
class QHBoxLayout;
class QLabel;

class CHelpListItem : public QWidget
{
    Q_OBJECT
public:
    CHelpListItem(const QString& name, QWidget* parent);

    void setIconLabel(const QString& path);
    void setHelpData(const QString& text);
    void setHelpEvaluate(const QString& text);
    void setHelpTip(const QString& text);
    void setEvaluateProperty(bool good);
    void clear();

    QString helpData() const;
    QString helpEvaluate() const;
    QString helpTip() const;
    bool isGood() const;
    bool isLoading() const;

public slots:
    void stopLoading(bool ok = true);

private:
    void createLoading();

    QLabel* m_icon = nullptr;
    QLabel* m_name = nullptr;
    QPointer<CLoadingLabel> m_loading;
    QLabel* m_data = nullptr;
    QLabel* m_evaluate = nullptr;
    QLabel* m_tip = nullptr;
    QHBoxLayout* m_line = nullptr;
};
