#pragma once
// The process-wide style that holds the material theme; it draws nothing of its own.
#include <QColor>
#include <QCommonStyle>
#include <QString>

class CMaterialStylePrivate;
class CMaterialTheme;

class CMaterialStyle : public QCommonStyle
{
    Q_OBJECT
public:
    // Made on first use, destroyed at process exit. GUI thread only.
    static CMaterialStyle& instance();

    // The current theme becomes `theme`, which the style then owns.
    void setTheme(CMaterialTheme* theme);
    QColor themeColor(const QString& key) const;

private:
    CMaterialStyle();
    ~CMaterialStyle() override;
    Q_DISABLE_COPY(CMaterialStyle)

    CMaterialStylePrivate* const d_ptr;
};
