#pragma once
// Live video for the window's seats: per user only the newest frame the GUI thread has not taken
// yet. The engine's render threads offer frames; the GUI thread is woken once per batch and takes
// what waits. A frame replaced before it was taken is dropped and counted: after a stall of the
// GUI thread the seats show the present, not the queued past.
#include <QImage>
#include <QObject>
#include <QPair>
#include <QVector>

#include <functional>
#include <memory>
#include <mutex>

class ClassroomNewestFrames
{
public:
    using Frame = QPair<quint32, QImage>;

    // Any thread. True when the taker is to be woken: nothing was waiting before.
    bool offer(quint32 uid, const QImage& image);
    // The waiting frames, one per user, in the order their users first offered one since the
    // last take.
    QVector<Frame> take();
    // Frames replaced before they were taken, since construction.
    quint64 dropped() const;

    // Connects the engine's frame signal to @p show on @p receiver's thread through a mailbox;
    // the route ends with disconnect() (call it before @p receiver goes away).
    class Route
    {
    public:
        Route() = default;
        Route(const Route&) = delete;
        Route& operator=(const Route&) = delete;
        ~Route() { disconnect(); }
        void connect(QObject* receiver, std::function<void(quint32, const QImage&)> show);
        void disconnect();
        quint64 dropped() const;

    private:
        struct Shared;
        std::shared_ptr<Shared> m_shared;
        QMetaObject::Connection m_connection;
    };

private:
    mutable std::mutex m_mutex;
    QVector<Frame> m_waiting;
    quint64 m_dropped = 0;
};
