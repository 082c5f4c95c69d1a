// Crash-restore data: the lesson and sign-in state written when a lesson is entered.
#include "YavClientGlobal.h"

#include "CYqYavCore.h"
#include "ICredentialStore.h"
#include "YqMacBridget.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// The file starts with a tag and a format number so that a file of another program or of a
// later client is recognised and never half-applied.
constexpr quint32 kDumpMagic = 0x59514449; // "YQDI"
constexpr quint32 kDumpFormat = 1;

// The two secrets of the record live in the credential store, never in the file.
const QString kTokenItem = QStringLiteral("DumpInfoAccessToken");
const QString kLoginItem = QStringLiteral("DumpInfoLoginInfo");

struct DumpRecord {
    bool aiLessonNeedUpload = false;
    qint32 playType = 0;
    qint32 classType = 0;
    qint32 courseMark = 0;
    qint32 grindingScenario = 0;
    qint32 classId = 0;
    qint32 lessonId = 0;
    QString prodId;
    QString lessonName;
    QString lessonInfo;
    QString accessToken;
    QString uid;
    QString nickname;
    QString userType;
    QString roleName;
    QString loginInfo;
    QString mobile;
    QString accountNumber;
};

QDataStream& operator<<(QDataStream& out, const DumpRecord& r)
{
    return out << r.aiLessonNeedUpload << r.playType << r.classType << r.courseMark << r.grindingScenario
               << r.classId << r.lessonId << r.prodId << r.lessonName << r.lessonInfo << r.accessToken << r.uid
               << r.nickname << r.userType << r.roleName << r.loginInfo << r.mobile << r.accountNumber;
}

QDataStream& operator>>(QDataStream& in, DumpRecord& r)
{
    return in >> r.aiLessonNeedUpload >> r.playType >> r.classType >> r.courseMark >> r.grindingScenario
           >> r.classId >> r.lessonId >> r.prodId >> r.lessonName >> r.lessonInfo >> r.accessToken >> r.uid
           >> r.nickname >> r.userType >> r.roleName >> r.loginInfo >> r.mobile >> r.accountNumber;
}

QString readSecret(const QString& item)
{
    QString value;
    if (YqMacBridget::credentialStore()->readPassword(item, value) != ICredentialStore::ReadResult::Found)
        return QString();
    return value;
}

void dropBadFile(const QString& path, const char* why)
{
    qWarning().noquote() << QStringLiteral("shell: crash-restore file %1; not restored, removed").arg(QLatin1String(why));
    QFile::remove(path);
}

} // namespace

QString YavClientGlobal::getDumpInfoPath()
{
    const QString folder = CYqYavCore::instance()->getDataPath() + QStringLiteral("/userdata");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/") + QStringLiteral("dumpinfo.data");
}

void YavClientGlobal::serializedDumpInfo()
{
    const CYqYavCore* core = CYqYavCore::instance();
    const CourseInfo& course = core->courseInfo;
    const LoginInfo& login = core->loginInfo;
    DumpRecord record;
    record.aiLessonNeedUpload = course.aiLessonNeedUpload;
    record.playType = course.playType;
    record.classType = course.classType;
    record.courseMark = course.courseMark;
    record.grindingScenario = course.grindingScenario;
    record.classId = qint32(course.classId);
    record.lessonId = course.lessonId;
    record.prodId = course.prodId;
    record.lessonName = course.lessonName;
    record.lessonInfo = course.enterDovivavMessage;
    record.uid = login.selfInfo.userId;
    record.nickname = login.selfInfo.name;
    record.userType = login.selfInfo.role;
    record.roleName = login.selfInfo.roleName;
    record.mobile = login.mobile;
    record.accountNumber = login.accountNumber;
    // accessToken and loginInfo stay empty in the file.
    ICredentialStore* store = YqMacBridget::credentialStore();
    if (!store->writePassword(kTokenItem, login.accessToken) || !store->writePassword(kLoginItem, login.selfInfo.rawInfo))
        qWarning() << "shell: the credential store refused the crash-restore secrets";

    QSaveFile file(getDumpInfoPath());
    if (!file.open(QIODevice::WriteOnly))
        return;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_5_15);
    out << kDumpMagic << kDumpFormat << record;
    if (out.status() != QDataStream::Ok || !file.commit())
        qWarning() << "shell: the crash-restore file could not be written";
}

bool YavClientGlobal::loadDumpInfo(const QString& uid, const QString& accessToken, const QString& classId,
                                   const QString& lessonId)
{
    const QString path = getDumpInfoPath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 magic = 0;
    quint32 format = 0;
    in >> magic >> format;
    if (in.status() != QDataStream::Ok) {
        file.close();
        dropBadFile(path, "is truncated");
        return false;
    }
    if (magic != kDumpMagic) {
        file.close();
        dropBadFile(path, "is not ours");
        return false;
    }
    if (format != kDumpFormat) {
        file.close();
        dropBadFile(path, format > kDumpFormat ? "is of a later format" : "has an unknown format");
        return false;
    }
    DumpRecord record;
    in >> record;
    const bool complete = in.status() == QDataStream::Ok;
    const bool trailing = complete && !in.atEnd();
    file.close();
    if (!complete) {
        dropBadFile(path, "is truncated");
        return false;
    }
    if (trailing) {
        dropBadFile(path, "has trailing data");
        return false;
    }
    record.accessToken = readSecret(kTokenItem);
    record.loginInfo = readSecret(kLoginItem);

    // Without the credential store both tokens read empty: a lesson without a token is no restore.
    if (accessToken.isEmpty() || record.accessToken.isEmpty()) {
        qInfo() << "shell: no access token for the crash-restore record; a normal start";
        return false;
    }
    if (record.uid != uid || record.accessToken != accessToken || QString::number(record.classId) != classId
        || QString::number(record.lessonId) != lessonId)
        return false; // another user's or lesson's file stays until the next write or exit

    CYqYavCore* core = CYqYavCore::instance();
    CourseInfo& course = core->courseInfo;
    LoginInfo& login = core->loginInfo;
    course.aiLessonNeedUpload = record.aiLessonNeedUpload;
    course.playType = record.playType;
    course.classType = record.classType;
    course.courseMark = record.courseMark;
    course.grindingScenario = record.grindingScenario;
    course.classId = quint32(record.classId);
    course.lessonId = record.lessonId;
    course.prodId = record.prodId;
    course.lessonName = record.lessonName;
    course.enterDovivavMessage = record.lessonInfo;
    login.accessToken = record.accessToken;
    login.selfInfo.userId = record.uid;
    login.selfInfo.name = record.nickname;
    login.selfInfo.role = record.userType;
    login.selfInfo.roleName = record.roleName;
    login.selfInfo.rawInfo = record.loginInfo;
    login.mobile = record.mobile;
    login.accountNumber = record.accountNumber;
    return true;
}

void YavClientGlobal::removeDumpInfo()
{
    QFile::remove(getDumpInfoPath());
    ICredentialStore* store = YqMacBridget::credentialStore();
    store->removePassword(kTokenItem);
    store->removePassword(kLoginItem);
}
