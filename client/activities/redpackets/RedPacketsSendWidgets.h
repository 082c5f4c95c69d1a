#pragma once
// The send page's parts: the subject list that drops from the subject button, its rows, and the
// amount field with the currency written at its right end.
#include "CArrowWidget.h"
#include "RedPacketsRecords.h"

#include <QList>
#include <QPushButton>

class QLabel;
class QLineEdit;
class QVBoxLayout;

class CSelectButton : public QPushButton
{
    Q_OBJECT
public:
    CSelectButton(const RedPacketsSubject& subject, QWidget* parent);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    RedPacketsSubject getRedPacketsSubject() const { return m_subject; }

private:
    RedPacketsSubject m_subject;
    QLabel* m_name = nullptr;
    QLabel* m_count = nullptr;
    bool m_selected = false;
};

class CPopupSelectWidget : public CBasePopupWidget
{
    Q_OBJECT
public:
    explicit CPopupSelectWidget(QWidget* parent);

    // Replaces the rows by `list` ("WHOLE" and the three exam subjects first, then the others in
    // arrival order; empty keys and repeats dropped) and chooses the first. Null: only the height
    // is recomputed and the first subject chosen again.
    void updateItems(QList<RedPacketsSubject>* list);
    CSelectButton* createSelectButton(const RedPacketsSubject& subject);
    const QList<CSelectButton*>& buttons() const { return m_buttons; }

    // The display name the list gives a subject key; other keys keep the delivered name.
    static QString displayName(const QString& key, const QString& delivered);

signals:
    void sigRedPacketsSubjectChanged(RedPacketsSubject subject);

public slots:
    void onSelectButtonClicked();

private:
    QList<CSelectButton*> m_buttons;
    QVBoxLayout* m_layout = nullptr;
};

class CEditMoneyWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CEditMoneyWidget(QWidget* parent);
    QLineEdit* lineEdit() const { return m_edit; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_edit = nullptr;
};
