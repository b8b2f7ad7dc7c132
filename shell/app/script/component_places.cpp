/*
 * Bounds geometry values and finds the tab widget a page sits on.
 */
#include "script/component_places.h"

#include <QTabWidget>

#include <algorithm>

int BoundGeometry(int Value)
{
    return std::clamp(Value, -MaxGeometry, MaxGeometry);
}

QTabWidget *PageControlOf(QWidget *Page, int &Index)
{
    // Qt keeps pages in an inner stack, so the tab widget is not the direct parent. The nearest
    // one decides: a widget deeper inside a page has index -1 there and gives null.
    for (QWidget *up = Page->parentWidget(); up; up = up->parentWidget())
        if (auto *pages = qobject_cast<QTabWidget *>(up)) {
            Index = pages->indexOf(Page);
            return Index >= 0 ? pages : nullptr;
        }
    return nullptr;
}
