// The status window's vocabulary: the built-in table of the 33 kinds of
// graphic settings (display name, engine word, how a setting is named and
// removed, its parameters and where their controls stand), parsed once per
// process.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One kind of setting, as the table describes it.
struct graphic_status_item_header {
    QString name;
    QString command_word;
    QString hint;
    int index = 0;
    // Seven lines per parameter group: kind and label, option ("" for none),
    // x, y, width, height, default value (the last five without their keys).
    QStringList parameter_lines;
    // The option whose value identifies one setting of this kind.
    QString source_option;
    // The option whose value numbers a setting (shown after the name).
    QString index_option;
    // Its settings are hidden from the status window's grid.
    bool filtered = false;
    bool disabled = false;
    bool no_remove = false;
    bool no_remove_source = false;
    // Width of the label column in characters; empty: the label's own.
    QString x_align;
    // The option whose values follow the name in parentheses.
    QString main_option;
    // The kind can be switched on and off as a whole ("en", "dis").
    bool enable = false;
    QString remove_source_id;
    QString remove_source;
    // What ends a removal line: "-rm", or a word of the kind's own
    // ("-off" for links that are switched off rather than removed).
    QString remove_flag = QStringLiteral("-rm");
    // Stored, never read: some option line is exactly "-f"; STATIC; FRONT.
    bool has_field = false;
    bool is_static = false;
    QString front;
    // Numbers of the first and last parameter control; 10000 for none.
    int first_control = 10000;
    int last_control = 10000;

    int GroupCount() const { return static_cast<int>(parameter_lines.size() / 7); }
    // Line Line (0..6) of parameter group Group.
    const QString &GroupLine(int Group, int Line) const { return parameter_lines[7 * Group + Line]; }
    // A kind whose scale is set with the status window's scale bar.
    bool HasScale() const;
};

// The built-in table, one string per line.
const QStringList &GsMacroData();

// Parses GsMacroData once; true at once when it was parsed before with a
// non-zero count. Failures are shown in message boxes, and a corrupt table
// asks the application to end.
bool LoadGraphicStatusCommands();
// The same for another table text (tests).
bool LoadGraphicStatusCommands(const QStringList &Table);
// The parsed kinds, in table order.
std::vector<graphic_status_item_header> &GraphicStatusCommands();
// Forgets the parsed kinds, so the next load parses again (tests).
void ForgetGraphicStatusCommands();

// A scale parameter: in a kind with "-sca", its "-sca", "-min" and "-max"
// groups get no control; the scale bar stands for them.
bool IsScaleParameter(const graphic_status_item_header &Command, int Group);
