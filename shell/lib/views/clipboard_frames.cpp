#include "views/clipboard_frames.h"

#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "core/number_texts.h"
#include "core/text_lines.h"
#include "protocol/name_space.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Appends the cell's UTF-8 text; the engine's conversions reuse their
// buffer, so their text is copied at once.
void appendCell(std::string &out, const name_entry *member, int record)
{
    if (!member || !member->data || record < 0 || record >= member->count)
        return;
    switch (member->type) {
    case TYPE_INT:
        out += Engine().IntegerToString(static_cast<const int32_t *>(member->data)[record]);
        break;
    case TYPE_FLOAT:
        out += ShortestFloatText(static_cast<const float *>(member->data)[record]).toStdString();
        break;
    case TYPE_STRING:
        if (const char *text = static_cast<char *const *>(member->data)[record])
            out += text;
        break;
    default:
        break;
    }
}

void appendName(std::string &out, const name_entry *member)
{
    if (member && member->name)
        out += member->name;
}

struct PasteColumn {
    int type = 1;  // ClassifyCell's kinds
    void *data = nullptr;
};

// The engine refuses a path longer than this.
constexpr qsizetype longestEnginePath = 255;
// A field's full name is shorter than this.
constexpr int longestFieldName = 49;

// The box of a paste that failed: the frame and why.
void showPasteError(const QByteArray &path, const QString &reason)
{
    ShowMessageBox(QStringLiteral("ERROR"), QStringLiteral("Unable to create data frame %1: %2.")
                                                .arg(QString::fromUtf8(path), reason));
}

// Why the engine refused to make the frame at Path, or a field of it, by
// the code it answered.
QString refusalReason(const QByteArray &path, int code)
{
    switch (code) {
    case ERR_ENTRY_EXISTS:
        return QStringLiteral("an entry of that name exists");
    case ERR_NO_DIRECTORY: {
        const qsizetype slash = path.lastIndexOf('/');
        return QStringLiteral("there is no folder %1")
            .arg(QString::fromUtf8(slash <= 0 ? QByteArray("/") : path.left(slash)));
    }
    case ERR_BAD_NAME:
        return QStringLiteral("that is no name an entry can have");
    case ERR_PATH_TOO_LONG:
        return QStringLiteral("the path is longer than %1 characters").arg(longestEnginePath);
    case ERR_NO_MEMORY:
        return QStringLiteral("there is no memory for it");
    default:
        return QStringLiteral("error code %1").arg(code);
    }
}

// Stores one cell into record Record of the column; false (after the error
// box) when an integer column gets a text that is no integer.
bool storeCell(const QByteArray &path, const PasteColumn &column, int Record, QStringView cell)
{
    switch (column.type) {
    case 1: {
        const std::optional<int32_t> value = ReadInteger(cell);
        if (!value) {
            showPasteError(path, QStringLiteral("\"%1\" is not an integer value").arg(cell.toString()));
            return false;
        }
        static_cast<int32_t *>(column.data)[Record] = *value;
        return true;
    }
    case 2: {
        // The shortest text of a float reads back as its very bits (-0.0
        // keeps its sign); what that reading refuses, the engine's reads.
        if (const std::optional<float> value = ReadAnyFloat(cell)) {
            static_cast<float *>(column.data)[Record] = *value;
            return true;
        }
        const QByteArray text = cell.toLatin1();
        static_cast<float *>(column.data)[Record] = Engine().StringToSingle(text.constData());
        return true;
    }
    default: {
        const QByteArray text = cell.toUtf8();
        void *block = nullptr;
        if (Engine().RIL_allocmem(&block, static_cast<int>(text.size()) + 1) != 0 || !block) {
            showPasteError(path, refusalReason(path, ERR_NO_MEMORY));
            return false;
        }
        std::memcpy(block, text.constData(), static_cast<size_t>(text.size()) + 1);
        static_cast<char **>(column.data)[Record] = static_cast<char *>(block);
        return true;
    }
    }
}

// The cells of one line, split at TABs.
std::vector<QStringView> lineCells(QStringView line)
{
    std::vector<QStringView> cells;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); i++) {
        if (line[i] == u'\t') {
            cells.push_back(line.mid(start, i - start));
            start = i + 1;
        }
    }
    cells.push_back(line.mid(start));
    return cells;
}

// Every column starts as integer; a float cell makes it float, any other
// text string. Cells past the first line's columns are not looked at.
std::vector<PasteColumn> columnTypes(const QStringList &lines, size_t columns)
{
    std::vector<PasteColumn> types(columns);
    for (const QString &line : lines) {
        const std::vector<QStringView> cells = lineCells(line);
        for (size_t k = 0; k < cells.size() && k < columns; k++) {
            if (cells[k].isEmpty())
                continue;
            const int kind = ClassifyCell(cells[k]);
            if (kind > types[k].type)
                types[k].type = kind;
        }
    }
    return types;
}

// A field of frame path the engine can make under this name: one plain name
// ('.' would name a frame part, '/' a folder) whose path fits.
bool usableFieldName(const QByteArray &path, QStringView name)
{
    return !name.isEmpty() && !name.contains(u'.') && !name.contains(u'/') &&
           path.size() + 1 + name.toUtf8().size() <= longestEnginePath;
}

// The first line names the fields when it is followed by records and each
// of its cells is a text that is no number, no two alike, and a name the
// engine takes: the line of names a copy writes first. Any other first line
// ("No.", "km/h") is a record. Its names, or none.
QStringList namesLine(const QStringList &lines, const QByteArray &path)
{
    if (lines.size() < 2)
        return {};
    QStringList names;
    for (const QStringView cell : lineCells(lines.first())) {
        if (ClassifyCell(cell) != 3 || names.contains(cell) || !usableFieldName(path, cell))
            return {};
        names.append(cell.toString());
    }
    return names;
}

bool createColumns(const QByteArray &path, std::vector<PasteColumn> &columns, const QStringList &names,
                   int records)
{
    const EngineApi &engine = Engine();
    for (size_t k = 0; k < columns.size(); k++) {
        const QByteArray name = names.isEmpty() ? "Var" + QByteArray::number(static_cast<qulonglong>(k))
                                                : names[static_cast<qsizetype>(k)].toUtf8();
        int rc = 0;
        if (columns[k].type == 1)
            rc = engine.RIL_create_ivector(&EngineRoot, path.constData(), name.constData(), records);
        else if (columns[k].type == 2)
            rc = engine.RIL_create_fvector(&EngineRoot, path.constData(), name.constData(), records);
        else
            rc = engine.RIL_create_svector(&EngineRoot, path.constData(), name.constData(), records);
        const QByteArray fieldPath = path + '.' + name;
        if (rc == ERR_BAD_FIELD_NAME) {
            showPasteError(path, QStringLiteral("the field's full name %1 is longer than %2 characters")
                                     .arg(QString::fromUtf8(fieldPath))
                                     .arg(longestFieldName));
            return false;
        }
        if (rc < 0) {
            showPasteError(path, QStringLiteral("field %1: %2")
                                     .arg(QString::fromUtf8(name), refusalReason(fieldPath, rc)));
            return false;
        }
        int type = 0, usage = USAGE_FIELD, count = 0;
        if (const int read = engine.RIL_get_item(&EngineRoot, fieldPath.constData(), &type, &usage, &count,
                                                 &columns[k].data);
            read != 0) {
            showPasteError(path, QStringLiteral("field %1: %2")
                                     .arg(QString::fromUtf8(name), refusalReason(fieldPath, read)));
            return false;
        }
    }
    return true;
}

// One line into record Record: a short line repeats its last cell in the
// columns it lacks; a long line stops at its first extra cell.
bool storeLine(const QByteArray &path, const std::vector<PasteColumn> &columns, int Record, QStringView line,
               QStringView missing)
{
    const std::vector<QStringView> cells = lineCells(line);
    QStringView cell;
    for (size_t k = 0; k < cells.size(); k++) {
        if (k >= columns.size()) {
            showPasteError(path, QStringLiteral("record %1 has %2 cells, more than the %3 fields the first line makes")
                                     .arg(Record)
                                     .arg(cells.size())
                                     .arg(columns.size()));
            return false;
        }
        cell = cells[k].isEmpty() ? missing : cells[k];
        if (!storeCell(path, columns[k], Record, cell))
            return false;
    }
    for (size_t k = cells.size(); k < columns.size(); k++)
        if (!storeCell(path, columns[k], Record, cell))
            return false;
    return true;
}

}  // namespace

std::optional<FrameMembers> LookUpDataFrame(const QString &Path)
{
    const QByteArray path = Path.toUtf8();
    int usage = USAGE_DATA;
    FrameMembers frame;
    if (Engine().RIL_get_frame(&EngineRoot, path.constData(), &usage, &frame.count, &frame.members) !=
        0)
        return std::nullopt;
    if (frame.count > 0 && !frame.members)
        frame.count = 0;
    return frame;
}

QString MemberCellText(const name_entry *Member, int Record)
{
    std::string text;
    appendCell(text, Member, Record);
    return QString::fromStdString(text);
}

QString FrameClipboardText(const FrameMembers &Frame)
{
    const int records = Frame.count > 0 && Frame.members[Frame.count - 1]
                            ? Frame.members[Frame.count - 1]->count
                            : 0;
    return SelectionClipboardText(Frame, 0, Frame.count - 1, 0, records - 1);
}

QString SelectionClipboardText(const FrameMembers &Frame, int FirstField, int LastField,
                               int FirstRecord, int LastRecord)
{
    FirstField = std::max(FirstField, 0);
    LastField = std::min(LastField, Frame.count - 1);
    std::string text;
    for (int f = FirstField; f <= LastField; f++) {
        if (f > FirstField)
            text += '\t';
        appendName(text, Frame.members[f]);
    }
    text += "\r\n";
    for (int r = FirstRecord; r <= LastRecord; r++) {
        for (int f = FirstField; f <= LastField; f++) {
            if (f > FirstField)
                text += '\t';
            appendCell(text, Frame.members[f], r);
        }
        text += "\r\n";
    }
    return QString::fromStdString(text);
}

int ClassifyCell(QStringView Text)
{
    bool point = false;
    for (const QChar c : Text) {
        if (c == u'.')
            point = true;
        else if (c != u'-' && (c < u'0' || c > u'9'))
            // A float as the copy writes it ("1e-07", "inf", "nan") pastes
            // back as one.
            return ReadAnyFloat(Text) ? 2 : 3;
    }
    return point ? 2 : 1;
}

bool PasteClipboardFrame(const QString &FrameName, const std::optional<QString> &Clipboard)
{
    if (FrameName.isEmpty()) {
        ShowMessageBox(QStringLiteral("INFORMATION"),
                       QStringLiteral("Data frame name must not be empty, specify a name"));
        return false;
    }
    if (!Clipboard) {
        ShowMessageBox(QStringLiteral("INFORMATION"),
                       QStringLiteral("Clipboard is empty or unsupported data format."));
        return false;
    }
    if (Clipboard->isEmpty()) {
        ShowMessageBox(QStringLiteral("INFORMATION"),
                       QStringLiteral("Clipboard is empty, nothing to paste."));
        return false;
    }
    return PasteFrameText(ResolveEnginePath(FrameName), *Clipboard, u"-10000");
}

bool PasteFrameText(const QString &Path, const QString &Text, QStringView Missing)
{
    const QByteArray path = Path.toUtf8();
    QStringList lines = SplitLines(Text);
    const QStringList names = namesLine(lines, path);
    if (!names.isEmpty())
        lines.removeFirst();
    const size_t columnCount = names.isEmpty() ? static_cast<size_t>(lines.first().count(u'\t')) + 1
                                               : static_cast<size_t>(names.size());
    std::vector<PasteColumn> columns = columnTypes(lines, columnCount);
    if (lines.size() > std::numeric_limits<int>::max()) {
        showPasteError(path, QStringLiteral("it has more records than a frame holds"));
        return false;
    }
    const int records = static_cast<int>(lines.size());

    if (const int rc = Engine().RIL_create_new_frame(&EngineRoot, path.constData()); rc < 0) {
        showPasteError(path, refusalReason(path, rc));
        return false;
    }
    if (!createColumns(path, columns, names, records))
        return false;
    for (int r = 0; r < records; r++)
        if (!storeLine(path, columns, r, lines[r], Missing))
            return false;
    return true;
}
