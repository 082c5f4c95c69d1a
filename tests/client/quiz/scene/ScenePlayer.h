/*
 * Checks a scene file and plays it against the scripted room server. faults() goes through the raw
 * file and gathers what is wrong as texts; steps() then hands the steps over as plain objects,
 * without checking again. play() walks them in order: pauses and waits run in this process with
 * the event loop turning, while the other steps become one text line through commandLine() and go
 * to the server. The functions share no state of their own; what links a wait to the steps before
 * it is the server's growing list of reports. Run faults() first, because kindOf() and
 * commandLine() expect one known kind in a step.
 */
#pragma once
// A scene of the lesson road's scripted teacher, as these tests read and play it: a file
// NN-name.json holding {"scene": name, "for": [roles], "steps": [...]}; a step is one room-server
// command as an object ({"answer": N, "args": [...]}, {"never": N}, {"emit": N, "args": [...]},
// {"relay": N, "event": E, "args": [...]}, {"late": N, "ms": M, "args": [...]}, {"quiz": SEQ}), a
// pause {"wait": ms} or {"waitFor": N, "timeoutMs": t} (the client's next request N, 30000 ms by
// default; a time-out ends the scene). "$self", "$teacher" and "$now" in args are filled in.
#include "WireWaits.h"
#include "sio_peer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace scene {

// A new kind needs more than its name here: without an entry in the table of allowed members in
// faults(), each of its other members is reported as unknown, and commandLine() needs a form for
// it unless play() handles it itself.
inline const QStringList& kinds()
{
    static const QStringList all{"answer", "never", "emit", "relay", "late", "quiz", "wait", "waitFor"};
    return all;
}

// QJsonDocument holds an array or an object at its top, so the value is wrapped in an array and
// the two brackets are cut off again: the string B becomes ["B"] and then "B", quotes included.
inline QString compact(const QJsonValue& value)
{
    QJsonArray wrapped{value};
    return QString::fromUtf8(QJsonDocument(wrapped).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// With two kinds in one step the order of kinds() would decide; faults() refuses such a step.
// Empty when the step has no known kind.
inline QString kindOf(const QJsonObject& step)
{
    for (const QString& kind : kinds()) {
        if (step.contains(kind))
            return kind;
    }
    return QString();
}

// Why a question set of a "start_question" or "publish_question_answer" cannot be played.
inline QString setFault(const QJsonObject& set)
{
    // toInt() gives 0 for a missing or non-numeric seq, so one comparison covers those too.
    if (set.value("seq").toInt() <= 0)
        return QStringLiteral("no seq above 0");
    const QString category = set.value("category").toString();
    if (category != QLatin1String("SINGLE") && category != QLatin1String("COMPOUND"))
        return QStringLiteral("category %1").arg(category);
    const QJsonArray questions = set.value("questionInfos").toArray();
    // A SINGLE set has exactly one question, a COMPOUND set two to ten.
    const int most = category == QLatin1String("SINGLE") ? 1 : 10;
    if (questions.isEmpty() || questions.size() > most || (category == QLatin1String("COMPOUND") && questions.size() < 2))
        return QStringLiteral("%1 questions in a %2 set").arg(questions.size()).arg(category);
    // A missing questionCount reads as 0 and is caught here as well, since the list is known not
    // to be empty.
    if (set.value("questionCount").toInt() != questions.size())
        return QStringLiteral("questionCount is not the number of questions");
    // Indexes count from 1 without gaps in the order of the list: the question at position 0 must
    // say 1.
    for (int i = 0; i < questions.size(); ++i) {
        const QJsonObject q = questions.at(i).toObject();
        const QStringList options = q.value("options").toVariant().toStringList();
        const QStringList norm = q.value("normOptions").toVariant().toStringList();
        if (q.value("index").toInt() != i + 1)
            return QStringLiteral("question %1 has index %2").arg(i + 1).arg(q.value("index").toInt());
        if (options.size() < 2 || options.size() > 8)
            return QStringLiteral("question %1 has %2 options").arg(i + 1).arg(options.size());
        if (norm.isEmpty())
            return QStringLiteral("question %1 has no correct option").arg(i + 1);
        for (const QString& o : norm) {
            if (!options.contains(o))
                return QStringLiteral("question %1: correct option %2 is not an option").arg(i + 1).arg(o);
        }
        // The type follows from the number of correct options: B alone makes a single choice, B
        // and D a multiple choice, whatever the category of the set.
        const QString type = norm.size() > 1 ? QStringLiteral("MULTIPLE_CHOICE_QUESTION") : QStringLiteral("SINGLE_CHOICE_QUESTION");
        if (q.value("type").toString() != type)
            return QStringLiteral("question %1 is %2, its correct options make it %3").arg(i + 1).arg(q.value("type").toString(), type);
    }
    return QString();
}

// What is wrong with a scene, one text per fault naming its step (empty when nothing).
inline QStringList faults(const QJsonObject& file)
{
    // Faults are collected rather than ending the check at the first, so one run shows all that a
    // file's author has to change.
    QStringList found;
    static const QSet<QString> roles{"STUDENT", "TEACHER", "TUTOR"};
    for (const QString& key : file.keys()) {
        if (key != QLatin1String("scene") && key != QLatin1String("for") && key != QLatin1String("steps"))
            found << QStringLiteral("unknown member %1").arg(key);
    }
    if (file.value("scene").toString().isEmpty())
        found << QStringLiteral("no scene name");
    QSet<QString> sceneRoles;
    for (const QJsonValue& role : file.value("for").toArray()) {
        // An unknown role still goes into the set below, so a scene whose one role is misspelt
        // gets this fault and not "no roles" on top.
        if (!roles.contains(role.toString()))
            found << QStringLiteral("unknown role %1").arg(compact(role));
        sceneRoles.insert(role.toString());
    }
    if (sceneRoles.isEmpty())
        found << QStringLiteral("no roles");
    const QJsonArray steps = file.value("steps").toArray();
    if (steps.isEmpty())
        found << QStringLiteral("no steps");
    for (int i = 0; i < steps.size(); ++i) {
        const QString where = QStringLiteral("step %1: ").arg(i + 1);
        if (!steps.at(i).isObject()) {
            found << where + QStringLiteral("not an object");
            continue;
        }
        const QJsonObject step = steps.at(i).toObject();
        // The kind decides how the rest of the step is read, so a step with none or several gets
        // this one fault and the further checks are skipped.
        QStringList own;
        for (const QString& kind : kinds()) {
            if (step.contains(kind))
                own << kind;
        }
        if (own.size() != 1) {
            found << where + QStringLiteral("%1 kinds (%2)").arg(own.size()).arg(own.join(','));
            continue;
        }
        const QString kind = own.first();
        // The members a step may have besides its kind. A step with "for" is refused: roles belong
        // to the whole scene.
        static const QMap<QString, QStringList> allowed{
            {"answer", {"args"}}, {"never", {}}, {"emit", {"args"}}, {"relay", {"event", "args"}},
            {"late", {"ms", "args"}}, {"quiz", {}}, {"wait", {}}, {"waitFor", {"timeoutMs"}}};
        for (const QString& key : step.keys()) {
            if (key != kind && !allowed.value(kind).contains(key))
                found << where + QStringLiteral("unknown member %1").arg(key);
        }
        const QJsonValue value = step.value(kind);
        // commandLine() parts its fields with blanks, so a name like "a b" would read as two
        // fields.
        const bool named = value.isString() && !value.toString().isEmpty() && !value.toString().contains(QLatin1Char(' '));
        // A quiz needs a number above 0, a wait a number from 0 on, and the other kinds a name.
        if (kind == QLatin1String("quiz") ? !(value.isDouble() && value.toInt() > 0)
                                          : kind == QLatin1String("wait") ? !(value.isDouble() && value.toInt() >= 0) : !named)
            found << where + QStringLiteral("bad %1 %2").arg(kind, compact(value));
        const bool needsArgs = QStringList{"answer", "emit", "relay", "late"}.contains(kind);
        if ((needsArgs && !step.value("args").isArray()) || (step.contains("args") && !step.value("args").isArray()))
            found << where + QStringLiteral("args must be an array");
        if (kind == QLatin1String("relay") && step.value("event").toString().isEmpty())
            found << where + QStringLiteral("relay without an event");
        if (kind == QLatin1String("late") && !(step.value("ms").isDouble() && step.value("ms").toInt() >= 0))
            found << where + QStringLiteral("late without ms");
        // The member may be left out, and play() then takes its default; a given 0 is refused, as
        // it would leave no time to wait.
        if (step.contains("timeoutMs") && !(step.value("timeoutMs").isDouble() && step.value("timeoutMs").toInt() > 0))
            found << where + QStringLiteral("bad timeoutMs");
        const QString event = value.toString();
        // These two events carry a whole question set as their first argument. With empty args the
        // set reads as an empty object and fails on its seq.
        if (kind == QLatin1String("emit") && (event == QLatin1String("start_question") || event == QLatin1String("publish_question_answer"))) {
            const QString fault = setFault(step.value("args").toArray().at(0).toObject());
            if (!fault.isEmpty())
                found << where + event + QStringLiteral(": ") + fault;
        }
    }
    return found;
}

// An entry that is not an object becomes an empty one, so positions stay those that faults()
// names.
inline QList<QJsonObject> steps(const QJsonObject& file)
{
    QList<QJsonObject> all;
    for (const QJsonValue& value : file.value("steps").toArray())
        all << value.toObject();
    return all;
}

// Walks arrays and objects down to their strings. A placeholder must be the whole string: "$self"
// is replaced, "to $self" and object keys stay. The time is taken when the step is sent, not when
// the file is loaded.
inline QJsonValue filled(const QJsonValue& value, const QString& self)
{
    if (value.isString()) {
        if (value.toString() == QLatin1String("$self"))
            return self;
        if (value.toString() == QLatin1String("$teacher"))
            return QStringLiteral("teacher");
        if (value.toString() == QLatin1String("$now"))
            return double(QDateTime::currentMSecsSinceEpoch());
        return value;
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray())
            out << filled(v, self);
        return out;
    }
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(it.key(), filled(it.value(), self));
        return out;
    }
    return value;
}

// The room-server command line of a command step.
inline QString commandLine(const QJsonObject& step, const QString& self)
{
    const QString kind = kindOf(step);
    // Compact JSON has no line breaks, which keeps the command on one line.
    const QString args = QString::fromUtf8(QJsonDocument(filled(step.value("args"), self).toArray()).toJson(QJsonDocument::Compact));
    // A quiz has a number as its value, and toString() would turn that into an empty text.
    const QString name = kind == QLatin1String("quiz") ? QString::number(step.value("quiz").toInt()) : step.value(kind).toString();
    if (kind == QLatin1String("never"))
        return QStringLiteral("never %1").arg(name);
    if (kind == QLatin1String("relay"))
        return QStringLiteral("relay %1 %2 %3").arg(name, step.value("event").toString(), args);
    if (kind == QLatin1String("late"))
        return QStringLiteral("late %1 %2 %3").arg(name).arg(step.value("ms").toInt()).arg(args);
    // {"quiz": 940} becomes "quiz 940".
    if (kind == QLatin1String("quiz"))
        return QStringLiteral("quiz %1").arg(name);
    // Left for answer and emit: {"emit": "end_question", "args": [950]} becomes "emit end_question
    // [950]".
    return QStringLiteral("%1 %2 %3").arg(kind, name, args);
}

// Plays the scene; pauses (but none below a second) and time-outs take @p scale times as long. @p beforeStep runs before
// each step (the test acts there). An emit goes to the room (its one client in these tests).
// False, with the reason, when the scene ended early.
inline bool play(sio_peers::NodePeer& server, const QJsonObject& file, const QString& self, double scale,
                 const std::function<void(const QJsonObject&)>& beforeStep, QString* why)
{
    for (const QJsonObject& step : steps(file)) {
        // Counted before beforeStep, so that a request which the test's own action sets off there
        // still counts for a waitFor. Requests reported during earlier steps do not.
        const size_t from = server.reports().size();
        beforeStep(step);
        const QString kind = kindOf(step);
        if (kind == QLatin1String("wait")) {
            // Shortened, but never below a second, what a loaded machine may need for an answer.
            const int wait = step.value("wait").toInt();
            // At a scale of 0.05 a wait of 60000 takes 3000 ms; one of 3000 would take 150 and is
            // raised to 1000; one of 500 stays at 500, as a pause is not made longer than written.
            const double shortened = std::max(wait * scale, double(std::min(wait, 1000)));
            QElapsedTimer clock;
            clock.start();
            // Events are pumped instead of sleeping, because the client under test lives in this
            // thread and has to go on working during the pause.
            while (clock.elapsed() < shortened)
                reqtest::pumpEvents();
            continue;
        }
        if (kind == QLatin1String("waitFor")) {
            const QString name = step.value("waitFor").toString();
            // No lower limit here: the default of 30000 ms shrinks to 1500 at a scale of 0.05.
            const int timeout = int(step.value("timeoutMs").toInt(30000) * scale);
            const bool seen = reqtest::waitUntil([&server, from, &name] {
                const std::vector<QJsonObject> reports = server.reports();
                for (size_t i = from; i < reports.size(); ++i) {
                    if (reports[i].value("event").toString() == QLatin1String("request") && reports[i].value("name").toString() == name)
                        return true;
                }
                return false;
            }, timeout);
            // The reason is written without a null check, so callers must pass a string.
            if (!seen) {
                *why = QStringLiteral("no %1 within %2 ms").arg(name).arg(timeout);
                return false;
            }
            continue;
        }
        const QString line = commandLine(step, self);
        if (!reqtest::scriptServer(server, line)) {
            *why = QStringLiteral("the server did not take: ") + line;
            return false;
        }
    }
    return true;
}

} // namespace scene
