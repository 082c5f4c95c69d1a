#pragma once
// What the answer machine's tests share: the core's roles and running question, room records,
// child widgets by object name.
#include "AnswerQuestionRecords.h"
#include "CAnswerMachineManager.h"
#include "CYqYavCore.h"
#include "CoreStateFixture.h"
#include "FormAnswerResult.h"
#include "Uifeatures.h"
#include "YqLessonWords.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QWidget>

#include <memory>

namespace quiztest {

enum class Role { Teacher, AiTutor, RecordingRoom, Student };

// The own user and the lesson for @p role; the running question is reset.
inline void setRole(Role role)
{
    CoreStateFixture::resetCore();
    CYqYavCore* core = CYqYavCore::instance();
    core->currentQuestion = CurrentQuestionInfo();
    core->loginInfo.selfInfo.userId = QStringLiteral("me");
    core->loginInfo.role = YqLessonWords::teacher();
    core->courseInfo.progress = YqLessonWords::inLesson();
    switch (role) {
    case Role::Teacher:
        core->loginInfo.selfInfo.role = YqLessonWords::teacher();
        break;
    case Role::AiTutor:
        core->loginInfo.selfInfo.role = YqLessonWords::tutor();
        core->courseInfo.playType = 1;
        break;
    case Role::RecordingRoom:
        core->loginInfo.selfInfo.role = YqLessonWords::teacher();
        core->courseInfo.courseMark = 4;
        core->courseInfo.grindingScenario = 4;
        break;
    case Role::Student:
        core->loginInfo.role = YqLessonWords::student();
        core->loginInfo.selfInfo.role = YqLessonWords::student();
        break;
    }
}

inline YqQuestion question(int index, const QStringList& options, const QStringList& normOptions)
{
    YqQuestion q;
    q.index = index;
    q.type = normOptions.size() > 1 ? QStringLiteral("MULTIPLE_CHOICE_QUESTION") : QStringLiteral("SINGLE_CHOICE_QUESTION");
    q.options = options;
    q.normOptions = normOptions;
    return q;
}

// The core's running question: "SINGLE" with one question A-D (B correct), or "COMPOUND" with
// @p count questions A-D (question i has the correct option A + i % 4).
inline void setQuestion(const QString& category, int seq, int count = 1, bool ended = false, bool published = false)
{
    CurrentQuestionInfo& current = CYqYavCore::instance()->currentQuestion;
    current = CurrentQuestionInfo();
    current.seq = seq;
    current.category = category;
    current.questionEnded = ended;
    current.questionPublished = published;
    const QStringList options{"A", "B", "C", "D"};
    if (category == QLatin1String("SINGLE")) {
        current.questionInfos << question(1, options, {"B"});
        return;
    }
    for (int i = 1; i <= count; ++i)
        current.questionInfos << question(i, options, {options.at(i % 4)});
}

inline StudentAnswerDetail student(const QString& userId, const QString& name, bool online = true,
                                   const QString& position = QString(), bool onVoice = false)
{
    StudentAnswerDetail detail;
    detail.answerInfo.userId = userId;
    detail.answerInfo.username = name;
    detail.answerInfo.duration = 75;
    detail.answerInfo.submitQuestionCount = 3;
    detail.answerInfo.individualCorrectRate = 67;
    detail.online = online;
    detail.position = position;
    detail.onRTVoice = onVoice;
    detail.correct = true;
    detail.resultOptions = QStringList{"B"};
    return detail;
}

// A page of @p rows students (page @p current of @p total).
inline QuestionResultPage page(int current, int total, int rows)
{
    QuestionResultPage result;
    result.currPageNum = current;
    result.totalPage = total;
    result.stuCount = 30;
    for (int i = 0; i < rows; ++i)
        result.questionStuResults << student(QStringLiteral("s%1").arg(i), QStringLiteral("Student %1").arg(i));
    return result;
}

template <typename T = QWidget>
T* child(const QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QLatin1String(name));
}

inline QString labelText(const QWidget* parent, const char* name)
{
    const QLabel* label = child<QLabel>(parent, name);
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Whether the widget shows when its window does (isVisible() needs a shown window).
inline bool shown(const QWidget* widget)
{
    return widget && widget->isVisibleTo(widget->window());
}

// What the answer-machine manager does on every showing of the result window.
inline void showFor(FormAnswerResult& window, YqGlobal::AnswerState state, bool show = true)
{
    window.resetUI();
    window.setAnswerState(state, true);
    if (show)
        window.show();
}

// The hub's answer-machine signals in the order they came, while this lives (panel-bar texts
// as the panels write them, with the title glyph).
struct HubRecorder {
    QStringList events;
    QList<QMetaObject::Connection> connections;
    HubRecorder()
    {
        Uifeatures* hub = Uifeatures::instance();
        connections << QObject::connect(hub, &Uifeatures::sigUpdateAnswerState,
                                        [this](YqGlobal::AnswerState s) { events << QStringLiteral("state %1").arg(int(s)); });
        connections << QObject::connect(hub, &Uifeatures::sigShowQuestionSetting, [this](bool show, QuestionCategory c) {
            events << QStringLiteral("setting %1 %2").arg(show).arg(int(c));
        });
        connections << QObject::connect(hub, &Uifeatures::sigShowAnswerResult, [this](bool show, YqGlobal::AnswerState s) {
            events << QStringLiteral("result %1 %2").arg(show).arg(int(s));
        });
        connections << QObject::connect(hub, &Uifeatures::sigShowAnswerPanel, [this](bool show, int number) {
            events << QStringLiteral("answer %1 %2").arg(show).arg(number);
        });
        connections << QObject::connect(hub, &Uifeatures::sigShowPublishPanel, [this](bool show, int number) {
            events << QStringLiteral("publish %1 %2").arg(show).arg(number);
        });
        connections << QObject::connect(hub, &Uifeatures::sigShowPanelBar, [this](bool show, PanelType type, const QString& text) {
            events << QStringLiteral("bar %1 %2 %3").arg(show).arg(int(type)).arg(text);
        });
    }
    ~HubRecorder()
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }
    HubRecorder(const HubRecorder&) = delete;
    HubRecorder& operator=(const HubRecorder&) = delete;
};

// The client's Chinese translation installed while the result lives; null when it is missing.
inline std::unique_ptr<QTranslator> installChinese()
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/res/language/zh.qm")) || !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

// The texts of pictures: the source texts, or the Chinese translation while this lives.
struct PictureLanguage {
    std::unique_ptr<QTranslator> translator;
    QString suffix; // of the picture names
    bool missing = false;
};

inline PictureLanguage pictureLanguage(bool chinese)
{
    PictureLanguage language;
    if (!chinese)
        return language;
    language.translator = installChinese();
    language.missing = !language.translator;
    language.suffix = QStringLiteral("-zh");
    return language;
}

// Every window of the answer-machine manager closed and deleted.
inline void closeAnswerWindows()
{
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    manager->clear();
    manager->closeAnswerPanel();
    manager->closePublishPanel();
    manager->closePanelBar();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A room window as the answer machine's windows and panels find it: plain, coloured, at @p area
// (global coordinates).
inline void dressRoom(QWidget* room, const QRect& area)
{
    room->setObjectName(QStringLiteral("room"));
    room->setStyleSheet(QStringLiteral("QWidget#room { background: #8A9BB0; }"));
    room->setAttribute(Qt::WA_StyledBackground);
    room->setGeometry(area);
}

} // namespace quiztest
