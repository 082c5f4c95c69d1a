#pragma once
// The page over the whole classroom window when a PK begins: the two sides on a still picture
// with the PK movie on top. It lives 2.4 s, deletes itself and says so. GUI thread only.
#include "PkResultInfo.h"

#include <QRect>
#include <QSize>
#include <QWidget>

class QLabel;
class QMovie;

class CTransitionPageItem : public QWidget
{
    Q_OBJECT
public:
    CTransitionPageItem(int width, int height, bool isLeft, const PkResultInfo& info, QWidget* parent);
};

class CTransitionPageWidget : public QWidget
{
    Q_OBJECT
public:
    CTransitionPageWidget(const PkResultInfo& info, QWidget* parent);

    QWidget* pictureArea() const { return m_area; }
    QMovie* movie() const { return m_movie; }
    QLabel* movieLabel() const { return m_movieLabel; }

signals:
    void sigMovieTimeout();

private:
    QMovie* m_movie = nullptr;
    QWidget* m_area = nullptr;
    QLabel* m_movieLabel = nullptr;
};

// The first pixel size from 12 to 58 (step 2) whose line height exceeds the height; else 60.
int GetFontSizeByHeight(int height);
// A rectangle of a picture designed designWidth wide, shown actualWidth wide (each value truncated).
QRect getZoomPictureChildRect(int designWidth, int actualWidth, const QRect& designRect);
// The largest 2732 : 1456 rectangle centred in a page of the size.
QRect getTransitionPictureRect(const QSize& page);
