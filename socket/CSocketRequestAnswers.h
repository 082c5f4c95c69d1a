#pragma once
// The room's acknowledgements, by request number: every request handed to the room that waits
// for an acknowledgement takes the next number, and its acknowledgement is announced with it,
// whatever it says (after the request's own result, if it has one). Buttons use it to wait for
// the answer to what their press sent.
//
// Threads: numbers are taken on the sending thread; sigAnswered is raised on the room-socket
// facade's thread (the GUI thread in the program), where this object lives too.
#include "sio_export.h"

#include <QObject>
#include <QString>

class YQYAVSOCKET_EXPORT CSocketRequestAnswers : public QObject
{
    Q_OBJECT
public:
    static CSocketRequestAnswers* instance();

    /// The number of the last request handed to the room; 0 before the first.
    quint64 lastSerial() const;

signals:
    void sigAnswered(const QString& event, quint64 serial);

private:
    CSocketRequestAnswers() = default;
};
