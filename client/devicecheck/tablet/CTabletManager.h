#pragma once
// The USB handwriting tablet as the rest of the client sees it.
#include <QObject>

class CTabletManager : public QObject
{
    Q_OBJECT
public:
    static CTabletManager* instance();

    void Open();
    void Close();
    void reloadCfg();

private:
    CTabletManager() = default;
};
