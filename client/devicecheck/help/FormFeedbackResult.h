#pragma once
// The ticket result dialog: shows when help was asked for, the question category and the staff's
// handling result, and sends the user's result category and service score.
#include "CommonDialog.h"
#include "YqApiRecords.h"

#include <QList>
#include <QPoint>

class CRequestGuard;
class CWorkOrderServiceEvaluate;
class QButtonGroup;
class QLabel;
class QPushButton;
namespace YqYavCore {
struct Request;
struct Response;
}

class FormFeedbackResult : public CommonDialog
{
    Q_OBJECT
public:
    FormFeedbackResult(int ticketId, QWidget* parent);

    void setTicketId(int ticketId) { m_ticketId = ticketId; }
    int ticketId() const { return m_ticketId; }
    void updateHandleInfo(const UnconfirmTicketInfo& ticket);

    QButtonGroup* categoryGroup() const { return m_categories; }
    CWorkOrderServiceEvaluate* evaluate() const { return m_evaluate; }
    QPushButton* submitButton() const { return m_submit; }
    QPushButton* closeButton() const { return m_close; }
    QLabel* createTimeLabel() const { return m_createTime; }
    QLabel* questionTypeLabel() const { return m_questionType; }
    QLabel* handleResultLabel() const { return m_handleResult; }

    // For the program's start-up: the dialog the hub opens over the classroom window.
    static QWidget* create(int ticketId, QWidget* parent);

public slots:
    void onGetUnconfirmTickets(const QList<UnconfirmTicketInfo>& tickets);
    void onRequestConfirmTicketFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QWidget* buildInfoBox(QWidget* parent);
    void addCategoryButtons(QWidget* parent, class QVBoxLayout* layout);
    void updateSubmitEnabled();
    void submit();

    int m_ticketId = -1;
    QLabel* m_createTime = nullptr;
    QLabel* m_questionType = nullptr;
    QLabel* m_handleResult = nullptr;
    QButtonGroup* m_categories = nullptr;
    CWorkOrderServiceEvaluate* m_evaluate = nullptr;
    QPushButton* m_submit = nullptr;
    CRequestGuard* m_submitGuard = nullptr; // from a confirmation to its reply
    QPushButton* m_close = nullptr;
    bool m_pressed = false;
    QPoint m_pressPos;
};
