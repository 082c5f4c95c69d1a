/*
 * Shows an opening page for a PK: black ground, a page picture fitted into it, one item per side
 * and a movie on top. Positions are given for a page picture 1366 px wide and scaled to its actual
 * width by getZoomPictureChildRect. The page ends by itself after 2.4 s, when it schedules its own
 * deletion and emits sigMovieTimeout.
 */
#include "CTransitionPageWidget.h"

#include "ActivitiesResources.h"
#include "CPkResultWidget.h"
#include "CYqYavCore.h"
#include "PkMovies.h"

#include <QDebug>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMovie>
#include <QTimer>

// Returns the first even pixel size from 12 to 58 whose line is taller than the height, or 60 if
// there is none. A zero or negative height gives 12.
int GetFontSizeByHeight(int height)
{
    for (int size = 12; size <= 58; size += 2) {
        QFont font;
        font.setPixelSize(size);
        if (QFontMetrics(font).height() > height)
            return size;
    }
    return 60;
}

QRect getZoomPictureChildRect(int designWidth, int actualWidth, const QRect& designRect)
{
    if (designWidth <= 0)
        return QRect();
    // One factor serves both directions, so proportions are kept, and fractions are cut off. At
    // half the design width, (45, 212, 206, 70) becomes (22, 106, 103, 35).
    const double k = double(actualWidth) / designWidth;
    return QRect(int(designRect.left() * k), int(designRect.top() * k), int(designRect.width() * k),
                 int(designRect.height() * k));
}

QRect getTransitionPictureRect(const QSize& page)
{
    const int w = page.width();
    const int h = page.height();
    if (h <= 0 || w <= 0)
        return QRect();
    // Fits the whole 2732 x 1456 picture into the page and centres it. A relatively wider page
    // uses the full height and leaves room at the sides; otherwise the full width is used. A page
    // of 1366 x 768 takes the second way and gives (0, 20, 1366, 728). The divisors 2912 and 5464
    // are twice the picture's sides and yield half its size.
    if (qint64(w) * 1456 > qint64(h) * 2732)
        return QRect(w / 2 - h * 2732 / 2912, 0, h * 2732 / 1456, h);
    return QRect(0, h / 2 - w * 1456 / 5464, w, w * 1456 / 2732);
}

CTransitionPageItem::CTransitionPageItem(int width, int height, bool isLeft, const PkResultInfo& info,
                                         QWidget* parent)
    : QWidget(parent)
{
    resize(width, height);
    if (info.isTeamPk) {
        pkui::pictureLabel(isLeft ? QStringLiteral(":res1/images1/pk/transpagegroupa.png")
                                  : QStringLiteral(":res1/images1/pk/transpagegroupb.png"),
                           rect(), this);
        // A team's item is just its group picture, without head or name.
        return;
    }
    const PkPeopleInfo member = (isLeft ? info.leftMembers : info.rightMembers).value(0);
    const QRect disc = getZoomPictureChildRect(296, width, QRect(isLeft ? 75 : 70, 28, 152, 152));
    // Siblings created later lie on top, so the side picture covers the disc and the name covers
    // both.
    pkui::headDisc(member.headUrl, disc, 255, this)->setObjectName(QStringLiteral("headBlackWidget"));
    pkui::pictureLabel(isLeft ? QStringLiteral(":res1/images1/pk/transpageleft.png")
                              : QStringLiteral(":res1/images1/pk/transpageright.png"),
                       rect(), this);
    const QRect nameRect = getZoomPictureChildRect(296, width, QRect(45, 212, 206, 70));
    // The name rectangle less 26 px sets the font size, so the text grows with the page.
    QLabel* name = pkui::textLabel(QString(), GetFontSizeByHeight(nameRect.height() - 26), 600, this);
    name->setObjectName(QStringLiteral("memberName"));
    name->setGeometry(nameRect);
    name->setAlignment(Qt::AlignCenter);
    name->setText(pkui::elided(name, member.name, nameRect.width()));
}

CTransitionPageWidget::CTransitionPageWidget(const PkResultInfo& info, QWidget* parent)
    : QWidget(parent)
{
    initActivitiesResources();
    // Without a parent the page falls back to 1366 x 768. The size is read once, here.
    const QSize page = parent ? parent->size() : QSize(1366, 768);
    setGeometry(0, 0, page.width(), page.height());
    setWindowFlag(Qt::FramelessWindowHint);
    auto* black = new QWidget(this);
    black->setObjectName(QStringLiteral("transitionBlack"));
    black->setAttribute(Qt::WA_StyledBackground);
    black->setStyleSheet(QStringLiteral("QWidget#transitionBlack{background:black;}"));
    black->setGeometry(rect());

    m_area = pkui::pictureLabel(QStringLiteral(":res1/images1/pk/transitionpage.png"),
                                getTransitionPictureRect(page), this);
    const int areaWidth = m_area->width();
    const QRect left = info.isTeamPk ? QRect(132, 112, 192, 232) : QRect(100, 136, 296, 282);
    const QRect right = info.isTeamPk ? QRect(1002, 424, 192, 232) : QRect(970, 348, 296, 282);
    for (const bool isLeft : {true, false}) {
        // The items are children of m_area, so they scale with its width and not with the page's.
        const QRect r = getZoomPictureChildRect(1366, areaWidth, isLeft ? left : right);
        auto* item = new CTransitionPageItem(r.width(), r.height(), isLeft, info, m_area);
        item->move(r.topLeft());
    }

    // Created after the items, so the movie plays over them across the whole picture.
    m_movieLabel = new QLabel(m_area);
    m_movieLabel->setGeometry(m_area->rect());
    m_movieLabel->setScaledContents(true);
    const QString file = pkmovies::dataFile(QStringLiteral("/apng/pkmovie.apng"));
    m_movie = new QMovie(file, "apng", this);
    // If the movie cannot be read, the still page remains and the timer below ends it as usual.
    if (m_movie->isValid()) {
        m_movieLabel->setMovie(m_movie);
        m_movie->start();
    } else {
        qWarning() << "pk: the transition movie cannot be read:" << file;
    }

    // The time is fixed and does not depend on the movie's length. If the page is destroyed
    // earlier, the call is dropped and no signal is sent.
    QTimer::singleShot(2400, Qt::CoarseTimer, this, [this] {
        // deleteLater only queues the deletion, so the object is still alive for the emit that
        // follows.
        deleteLater();
        emit sigMovieTimeout();
    });
}
