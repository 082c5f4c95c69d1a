/*
 * Plain data without methods, which can be copied whole; the enum, the id, the flags and the size
 * have in-class defaults, while the strings start out empty.
 */
#pragma once

#include "YqGlobal.h"

#include <QSize>
#include <QString>

// The current look of every window; filled by CYqYavCore::changeAppTheme.
struct AppTheme {
    YqGlobal::ThemeColor themeColor = YqGlobal::ThemeDefault;
    int themeId = -1;
    // A struct that has not been filled yet already counts as dark.
    bool darkStyle = true;
    QString backgroundImg;
    bool backgroundTypeFlag = true;
    QString chatBackgroundImg;
    QString chatBackgroundImgUrl;
    // QSize(-1, -1) is an invalid size, so isValid() is false until a real one is stored.
    QSize chatBackgroundSize = QSize(-1, -1);
    QString color1;
    QString color2;
    QString color3;
    QString color4;
    QString eyeProtectIcon;
    QString eyeProtectCheckedIcon;
    QString skinIcon;
    QString handIcon;
    QString handUpIcon;
    QString markIcon;
    QString grabIcon;
    QString textColor1;
    QString textColor2;
    QString textColor3;
    QString textColor4;
    QString textColor5;
    QString textColor6;
    QString textColor7;
    QString teacherBackground;
    QString studentBackground;
    QString noNetworkImage;
    QString socketFailedImage;
    QString timeImage;
    QString rankLoadingImage;
    QString buttonOutlineStyle;
    QString buttonFilledStyle;
};
