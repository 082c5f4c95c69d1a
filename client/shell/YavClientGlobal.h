#pragma once
// Static helpers shared by every window and widget of the client.
#include <QFont>

class YavClientGlobal
{
public:
    // Loads ":res/font/iconfont.ttf" into the application fonts once; GUI thread only.
    static void initIconFont();
    // The one shared icon font at the given pixel size; callers copy it at once.
    static QFont& getIconFont(int pixelSize);
};
