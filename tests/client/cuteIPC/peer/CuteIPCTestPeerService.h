/*
 * Returns echoed arguments unchanged, so a caller can compare what it sent with what came back.
 * The overloads share one name and are told apart by argument type alone. Two members keep state
 * between calls: an integer that each store overwrites and a list of texts that only grows. Their
 * getters let a client see the effect of a call or signal that returns nothing, while the emit
 * slots make the object raise its signals on request.
 */
#pragma once

#include "CuteIPCService.h"
#include "CuteIPCTestTypes.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

// The served object of the peer process: one echo per argument type, calls that misbehave, and
// signals to relay.
class CuteIPCTestPeerService : public CuteIPCService
{
    Q_OBJECT
public:
    using CuteIPCService::CuteIPCService;

    Q_INVOKABLE int echo(int value) { return value; }
    Q_INVOKABLE double echo(double value) { return value; }
    Q_INVOKABLE bool echo(bool value) { return value; }
    Q_INVOKABLE QString echo(const QString &value) { return value; }
    Q_INVOKABLE QByteArray echo(const QByteArray &value) { return value; }
    Q_INVOKABLE QStringList echo(const QStringList &value) { return value; }
    Q_INVOKABLE QVariantMap echo(const QVariantMap &value) { return value; }
    Q_INVOKABLE QDateTime echo(const QDateTime &value) { return value; }
    Q_INVOKABLE QImage echo(const QImage &value) { return value; }
    Q_INVOKABLE QList<QImage> echo(const QList<QImage> &value) { return value; }
    Q_INVOKABLE QVector<QImage> echo(const QVector<QImage> &value) { return value; }
    // moc records the typedef as written, which is also the name Q_DECLARE_METATYPE gives this
    // type.
    Q_INVOKABLE CuteIPCTestImageStack echo(const CuteIPCTestImageStack &value) { return value; }
    // Spelled out: a remote call names the type as the meta-type system does.
    Q_INVOKABLE QLinkedList<QImage> echo(const QLinkedList<QImage> &value) { return value; }

    Q_INVOKABLE int add(int a, int b) { return a + b; }
    // Ten arguments fill all the slots of a QMetaObject::invokeMethod call made with generic
    // arguments.
    Q_INVOKABLE int sumTen(int a0, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9)
    {
        return a0 + a1 + a2 + a3 + a4 + a5 + a6 + a7 + a8 + a9;
    }
    Q_INVOKABLE void store(int value) { m_stored = value; }
    Q_INVOKABLE int stored() const { return m_stored; }
    Q_INVOKABLE QStringList receivedTexts() const { return m_texts; }
    Q_INVOKABLE void exitNow();
    Q_INVOKABLE void sleepMs(int ms);

signals:
    void valueChanged(int value);
    void imageSent(const QImage &image);
    // One parameter more than sumTen takes; the values 1 to 11 sent by emitElevenValues differ, so
    // a lost or shifted one would show.
    void elevenValues(int a0, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10);

public slots:
    void emitValueChanged(int value) { emit valueChanged(value); }
    void emitImage(const QImage &image) { emit imageSent(image); }
    void emitElevenValues() { emit elevenValues(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11); }
    void receiveText(const QString &text) { m_texts.append(text); }

private:
    int m_stored = 0;
    QStringList m_texts;
};
