// The parser of the table of kinds.
#include "status/graphic_status_commands.h"

#include "core/engine_binding.h"
#include "core/number_texts.h"
#include "core/shell_hooks.h"

#include <new>

namespace {

// The blocks of the last table read in full, in table order; empty before the first load and after
// a failed one.
std::vector<graphic_status_item_header> commands;
// The COMMANDS count of the last parse.
int commandCount = 0;

// Characters that lines 3 to 7 of a group lose, whatever their key says.
constexpr int keyLengths[7] = {0, 0, 5, 5, 6, 7, 6};

// Callers still return their failure value afterwards, so parsing stops even if the terminate hook
// comes back.
void reportCorrupt(const QString &text)
{
    ShowMessageBox(QStringLiteral("Error"), text);
    Hooks().terminate();
}

// Stores what one line of a block says. Text keys keep everything after the key, so "NAME=Axis"
// gives "Axis"; a repeated key overwrites the earlier text. Lines matching no key change nothing.
void takeBlockLine(graphic_status_item_header &command, const QString &line)
{
    struct Key {
        const char *key;
        QString graphic_status_item_header::*text;
        bool graphic_status_item_header::*flag;
    };
    using H = graphic_status_item_header;
    // Each row sets either a text or a flag. The closing ">" or "=" belongs to the key, which
    // keeps <NOREMOVE> apart from <NOREMOVESOURCE> and REMOVESOURCE= apart from REMOVESOURCEID=.
    static const Key keys[] = {
        {"NAME=", &H::name, nullptr},
        {"CMD=", &H::command_word, nullptr},
        {"<ENABLE>", nullptr, &H::enable},
        {"<DISABLED>", nullptr, &H::disabled},
        {"<NOREMOVE>", nullptr, &H::no_remove},
        {"<STATIC>", nullptr, &H::is_static},
        {"<NOREMOVESOURCE>", nullptr, &H::no_remove_source},
        {"XALIGN=", &H::x_align, nullptr},
        {"MAIN=", &H::main_option, nullptr},
        {"REMOVESOURCEID=", &H::remove_source_id, nullptr},
        {"REMOVESOURCE=", &H::remove_source, nullptr},
        {"REMOVEFLAG=", &H::remove_flag, nullptr},
        {"SOURCE=", &H::source_option, nullptr},
        {"INDEX=", &H::index_option, nullptr},
        {"HINT=", &H::hint, nullptr},
        {"FRONT=", &H::front, nullptr},
    };
    for (const Key &key : keys) {
        const QLatin1String word(key.key);
        if (!line.startsWith(word))
            continue;
        if (key.text)
            command.*key.text = line.mid(word.size());
        else
            command.*key.flag = true;
    }
}

// Reads the parameter lines after "PARAMETERS=[" at Row; answers the row of
// the closing "]", or -1 when the table ends first.
qsizetype takeParameterLines(graphic_status_item_header &command, const QStringList &table,
                             qsizetype row)
{
    // Seven lines make a group, and the lines stored so far give the position: the tenth line has
    // position 2 and loses 5 characters. <NULL> must still be stored, as a null text, or all later
    // lines would shift to a wrong position.
    for (row++; row < table.size(); row++) {
        const QString &line = table[row];
        if (line.startsWith(u']'))
            return row;
        const int position = static_cast<int>(command.parameter_lines.size() % 7);
        if (line.startsWith(QLatin1String("<NULL>")))
            command.parameter_lines.append(QString());
        else
            command.parameter_lines.append(line.mid(keyLengths[position]));
    }
    return -1;
}

// Called at the closing brace, when all parameter lines are in. The option must be exactly "-f".
void noteFieldOption(graphic_status_item_header &command)
{
    for (int g = 0; g < command.GroupCount(); g++)
        if (command.GroupLine(g, 1) == u"-f")
            command.has_field = true;
}

// Reads the block that starts with "{" at Row; answers the row of its "}",
// or -1 after the box when the table ends inside it.
qsizetype takeBlock(graphic_status_item_header &command, const QStringList &table, qsizetype row)
{
    const qsizetype opening = row;
    for (row++; row < table.size(); row++) {
        const QString &line = table[row];
        if (line.startsWith(u'}')) {
            noteFieldOption(command);
            return row;
        }
        takeBlockLine(command, line);
        if (line.startsWith(QLatin1String("PARAMETERS=["))) {
            // Kept because row becomes -1 when the "]" is missing; the message counts rows from 1.
            const qsizetype list = row;
            row = takeParameterLines(command, table, row);
            if (row < 0) {
                reportCorrupt(QStringLiteral("GsMacroData is corrupted - parameter end mark ] is "
                                             "missing, row=%1").arg(list + 1));
                return -1;
            }
        }
    }
    reportCorrupt(QStringLiteral("GsMacroData is corrupted - command close end mark } is missing, "
                                 "row=%1").arg(opening + 1));
    return -1;
}

// COMMANDS= has to come before the blocks, since a block is kept only while fewer than the count
// were seen. With COMMANDS=3 and four blocks, the fourth is read and counted but not stored, and 4
// against 3 then fails the parse.
bool parseTable(const QStringList &table)
{
    commands.clear();
    commandCount = 0;
    int blocks = 0;
    for (qsizetype row = 0; row < table.size(); row++) {
        const QString &line = table[row];
        if (line.startsWith(QLatin1String("COMMANDS="))) {
            const std::optional<int32_t> count = ReadInteger(QStringView(line).mid(9));
            if (!count || *count < 0) {
                ShowMessageBox(QStringLiteral("GsMacroData parse error"),
                               QStringLiteral("Tag COMMANDS= is not a number."));
                commandCount = 0;
            } else {
                commandCount = *count;
                commands.reserve(static_cast<size_t>(commandCount));
            }
        } else if (line == u"{") {
            graphic_status_item_header command;
            command.index = blocks;
            // The answer is the row of the "}", so the loop's own step goes on with the line after
            // it.
            row = takeBlock(command, table, row);
            if (row < 0)
                return false;
            // A block beyond the count is not kept; the count check reports it.
            if (blocks < commandCount)
                commands.push_back(std::move(command));
            blocks++;
        }
    }
    if (blocks != commandCount) {
        reportCorrupt(QStringLiteral("gsmacro.txt is corrupted - COMMANDS count does not match "
                                     "with actual command count"));
        return false;
    }
    return true;
}

}  // namespace

bool graphic_status_item_header::HasScale() const
{
    for (int g = 0; g < GroupCount(); g++)
        if (GroupLine(g, 1).contains(QLatin1String("-sca")))
            return true;
    return false;
}

// The -min and -max options belong to a scale only if some group of the same command has -sca;
// otherwise they are ordinary parameters.
bool IsScaleParameter(const graphic_status_item_header &Command, int Group)
{
    const QString &option = Command.GroupLine(Group, 1);
    return Command.HasScale()
           && (option.startsWith(QLatin1String("-sca")) || option.startsWith(QLatin1String("-min"))
               || option.startsWith(QLatin1String("-max")));
}

bool LoadGraphicStatusCommands()
{
    return LoadGraphicStatusCommands(GsMacroData());
}

bool LoadGraphicStatusCommands(const QStringList &Table)
{
    // Once a table with commands is loaded, Table is ignored until ForgetGraphicStatusCommands. A
    // table of zero commands is parsed again on every call.
    if (!commands.empty() && commandCount != 0)
        return true;
    try {
        // Only a table read in full counts as parsed.
        if (parseTable(Table))
            return true;
        // A failed parse can leave the blocks read before the fault; dropping them makes the next
        // call parse again.
        commands.clear();
        return false;
    } catch (const std::bad_alloc &) {
        commands.clear();
        ShowMessageBox(QStringLiteral("Out of memory"),
                       QStringLiteral("Your system has run out of memory."));
        return false;
    }
}

// Hands out the parser's own vector, so changes made through it last, and references into it end
// when the commands are cleared.
std::vector<graphic_status_item_header> &GraphicStatusCommands()
{
    return commands;
}

void ForgetGraphicStatusCommands()
{
    commands.clear();
    commandCount = 0;
}
