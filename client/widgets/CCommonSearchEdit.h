/*
 * Hides a line edit behind signals of its own, while lineEdit() and clearButton() still hand out
 * the child widgets, which stay owned by this one.
 */
#pragma once
// Rounded translucent search field with a search glyph and a clear button.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class CCommonSearchEdit : public QWidget
{
    Q_OBJECT
public:
    explicit CCommonSearchEdit(int fontSize = 12, QWidget* parent = nullptr);
    ~CCommonSearchEdit() override;

    void setPlaceholderText(const QString& text);
    void setText(const QString& text);
    QString text() const;
    QLineEdit* lineEdit() const { return m_lineEdit; }
    QPushButton* clearButton() const { return m_clearButton; }

signals:
    void searchFocusIn();
    void searchFocusOut();
    // Also sent when setText() or the clear button changes the text, not just on typing.
    void searchTextChanged(const QString& text);
    // Sent after the line edit has been told to give up the focus.
    void searchReturnPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_lineEdit = nullptr;
    QLabel* m_searchGlyph = nullptr;
    QPushButton* m_clearButton = nullptr;
    int m_fontSize = 12;
};
