#include "testing/graphic_windows.h"

#include "core/ril_core.h"
#include "graphic/ril_form.h"

#include <QApplication>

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
