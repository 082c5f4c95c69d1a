#pragma once
// The first window while the sign-in and lobby window is not part of the build: it says so and
// offers to quit. It follows the lobby window's contract (YavClientHooks.h). GUI thread only.
#include <QWidget>

class CLobbyPlaceholderWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CLobbyPlaceholderWindow(QWidget* parent = nullptr);

    Q_INVOKABLE void refreshWebView() {}
    Q_INVOKABLE void logout() {}
    Q_INVOKABLE bool isUploading() const { return false; }
    Q_INVOKABLE void screenAvailableGeometryChanged();

public slots:
    void onConfirmQuitClassroom();

signals:
    void sigQuitApp();
    void sigEnterDovivav();
    void sigOpenAboutDialog();
};
