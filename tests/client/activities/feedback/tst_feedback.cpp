/*
 * Checks the lesson feedback form from its parts up to the whole: the star rows, the content
 * widget that decides when sending is allowed, and the window that posts the answers and closes.
 * Helpers find a row by its key and click real star buttons, so ratings travel the same path as a
 * user's. The posting test puts a local HTTP server and a network client in place before the form
 * is used, then compares the JSON body with the clicked scores.
 */
#include "CCommonTextEdit.h"
#include "CFeedbackCtentWidget.h"
#include "CFeedbackWidget.h"
#include "CMaskWidget.h"
#include "CStarScoreWidget.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "httpserver/YqTestHttpServer.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The order is the row order. The same strings are the index results of matchFeedbackType(), the
// object names of the star rows and the keys of the posted body.
const QStringList kKeys{"teacherEvolution", "lessonInteractive", "functionFeeling", "uiEvolution", "smoothly"};

CStarScoreWidget* row(CFeedbackCtentWidget& content, int index)
{
    return content.findChild<CStarScoreWidget*>(kKeys.at(index));
}

void rate(CStarScoreWidget* stars, int score)
{
    // The ids in the button group are the scores themselves, from 1 to 5.
    QTest::mouseClick(stars->starGroup()->button(score), Qt::LeftButton);
}

// Lists the "state" property from star 1 to star 5; a score of 3 reads yes, yes, yes, no, no.
QStringList starStates(CStarScoreWidget* stars)
{
    QStringList states;
    for (int id = 1; id <= 5; ++id)
        states << stars->starGroup()->button(id)->property("state").toString();
    return states;
}


void saveShot(QWidget* widget, const QString& name)
{
    const QString dir = qEnvironmentVariable("YQ_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
} // namespace

class TestFeedback : public QObject
{
    Q_OBJECT
private slots:
    void rowsAndWords();
    void sendNeedsFiveRatingsAndComment();
    void lowerScoreUnselects();
    void commentKeepsFiveHundred();
    void postsTheFiveKeys();
    void closeButtonClosesOnce();
};

void TestFeedback::rowsAndWords()
{
    for (int i = 0; i < kKeys.size(); ++i)
        QCOMPARE(CFeedbackCtentWidget::matchFeedbackType(i), kKeys.at(i));
    QCOMPARE(CFeedbackCtentWidget::matchFeedbackTypeName(0), QStringLiteral("老师讲解"));
    QCOMPARE(CFeedbackCtentWidget::matchFeedbackTypeName(4), QStringLiteral("运行流畅"));
    QVERIFY(CFeedbackCtentWidget::matchFeedbackType(-1).isEmpty());
    QVERIFY(CFeedbackCtentWidget::matchFeedbackTypeName(5).isEmpty());
    // Positions 0 and 6 are the scores just outside 1 to 5, and both must give an empty word.
    const QStringList words{"", "Too Poor", "Not Good", "SoSo", "Not Bad", "Awesome", ""};
    for (int score = 0; score <= 6; ++score)
        QCOMPARE(CStarScoreWidget::getEvaluate(score), words.at(score));
    // The range is forced to 1..5 when the stars are laid out.
    CStarScoreWidget stars(nullptr);
    stars.setScoreRange(2, 9);
    stars.updateScoreIconLayout();
    // From the range 2 to 9 come five buttons: 1 is there although the range began at 2, and 6 is
    // not.
    QCOMPARE(stars.starGroup()->buttons().size(), 5);
    QVERIFY(stars.starGroup()->button(1));
    QVERIFY(!stars.starGroup()->button(6));
}

void TestFeedback::sendNeedsFiveRatingsAndComment()
{
    CFeedbackCtentWidget content(nullptr);
    QPushButton* send = content.sendButton();
    QVERIFY(!send->isEnabled());
    // Four of the five rows plus a comment are not enough; the last row, even with a low score,
    // completes the set.
    for (int i = 0; i < 4; ++i)
        rate(row(content, i), 4);
    content.commentBox()->setPlainText(QStringLiteral("nice"));
    QVERIFY(!send->isEnabled());
    rate(row(content, 4), 2);
    QVERIFY(send->isEnabled());
    QVERIFY(content.starScoreComplete());
    content.commentBox()->clear();
    QVERIFY(!send->isEnabled());
    // Real key presses this time: the button must follow typing as well as text set by code, and
    // go off again once the last character is removed.
    QTest::keyClick(content.commentBox(), Qt::Key_A);
    QVERIFY(send->isEnabled());
    QTest::keyClick(content.commentBox(), Qt::Key_Backspace);
    QVERIFY(!send->isEnabled());
}

void TestFeedback::lowerScoreUnselects()
{
    CStarScoreWidget stars(nullptr);
    QSignalSpy clicked(&stars, &CStarScoreWidget::sigStarClicked);
    QCOMPARE(starStates(&stars), (QStringList{"no", "no", "no", "no", "no"}));
    rate(&stars, 5);
    QCOMPARE(stars.curScore(), 5);
    QCOMPARE(stars.evaluate(), QStringLiteral("Awesome"));
    // Choosing a lower star after a higher one must switch stars 4 and 5 off, not just keep the
    // earlier marks.
    rate(&stars, 3);
    QCOMPARE(stars.curScore(), 3);
    QCOMPARE(stars.evaluate(), QStringLiteral("SoSo"));
    QCOMPARE(starStates(&stars), (QStringList{"yes", "yes", "yes", "no", "no"}));
    QCOMPARE(clicked.count(), 2);
}

void TestFeedback::commentKeepsFiveHundred()
{
    CFeedbackCtentWidget content(nullptr);
    content.commentBox()->setPlainText(QString(600, QLatin1Char('x')));
    QCOMPARE(content.commentBox()->toPlainText().size(), 500);
    content.commentBox()->clear();
    // Inserted text takes another route into the box than setPlainText(), and the limit must hold
    // on both: 600 characters become 500.
    content.commentBox()->insertPlainText(QString(600, QLatin1Char('y')));
    QCOMPARE(content.commentBox()->toPlainText().size(), 500);
}

void TestFeedback::postsTheFiveKeys()
{
    YqTestHttpServer server;
    QVERIFY(server.start());
    server.setDefaultReply(YqTestHttpServer::Reply::envelope("\"0\"", "", "null"));
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.yav_api_url = server.url(QString());
    core->loginInfo.accessToken = QStringLiteral("tok-1");
    core->courseInfo.lessonId = 77;
    // While it lives, this object is what CYqNetworkRequest::instance() returns, so it must exist
    // before the form sends.
    CYqNetworkRequest client(nullptr);
    QCOMPARE(CYqNetworkRequest::instance(), &client);

    QWidget classroom;
    classroom.resize(1000, 700);
    auto* form = new CFeedbackWidget(&classroom);
    // QPointers turn null when their objects are deleted, which is how the test sees the form and
    // its mask go away by themselves.
    QPointer<CFeedbackWidget> formGuard(form);
    QPointer<CMaskWidget> mask(form->mask());
    QVERIFY(mask);
    QCOMPARE(mask->coveredWidget(), form);
    QSignalSpy closed(form, &CFeedbackWidget::sigCloseFeedBack);
    CFeedbackCtentWidget* content = form->content();
    // Five different scores, so two answers posted under each other's keys would show.
    const QList<int> scores{5, 4, 3, 2, 1};
    for (int i = 0; i < kKeys.size(); ++i)
        rate(row(*content, i), scores.at(i));
    content->commentBox()->setPlainText(QStringLiteral("more games"));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    saveShot(form, QStringLiteral("feedback"));
    QVERIFY(content->sendButton()->isEnabled());
    content->sendButton()->click();
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!formGuard, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!mask, 5000);

    // The form has been deleted by this point, so the post must complete without it.
    QVERIFY(server.waitForRequests(1, 10000));
    const auto posted = server.requests(QStringLiteral("/yav-vomble/questionnaire/postResult"));
    QCOMPARE(posted.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(posted.first().body).object();
    for (int i = 0; i < kKeys.size(); ++i)
        QCOMPARE(body.value(kKeys.at(i)).toInt(), scores.at(i));
    QCOMPARE(body.value(QStringLiteral("suggestions")).toString(), QStringLiteral("more games"));
    // Going through a variant accepts the id as a JSON number or as a string; both give "77".
    QCOMPARE(body.value(QStringLiteral("lessonId")).toVariant().toString(), QStringLiteral("77"));
}

void TestFeedback::closeButtonClosesOnce()
{
    QWidget classroom;
    auto* form = new CFeedbackWidget(&classroom);
    QPointer<CFeedbackWidget> guard(form);
    form->show();
    QSignalSpy closed(form, &CFeedbackWidget::sigCloseFeedBack);
    form->closeButton()->click();
    QCOMPARE(closed.count(), 1);
    // The form has no other owner in this test than the parent, which is still alive, so it must
    // have deleted itself after the click.
    QTRY_VERIFY_WITH_TIMEOUT(!guard, 5000);
}

QTEST_MAIN(TestFeedback)
#include "tst_feedback.moc"
