#pragma once
// Helpers of the room-request tests: message trees from JSON text and a recorder of the facade's
// result signals.
#include "CSocketControl.h"
#include "sio_json.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

#include <rapidjson/document.h>

#include <functional>
#include <mutex>

namespace reqtest {

// The message tree of a JSON text; an empty pointer for text that does not parse.
inline sio::message::ptr json(const char* text)
{
    rapidjson::Document doc;
    doc.Parse(text);
    if (doc.HasParseError())
        return {};
    return parse_json(doc, {});
}

// An acknowledgement whose elements are those of the JSON array @p text.
inline sio::message::list ackOf(const char* text)
{
    sio::message::list list;
    const sio::message::ptr array = json(text);
    if (array && array->get_kind() == sio::message::kind_array) {
        for (const sio::message::ptr& element : array->get_vector())
            list.push(element);
    }
    return list;
}

struct Result {
    int code = 0;
    QString text;
    int status = 0;
    void* payload = nullptr;
    QThread* thread = nullptr;
};

// Records sigSignalResponse, on the thread that raises it.
class ResultRecorder : public QObject
{
public:
    explicit ResultRecorder(Qt::ConnectionType type = Qt::DirectConnection)
    {
        m_connection = connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, this,
                               [this](SignalEventType code, QString text, int status, void* payload) {
                                   std::lock_guard<std::mutex> lock(m_mutex);
                                   m_results.append({code, text, status, payload, QThread::currentThread()});
                                   if (onResult)
                                       onResult(m_results.last());
                               },
                               type);
    }
    ~ResultRecorder() override { disconnect(m_connection); }

    QList<Result> results()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_results;
    }
    QList<int> codes()
    {
        QList<int> out;
        for (const Result& r : results())
            out << r.code;
        return out;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_results.clear();
    }
    // Called for every result, under the recorder's lock.
    std::function<void(const Result&)> onResult;

private:
    std::mutex m_mutex;
    QList<Result> m_results;
    QMetaObject::Connection m_connection;
};

} // namespace reqtest
