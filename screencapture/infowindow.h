#pragma once

#include "yqscreenshot_global.h"

#include <QStringList>
#include <QWidget>

/// The "About" window: version and licence lines and the capture screen's shortcuts. Shows
/// itself when built and deletes itself when closed. GUI thread only.
class YQSCREENSHOT_EXPORT InfoWindow : public QWidget
{
    Q_OBJECT
public:
    explicit InfoWindow(QWidget *parent = nullptr);

    /// Row i of the shortcut table pairs m_keys[i] with m_description[i] (untranslated).
    static const QStringList m_keys;
    static const QStringList m_description;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void initInfoTable();
    void initLabels();
};
