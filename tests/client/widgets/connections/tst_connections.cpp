// The widgets cut only the connections they made: a connection someone else made to one of their
// objects survives, destroyed() among them (the style sheet's clean-up of a widget is one).
#include "CCommonTextEdit.h"
#include "CExpandContractWidget.h"
#include "CReloadWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

// Builds the widget, gives the object watched, then does what the row tests to it.
using Setup = std::function<QWidget*(QObject** watched, std::function<void()>* act)>;
Q_DECLARE_METATYPE(Setup)

class TestConnections : public QObject
{
    Q_OBJECT
private slots:
    void outsideWatchersHearTheEnd_data();
    void outsideWatchersHearTheEnd();
    void chosenFeedbackKeepsOutsideReceivers();
};

void TestConnections::outsideWatchersHearTheEnd_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::newRow("text field") << Setup([](QObject** watched, std::function<void()>*) {
        auto* edit = new CCommonTextEdit;
        edit->setPlainText(QStringLiteral("abc"));
        *watched = edit;
        return edit;
    });
    QTest::newRow("reload button of a styled reload panel") << Setup([](QObject** watched, std::function<void()>*) {
        auto* reload = new CReloadWidget(nullptr);
        reload->setReloadButtonStyle(QStringLiteral("QPushButton{background:#EF4C4F;}"));
        *watched = reload->reloadButton();
        return reload;
    });
    QTest::newRow("chosen feedback button") << Setup([](QObject** watched, std::function<void()>* act) {
        auto* question = new CExpandContractWidget(1, nullptr, -1);
        *watched = question->usefulButton();
        *act = [question] { question->usefulButton()->click(); };
        return question;
    });
}

// Previously the widget cut every connection of the object, so its deletion went unheard.
void TestConnections::outsideWatchersHearTheEnd()
{
    QFETCH(Setup, setup);
    QObject* watched = nullptr;
    std::function<void()> act;
    std::unique_ptr<QWidget> widget(setup(&watched, &act));
    QVERIFY(watched);
    widget->show();
    bool heard = false;
    connect(watched, &QObject::destroyed, this, [&heard] { heard = true; });
    if (act)
        act();
    widget.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(heard);
}

void TestConnections::chosenFeedbackKeepsOutsideReceivers()
{
    CExpandContractWidget question(1, nullptr, -1);
    QSignalSpy feedback(&question, &CExpandContractWidget::sigFeedback);
    QSignalSpy clicks(question.usefulButton(), &QPushButton::clicked);
    question.usefulButton()->click();
    question.usefulButton()->click();
    QCOMPARE(clicks.count(), 2);
    QVERIFY(!question.uselessButton()->isEnabled());
    QCOMPARE(feedback.count(), 0); // no id: nothing to report
}

QTEST_MAIN(TestConnections)
#include "tst_connections.moc"
