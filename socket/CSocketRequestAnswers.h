#pragma once
// The room's acknowledgements, by request number: every request handed to the room that waits
// for an acknowledgement takes the next number, and its acknowledgement is announced with it,
// whatever it says (after the request's own result, if it has one). A request whose deadline
// passes first is announced when its failure has been reported. Buttons use it to wait for the
// answer to what their press sent.
//
// Tags follow a press's work to the room: a press takes a tag and makes it current while it is
// handled; a request numbered while a tag is current is announced with it (sigNumbered). Work the
// press hands on for later (a queued call, a timer, a change waiting for a placement, another
// thread) keeps the tag when it is wrapped by carry(): sigCarried when it is handed on,
// sigSettled once it has run (with the tag current) or was dropped unrun.
//
// Threads: numbers are taken on the sending thread; sigAnswered is raised on the room-socket
// facade's thread (the GUI thread in the program), where this object lives too. A tag is
// current on one thread at a time; sigNumbered, sigCarried and sigSettled are raised where the
// numbering, handing on or running happened, and reach this object's thread queued from others
// (in the order they happened, before any answer to the request).
#include "sio_export.h"

#include <QObject>
#include <QString>

#include <functional>

class YQYAVSOCKET_EXPORT CSocketRequestAnswers : public QObject
{
    Q_OBJECT
public:
    // How long the room is given to answer a request before it counts as failed.
    static constexpr int answerTimeoutMs = 15000;

    static CSocketRequestAnswers* instance();

    /// The number of the last request handed to the room; 0 before the first.
    quint64 lastSerial() const;

    /// A tag no one has used.
    static quint64 newTag();
    /// The tag current on this thread; 0 for none.
    static quint64 currentTag();
    /// Makes @p tag current on this thread for the scope's life.
    class YQYAVSOCKET_EXPORT TagScope
    {
    public:
        explicit TagScope(quint64 tag);
        ~TagScope();
        TagScope(const TagScope&) = delete;
        TagScope& operator=(const TagScope&) = delete;

    private:
        quint64 m_previous;
    };
    /// @p work, to be run later, as part of the tag current now; as it is when there is none.
    /// The first call runs it with the tag current; later calls run it as it is.
    static std::function<void()> carry(std::function<void()> work);

    /// For the room layer: @p serial was taken on this thread.
    void numbered(quint64 serial);
    /// For the room layer: the request @p serial is over without an answer (its deadline passed).
    void expired(const QString& event, quint64 serial);

signals:
    void sigAnswered(const QString& event, quint64 serial);
    void sigNumbered(quint64 tag, quint64 serial);
    void sigCarried(quint64 tag);
    void sigSettled(quint64 tag);

private:
    CSocketRequestAnswers() = default;
    // Raises @p emission here, or queued from another thread.
    void raiseHere(std::function<void()> emission);
};
