// The shell's readers of outside text: the settings file rilshell.ini (read,
// written back, read again) and form-description lines with their value
// readers, item lists and the comma list of macro files.
#include "core/text_lines.h"
#include "descriptions/form_readers.h"
#include "settings/ini_file.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

const char *const keys[] = {"NAME", "WIDTH", "ITEMS", "CAPTION", "Path", "Macrofile", "", "="};

void readDescriptions(const QString &text)
{
    for (const QString &raw : SplitLines(text)) {
        const DescLine line = NormaliseDescLine(raw);
        for (const char *key : keys) {
            const QString name = QString::fromLatin1(key);
            QString items = GetDescValue(line, name, QStringLiteral("d"));
            while (!items.isEmpty())
                SplitItemList(items);
            GetDescInt(line, name, QStringLiteral("$7f"));
            GetDescBool(line, name, QStringLiteral("True"));
            GetDescPosition(line, name, QStringLiteral("poDesigned"));
        }
    }
}

void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes);
}

void readSettings(const QString &name)
{
    IniFile settings(name);
    const QString macros = settings.ReadString(QStringLiteral("MAIN"), QStringLiteral("Macrofile"), {});
    SplitCommaText(macros);
    settings.ReadInteger(QStringLiteral("FORM"), QStringLiteral("FontSize"), 9);
    settings.WriteString(QStringLiteral("PATH"), QStringLiteral("Path"), QStringLiteral("/x/"));
    settings.WriteInteger(QStringLiteral("MAIN"), QStringLiteral("Left"), -1);
    settings.WriteString(QStringLiteral("new"), QStringLiteral("Key"), macros);
    // What was written reads back. (The text as Save writes it; Save's own
    // synced write would make every run slow.)
    writeFile(name, settings.Text().toUtf8());
    const IniFile again(name);
    if (again.ReadString(QStringLiteral("path"), QStringLiteral("PATH"), {}) != QStringLiteral("/x/") ||
        again.ReadInteger(QStringLiteral("Main"), QStringLiteral("LEFT"), 0) != -1)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // In memory where the system offers it: a disk file per run is slow.
    static const QTemporaryDir scratch(QDir(QStringLiteral("/dev/shm")).exists()
                                           ? QStringLiteral("/dev/shm/ril-fuzz-XXXXXX")
                                           : QDir::tempPath() + QStringLiteral("/ril-fuzz-XXXXXX"));
    const QString name = scratch.filePath(QStringLiteral("rilshell.ini"));
    writeFile(name, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    readSettings(name);
    readDescriptions(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
