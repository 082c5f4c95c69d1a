#pragma once
// The roster's search box: a search edit and a "cancel" button. It turns focus, typing, Return
// and cancel into signals; the roster searches. GUI thread only.
#include <QWidget>

class CCommonSearchEdit;
class QPushButton;

class CStudentSearchWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CStudentSearchWidget(QWidget* parent);

    // Puts @p text into the edit; no signal follows.
    void setSearchText(const QString& text);
    CCommonSearchEdit* searchEdit() const { return m_edit; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void cancelSearch();
    void startSearch();
    void editingSearch(const QString& text);
    // fromBox: true from the box itself, false when the roster confirms a picked suggestion.
    void finishSearch(const QString& text, bool fromBox);

private:
    CCommonSearchEdit* m_edit = nullptr;
    QPushButton* m_cancel = nullptr;
};
