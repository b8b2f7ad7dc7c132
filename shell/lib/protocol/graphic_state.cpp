/*
 * Builds one engine command line per change or question about a graphic and turns the replies into
 * plain values. Changes hand back the engine's code. Most readers go through query, which yields
 * an empty list when the engine refused the line, and then judge the reply by its number of lines,
 * so a refusal and an unexpected reply both end as nothing, false or an empty list. No state is
 * kept here: each read asks the engine again.
 */
#include "protocol/graphic_state.h"

#include "core/engine_api.h"
#include "core/number_texts.h"
#include "protocol/option_words.h"

namespace {

QString onOff(bool on)
{
    return on ? QStringLiteral("-on") : QStringLiteral("-off");
}

// A refused question gives an empty list, so callers need no separate look at the code: checking
// the number of lines covers refusals too.
QStringList query(const QString &graphic, const char *word)
{
    return ReplyLines(AskLine(QStringLiteral("@getg %1 %2").arg(graphic, QLatin1String(word))));
}

float engineFloat(const QString &text)
{
    return Engine().StringToSingle(text.toLatin1().constData());
}

// fromLatin1 copies the characters, so the text no longer depends on the engine's buffer when
// SetViewpoint converts its second angle.
QString singleText(float value)
{
    return QString::fromLatin1(Engine().SingleToString(value));
}

}  // namespace

int RedrawIfExists(const QString &Graphic)
{
    return SendLine(QStringLiteral("@if -exist %1 -cmd @draw %1:").arg(Graphic));
}

int DrawGraphic(const QString &Graphic)
{
    return AskLine(QStringLiteral("@draw %1").arg(Graphic)).Code;
}

int ShowKind(const QString &Graphic, const QString &Word, bool Shown, LineRun Run)
{
    return RunLine(QStringLiteral("@%1 %2 %3")
                       .arg(Shown ? QLatin1String("en") : QLatin1String("dis"), Graphic, Word),
                   Run)
        .Code;
}

int ShowTopology(const QString &Graphic, bool Shown)
{
    return SendLine(QStringLiteral("@topo %1 %2").arg(Graphic, onOff(Shown)));
}

int ShowSons(const QString &Graphic, bool Shown)
{
    return SendLine(QStringLiteral("@sons %1 %2").arg(Graphic, onOff(Shown)));
}

int ShowLayer(const QString &Graphic, int Layer, std::optional<int> Minimum)
{
    QString line = QStringLiteral("@layer %1 -l %2").arg(Graphic).arg(Layer);
    // Without a minimum the option is left out altogether: layer 3 sends "-l 3", and with a
    // minimum of 1 "-l 3 -min 1".
    if (Minimum)
        line += QStringLiteral(" -min %1").arg(*Minimum);
    return SendLine(line);
}

std::optional<QStringList> ReadShownKinds(const QString &Graphic)
{
    const QStringList reply = query(Graphic, "en");
    if (reply.size() != 2)
        return std::nullopt;
    const QStringList words = reply[1].split(u' ', Qt::SkipEmptyParts);
    // The command word and the graphic's name must both be there. With just those two the result
    // is an empty list, meaning no kinds shown, which callers must keep apart from nothing, an
    // unusable reply.
    if (words.size() < 2)
        return std::nullopt;
    return words.mid(2);
}

// False covers a refused question as well as a hidden topology, since both give a number of lines
// other than one.
bool ReadTopologyShown(const QString &Graphic)
{
    return query(Graphic, "topo").size() == 1;
}

bool ReadSonsShown(const QString &Graphic)
{
    return query(Graphic, "sons").size() == 1;
}

std::optional<LayerSetting> ReadLayer(const QString &Graphic)
{
    const QStringList reply = query(Graphic, "layer");
    if (reply.size() != 1)
        return std::nullopt;
    LayerSetting layer;
    layer.Shown = ReadInteger(OptionWordValue(reply[0], u"-l"));
    const QString minimum = OptionWordValue(reply[0], u"-min");
    // Compared as text, before any conversion. For "-l 3 -min -2" MinimumSet is false while
    // Minimum still carries the converted -2, so test MinimumSet before using Minimum.
    layer.MinimumSet = minimum != u"-2";
    layer.Minimum = ReadInteger(minimum);
    return layer;
}

EngineReply ReadSettings(const QString &Graphic, const QString &Word)
{
    return AskLine(QStringLiteral("@getg %1 %2").arg(Graphic, Word));
}

std::vector<ScaleRange> ReadScales(const QString &Graphic)
{
    const QStringList reply = query(Graphic, "scales");
    std::vector<ScaleRange> scales;
    // Takes whole groups of three lines only: with seven lines t stops after 0 and 3, and the
    // seventh line is ignored.
    for (qsizetype t = 0; t + 2 < reply.size(); t += 3)
        scales.push_back({reply[t], engineFloat(reply[t + 1]), engineFloat(reply[t + 2])});
    return scales;
}

std::optional<Viewpoint> ReadViewpoint(const QString &Graphic)
{
    // Takes the unfiltered reply rather than query, because the check below recognises an error
    // report by how its first line sorts. A line starting with a small letter sorts after the "R"
    // and passes.
    const EngineReply reply = AskLine(QStringLiteral("@getg %1 viewp").arg(Graphic));
    const QString line = reply.Lines.isEmpty() ? QString() : reply.Lines.constFirst();
    // The engine's error report begins with a blank, which sorts first.
    if (line.isEmpty() || line.toUtf8() < QByteArrayLiteral("Returned error"))
        return std::nullopt;
    // The temporary Latin-1 bytes live until the end of the full expression, long enough for the
    // call. An option absent from the line reaches the converter as an empty text.
    const auto degree = [&line](const char16_t *option) {
        return Engine().StringToDegree(OptionWordValue(line, option).toLatin1().constData());
    };
    const auto number = [&line](const char16_t *option) {
        return engineFloat(OptionWordValue(line, option));
    };
    return Viewpoint{degree(u"-xy"), degree(u"-yz"), number(u"-dx"), number(u"-dy"), number(u"-dz")};
}

int SetViewpoint(const QString &Graphic, float XY, float YZ, const QString &DX, const QString &DY,
                 const QString &DZ)
{
    return AskLine(QStringLiteral("@viewp %1 -xy %2 -yz %3 -dx %4 -dy %5 -dz %6")
                       .arg(Graphic, singleText(XY), singleText(YZ), DX, DY, DZ))
        .Code;
}

int WritePostScript(const QString &Graphic, const QString &File, const QString &Type, int X, int Y, int Width,
                    int Height, int FontHeight)
{
    return SendLine(QStringLiteral("@wrps -n %1 -o %2 -t %3 -x0 %4 -y0 %5 -w %6 -h %7 -fh %8")
                        .arg(Graphic, File, Type)
                        .arg(X)
                        .arg(Y)
                        .arg(Width)
                        .arg(Height)
                        .arg(FontHeight));
}
