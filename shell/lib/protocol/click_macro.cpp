/*
 * Turns a mouse gesture into one command line for the engine's click macro and runs it. clickLine
 * builds the text for both the run and the length test, so what is measured is what is sent.
 * RunClickMacro does not check the length, so ClickMacroFits has to be asked first.
 */
#include "protocol/click_macro.h"

#include "core/engine_api.h"

#include <cmath>

namespace {

const QString clickMacro = u'@' + ClickHandlerName() + QStringLiteral(".cmd");
const qsizetype maxArgumentText = 2047;

QString singleText(float value)
{
    return QString::fromLatin1(Engine().SingleToString(value));
}

}  // namespace

QString ClickHandlerName()
{
    return QStringLiteral("GraphicClickEventHandler");
}

ClickPoint MakeClickPoint(QPoint Pixel, int W, int H)
{
    // W and H must not be 0. In a 200 x 100 area, pixel (50, 25) gives 0.25 and 0.75.
    return {Pixel, static_cast<float>(double(Pixel.x()) / W),
            static_cast<float>(std::abs(double(Pixel.y()) - H) / H)};
}

void SplitEnginePath(const QString &Path, QString &Folder, QString &Name)
{
    // Without a slash, -1 + 1 gives an empty folder and the whole text as name.
    const qsizetype slash = Path.lastIndexOf(u'/');
    Folder = Path.left(slash + 1);
    Name = Path.mid(slash + 1);
    if (Folder.isEmpty())
        Folder = QStringLiteral("/");
}

namespace {

QString clickLine(const QString &folder, const QString &name, const ClickRecord &record)
{
    QString line = clickMacro + u' ' + folder + u' ' + name;
    for (const int number : {record.keyState, record.eventFlags, record.areaType, int(record.points.size())})
        line += u' ' + QString::number(number);
    for (const ClickPoint &p : record.points)
        line += u' ' + singleText(p.fx) + u' ' + singleText(p.fy);
    for (const ClickPoint &p : record.points)
        line += u' ' + QString::number(p.pixel.x()) + u' ' + QString::number(p.pixel.y());
    return line;
}

}  // namespace

EngineReply RunClickMacro(const QString &Folder, const QString &Name, const ClickRecord &Record, LineRun Run)
{
    return RunLine(clickLine(Folder, Name, Record), Run);
}

bool ClickMacroFits(const QString &Folder, const QString &Name, const ClickRecord &Record)
{
    // Counts UTF-8 bytes without the macro's name and the space after it, so 2047 passes and 2048
    // does not.
    return clickLine(Folder, Name, Record).toUtf8().size() - (clickMacro.size() + 1) <= maxArgumentText;
}
