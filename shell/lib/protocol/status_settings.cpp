/*
 * Joins word, graphic and options with single blanks and returns the engine's reply unchanged.
 */
#include "protocol/status_settings.h"

EngineReply ChangeSetting(const QString &Graphic, const QString &Word, const QStringList &Options)
{
    QString line = u'@' + Word + u' ' + Graphic;
    for (const QString &option : Options)
        line += u' ' + option;
    return AskLine(line);
}
