#include "CCompetitiveAnswerSocket.h"

#include "SocketAck.h"

void CCompetitiveAnswerSocket::parseCompetitiveAnswerInfo(const sio::object_message* msg, CompetitiveAnswerInfo* info)
{
    if (!msg || !info)
        return;
    auto readText = [msg](const char* key, QString& member) {
        if (msg->has(key))
            member = sioread::toString(msg->at(key));
    };
    auto readTime = [msg](const char* key, qint64& member) {
        if (msg->has(key))
            member = msg->at(key)->get_int(0);
    };
    readText("status", info->status);
    readText("userId", info->userId);
    readText("version", info->version);
    readText("name", info->name);
    if (msg->has("competeSuccess"))
        info->competeSuccess = msg->at("competeSuccess")->get_bool(false);
    readTime("remainTime", info->remainTime);
    readTime("totalTime", info->totalTime);
    readTime("readyTime", info->readyTime);
}
