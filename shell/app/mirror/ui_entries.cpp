/*
 * Copies the values of controls into engine entries under /ui/. A writer of several elements works
 * in two steps: the entry or its fields are made at full size, then the elements are set by index
 * through small setters. Without EngineRoot the second step is left out. WriteGridColumn alone
 * makes nothing: it asks the engine for the type of a field that is already there and converts the
 * cells to it.
 */
#include "mirror/ui_entries.h"

#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "core/number_texts.h"
#include "prompts/prompter.h"
#include "protocol/entry_writes.h"
#include "protocol/name_space.h"

namespace {

// Index 2, path /ui/L.items and rc 5 give "Cannot set item 2 of /ui/L.items: error 5". The setters
// return nothing, so a loop over elements carries on after it.
void reportFailure(const QByteArray &path, int index, int rc)
{
    const QByteArray line =
        "Cannot set item " + QByteArray::number(index) + " of " + path + ": error " + QByteArray::number(rc);
    PrintLineCallback(line.constData());
}

void setString(const QByteArray &path, int index, const QString &text)
{
    // Any result but 0 counts as a failure. The UTF-8 bytes are a temporary that lives until the
    // call has returned.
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
    // The lookup fills four results, of which only the type is used. A missing root and a failed
    // lookup both end as 0.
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

void WriteText(const QString &Name, const QString &Text)
{
    MakeEmptyText(UiPath(Name));
    if (EngineRoot)
        setString(UiPath(Name).toUtf8(), 0, Text);
}

void WriteNumber(const QString &Name, int Value)
{
    MakeNumber(UiPath(Name), Value);
}

void WriteChecked(const QString &Name, bool Checked)
{
    MakeTruth(UiPath(Name), Checked);
}

void WriteLines(const QString &Name, const QStringList &Lines)
{
    const QString path = UiPath(Name);
    // The old lines go first, so a text that shrinks from five lines to two leaves no third line
    // behind.
    RemoveIfExists(path, LineRun::Echoed);
    if (Lines.isEmpty())
        return;
    MakeStringField(path, Lines.size());
    if (!EngineRoot)
        return;
    const QByteArray field = path.toUtf8();
    for (int i = 0; i < Lines.size(); i++)
        setString(field, i, Lines[i]);
}

namespace {

// Both flag lists must be as long as items: setFlags runs over the flags it is given, while the
// fields are made with items.size() elements.
void writeListFields(const QString &path, const QStringList &items, const QList<bool> &selected,
                     const QList<bool> *checked)
{
    if (checked)
        MakeIntField(path + QStringLiteral(".checked"), items.size());
    MakeIntField(path + QStringLiteral(".selected"), items.size());
    MakeStringField(path + QStringLiteral(".items"), items.size());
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

void WriteList(const QString &Name, const QStringList &Items, const QList<bool> &Selected,
               const QList<bool> *Checked)
{
    const QString path = UiPath(Name);
    RemoveIfExists(path, LineRun::Echoed);
    if (Items.isEmpty())
        MakeEmptyFrame(path);
    else
        writeListFields(path, Items, Selected, Checked);
}

bool WriteGridColumn(const QString &Grid, const QString &Header, const QStringList &Cells,
                     int FirstIndex)
{
    const QByteArray path = (UiPath(Grid) + u'.' + Header).toUtf8();
    const int type = fieldType(path);
    for (int i = 0; i < Cells.size(); i++) {
        // With FirstIndex 3 the first cell goes to element 3 and the second to element 4.
        const int index = FirstIndex + i;
        switch (type) {
        case TYPE_INT:
            // A cell that is no integer is written as 0 without a message, unlike a float cell,
            // which stops the column.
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
            // The cells before this one are already in the field and stay there.
            return false;
        case TYPE_STRING:
            setString(path, index, Cells[i]);
            break;
        // No such field, or one of another type: nothing is written and the answer is still true,
        // so the caller goes on to its next column.
        default:
            return true;
        }
    }
    return true;
}

void WriteFileNames(const QString &Name, const QStringList &Files)
{
    if (!Files.isEmpty())
        writeListFields(UiPath(Name), Files, QList<bool>(Files.size(), true), nullptr);
}
