#pragma once

#include "CClassroomWebPanel.h"
#include "CToolControlWidget.h"

#include <QColor>
#include <QPoint>

/*!
 * The goods box: a bubble whose arrow points at the floating goods button and whose page lists
 * the goods presented. A tool window shown only while its parent is, following its show and hide.
 */
class CSpuGoodsBoxWidget : public CToolControlWidget<CClassroomWebPanel>
{
    Q_OBJECT
public:
    CSpuGoodsBoxWidget(int width, int height, QString url, QWidget* parent);
    ~CSpuGoodsBoxWidget() override;

    void updateGoodsBoxData();
    void setArrowGlobalPos(const QPoint& pos);
    void setArrowHeight(int h);
    void releaseWebView();

public slots:
    void onLoadEnd(bool) {}
    void onReceivedWebViewMessage(const QString& method, const QString& action, const QString& data);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint m_arrowGlobalPos;
    int m_arrowWidth = 8;
    int m_arrowHeight = 15;
    QColor m_backgroundColor{253, 253, 253};
};
