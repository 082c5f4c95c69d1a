#pragma once

#include "sio_export.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

/*!
 * Sends whiteboard data to the room on a thread of its own, in the order it was added, so that
 * a web page's callback on the GUI thread returns at once.
 *
 * Threads: add, start and stop run on any thread but the worker; the worker takes every queued
 * message out under the lock and forwards them outside it, so add never waits for a send. The
 * owner stops the worker before the process ends; the destructor forwards nothing.
 */
class YQYAVSOCKET_EXPORT CSocketForwardEmitter
{
public:
    /// Receives each message on the worker thread: event name, JSON data, message id.
    using Forwarder = std::function<void(const QString& event, const QString& data, const QString& uuid)>;

    static CSocketForwardEmitter* instance();

    /// Starts the worker unless it runs; messages added meanwhile go first.
    void start();
    /// Ends the worker and waits for it; messages not yet taken stay queued for the next start.
    void stop();
    bool is_running() const;
    /// Queues a copy of one message and wakes the worker.
    void add(const QString& event, const QString& data, const QString& uuid);
    /// Runs @p send in queue order: on the worker behind every message added before it while the
    /// worker runs, else at once on the caller's thread. For the room's own whiteboard requests,
    /// which must keep their place among the page's messages.
    void addSend(std::function<void()> send);

    /// Where messages go; an empty forwarder restores the room socket's
    /// CSocketControl::whiteboardDataNoCallback. Set it while the worker is stopped.
    void setForwarder(Forwarder forwarder);
    /// Messages waiting to be taken by the worker.
    int queuedCount() const;
    /// Drops every message not yet taken by the worker, unsent; returns how many. For the end of
    /// a lesson: what its pages queued never reaches the next lesson's room.
    int discardQueued();

    CSocketForwardEmitter();
    ~CSocketForwardEmitter();
    CSocketForwardEmitter(const CSocketForwardEmitter&) = delete;
    CSocketForwardEmitter& operator=(const CSocketForwardEmitter&) = delete;

private:
    struct WhiteboardMessage {
        QString event;
        QString data;
        QString uuid;
        std::function<void()> send; // set: run in place of forwarding
    };

    void run();

    std::thread m_worker;          // guarded by m_stateMutex; joined by stop
    std::mutex m_stateMutex;       // start and stop, one at a time
    mutable std::mutex m_mutex;    // the queue and the flags below
    std::condition_variable m_wake;
    std::deque<WhiteboardMessage> m_whiteBoardMsgList;
    bool m_running = false;
    bool m_discarding = false;     // set by the destructor: forward nothing more
    Forwarder m_forwarder;
};
