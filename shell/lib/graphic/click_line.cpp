/*
 * Writes a click record as the command line of the click macro and tells whether its arguments
 * fit.
 */
#include "graphic/click_line.h"

#include "core/engine_api.h"

#include <cmath>

namespace {

const QString clickMacro = QStringLiteral("@GraphicClickEventHandler.cmd");
const qsizetype maxArgumentText = 2047;

QString singleText(float value)
{
    return QString::fromLatin1(Engine().SingleToString(value));
}

}  // namespace

ClickPoint MakeClickPoint(QPoint Pixel, int W, int H)
{
    // Pixel rows count down from the top, the fraction up from the bottom: y = 50 with H = 200
    // gives 150 / 200 = 0.75.
    return {Pixel, static_cast<float>(double(Pixel.x()) / W),
            static_cast<float>(std::abs(double(Pixel.y()) - H) / H)};
}

void SplitEnginePath(const QString &Path, QString &Folder, QString &Name)
{
    // "/ui/plot" splits into "/ui/" and "plot"; without a slash the index is -1, so the whole path
    // is the name.
    const qsizetype slash = Path.lastIndexOf(u'/');
    Folder = Path.left(slash + 1);
    Name = Path.mid(slash + 1);
    if (Folder.isEmpty())
        Folder = QStringLiteral("/");
}

QString ClickLine(const QString &Folder, const QString &Name, const ClickRecord &Record)
{
    QString line = clickMacro + u' ' + Folder + u' ' + Name;
    for (const int number : {Record.keyState, Record.eventFlags, Record.areaType,
                             int(Record.points.size())})
        line += u' ' + QString::number(number);
    for (const ClickPoint &p : Record.points)
        line += u' ' + singleText(p.fx) + u' ' + singleText(p.fy);
    for (const ClickPoint &p : Record.points)
        line += u' ' + QString::number(p.pixel.x()) + u' ' + QString::number(p.pixel.y());
    return line;
}

bool ClickLineFits(const QString &Line)
{
    // The limit counts UTF-8 bytes after the macro's name and its space.
    return Line.toUtf8().size() - (clickMacro.size() + 1) <= maxArgumentText;
}
