#pragma once
// The developer's self-test of the classroom window, reached only with the test-login switch on:
// each step drives one window feature once with made-up data, without a room server (step 13 is
// an HTTP request). It verifies and reports nothing. Its URLs and paths are placeholders.
#include <QObject>
#include <QString>

class CDovivavMainWindow;

class CMainProcessTest : public QObject
{
public:
    explicit CMainProcessTest(CDovivavMainWindow* window);

    // One step, 0 to 19; any other value does nothing.
    void test(int step);

    void testMainProcess();
    void testUserOnTabelAndWall();
    void testLessonStateChange();
    void testCoveredMsgWidget();
    void testUpdateStudentGroup();
    void testCreateRealTimeVoiceWidget();
    void testAiLesson();
    void testGetAiRecordFileTime();
    void testStartAiLessonRecord();
    void testGlobalToastMsg();
    void testOpenMediaInClassRoomRes();
    void testUpdateReputations();
    void testPraise();
    void tesetCoursewareWidget();
    void tesetPKWidget();
    void testPlayer();
    void testAutoTest();

    // The placeholders the steps use.
    static QString avatarUrl(int which); // 0 or 1
    static QString coursewarePageUrl();
    static QString coursewareVideoUrl();
    static QString aiLessonVideoUrl();
    static QString recordedFilePath();
    static QString recordIniPath();

private:
    CDovivavMainWindow* m_window;
};
