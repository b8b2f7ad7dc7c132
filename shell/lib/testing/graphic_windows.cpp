#include "testing/graphic_windows.h"

#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "core/ril_core.h"
#include "graphic/ril_form.h"
#include "graphic/ril_graphic_view.h"
#include "screen_colours.h"

#include <QApplication>

#include <cmath>

QList<TRILForm *> OpenGraphicWindows()
{
    QList<TRILForm *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TRILForm *>(widget))
            windows << form;
    return windows;
}

bool MakeMapGraphic(TRILCore &Core)
{
    for (const char *line :
         {"@setdata -f d.x -len 8 -t float -vals 0=0.1 1=0.9 2=0.1 3=0.9 4=0.5 5=0.3 6=0.6 7=0.05;",
          "@setdata -f d.y -len 8 -t float -vals 0=0.1 1=0.1 2=0.9 3=0.9 4=0.5 5=0.6 6=0.3 7=0.95;",
          "@somtr -d d -l 2 -sout m", "@mkgrp g -s m", "@layer g -l 1",
          "@setdata -f n.v -len 5 -t float -vals 0=0 1=0.1 2=0.4 3=0.7 4=1;",
          "@ngray g -f n.v -sca som -rgb"}) {
        QStringList lines;
        if (Core.RunCommandCaptured(QLatin1String(line), lines) != 0)
            return false;
    }
    return true;
}

std::vector<DrawnNode> DrawnNodes(const TRILGraphicView &View, const char *Path)
{
    ImageItem *items = nullptr;
    std::vector<DrawnNode> nodes;
    if (Engine().RIL_get_graphic_lowlevelimg(&EngineRoot, Path, &items) != 0)
        return nodes;
    const int w = View.PaintBox->width(), h = View.PaintBox->height();
    for (const ImageItem *item = items; item; item = item->next) {
        if (item->object_id < 0 || !item->shape || (item->kind != ITEM_ELLIPSE && item->kind != ITEM_POLYGON))
            continue;
        double x = item->x, y = item->y;
        if (item->kind == ITEM_ELLIPSE) {
            x += static_cast<const EllipseShape *>(item->shape)->dx;
            y += static_cast<const EllipseShape *>(item->shape)->dy;
        }
        const ril::rgb_colour c = ril::colour_code_to_rgb(item->bg, item->colour_mode, {});
        nodes.push_back({item->object_id, QPoint(int(std::trunc(w * x)), h - int(std::trunc(h * y))),
                         qRgb(c.red, c.green, c.blue)});
    }
    return nodes;
}
