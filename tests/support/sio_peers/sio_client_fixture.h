/*
 * Turns the events of a sio::client into lines of text in a recorder, so that tests can compare
 * what happened, and in which order, as plain strings. The listeners are installed when the
 * fixture is built, before a test can connect the client.
 */
#pragma once
// A client whose listeners all write into a recorder, for the tests against peers.
#include "sio_client.h"
#include "sio_json.h"
#include "sio_peer.h"

#include <gtest/gtest.h>

#include <memory>

struct RecordedClient
{
    RecordedClient()
    {
        client = std::make_unique<sio::client>();
        // The listeners keep this address, so the fixture must stay in place while its client
        // lives.
        auto *r = &rec;
        client->set_open_listener([r] { r->add("open"); });
        client->set_fail_listener([r] { r->add("fail"); });
        client->set_reconnecting_listener([r] { r->add("reconnecting"); });
        client->set_reconnect_listener([r](unsigned attempt, unsigned delay) {
            // Attempt 2 with a delay of 5000 is recorded as "reconnect 2 5000".
            r->add("reconnect " + std::to_string(attempt) + " " + std::to_string(delay));
        });
        client->set_close_listener([r](sio::client::close_reason reason) { r->add("close " + std::to_string(reason)); });
        client->set_socket_open_listener([r](const std::string &nsp) { r->add("socket open " + nsp); });
        client->set_socket_close_listener([r](const std::string &nsp) { r->add("socket close " + nsp); });
        client->set_new_sid_listener([r] { r->add("sid"); });
    }

    // Declared before client and so destroyed after it: a listener called while the client shuts
    // down still finds its recorder.
    sio_peers::Recorder rec;
    std::unique_ptr<sio::client> client;
};

// The compact JSON of an argument or acknowledgement list, for comparisons.
inline std::string json(const sio::message::list &list)
{
    QString out;
    get_json_str(out, list.to_array_message());
    return out.toStdString();
}

// A macro because GTEST_FAIL() returns from the function it stands in; use it directly in a test
// body or another void function.
#define REQUIRE_HARNESS()                                                                      \
    do {                                                                                            \
        QString why;                                                                                \
        if (!sio_peers::harnessReady(&why))                                                         \
            GTEST_FAIL() << why.toStdString();                                                      \
    } while (false)
