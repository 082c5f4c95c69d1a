#pragma once
// Where the widgets hand a toast to the client's sliding toast (the shell's CToastMessage);
// tests replace the handler.
#include <QString>
#include <functional>

class QWidget;

class CWidgetToast
{
public:
    // Kinds as the client's toast knows them.
    enum TipType { TipError = 0, TipInfo = 1, TipSuccess = 2, TipWarning = 3 };
    using Handler = std::function<void(const QString& text, int type, QWidget* parent, int durationMs)>;

    static void setHandler(Handler handler);
    static void showMessage(const QString& text, int type, QWidget* parent, int durationMs);
};
