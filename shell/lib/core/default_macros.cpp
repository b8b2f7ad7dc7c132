/*
 * Keeps the texts of three macros as string constants and writes to disk the ones whose file does
 * not exist yet. WriteMissingDefaultMacros walks a table of names and texts, tests each file by
 * itself and hands the missing ones to writeWithCrLf. The texts depend on one another: the click
 * handler has runevent run selectNeuron for the neurons hit, then calls updateSelection to paint
 * the class selectNeuron filled and to redraw the graphic.
 */
#include "core/default_macros.h"

#include <QFile>

namespace {

// Both pointers refer to string constants, so a row owns nothing and stays valid as long as the
// process runs.
struct DefaultMacro {
    // Appended to the folder path as it stands, so an extension has to be part of it.
    const char *name;
    const char *text;  // lines ended by LF; written with CR LF
};

// Dispatches a click on its event flags: bit 0 the system handler, bit 1 the
// user's system hook, bit 2 the graphic's own "<name>ClickEvent" macro, else
// the window handler. Parameters: folder, name, key state, event flags, area
// type, n, n fraction pairs, n pixel pairs.
const char *const clickHandlerText = R"MACRO(# Graphic click handler of the shell; rewritten when missing.
@echo -off
expr -fout _parsed_param -expr $4 % 2;
if -notexist /macros/SystemGraphicClickEvent -cmd expr -fout _parsed_param -expr 0;:
if -expr ${_parsed_param}=1; -cmd /macros/SystemGraphicClickEvent $*:
expr -fout _parsed_param -expr ($4 / 2) % 2;
if -notexist /macros/UserSystemGraphicClickEvent -cmd expr -fout _parsed_param -expr 0;:
if -expr ${_parsed_param}=1; -cmd /macros/UserSystemGraphicClickEvent $*:
expr -fout _parsed_param -expr ($4 / 4) % 2;
if -notexist /macros/$2ClickEvent -cmd expr -fout _parsed_param -expr 0;:
if -expr ${_parsed_param}=1; -cmd /macros/$2ClickEvent $*;:
expr -fout _parsed_param -expr ($4 / 4) % 2;
if -exist /macros/$2ClickEvent -cmd expr -fout _parsed_param -expr 0;:
if -notexist /macros/WindowGraphicClickEvent -cmd expr -fout _parsed_param -expr 0;:
if -expr ${_parsed_param}=1; -cmd /macros/WindowGraphicClickEvent $*:
rm _parsed_param
# Hit-tests the points and selects the neurons hit. A plain click first
# clears the selection; a click that hits nothing is a normal click.
BeginMacro SystemGraphicClickEvent
expr -fout _point_offset -expr 0;
GetPointList $*
expr -fout _parsed_param -expr ($3/2)%2;
if -notexist $1$2Cur -cmd expr -fout _parsed_param -expr 1;:
if -expr ${_parsed_param}=0; -cmd rm -ref $1$2Cur:
if -expr ($3/2)%2=1; -cmd runevent $1$2 -maymiss -emac selectNeuron left ctrl; ${_point_coordinates}:
if -expr ($3/2)%2=0; -cmd runevent $1$2 -maymiss -emac selectNeuron left notctrl; ${_point_coordinates}:
rm _point_coordinates
rm _point_offset
updateSelection left ctrl $1$2 $1$2Cur.selection
draw $1$2
EndMacro
# A hook for the user.
BeginMacro UserSystemGraphicClickEvent
EndMacro
# Hands a point, a rectangle or a polygon to the graphic's own macros.
BeginMacro WindowGraphicClickEvent
expr -fout _parsed_param -expr $3 % 2;
if -expr ${_parsed_param}=1; -cmd expr -fout _param_shift -expr "Shift";:
if -expr ${_parsed_param}=0; -cmd expr -fout _param_shift -expr "NoShift";:
expr -fout _parsed_param -expr ($3/2) % 2;
if -expr ${_parsed_param}=1; -cmd expr -fout _param_ctrl -expr "Ctrl";:
if -expr ${_parsed_param}=0; -cmd expr -fout _param_ctrl -expr "NoCtrl";:
expr -fout _point_offset -expr 0;
GetPointList $*
expr -fout _point_fcoordinates -expr '_point_coordinates';
expr -fout _point_offset -expr 2*$6;
GetPointList $*
rm _point_offset
expr -fout _parsed_param -expr 1;
if -notexist /macros/$2PointEvent -cmd expr -fout _parsed_param -expr 0;:
if -expr $5=0 AND ${_parsed_param}=1; -cmd /macros/$2PointEvent ${_param_shift} ${_param_ctrl} ${_point_fcoordinates} ${_point_coordinates}:
expr -fout _parsed_param -expr 1;
if -notexist /macros/$2RectEvent -cmd expr -fout _parsed_param -expr 0;:
if -expr $5=1 AND ${_parsed_param}=1; -cmd DoRectEvent $*:
expr -fout _parsed_param -expr 1;
if -notexist /macros/$2ListEvent -cmd expr -fout _parsed_param -expr 0;:
if -expr $5=2 AND ${_parsed_param}=1; -cmd /macros/$2ListEvent ${_param_shift} ${_param_ctrl} $6 ${_point_fcoordinates} ${_point_coordinates}:
rm _point_fcoordinates
rm _point_coordinates
rm _param_shift
rm _param_ctrl
EndMacro
# A rectangle: its corners, width and height as fractions and in pixels.
BeginMacro DoRectEvent
expr -fout _param_fwidth -expr ${11}-$7;
expr -fout _param_fheight -expr $8-${12};
expr -fout _param_iwidth -expr ${19}-${15};
expr -fout _param_iheight -expr ${20}-${16};
/macros/$2RectEvent ${_param_shift} ${_param_ctrl} $7 $8 ${11} ${12} ${_param_fwidth} ${_param_fheight} ${15} ${16} ${19} ${20} ${_param_iwidth} ${_param_iheight}
rm _param_fwidth
rm _param_fheight
rm _param_iwidth
rm _param_iheight
EndMacro
# Collects n coordinate pairs from parameter 7 plus _point_offset.
BeginMacro GetPointList
expr -fout _point_idx -expr 0;
expr -fout _point_coordinates -expr "";
while -expr '_point_idx' != $6; -cmd \SelectParameterPoint $*: -loop expr -fout _point_idx -expr '_point_idx' + 1;:
rm _point_idx
EndMacro
BeginMacro SelectParameterPoint
expr -fout _parameter_idxA -expr ${_point_offset}+7+2*${_point_idx};
expr -fout _parameter_idxB -expr ${_point_offset}+8+2*${_point_idx};
expr -fout _point_coordinates -expr "${_point_coordinates}${${_parameter_idxA}} \";
expr -fout _point_coordinates -expr "${_point_coordinates}${${_parameter_idxB}} \";
rm _parameter_idxA
rm _parameter_idxB
EndMacro
)MACRO";

// Parameters: button, modifier, graphic name, selection class.
const char *const updateSelectionText = R"MACRO(# Paints the selection black and redraws the graphic.
@echo -off
gcolor $3 -cl $4 -co black
updgr $3 gcolor
draw $3
)MACRO";

// Run by runevent for each hit. Parameters: button, modifier, graphic name,
// neuron id, number of this hit, total hits.
const char *const selectNeuronText = R"MACRO(# Adds a hit neuron to the class "selection" of the graphic's "Cur" class data.
@echo -off
if -expr "$1" = "right"; -cmd return:
if -notexist $3Cur -cmd addcld -c $3Cur:
if -expr $5 = 1 AND "$2" = "notctrl"; -cmd rm -ref $3Cur:
if -notexist $3Cur -cmd addcld -c $3Cur:
if -notexist $3Cur.selection -cmd addcl -c $3Cur -cl selection:
updcl -cl $3Cur.selection -id $4
)MACRO";

// The handler's text calls updateSelection and selectNeuron by these bare names, so renaming a row
// means changing that text too. Its coordinates start at parameter 7: with n = 4 points the
// fractions fill 7 to 14, and the offset 2*4 = 8 puts the pixels at 15 to 22. DoRectEvent's fixed
// indexes (7, 8, 11, 12 and 15, 16, 19, 20) therefore fit only a rectangle sent as four points, of
// which it takes the first and the third.
const DefaultMacro defaultMacros[] = {
    {"GraphicClickEventHandler.cmd", clickHandlerText},
    {"updateSelection", updateSelectionText},
    {"selectNeuron", selectNeuronText},
};

// Opening for writing empties a file that already exists, so the caller has to test for that
// first. The text must hold bare LF ends: a CR LF in it would come out as CR CR LF.
void writeWithCrLf(const QString &fileName, const char *text)
{
    QFile file(fileName);
    // A file that cannot be opened, for instance because its folder does not exist, is skipped
    // without a report; it stays missing, so a later call tries it again.
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray bytes(text);
    // Works on the copy in bytes, not on the constant. Each line grows by one byte: "draw $3" with
    // its LF goes from 8 bytes to 9.
    bytes.replace("\n", "\r\n");
    file.write(bytes);
}

}  // namespace

// Path has to end with its separator, since none is added: "/a/b/" leads to "/a/b/selectNeuron",
// but "/a/b" to "/a/bselectNeuron".
void WriteMissingDefaultMacros(const QString &Path)
{
    for (const DefaultMacro &macro : defaultMacros) {
        const QString fileName = Path + QString::fromLatin1(macro.name);
        // Existence alone decides, not content: an edited or even empty file is kept, and a text
        // changed in this source reaches a folder only once the old file there is gone.
        if (!QFile::exists(fileName))
            writeWithCrLf(fileName, macro.text);
    }
}
