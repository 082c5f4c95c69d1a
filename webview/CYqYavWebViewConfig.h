#pragma once

#include <QString>

/// What a web panel looks like while its page loads; passed by value to every CYqYavWebView.
struct CYqYavWebViewConfig {
    bool showLogo = false;          ///< the product logo on the loading background
    bool coverUntilShown = false;   ///< a page loaded while hidden stays covered until 1 s after the first show
    int compactStyle = 0;           ///< 0: window style (close button, drag strip); else compact overlays
    int engineOption = 0;           ///< handed to the engine widget, which takes no action on it
    QString backgroundColor;        ///< style-sheet colour of the background overlay
    QString iconColor;              ///< glyph colour of the compact refresh button
    QString textColor;              ///< colour of the compact loading and refresh texts
    qint64 extraValue = 0;          ///< carried, no effect here
    bool extraFlag1 = false;        ///< carried, no effect here
    bool extraFlag2 = false;        ///< carried, no effect here
};
