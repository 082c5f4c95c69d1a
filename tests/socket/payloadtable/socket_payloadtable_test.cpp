// Every code of SignalEventType.h has a row in the payload table; a record of each row is taken
// over and freed with its own type (the sanitizer run checks that nothing leaks or is freed
// wrongly); the facade sends no payload whose type is not its code's record.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "SocketPayloadTable.h"
#include "logcapture/YqLogCapture.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <set>

Q_DECLARE_METATYPE(void*)

namespace {

// The codes the header declares, read from its text as a reader of the protocol sees them.
QMap<int, QString> declaredCodes()
{
    QFile header(QStringLiteral(YQ_SIGNAL_EVENT_TYPE_HEADER));
    if (!header.open(QIODevice::ReadOnly))
        return {};
    QMap<int, QString> codes;
    // MultilineOption makes ^ match at the start of each line and not only at the start of the
    // text.
    const QRegularExpression row(QStringLiteral("^\\s*(SE_[A-Z0-9_]+)\\s*=\\s*(\\d+),"),
                                 QRegularExpression::MultilineOption);
    auto it = row.globalMatch(QString::fromUtf8(header.readAll()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        codes.insert(m.captured(2).toInt(), m.captured(1));
    }
    return codes;
}

// A fresh record of the row's type, filled where the type owns more, taken over by adopt().
struct MakeAndAdopt {
    int code;
    // Tells the caller which overload ran. It is a pointer because the call operators are const
    // and so can't change a plain member.
    bool* made;
    // For a row with a record both templates fit, and the compiler picks this one as the more
    // specialised. Rows with another tag go to the second and get an empty owner.
    template <typename T>
    SocketPayload operator()(socketpayload::Record<T>) const
    {
        *made = true;
        T* record = new T();
        fill(record);
        // From here the returned owner frees the record, so it must come from new and must not be
        // deleted here.
        return socketpayload::adopt(code, record);
    }
    template <typename Tag>
    SocketPayload operator()(Tag) const
    {
        return SocketPayload();
    }

    // Fallback for types without nested pointers. The plain overloads below win for their own
    // types, as a non-template is preferred on an equal match.
    template <typename T>
    static void fill(T*)
    {
    }
    // The users hang two levels down, page to group to user, so deleting only the page would leak
    // them and the sanitizer run would tell.
    static void fill(StudentPage* page)
    {
        StudentGroup group;
        group.students << new YqUserInfo() << new YqUserInfo();
        page->studentGroups << group;
    }
    static void fill(StudentGroup* group) { group->students << new YqUserInfo(); }
    static void fill(QList<LecturerInfo*>* list) { *list << new LecturerInfo() << new LecturerInfo(); }
    // Both lists are themselves allocated and held by pointer, so freeing the record has to free
    // them too.
    static void fill(rankData* data)
    {
        data->groupList = new QList<pkGroupInfo>({pkGroupInfo()});
        data->userList = new QList<userGroupInfo>({userGroupInfo()});
    }
    // Fills both places where this type holds users, the list of groups and the single selected
    // group.
    static void fill(GroupAllocateStatusInfo* info)
    {
        StudentGroup group;
        group.students << new YqUserInfo();
        info->allocatedStudentGroups << group;
        info->selectedStudentGroup.students << new YqUserInfo();
    }
};

} // namespace

class SocketPayloadTableTest : public QObject
{
    Q_OBJECT
private slots:
    void everyDeclaredCodeHasARow();
    void numbersThatAreNoCodesHaveNone();
    void eachRecordIsTakenOverAndFreedByItsType();
    void borrowingAnotherTypeGivesNull();
    void nullAndRecordlessPayloadsGiveEmptyOwners();
    void facadeSendsOnlyItsCodesRecord_data();
    void facadeSendsOnlyItsCodesRecord();
};

void SocketPayloadTableTest::everyDeclaredCodeHasARow()
{
    const QMap<int, QString> codes = declaredCodes();
    // Without this an unread header would let the loop below pass over no codes at all.
    QVERIFY2(codes.size() > 200, "the header was not read");
    QCOMPARE(codes.firstKey(), int(SE_GENERIC_ERROR));
    QCOMPARE(codes.lastKey(), int(SE_PKGROUP_RANK_ACK));
    for (auto it = codes.cbegin(); it != codes.cend(); ++it)
        QVERIFY2(socketpayload::isCode(it.key()), qPrintable(it.value()));
}

void SocketPayloadTableTest::numbersThatAreNoCodesHaveNone()
{
    const QMap<int, QString> codes = declaredCodes();
    // Covers negative numbers, any gaps between the codes and numbers near the end of the table.
    for (int n = -2; n <= 300; ++n) {
        if (codes.contains(n))
            continue;
        QVERIFY2(!socketpayload::isCode(n), qPrintable(QString::number(n)));
        QVERIFY(!socketpayload::recordType(n));
    }
}

void SocketPayloadTableTest::eachRecordIsTakenOverAndFreedByItsType()
{
    int withRecord = 0;
    for (int code : declaredCodes().keys()) {
        // Reset for each code, so a row without a record can't inherit the answer of the one
        // before.
        bool made = false;
        SocketPayload owner = socketpayload::forCode(code, MakeAndAdopt{code, &made});
        if (!made) {
            QVERIFY2(!socketpayload::recordType(code), qPrintable(QString::number(code)));
            continue;
        }
        ++withRecord;
        QVERIFY2(owner, qPrintable(QString::number(code)));
        QVERIFY(owner.type());
        // The owner must carry the type that the table names for this code, as that type decides
        // how the record is freed.
        QCOMPARE(QString::fromLatin1(owner.type()->name()), QString::fromLatin1(socketpayload::recordType(code)->name()));
        // Goes out of scope here: freed through the record's own traits.
    }
    // Guards against a table that claims no records, for which the loop would pass without freeing
    // anything.
    QVERIFY(withRecord > 100);
}

void SocketPayloadTableTest::borrowingAnotherTypeGivesNull()
{
    SocketPayload owner = socketpayload::adopt(SE_ON_TABLE_EVENT, new TableWallInfo());
    QVERIFY(owner.as<TableWallInfo>());
    QVERIFY(!owner.as<MediaInfo>());
    // A release under the wrong type must give null and leave the record with its owner; the next
    // line checks that nothing was lost.
    QVERIFY(!owner.releaseAs<MediaInfo>());
    QVERIFY(owner);
    // The right type hands the record over. The unique_ptr now frees it, and the owner is left
    // with neither record nor type, so it is freed once.
    std::unique_ptr<TableWallInfo> taken(owner.releaseAs<TableWallInfo>());
    QVERIFY(taken);
    QVERIFY(!owner);
    QVERIFY(!owner.type());
}

void SocketPayloadTableTest::nullAndRecordlessPayloadsGiveEmptyOwners()
{
    QVERIFY(!socketpayload::adopt(SE_ON_TABLE_EVENT, nullptr));
    QVERIFY(!socketpayload::adopt(SE_PKGROUP_RANK_ACK, nullptr));
    // A facade-owned record is never taken by a receiver of sigSignalResponse.
    RedPacketsInfo facadeOwned;
    // This record lives on the stack, so an owner that accepted it would later free memory that
    // never came from new.
    QVERIFY(!socketpayload::adopt(SE_RED_PACKET_LIST_ACK, &facadeOwned));
    QVERIFY(!socketpayload::recordType(SE_RED_PACKET_LIST_ACK));
}

void SocketPayloadTableTest::facadeSendsOnlyItsCodesRecord_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("rightType");
    QTest::newRow("user record for a user event") << int(SE_USER_CONNECT_EVENT) << true;
    QTest::newRow("media record for a user event") << int(SE_USER_CONNECT_EVENT) << false;
    // The code exists but its row names no record, so whatever type is passed must be held back.
    QTest::newRow("a record for a code without one") << int(SE_SOCKET_OPEN) << false;
}

void SocketPayloadTableTest::facadeSendsOnlyItsCodesRecord()
{
    QFETCH(int, code);
    QFETCH(bool, rightType);
    QList<std::pair<int, bool>> received;
    const QMetaObject::Connection connection = connect(
        CSocketControl::instance(), &CSocketControl::sigSignalResponse, this,
        [&received](SignalEventType c, QString, int, void* payload) {
            // Take it over as a real receiver does, so the test frees what arrives.
            const SocketPayload owner = socketpayload::adopt(c, payload);
            // The flag says whether a user record arrived. It is false both for a null payload and
            // for another type.
            received.append({int(c), owner.as<YqUserInfo>() != nullptr});
        });
    // Created before the send, so that a warning logged during emitResponse() is captured.
    YqLogCapture log;
    if (rightType)
        CSocketControlImpl::emitResponse(SignalEventType(code), QString(), 0, new YqUserInfo());
    else
        CSocketControlImpl::emitResponse(SignalEventType(code), QString(), 0, new MediaInfo());
    // The signal must arrive in the mismatched rows too: only the payload is dropped, not the
    // code.
    QTRY_COMPARE(received.size(), 1);
    disconnect(connection);
    QCOMPARE(received.first().first, code);
    QCOMPARE(received.first().second, rightType);
    // The warning must appear in exactly the rows where the payload was held back.
    QCOMPARE(log.anyContains(QStringLiteral("carries a record of another type")), !rightType);
}

QTEST_GUILESS_MAIN(SocketPayloadTableTest)
#include "socket_payloadtable_test.moc"
