// The tools of the side bar as plain records: each tool is a table of its
// controls (tag, kind, bounds, text, hint, events and handler) and the
// actions the frame runs for it. The frame makes every control from these
// tables, attaches the handlers, shows a tool's tags and calls its loader;
// a tool's own file holds its table and its handlers.
#pragma once

#include <span>

class TRILSideBarControl;

// What the frame makes for a table row. Buttons and check boxes are 20
// high, edits 20 unless the row says 23; combo boxes take typing; colour
// combos are 80 wide and hold the ten colour words; index combos are
// filled with the graphic's sub-axis indices as they are made; list boxes
// take multiple selection.
enum class ToolControlKind { Label, Button, Edit, CheckBox, ComboBox, ColorCombo, IndexCombo, ListBox };

// Events of a row, or-ed together; all run the row's one handler.
enum ToolEvent : unsigned {
    NoEvent = 0,
    // A button or check box clicked, a click into an edit, an item of a
    // combo box chosen, a row of a list box clicked.
    OnClick = 1,
    // The text of a combo box or an edit changed (by the user or by program).
    OnChange = 2,
    // Return or Enter went down; the key is consumed.
    OnReturn = 4,
    // Return or Enter went down; the key goes on to the control afterwards.
    OnReturnPassOn = 8,
};

// Every handler gets the side bar and the tag of the control that fired.
using ToolHandler = void (*)(TRILSideBarControl &Bar, int Tag);
using ToolAction = void (*)(TRILSideBarControl &Bar);

struct ToolControl {
    int tag;
    ToolControlKind kind;
    int left, top, width, height;
    const char *text;  // caption or initial text; null for none
    const char *hint;  // null for none
    unsigned events;   // ToolEvent bits
    ToolHandler handler;
};

// What a tool's file hands the frame.
struct SideBarTool {
    // In tag order; the tags lie in the tool's range of the frame's table.
    std::span<const ToolControl> controls;
    // Run when the tool is chosen in the tool combo (may be null).
    ToolAction load;
    // The automatic apply of a click in the field list (null: nothing).
    ToolAction fieldListClick;
    // Re-reads the lists the tool shows of the graphic's settings (null:
    // none), run when the graphic changes behind the side bar's back.
    ToolAction refreshLists;
};

// One row of the frame's table of tools, in tool-combo order.
struct SideBarToolEntry {
    const char *name;
    int firstTag, lastTag;
    // The field list's selection while the tool is shown.
    bool multipleSelection;
    const SideBarTool *tool;
};

constexpr int SideBarToolCount = 13;
extern const SideBarToolEntry SideBarTools[SideBarToolCount];

// The tools, each defined in its group's file.
extern const SideBarTool NodeAxesTool;        // 0
extern const SideBarTool DataAxesTool;        // 1
extern const SideBarTool NodePropertiesTool;  // 2
extern const SideBarTool BarsInNodesTool;     // 3
extern const SideBarTool ChartsInNodesTool;   // 4
extern const SideBarTool ScatterInNodesTool;  // 5
extern const SideBarTool TrajectoriesTool;    // 6
extern const SideBarTool ContoursTool;        // 7
extern const SideBarTool FieldLabelsTool;     // 8
extern const SideBarTool RecordLabelsTool;    // 9
extern const SideBarTool GroupingTool;        // 10
extern const SideBarTool MainAxesTool;        // 11
extern const SideBarTool SubaxesTool;         // 12
