#pragma once
// The about dialog: the client's version and the outcome of the update check, with a button that
// starts the update once one is found. It never closes itself: both buttons only emit, and the
// controller deletes it.
#include <QWidget>

class QLabel;
class QPushButton;

class FormAbout : public QWidget
{
    Q_OBJECT
public:
    explicit FormAbout(QWidget* parent);

    Q_INVOKABLE void checkUpdateResult(bool hasNewVersion);
    // The check got no answer (a failure or its time-out).
    Q_INVOKABLE void checkUpdateFailed();
    QString versionText() const;
    QString updateText() const;
    QPushButton* updateButton() const { return m_updateButton; }

    // For the program's start-up: the dialog the controller opens over the lobby.
    static QWidget* create(QWidget* lobby);

signals:
    void sigStartUpdateFromAboutDialog();
    void sigCloseAboutDialog();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_version = nullptr;
    QLabel* m_update = nullptr;
    QPushButton* m_updateButton = nullptr;
};
