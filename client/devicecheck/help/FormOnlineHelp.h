#pragma once
// The help centre's problem report: a question type, a Chinese description checked against the
// description rules, a confirmation while the device looks fine, then the work-order request,
// whose reply goes to the classroom window.
#include <QList>
#include <QPair>
#include <QWidget>

class CCommonTextEdit;
class QButtonGroup;
class QPushButton;

class FormOnlineHelp : public QWidget
{
    Q_OBJECT
public:
    using Rule = QPair<QString, QString>; // pattern, message

    explicit FormOnlineHelp(QWidget* parent);

    void setDeviceOk(bool ok);
    bool deviceOk() const { return m_deviceOk; }
    int questionType() const { return m_questionType; }
    const QList<Rule>& rules() const { return m_rules; }
    // The rules used while the server gives none.
    static QList<Rule> builtInRules();

    void submitQuestionInfo();
    static bool isChineseCountValid(const QString& text);
    // The message of the first rule the text breaks; empty when it keeps them all.
    QString brokenRule(const QString& text) const;
    void showSubmitConfirmDlg();
    void sendQuestionInfo();

    CCommonTextEdit* edit() const { return m_edit; }
    QPushButton* submitButton() const { return m_submit; }
    QPushButton* backButton() const { return m_back; }
    QButtonGroup* typeGroup() const { return m_types; }

signals:
    void sigGotoCommonQuestion(bool deviceOk);
    void sigClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initRules();

    CCommonTextEdit* m_edit = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_back = nullptr;
    QButtonGroup* m_types = nullptr;
    int m_questionType = 1;
    bool m_deviceOk = true;
    QList<Rule> m_rules;
};
