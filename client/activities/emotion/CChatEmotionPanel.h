#pragma once
// The chat's emoticon picker: the class's emoticons in a grid ("默认") and the user's own
// emoticons in a virtualised list ("我的"). A click sends the emoticon into the chat and hides the
// panel. The lists live in the core, so the panel is rebuilt without asking again.
#include "CIconStyleListWidget.h"
#include "CEmotionItem.h"
#include "YqSocketRecords.h"

#include <QList>
#include <QWidget>

class CLoadingWidget;
class CReloadWidget;
class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QLabel;
class QScrollArea;
class QStackedLayout;

namespace YqYavCore {
struct Request;
struct Response;
} // namespace YqYavCore

class CChatEmotionPanel : public QWidget
{
    Q_OBJECT
public:
    using MineList = CIconStyleListWidgetEx<CChatEmotionItem, ChatEmotion>;

    explicit CChatEmotionPanel(QWidget* parent);
    ~CChatEmotionPanel() override;

    // Called on every show: refreshes the mine tab; builds the grid only when it is empty.
    void initEmotion();
    void applyThemeColor();

    void destroyItems();
    void initItems();
    void layoutItems();
    void loadingIcon(bool stop);
    void loadEmotIcon();
    void loadMineEmotion();

    const QList<CEmotionItem*>& items() const { return m_items; }
    QGridLayout* grid() const { return m_grid; }
    MineList* mineList() const { return m_mineList; }
    QWidget* mineEmpty() const { return m_mineEmpty; }
    QScrollArea* emotionArea() const { return m_emotionArea; }
    QAbstractButton* defaultTab() const { return m_defaultTab; }
    QAbstractButton* mineTab() const { return m_mineTab; }
    QWidget* indicator() const { return m_indicator; }
    // 0 content, 1 reload, 2 loading.
    int currentPage() const;
    CReloadWidget* reloadWidget() const { return m_reload; }

public slots:
    void onReload();
    void onReloadEmotion(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onReloadMineEmotion(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onSwitchEmotion(QAbstractButton* button);

protected:
    bool event(QEvent* event) override;

private:
    void send(const ChatEmotion& emotion, bool operation);

    QWidget* m_main = nullptr;
    QStackedLayout* m_pages = nullptr;
    QButtonGroup* m_tabs = nullptr;
    QAbstractButton* m_defaultTab = nullptr;
    QAbstractButton* m_mineTab = nullptr;
    QWidget* m_indicator = nullptr;
    QScrollArea* m_emotionArea = nullptr;
    QGridLayout* m_grid = nullptr;
    MineList* m_mineList = nullptr;
    QWidget* m_mineEmpty = nullptr;
    CReloadWidget* m_reload = nullptr;
    CLoadingWidget* m_loading = nullptr;
    QList<CEmotionItem*> m_items;
};
