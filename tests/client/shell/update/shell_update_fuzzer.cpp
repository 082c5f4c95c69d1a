// The update service's three answers (grayscale gate, check, packet) as arbitrary bodies, handed
// to the check's own reply handlers as finished replies. No crash; each answer ends the check
// with one result or moves it on to the next request; a packet always ends it; an update is
// offered only as a reminder. The requests the handlers send never leave the process: they are
// withdrawn before any event loop could start them.
//
// Input: flags byte (bit 0: the teacher's packet), then the three bodies separated by NUL bytes.
#include "CClientUpdate.h"
#include "CYqYavCore.h"
#include "fuzz_application.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A reply that has finished with the given body.
class CannedReply : public QNetworkReply
{
public:
    explicit CannedReply(const QByteArray& body)
        : m_body(body)
    {
        setUrl(QUrl(QStringLiteral("https://update.invalid/answer")));
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setFinished(true);
    }
    void abort() override {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_body.size() - m_offset + QNetworkReply::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = qMin<qint64>(maxSize, m_body.size() - m_offset);
        if (count <= 0)
            return -1;
        std::memcpy(data, m_body.constData() + m_offset, size_t(count));
        m_offset += count;
        return count;
    }

private:
    QByteArray m_body;
    qint64 m_offset = 0;
};

// The core's settings the check reads, set before the check copies the version.
struct UpdateSettings {
    UpdateSettings()
    {
        CYqYavCore* core = CYqYavCore::instance();
        core->appConfig.version = QStringLiteral("1.0.28");
        core->appConfig.networkUrl.yav_api_url = QStringLiteral("http://api.invalid");
        core->appConfig.networkUrl.check_update_url = QStringLiteral("http://update.invalid/check.json");
    }
};

struct Fixture {
    UpdateSettings settings;
    CClientUpdate update{nullptr};
    int results = 0;
    bool offered = false;

    Fixture()
    {
        QObject::connect(&update, &CClientUpdate::sigCheckUpdateResult, [this](bool bUpdate, bool bEnterClass) {
            if (bUpdate == bEnterClass)
                std::abort();
            ++results;
            offered = bUpdate;
        });
    }

    // Hands `body` to the handler as the finished reply; returns the number of requests it sent.
    int answer(const char* slot, const QByteArray& body)
    {
        auto* reply = new CannedReply(body);
        QObject::connect(reply, SIGNAL(finished()), &update, slot);
        emit reply->finished();
        delete reply;
        int sent = 0;
        for (QNetworkReply* pending : update.findChildren<QNetworkReply*>()) {
            QObject::disconnect(pending, nullptr, &update, nullptr);
            pending->abort();
            delete pending;
            ++sent;
        }
        // Nothing is pending any more: what the engine posted to itself may run.
        QCoreApplication::processEvents();
        return sent;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fixture& f = fuzzsupport::fixture<QApplication, Fixture>("shell_update_fuzzer");
    if (!data || size == 0)
        return 0;
    CYqYavCore::instance()->loginInfo.configRole = (data[0] & 1) ? QStringLiteral("TEACHER") : QStringLiteral("STUDENT");
    const QList<QByteArray> bodies = QByteArray(reinterpret_cast<const char*>(data) + 1, int(size) - 1).split('\0');

    f.results = 0;
    f.offered = false;
    int sent = f.answer(SLOT(onRequestGrayscaleFinished()), bodies.value(0));
    if (f.results + sent != 1 || f.offered)
        std::abort();

    f.results = 0;
    sent = f.answer(SLOT(onRequestCheckUpdateFinished()), bodies.value(1));
    if (f.results + sent != 1 || f.offered)
        std::abort();

    f.results = 0;
    sent = f.answer(SLOT(onRequestUpdateConfigFinished()), bodies.value(2));
    if (f.results != 1 || sent != 0)
        std::abort();
    if (f.offered && f.update.updateInfo().type != QLatin1String("REMIND"))
        std::abort();

    UpdateInfo info;
    const QJsonObject packet = QJsonDocument::fromJson(bodies.value(2)).object();
    for (const QJsonValue& platform : packet)
        for (const QJsonValue& role : platform.toObject())
            for (const QJsonValue& entry : role.toObject())
                if (CClientUpdate::parseUpdateInfo(entry, info) != entry.isObject())
                    std::abort();
    return 0;
}
