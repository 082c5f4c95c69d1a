#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "CBlackBoardWidget.h"

class QWidget;

/*!
 * Owner of the one little-blackboard panel: creates, shows, switches, raises and closes it and
 * talks to the room about it. The panel deletes itself when closed; the manager only watches it.
 * GUI thread only.
 */
class CBlackBoardManager : public QObject
{
    Q_OBJECT
public:
    static CBlackBoardManager* instance();

    void showBlackBoard(int seq, int page, QWidget* parent);
    void openLittleBlackBoard(bool open);
    void deleteLittleBlackBoard();
    void openLocalLittleBlackBoard(bool open);
    void closeBlackBoard();
    void switchLittleBlackBoard(int seq, int page, QWidget* parent);
    void SwitchBlackBoardTool(const QString& eventType, const QString& msg);
    void ClassroomExamStatusChanged();
    void raiseBlackBoard();

    CBlackBoardPanel* blackBoard() const { return m_blackBoard.data(); }
    bool isOpen() const { return m_isOpen; }

signals:
    void sigOpenBlackBoard(int num, int page);
    void sigSwitchBlackBoard(int num, int page);
    void sigSwitchBlackBoardTool(QString eventType, QString msg);
    void sigSetPage(int num, int page);

private:
    CBlackBoardManager() = default;
    CBlackBoardPanel* creatBlackBoard(int seq, int page, QWidget* parent);

    QPointer<CBlackBoardPanel> m_blackBoard;
    // The number of the last panel made.
    quint64 m_boardGeneration = 0;
    bool m_isOpen = false;
};
