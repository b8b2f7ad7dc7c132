#include "protocol/entry_writes.h"

#include "protocol/engine_lines.h"

namespace {

void makeField(const QString &path, qsizetype count, QLatin1String type, const QString &first)
{
    SendLine(QStringLiteral("@setdata -f %1 -len %2 -t %3 -vals 0=%4;").arg(path).arg(count).arg(type, first));
}

}  // namespace

void MakeStringField(const QString &Path, qsizetype Count)
{
    makeField(Path, Count, QLatin1String("string"), QStringLiteral("\"\""));
}

void MakeIntField(const QString &Path, qsizetype Count, quint32 First)
{
    makeField(Path, Count, QLatin1String("int"), QString::number(First));
}

void MakeEmptyText(const QString &Path)
{
    SendLine(QStringLiteral("@expr -fout %1 -expr \"\";").arg(Path));
}

void MakeNumber(const QString &Path, int Value)
{
    SendLine(QStringLiteral("@expr -fout %1 -expr %2;").arg(Path).arg(Value));
}

void MakeTruth(const QString &Path, bool Value)
{
    SendLine(QStringLiteral("@expr -fout %1 -expr \"%2\";")
                 .arg(Path, Value ? QStringLiteral("true") : QStringLiteral("false")));
}
