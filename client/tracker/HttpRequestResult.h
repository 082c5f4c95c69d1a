#pragma once

#include <list>

// Outcome of one tracker request: HTTP status (400 for a transport failure), the ids of the
// queued rows it carried and the verdict.
class HttpRequestResult
{
public:
    HttpRequestResult() = default;
    HttpRequestResult(int errorCode, int httpCode, std::list<int> rowIds, bool accepted)
        : m_rowIds(std::move(rowIds))
    {
        if (accepted) {
            m_httpCode = 200;
            m_success = true;
        } else if (errorCode != 0) {
            m_errorCode = errorCode;
            m_httpCode = -1;
        } else {
            m_httpCode = httpCode;
            m_success = httpCode == 200;
        }
    }

    int get_http_response_code() const { return m_httpCode; }
    int get_error_code() const { return m_errorCode; }
    const std::list<int>& get_row_ids() const { return m_rowIds; }
    bool is_success() const { return m_success; }

private:
    int m_httpCode = 0;
    int m_errorCode = 0;
    std::list<int> m_rowIds;
    bool m_success = false;
};
