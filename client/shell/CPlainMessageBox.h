#pragma once
// A small confirm box of plain Qt widgets: a message, a left and a right button and a close
// glyph. It closes itself on any button and is deleted when it closes. Stands where the common
// widgets' message box will stand once that library is in the tree. GUI thread only.
#include <QDialog>

class QLabel;
class QPushButton;

class CPlainMessageBox : public QDialog
{
    Q_OBJECT
public:
    // `modal` makes it application-modal; `parent` may be null (centred on the screen then).
    explicit CPlainMessageBox(QWidget* parent, bool modal = false);

    void setMessage(const QString& text);
    void setLeftButtonText(const QString& text);
    void setRightButtonText(const QString& text);
    void setLeftButtonVisible(bool visible);
    QString message() const;

signals:
    void sigBtLeftClicked();
    void sigBtRightClicked();
    void sigBtCloseClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_message = nullptr;
    QPushButton* m_left = nullptr;
    QPushButton* m_right = nullptr;
};
