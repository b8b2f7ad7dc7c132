#include "protocol/entry_writes.h"

#include "protocol/engine_lines.h"

#include <limits>

namespace {

int makeField(const QString &path, qsizetype count, QLatin1String type, const QString &first)
{
    return SendLine(
        QStringLiteral("@setdata -f %1 -len %2 -t %3 -vals 0=%4;").arg(path).arg(count).arg(type, first));
}

}  // namespace

int MakeStringField(const QString &Path, qsizetype Count)
{
    return makeField(Path, Count, QLatin1String("string"), QStringLiteral("\"\""));
}

int MakeIntField(const QString &Path, qsizetype Count, quint32 First)
{
    // The engine's whole numbers are signed 32-bit and it refuses a wider
    // one: an unsigned number (a window handle) goes as the same 32 bits.
    return makeField(Path, Count, QLatin1String("int"), QString::number(static_cast<qint32>(First)));
}

int MakeEmptyText(const QString &Path)
{
    return SendLine(QStringLiteral("@expr -fout %1 -expr \"\";").arg(Path));
}

int MakeNumber(const QString &Path, int Value)
{
    // The expression reads "-2147483648" as the negation of a whole number
    // beyond 32 bits, which it refuses: the lowest number is a difference.
    const QString number = Value == std::numeric_limits<int>::min()
                               ? QString::number(Value + 1) + QStringLiteral("-1")
                               : QString::number(Value);
    return SendLine(QStringLiteral("@expr -fout %1 -expr %2;").arg(Path, number));
}

int MakeTruth(const QString &Path, bool Value)
{
    return SendLine(QStringLiteral("@expr -fout %1 -expr \"%2\";")
                        .arg(Path, Value ? QStringLiteral("true") : QStringLiteral("false")));
}

int MakeEmptyFrame(const QString &Path)
{
    return SendLine(QStringLiteral("@select %1 -f").arg(Path));
}
