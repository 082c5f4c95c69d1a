/*
 * Remembers the picture and movie paths separately from what is on show, so the strip can switch
 * back and forth without being given them again.
 */
#pragma once
// Light-blue hint strip with an icon; a click toggles between a picture and an animation.
#include <QWidget>

class QLabel;
class QMovie;

class CCommonTip : public QWidget
{
    Q_OBJECT
public:
    explicit CCommonTip(QWidget* parent = nullptr);
    ~CCommonTip() override;

    void setTipText(const QString& text);
    QString tipText() const { return m_tipText; }
    void setTipGif(const QString& path);
    void setTipPixmap(const QString& path);
    QString tipPixmap() const { return m_pixmapPath; }
    void startMovie();
    void stopMovie();
    bool isActive() const { return m_active; }
    QLabel* iconLabel() const { return m_iconLabel; }
    QMovie* movie() const { return m_movie; }

signals:
    void sigClicked(bool detect);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ensureMovie();

    QLabel* m_iconLabel = nullptr;
    QMovie* m_movie = nullptr;
    QString m_tipText;
    // Last non-empty picture path; it survives while the movie plays.
    QString m_pixmapPath;
    QString m_gifPath;
    // Flipped by a click and cleared by stopMovie(); startMovie() leaves it as it is.
    bool m_active = false;
};
