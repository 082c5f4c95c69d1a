#pragma once
// The white board inside an after-class rank window: the tips line, the rows or cards and the
// Continue button.
#include <QWidget>

class QLabel;
class QPushButton;

class CTeamBoardWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CTeamBoardWidget(QWidget* parent = nullptr);

    // The tips line for the own group's rank ("PKGroup") or the own rank in the group
    // ("userGroup"); any other kind leaves the line as it is. The kind is kept in every case.
    void setTipsLabelText(const QString& kind, int rank);

    QWidget* contentWidget() const { return m_content; }
    QLabel* tipsLabel() const { return m_tipsLabel; }
    QPushButton* continueButton() const { return m_continue; }
    QString kind() const { return m_kind; }

signals:
    void sigConfirm();

private:
    QWidget* m_content = nullptr;
    QLabel* m_tipsLabel = nullptr;
    QPushButton* m_continue = nullptr;
    QString m_kind;
};
