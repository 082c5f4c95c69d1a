#pragma once
// The one place where the client's text font is chosen (below the widgets, so that the shell's
// base uses it too). The designs name fonts that Debian does not ship ("Microsoft YaHei",
// "PingFang SC"); Noto Sans CJK (fonts-noto-cjk) stands in for both.
#define YQ_UI_FONT_FAMILY "Noto Sans CJK SC"
// Style-sheet fragment for the font family.
#define YQ_UI_FONT_CSS "font-family:\"" YQ_UI_FONT_FAMILY "\";"
