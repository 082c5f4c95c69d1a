#pragma once

#include "../yqscreenshot_global.h"

#include <QApplication>
#include <QByteArray>
#include <QFlags>

class SingleApplicationPrivate;

// Lets one process of a program be the primary one; later ones tell it that they were started and exit,
// or keep running as numbered secondary instances when allowed. Instances are this user's only: the
// instance block and the socket carry the user id, the socket lives in a folder of the user's, peers
// of other users are refused, and a block another user made is reported, never taken for an instance.
class YQSCREENSHOT_EXPORT SingleApplication : public QApplication
{
    Q_OBJECT
public:
    enum Mode {
        User = 1 << 0,
        SecondaryNotification = 1 << 2,
        ExcludeAppVersion = 1 << 3,
        ExcludeAppPath = 1 << 4,
    };
    Q_DECLARE_FLAGS(Options, Mode)

    SingleApplication(int& argc, char* argv[], bool allowSecondary = false, Options options = Mode::User,
                      int timeout = 100);
    ~SingleApplication() override;

    bool isPrimary() const;
    bool isSecondary() const;
    quint32 instanceId() const;
    qint64 primaryPid() const;
    bool sendMessage(const QByteArray& message, int timeout = 100);

signals:
    void instanceStarted();
    void receivedMessage(quint32 instanceId, QByteArray message);

private:
    friend class SingleApplicationPrivate;
    SingleApplicationPrivate* d_ptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SingleApplication::Options)
