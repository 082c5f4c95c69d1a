#pragma once

#include "CYqYavOBSControl.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class OBSBasic;

// The client's facade of the recorder channel, started as the client starts it (its start runs
// the recorder's entry), for a test program placed in root/bin: the recorder's data files are
// laid out in root/share, its settings and logs go to the user's data folder.
class YqTestRecorderEngine
{
public:
    YqTestRecorderEngine();
    ~YqTestRecorderEngine();

    // Installs the translations, starts the recorder and waits for its start-up message;
    // false with errorText() when it can't.
    bool start();
    OBSBasic *main() const;
    CYqYavOBSControl *client() const { return m_client.get(); }
    QString errorText() const { return m_error; }
    QString root() const { return m_root; }
    // The recorder's settings and log folders in the user's data folder.
    static QString configDir();
    static QString logDir();

    void send(const YqYavOBSMessage &message);
    // The first message received that matches, waited for up to timeoutMs; it is taken out
    // of the received list. False when none came.
    bool waitFor(const std::function<bool(const YqYavOBSMessage &)> &match, int timeoutMs,
                 YqYavOBSMessage *out = nullptr);
    // The reply to the command type (spare), waited for.
    bool waitForReply(YqYavOBSMessType command, bool *flag, int timeoutMs = 5000);
    QList<YqYavOBSMessage> &received() { return m_messages; }

private:
    QString m_root;
    QString m_error;
    std::unique_ptr<CYqYavOBSControl> m_client;
    QList<YqYavOBSMessage> m_messages;
};
