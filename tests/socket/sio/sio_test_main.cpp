// GoogleTest main with a Qt core application, for tests that drive node peers through QProcess.
#include "sio_peer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Without node or the installed harness no test can run: the whole program fails with the
// reason before the first test, instead of each test running on without its server.
class HarnessEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        QString why;
        if (!sio_peers::harnessReady(&why))
            GTEST_FAIL() << "test peer missing: " << why.toStdString();
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new HarnessEnvironment);
    return RUN_ALL_TESTS();
}
