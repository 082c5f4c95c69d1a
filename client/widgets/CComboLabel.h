#pragma once
// A text with a drop-down arrow; the arrow or a click on the text opens a menu of choices.
#include <QFrame>
#include <QList>
#include <QPointer>

class QLabel;
#include <QMenu>
class QPushButton;

struct ItemInfo {
    QString text;  // shown in the menu
    QString value; // reported on selection
};

class CComboLabel : public QFrame
{
    Q_OBJECT
public:
    explicit CComboLabel(QWidget* parent = nullptr);
    ~CComboLabel() override;

    void setLabelText(const QString& text);
    void setArrowButtonText(const QString& text, int pixelSize);
    void setComboList(const QList<ItemInfo>& list);
    void setSelection(const QString& value);
    QString selection() const { return m_selection; }
    QMenu* openMenu() const { return m_menu; }

signals:
    void sigSelectionChanged(const QString& select);

public slots:
    void onShowSelectMenu(bool visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onMenuDestroyed();

    QLabel* m_textLabel = nullptr;
    QPushButton* m_dropDownButton = nullptr;
    QList<ItemInfo> m_items;
    QString m_selection;
    QPointer<QMenu> m_menu;
};
