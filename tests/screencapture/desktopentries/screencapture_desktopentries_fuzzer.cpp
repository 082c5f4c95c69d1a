// Arbitrary bytes as a desktop entry file, read under the locale named by the first byte, and
// its Exec value expanded. No crash; an accepted entry has a name and an Exec value, a folder
// holding it lists it, and each of its categories finds it.
#include "desktopfileparser.h"
#include "fuzz_application.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<DesktopFileParser> parsers[3];

    Fixture()
    {
        const char* locales[] = {"C", "de_DE", "zh_CN"};
        for (int i = 0; i < 3; ++i) {
            QLocale::setDefault(QLocale(QString::fromLatin1(locales[i])));
            parsers[i] = std::make_unique<DesktopFileParser>();
        }
        QLocale::setDefault(QLocale::c());
        if (!dir.isValid())
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fixture& f = fuzzsupport::fixture<QGuiApplication, Fixture>("screencapture_desktopentries_fuzzer");
    if (!data || size == 0)
        return 0;
    const QString path = f.dir.filePath(QStringLiteral("app.desktop"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data) + 1, qint64(size) - 1);
    }
    const DesktopFileParser& parser = *f.parsers[data[0] % 3];
    bool ok = false;
    const DesktopAppData app = parser.parseDesktopFile(path, ok);
    if (ok && (app.name.isEmpty() || app.exec.isEmpty()))
        std::abort();
    expandDesktopExec(app.exec, QStringLiteral("/tmp/shot.png"), QStringLiteral("camera"), app.name);
    const QString whole = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, int(size) - 1);
    expandDesktopExec(whole, QString(), QString(), QString());

    // The folder, read under the C locale, holds the entry exactly when that locale's parser takes it.
    bool okInC = false;
    const DesktopAppData appInC = f.parsers[0]->parseDesktopFile(path, okInC);
    DesktopFileParser folder;
    const int added = folder.processDirectory(QDir(f.dir.path()));
    if (added != (okInC ? 1 : 0))
        std::abort();
    if (okInC) {
        for (const QString& category : appInC.categories) {
            if (folder.getAppsByCategory(category).size() != 1
                || folder.getAppsByCategory(QStringList{category}).value(category).size() != 1)
                std::abort();
        }
    }
    return 0;
}
