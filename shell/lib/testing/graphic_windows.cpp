/*
 * Finds the open graphic windows, builds a small map graphic by running commands through the core,
 * and reads back what the engine drew. The two readers ask the engine, through the shared
 * EngineRoot, for a graphic's linked list of items. They turn its fractional coordinates, with y
 * growing upwards, into pixels with y growing downwards. The view supplies only the paint-box
 * size; a failed engine call gives an empty result.
 */
#include "testing/graphic_windows.h"

#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "core/ril_core.h"
#include "graphic/ril_form.h"
#include "graphic/ril_graphic_view.h"
#include "screen_colours.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>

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
    // Order matters: d feeds somtr, its result m feeds mkgrp, and ngray needs both g and n. The
    // first failure ends the run and leaves what was already made.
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
        // An ellipse's centre is offset by its shape; a polygon counts from the item's own
        // position.
        if (item->kind == ITEM_ELLIPSE) {
            x += static_cast<const EllipseShape *>(item->shape)->dx;
            y += static_cast<const EllipseShape *>(item->shape)->dy;
        }
        const ril::rgb_colour c = ril::colour_code_to_rgb(item->bg, item->colour_mode, {});
        // The product is truncated before the subtraction: with h 100 and y 0.256 the row is 100 -
        // 25 = 75, where truncating 74.4 would give 74.
        nodes.push_back({item->object_id, QPoint(int(std::trunc(w * x)), h - int(std::trunc(h * y))),
                         qRgb(c.red, c.green, c.blue)});
    }
    return nodes;
}

std::vector<DrawnText> DrawnTexts(const TRILGraphicView &View, const char *Path)
{
    ImageItem *items = nullptr;
    std::vector<DrawnText> texts;
    if (Engine().RIL_get_graphic_lowlevelimg(&EngineRoot, Path, &items) != 0)
        return texts;
    // The renderer's font: the back buffer's default one, 12 pixels high.
    QFont font;
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    const int w = View.PaintBox->width(), h = View.PaintBox->height();
    for (const ImageItem *item = items; item; item = item->next) {
        if (item->kind != ITEM_TEXT || !item->shape)
            continue;
        const auto *shape = static_cast<const TextShape *>(item->shape);
        if (!shape->text)
            continue;
        const int left = int(std::trunc(w * (double{item->x} + shape->dx)));
        // Adding the height reaches the text's upper edge, since y still grows upwards here.
        int top = h - int(std::trunc(h * (double{item->y} + shape->dy + shape->height)));
        const ril::rgb_colour c = ril::colour_code_to_rgb(item->fg, item->colour_mode, {});
        // Empty lines take up no row: "a\n\nb" puts b 12 pixels below a.
        for (const QString &line : QString::fromUtf8(shape->text).split(u'\n', Qt::SkipEmptyParts)) {
            texts.push_back({line, QRect(left, top, metrics.horizontalAdvance(line), 12),
                             qRgb(c.red, c.green, c.blue)});
            top += 12;
        }
    }
    return texts;
}
