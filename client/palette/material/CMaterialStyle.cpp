#include "CMaterialStyle.h"

#include "CMaterialStylePrivate.h"
#include "CMaterialTheme.h"

CMaterialStyle& CMaterialStyle::instance()
{
    static CMaterialStyle style;
    return style;
}

CMaterialStyle::CMaterialStyle() : d_ptr(new CMaterialStylePrivate)
{
    setTheme(new CMaterialTheme);
}

CMaterialStyle::~CMaterialStyle()
{
    delete d_ptr;
}

void CMaterialStyle::setTheme(CMaterialTheme* theme)
{
    if (!theme)
        return;
    d_ptr->theme = theme;
    theme->setParent(this);
}

QColor CMaterialStyle::themeColor(const QString& key) const
{
    return d_ptr->theme ? d_ptr->theme->getColor(key) : QColor();
}
