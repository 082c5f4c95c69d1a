// The class recording profile across recording-room and ordinary lessons.
#include "ClassRecordProfile.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using YqLobby::writeClassRecordProfile;

// Writes the recording profile to an INI file in a temporary folder and reads it back with
// QSettings. A recording-room lesson fills the file and keeps values already changed there; an
// ordinary one resets record_class_type in a file that exists and creates none otherwise.
class RecordProfileTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("obsrecord_class.ini")); }

private slots:
    // No file at the start of each test, so the first write shows the defaults.
    void init() { QFile::remove(path()); }

    void recordingRoomFillsAndKeeps()
    {
        writeClassRecordProfile(path(), true);
        {
            QSettings s(path(), QSettings::IniFormat);
            QCOMPARE(s.allKeys().size(), 13);
            QCOMPARE(s.value("AppConfig/record_class_type").toInt(), 1);
            QCOMPARE(s.value("AppConfig/fps").toInt(), 15);
            QCOMPARE(s.value("Profile_Default/rate_control").toString(), QString("VBR"));
            QCOMPARE(s.value("Profile_Default/use_bufsize").toString(), QString("false"));
            // Saved when s is destroyed at the end of this block, in time for the next write to
            // find 30 in place of the default 15.
            s.setValue("AppConfig/fps", 30);
        }
        writeClassRecordProfile(path(), true);
        QSettings s(path(), QSettings::IniFormat);
        QCOMPARE(s.value("AppConfig/fps").toInt(), 30);
        QCOMPARE(s.allKeys().size(), 13);
    }

    void ordinaryLessonAfterRecordingRoom()
    {
        writeClassRecordProfile(path(), true);
        {
            QSettings s(path(), QSettings::IniFormat);
            s.setValue("AppConfig/max_outputcy", 720);
        }
        writeClassRecordProfile(path(), false);
        QSettings s(path(), QSettings::IniFormat);
        QCOMPARE(s.value("AppConfig/record_class_type").toInt(), 0);
        QCOMPARE(s.value("AppConfig/max_outputcy").toInt(), 720);
        QCOMPARE(s.value("Profile_Default/preset").toString(), QString("veryfast"));
        // Still 13 keys after the second write: it changed record_class_type from 1 to 0 and added
        // nothing.
        QCOMPARE(s.allKeys().size(), 13);
    }

    void ordinaryLessonCreatesNoFile()
    {
        writeClassRecordProfile(path(), false);
        QVERIFY(!QFile::exists(path()));
    }
};

QTEST_GUILESS_MAIN(RecordProfileTest)
#include "lobby_recordprofile_test.moc"
