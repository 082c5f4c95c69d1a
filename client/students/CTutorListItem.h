#pragma once
// One tutor in the roster's tutor strip: a checkable button with an online glyph and dot, the
// tutor's name and, in big lessons, "online/total" students. It owns the tutor record it shows.
// The texts are full white only while checked and the tutor is online. GUI thread only.
#include <QPushButton>
#include <QString>

#include <memory>

class CElidedLabel;
class QLabel;
struct LecturerInfo;

class CTutorListItem : public QPushButton
{
    Q_OBJECT
public:
    CTutorListItem(int width, int height, QWidget* parent);
    ~CTutorListItem() override;

    void setChecked(bool checked);
    // "status" 0 unchecked, 1 checked and offline, 2 checked and online, on the three labels.
    void updatePolish(bool checked);
    void setText(const QString& text);
    void setCount(int online, int total);
    void updateCountNum();
    // Takes ownership of @p info (null allowed); the record held before is freed.
    void setInfo(LecturerInfo* info);
    LecturerInfo* info() const { return m_info.get(); }
    void setOnline(bool online);
    bool isOnline() const { return m_online; }

    QLabel* iconLabel() const { return m_iconLabel; }
    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QLabel* countLabel() const { return m_countLabel; }
    QLabel* onlineDot() const { return m_onlineDot; }
    bool twoLines() const { return m_twoLines; }

private:
    QLabel* m_iconLabel = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QLabel* m_countLabel = nullptr;
    std::unique_ptr<LecturerInfo> m_info;
    QLabel* m_onlineDot = nullptr;
    bool m_online = false;
    bool m_twoLines = false;
};
