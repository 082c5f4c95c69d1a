#pragma once

#include <QMetaType>

// Enumerations shared by every library of the client.
namespace YqGlobal {

enum MediaType {
    MediaCamera = 1,
    MediaMicrophone = 2,
    MediaSpeaker = 4,
    MediaTrack = 6,
};

// Values are added by the media library that defines them; the fixed type makes every action
// number (0 to 19) a valid value.
enum MediaAction : int {
};

// What a subscription covers: a user's video, audio or both, or the class holder's stream.
enum SubscribeType : int {
    SubscribeVideo = 1,
    SubscribeAudio = 2,
    SubscribeAudioVideo = 3,
    SubscribeHolder = 4,
};

// A fixed type: levels the engine reports outside the known ones are still values, checked by
// their readers.
enum NetworkState : int {
    NetworkNone = 0,
    NetworkBad = 1,
    NetworkFine = 2,
    NetworkGreat = 3,
};

// A fixed type: every int is a value of it. Numbers read from settings are still checked against
// this range before they are cast.
enum ThemeColor : int {
    ThemeDefault = 0,
    ThemePink = 1,
    ThemeBlue = 2,
    ThemePurple = 3,
    ThemeGroup = 4,
    ThemeSkin = 5,
};

// The answer machine's state; the tool bars treat 3 to 6 alike (results available).
enum AnswerState {
    AnswerHide = 0,          // hide the result window
    AnswerIdle = 1,          // no question
    AnswerAnswering = 2,
    AnswerEnded = 3,
    AnswerEndedRestored = 4, // an ended question found on entering the class
    AnswerPublished = 5,     // the correct answer is shown to the students
    AnswerHidden = 6,        // the correct answer is hidden again
    AnswerDiscard = 8,       // close the result window and delete it
};

// The class ranking shown; also the status of a ranking result.
enum SortListType {
    SortListGroup = 0,     // groups of the lesson
    SortListSelfClazz = 1, // own class
    SortListAllClazz = 2,  // all classes
};

enum OperationControlType {
    OperationGeneral = 0,
    OperationStudentList = 1,
    OperationStudentGroup = 2,
    OperationStudentItem = 3,
    OperationRealTimeVoice = 4,
};

} // namespace YqGlobal

Q_DECLARE_METATYPE(YqGlobal::MediaType)
Q_DECLARE_METATYPE(YqGlobal::NetworkState)
Q_DECLARE_METATYPE(YqGlobal::SubscribeType)
Q_DECLARE_METATYPE(YqGlobal::AnswerState)
