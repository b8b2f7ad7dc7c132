#include "mirror/ui_entries.h"

#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "core/number_texts.h"
#include "host/ril_core.h"
#include "prompts/prompter.h"
#include "script/script_host.h"

namespace {

void run(ScriptHost &main, const QString &line)
{
    main.Core().RunCommand(line);
}

int runCaptured(ScriptHost &main, const QString &line, QStringList *lines = nullptr)
{
    QStringList reply;
    const int rc = main.Core().RunCommandCaptured(line, reply);
    if (lines)
        *lines = std::move(reply);
    return rc;
}

void reportFailure(const QByteArray &path, int index, int rc)
{
    const QByteArray line =
        "Cannot set item " + QByteArray::number(index) + " of " + path + ": error " + QByteArray::number(rc);
    PrintLineCallback(line.constData());
}

void setString(const QByteArray &path, int index, const QString &text)
{
    if (const int rc =
            Engine().RIL_set_string(&EngineRoot, path.constData(), index, text.toUtf8().constData()))
        reportFailure(path, index, rc);
}

void setInt(const QByteArray &path, int index, int value)
{
    if (const int rc = Engine().RIL_set_int(&EngineRoot, path.constData(), index, value))
        reportFailure(path, index, rc);
}

void setFloat(const QByteArray &path, int index, float value)
{
    if (const int rc = Engine().RIL_set_float(&EngineRoot, path.constData(), index, value))
        reportFailure(path, index, rc);
}

// "@setdata -f PATH -len N -t TYPE -vals 0=FIRST;": a field of N values.
void createField(ScriptHost &main, const QString &path, qsizetype count, const char *type, const char *first)
{
    run(main, QStringLiteral("@setdata -f %1 -len %2 -t %3 -vals 0=%4;")
                  .arg(path)
                  .arg(count)
                  .arg(QLatin1String(type), QLatin1String(first)));
}

void setFlags(const QByteArray &path, const QList<bool> &flags)
{
    for (int i = 0; i < flags.size(); i++)
        setInt(path, i, flags[i] ? 1 : 0);
}

// The type of an existing field, or 0.
int fieldType(const QByteArray &path)
{
    int type = 0, usage = 0, count = 0;
    void *data = nullptr;
    if (!EngineRoot ||
        Engine().RIL_get_item(&EngineRoot, path.constData(), &type, &usage, &count, &data) != 0)
        return 0;
    return type;
}

}  // namespace

QString UiPath(const QString &Name)
{
    return QStringLiteral("/ui/") + Name;
}

void WriteText(ScriptHost &Main, const QString &Name, const QString &Text)
{
    run(Main, QStringLiteral("@expr -fout %1 -expr \"\";").arg(UiPath(Name)));
    if (EngineRoot)
        setString(UiPath(Name).toUtf8(), 0, Text);
}

void WriteNumber(ScriptHost &Main, const QString &Name, int Value)
{
    run(Main, QStringLiteral("@expr -fout %1 -expr %2;").arg(UiPath(Name)).arg(Value));
}

void WriteChecked(ScriptHost &Main, const QString &Name, bool Checked)
{
    run(Main, QStringLiteral("@expr -fout %1 -expr \"%2\";")
                  .arg(UiPath(Name), Checked ? QStringLiteral("true") : QStringLiteral("false")));
}

void WriteLines(ScriptHost &Main, const QString &Name, const QStringList &Lines)
{
    const QString path = UiPath(Name);
    RemoveEntry(Main, path, true);
    if (Lines.isEmpty())
        return;
    createField(Main, path, Lines.size(), "string", "\"\"");
    if (!EngineRoot)
        return;
    const QByteArray field = path.toUtf8();
    for (int i = 0; i < Lines.size(); i++)
        setString(field, i, Lines[i]);
}

namespace {

void writeListFields(ScriptHost &main, const QString &path, const QStringList &items,
                     const QList<bool> &selected, const QList<bool> *checked)
{
    if (checked)
        createField(main, path + QStringLiteral(".checked"), items.size(), "int", "0");
    createField(main, path + QStringLiteral(".selected"), items.size(), "int", "0");
    createField(main, path + QStringLiteral(".items"), items.size(), "string", "\"\"");
    if (!EngineRoot)
        return;
    if (checked)
        setFlags((path + QStringLiteral(".checked")).toUtf8(), *checked);
    setFlags((path + QStringLiteral(".selected")).toUtf8(), selected);
    const QByteArray itemsPath = (path + QStringLiteral(".items")).toUtf8();
    for (int i = 0; i < items.size(); i++)
        setString(itemsPath, i, items[i]);
}

}  // namespace

void WriteList(ScriptHost &Main, const QString &Name, const QStringList &Items, const QList<bool> &Selected,
               const QList<bool> *Checked)
{
    const QString path = UiPath(Name);
    RemoveEntry(Main, path, true);
    if (!Items.isEmpty())
        writeListFields(Main, path, Items, Selected, Checked);
}

bool WriteGridColumn(ScriptHost &, const QString &Grid, const QString &Header, const QStringList &Cells,
                     int FirstIndex)
{
    const QByteArray path = (UiPath(Grid) + u'.' + Header).toUtf8();
    const int type = fieldType(path);
    for (int i = 0; i < Cells.size(); i++) {
        const int index = FirstIndex + i;
        switch (type) {
        case TYPE_INT:
            setInt(path, index, ReadInteger(Cells[i]).value_or(0));
            break;
        case TYPE_FLOAT:
            if (const std::optional<float> value = ReadFloat(Cells[i])) {
                setFloat(path, index, *value);
                break;
            }
            Prompts().MessageBox(QStringLiteral("Error"),
                                 QStringLiteral("'%1' is not a valid floating point value.").arg(Cells[i]),
                                 BoxIcon::Critical);
            return false;
        case TYPE_STRING:
            setString(path, index, Cells[i]);
            break;
        default:
            return true;
        }
    }
    return true;
}

void WriteFileNames(ScriptHost &Main, const QString &Name, const QStringList &Files)
{
    if (!Files.isEmpty())
        writeListFields(Main, UiPath(Name), Files, QList<bool>(Files.size(), false), nullptr);
}

void RemoveEntry(ScriptHost &Main, const QString &Path, bool Echo)
{
    const QString line = QStringLiteral("@if -exist %1 -cmd @rm %1:").arg(Path);
    if (Echo)
        run(Main, line);
    else
        runCaptured(Main, line);
}

QStringList ReadEntry(ScriptHost &Main, const QString &Path)
{
    QStringList lines;
    if (runCaptured(Main, QStringLiteral("@getdata ") + Path, &lines) != 0)
        return {};
    return lines;
}

std::optional<QString> SingleValue(const QStringList &Reply)
{
    if (Reply.size() != 2)
        return std::nullopt;
    return Reply[1];
}

QStringList FrameFieldNames(ScriptHost &Main, const QString &Path)
{
    QStringList lines;
    if (runCaptured(Main, QStringLiteral("@ls -fr ") + Path, &lines) != 0)
        return {};
    QStringList names;
    for (const QString &line : lines)
        names.append(line.mid(line.indexOf(u'.') + 1));
    return names;
}
