/*
 * Keeps one pending image per user between the threads that emit the engine's image signal and the
 * receiver's thread. The connected lambda offers each image to a mailbox held in Shared; the offer
 * that finds the mailbox empty posts one queued call, which takes the whole batch and shows it.
 * One mutex guards the images and another the receiver pointer, so disconnect() can end a route
 * while signals and posted calls are still under way.
 */
#include "ClassroomNewestFrames.h"

#include "CYqAgoraControl.h"

bool ClassroomNewestFrames::offer(quint32 uid, const QImage& image)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A handful of users wait at most: a scan beats a hash here.
    for (Frame& waiting : m_waiting) {
        // Three offers of user 7 before a take leave one entry with the third image, and m_dropped
        // grows by 2.
        if (waiting.first == uid) {
            waiting.second = image;
            ++m_dropped;
            return false;
        }
    }
    m_waiting.append(Frame(uid, image));
    return m_waiting.size() == 1;
}

QVector<ClassroomNewestFrames::Frame> ClassroomNewestFrames::take()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QVector<Frame> frames;
    // Emptied under the lock, so the next offer returns true again and asks for a new wake-up.
    frames.swap(m_waiting);
    return frames;
}

quint64 ClassroomNewestFrames::dropped() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dropped;
}

struct ClassroomNewestFrames::Route::Shared {
    ClassroomNewestFrames frames;
    std::mutex receiverMutex;
    QObject* receiver = nullptr; // null once the route ended
    std::function<void(quint32, const QImage&)> show;

    QObject* liveReceiver()
    {
        std::lock_guard<std::mutex> lock(receiverMutex);
        return receiver;
    }
};

void ClassroomNewestFrames::Route::connect(QObject* receiver, std::function<void(quint32, const QImage&)> show)
{
    disconnect();
    m_shared = std::make_shared<Shared>();
    m_shared->receiver = receiver;
    m_shared->show = std::move(show);
    // The lambdas hold the shared state and not the Route, so a posted call may outlive the route.
    std::shared_ptr<Shared> shared = m_shared;
    CYqAgoraControl* engine = CYqAgoraControl::instance();
    m_connection = QObject::connect(
        engine, &CYqAgoraControl::sigAgoraImageRender, engine,
        [shared](quint32 uid, QImage image) {
            if (!shared->frames.offer(uid, image))
                return; // the GUI thread is already asked
            // Held across the post: disconnect() can't clear the receiver between the check and
            // invokeMethod().
            std::lock_guard<std::mutex> lock(shared->receiverMutex);
            if (!shared->receiver)
                return;
            // Posted to the receiver, which removes its posted events when it goes.
            QMetaObject::invokeMethod(
                shared->receiver,
                [shared] {
                    if (!shared->liveReceiver())
                        return;
                    for (const Frame& frame : shared->frames.take())
                        shared->show(frame.first, frame.second);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void ClassroomNewestFrames::Route::disconnect()
{
    if (!m_shared)
        return;
    QObject::disconnect(m_connection);
    std::lock_guard<std::mutex> lock(m_shared->receiverMutex);
    m_shared->receiver = nullptr;
}

quint64 ClassroomNewestFrames::Route::dropped() const
{
    return m_shared ? m_shared->frames.dropped() : 0;
}
