/*
 * Bounds the length of an event's caller-given texts, leaving short ones untouched.
 */
#include "TrackEvent.h"

QString TrackEvent::limitedText(const QString& text)
{
    if (text.size() <= kMaxTextLength)
        return text;
    int length = kMaxTextLength;
    // With a pair at indexes 4095 and 4096, the cut moves back to 4095 units and the whole pair
    // goes.
    if (text.at(length - 1).isHighSurrogate() && text.at(length).isLowSurrogate())
        --length;
    return text.left(length);
}

void TrackEvent::limitTexts()
{
    for (QString* text : {&eid, &eventLargeType, &yavBizType, &lessonId, &classId, &parentEventId,
                          &eventParam, &extentionKey, &extentionValue}) {
        if (text->size() > kMaxTextLength)
            *text = limitedText(*text);
    }
    bool tooLong = false;
    for (auto it = params.cbegin(); it != params.cend() && !tooLong; ++it)
        tooLong = it.key().size() > kMaxTextLength || it.value().size() > kMaxTextLength;
    if (!tooLong)
        return;
    // Keys that become equal once cut share one entry, holding the value of the last in key order.
    QMap<QString, QString> cut;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        cut.insert(limitedText(it.key()), limitedText(it.value()));
    params = cut;
}
