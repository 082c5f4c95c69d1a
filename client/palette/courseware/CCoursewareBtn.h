#pragma once
// One courseware tab: a narrow vertical button showing a document's name bottom to top, lighter
// while its document is current, with a close glyph while the pointer is over it. The label
// inside it paints the rotated name. AnswerFormBtn: a push button with a small green dot shown
// while a question is being answered.
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>

class CRoundButton;

class CCourseNameLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CCourseNameLabel(QWidget* parent = nullptr);

    void setName(const QString& name);
    QString name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
};

class CCoursewareBtn : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString m_strDocName READ docName WRITE SetDocName)
    Q_PROPERTY(QString m_strId READ docId WRITE setDocId)
    Q_PROPERTY(bool m_bActiveFlag READ isActive WRITE SetActiveFlag)
public:
    explicit CCoursewareBtn(QWidget* parent = nullptr);

    void SetActiveFlag(bool active);
    bool isActive() const { return m_bActiveFlag; }
    void SetDocName(QString name);
    QString docName() const { return m_strDocName; }
    void setDocId(const QString& id) { m_strId = id; }
    QString docId() const { return m_strId; }

    QPushButton* closeButton() const { return m_closeButton; }
    CCourseNameLabel* nameLabel() const { return m_nameLabel; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUI();
    void applyLook(bool active);

    QString m_strDocName;
    QString m_strId;
    bool m_bActiveFlag = false;
    QPointer<QPushButton> m_closeButton;
    QPointer<CCourseNameLabel> m_nameLabel;
};

class AnswerFormBtn : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString m_strBtnDesc READ btnDesc WRITE setBtnDesc)
    Q_PROPERTY(bool m_bActive READ isActive WRITE SetActiveFlag)
public:
    // The dot's radius: 2 draws a round dot filling the 5 x 5 child.
    static constexpr int kDotRadius = 2;

    explicit AnswerFormBtn(QWidget* parent = nullptr);

    void SetActiveFlag(bool active);
    bool isActive() const { return m_bActive; }
    QString btnDesc() const { return m_strBtnDesc; }
    void setBtnDesc(const QString& desc) { m_strBtnDesc = desc; }
    CRoundButton* dot() const { return m_dot; }

private:
    QString m_strBtnDesc;
    bool m_bActive = false;
    QPointer<CRoundButton> m_dot;
};

