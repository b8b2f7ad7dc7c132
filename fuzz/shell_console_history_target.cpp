// The main console's history file, as the runner's line editor writes it:
// its lines read, written back and read again must be the same lines.
#include "views/console_history.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QStringList lines = ConsoleHistory::Decode(text);
    for (const QString &line : lines)
        if (line.isEmpty())
            std::abort();
    if (ConsoleHistory::Decode(ConsoleHistory::Encode(lines)) != lines)
        std::abort();
    return 0;
}
