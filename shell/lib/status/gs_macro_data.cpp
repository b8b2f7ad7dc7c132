// The table text of the status window's kinds of settings, in the syntax of
// a macro description file.
#include "status/graphic_status_commands.h"

namespace {

const char tableText[] = R"table(; Kinds of graphic settings known to the graphic status window.
;
; COMMANDS=<n> gives the number of blocks. A block runs from a line "{" to a
; line beginning with "}". Inside it each line may begin with one of the keys
; NAME= (display name), CMD= (engine word), <ENABLE>, <DISABLED>, <NOREMOVE>,
; <STATIC>, <NOREMOVESOURCE>, XALIGN= (label column in characters), MAIN=
; (option shown after the name), REMOVESOURCEID=, REMOVESOURCE=, REMOVEFLAG=
; (what ends a removal line instead of -rm), SOURCE= (option naming one
; setting), INDEX= (option numbering it), HINT=, FRONT= and PARAMETERS=[,
; which starts the parameter lines up to a line beginning with "]".
;
; A removal line is the word, the graphic, the source option and value
; (unless <NOREMOVESOURCE>), each REMOVESOURCEID option with its value, then
; -rm or the REMOVEFLAG word. Kinds the engine cannot remove are <NOREMOVE>.
;
; Each parameter group has seven lines: kind and label ("T.Name"), the
; option or <NULL>, then XPOS=, YPOS=, WIDTH=, HEIGHT= and VALUE=. Kinds:
; T, F, I edits; C colour combo box; W word combo box (label: caption, then
; its words; "?" is filled from the engine); E on/off check box; Q option
; check box. Groups for -sca, -min and -max of a kind with -sca have empty
; position lines: the scale bar stands for them.

COMMANDS=33

{
NAME=Layer
CMD=layer
<NOREMOVE>
<STATIC>
XALIGN=8
MAIN=-l
HINT=Layer filter.
PARAMETERS=[
I.Layer
-l
XPOS=2
YPOS=2
WIDTH=40
HEIGHT=20
VALUE=1
I.Min
-min
XPOS=2
YPOS=25
WIDTH=40
HEIGHT=20
VALUE=
]
}

{
NAME=Topology
CMD=topo
REMOVEFLAG=-off
XALIGN=20
MAIN=-cl
HINT=Topology filter.
PARAMETERS=[
E.Topology enabled
<NULL>
XPOS=2
YPOS=2
WIDTH=80
HEIGHT=20
VALUE=
W.Classified data for links ?
-c
XPOS=2
YPOS=25
WIDTH=80
HEIGHT=20
VALUE=
Q.Show all links
-all
XPOS=2
YPOS=48
WIDTH=80
HEIGHT=20
VALUE=
]
}

{
NAME=Contour
CMD=cntr
<ENABLE>
<NOREMOVESOURCE>
XALIGN=8
MAIN=-n
REMOVESOURCEID=-n
SOURCE=-f
HINT=Contour filter.
PARAMETERS=[
T.Name
-n
XPOS=2
YPOS=2
WIDTH=120
HEIGHT=20
VALUE=
W.Field ?
-f
XPOS=210
YPOS=2
WIDTH=100
HEIGHT=20
VALUE=
T.Value
-v
XPOS=2
YPOS=25
WIDTH=120
HEIGHT=20
VALUE=
C.Color
-co
XPOS=2
YPOS=48
WIDTH=120
HEIGHT=20
VALUE=
T.Type
-t
XPOS=2
YPOS=71
WIDTH=120
HEIGHT=20
VALUE=
]
}

{
NAME=Trajectory
CMD=traj
<ENABLE>
XALIGN=8
MAIN=-n
SOURCE=-n
HINT=Trajectory filter.
PARAMETERS=[
T.Name
-n
XPOS=2
YPOS=2
WIDTH=110
HEIGHT=20
VALUE=
C.Color
-co
XPOS=200
YPOS=2
WIDTH=110
HEIGHT=20
VALUE=
I.Min
-min
XPOS=2
YPOS=25
WIDTH=110
HEIGHT=20
VALUE=
I.Max
-max
XPOS=200
YPOS=25
WIDTH=110
HEIGHT=20
VALUE=
I.Step
-step
XPOS=2
YPOS=48
WIDTH=110
HEIGHT=20
VALUE=
W.Field ?
-f
XPOS=200
YPOS=48
WIDTH=110
HEIGHT=20
VALUE=
W.Classified data ?
-c
XPOS=2
YPOS=71
WIDTH=110
HEIGHT=20
VALUE=
W.Distance data ?
-d
XPOS=200
YPOS=71
WIDTH=110
HEIGHT=20
VALUE=
]
}

{
NAME=Axis
CMD=axis
<ENABLE>
XALIGN=6
MAIN=-ax
SOURCE=-ax
HINT=Axis filter.
PARAMETERS=[
W.Axis x y z
-ax
XPOS=2
YPOS=2
WIDTH=120
HEIGHT=20
VALUE=
W.Field ?
-f
XPOS=2
YPOS=25
WIDTH=120
HEIGHT=20
VALUE=
I.Step
-step
XPOS=2
YPOS=48
WIDTH=120
HEIGHT=20
VALUE=
T.Scaling
-sca





F.Min
-min





F.Max
-max





]
}

{
NAME=Subaxis
CMD=saxis
<ENABLE>
XALIGN=6
MAIN=-ax
SOURCE=-ax
INDEX=-inx
HINT=Subaxis filter.
PARAMETERS=[
W.Axis x y z
-ax
XPOS=2
YPOS=2
WIDTH=80
HEIGHT=20
VALUE=
I.Index
-inx
XPOS=2
YPOS=25
WIDTH=80
HEIGHT=20
VALUE=
T.Scaling
-sca





F.Min
-min





F.Max
-max





W.Field ?
-f
XPOS=2
YPOS=48
WIDTH=80
HEIGHT=20
VALUE=
I.Step
-step
XPOS=2
YPOS=71
WIDTH=80
HEIGHT=20
VALUE=
]
}

{
NAME=Neuron diameter
CMD=ndiam
XALIGN=10
MAIN=-f
SOURCE=-f
HINT=Neuron diameter filter.
PARAMETERS=[
W.Field ?
-f
XPOS=2
YPOS=2
WIDTH=120
HEIGHT=20
VALUE=
T.Scaling
-sca





F.Min
-min





F.Max
-max





]
}

{
NAME=Neuron shape
CMD=nshape
<NOREMOVE>
XALIGN=12
MAIN=
HINT=Neuron shape filter.
PARAMETERS=[
W.Shape rectangle circle polygon
<NULL>
XPOS=2
YPOS=2
WIDTH=120
HEIGHT=20
VALUE=
T.Expression
-expr
XPOS=2
YPOS=22
WIDTH=120
HEIGHT=20
VALUE=
]
}

{
NAME=Neuron location
CMD=nplc
XALIGN=6
MAIN=-ax
SOURCE=-ax
HINT=Neuron location filter.
PARAMETERS=[
T.Axis
-ax
XPOS=2
YPOS=2
WIDTH=120
HEIGHT=20
VALUE=
W.Field ?
-f
XPOS=2
YPOS=25
WIDTH=120
HEIGHT=20
VALUE=
]
}

{
NAME=Neuron visibility
CMD=nvsbl
<NOREMOVE>
HINT=Neuron visibility filter.
PARAMETERS=[
T.Expression
-expr
XPOS=2
YPOS=2
WIDTH=120
HEIGHT=20
VALUE=
]
}

{
NAME=Neuron color
CMD=ncolor
<NOREMOVE>
XALIGN=16
MAIN=-f
HINT=Neuron color filter.
PARAMETERS=[
C.Foreground color
-fg
XPOS=2
YPOS=2
WIDTH=120
HEIGHT=20
VALUE=
C.Background color
-bg
XPOS=2
YPOS=25
WIDTH=120
HEIGHT=20
VALUE=
T.Expression
-expr
XPOS=2
YPOS=48
WIDTH=120
HEIGHT=20
VALUE=
]
}

{
NAME=Neuron size
CMD=nsize
<NOREMOVE>
<STATIC>
XALIGN=8
MAIN=-v
HINT=Neuron size filter.
PARAMETERS=[
F.Value
-v
XPOS=2
YPOS=2
WIDTH=60
HEIGHT=20
VALUE=
Q.Abs
-abs
XPOS=2
YPOS=25
WIDTH=60
HEIGHT=20
VALUE=
]
}

{
NAME=Neuron background gray level
CMD=ngray
<NOREMOVE>
XALIGN=10
MAIN=-f
SOURCE=-f
HINT=Neuron background gray level filter.
PARAMETERS=[
W.Field ?
-f
XPOS=2
YPOS=2
WIDHT=120
HEIGHT=20
VALUE=
Q.RGB
<NULL>
XPOS=2
YPOS=2
WIDTH=120
HEIGHT=40
VALUE=
T.Scaling
-sca





F.Min
-min





F.Max
-max





]
}

{
NAME=Neuron connect
CMD=nconn
XALIGN=12
MAIN=-n
SOURCE=-n
HINT=Neuron connect filter.
PARAMETERS=[
T.Name
-n
XPOS=2
YPOS=2
WIDTH=80
HEIGHT=20
VALUE=
W.Classified data ?
-c
XPOS=2
YPOS=25
WIDTH=80
HEIGHT=20
VALUE=
F.Min
-min
XPOS=2
YPOS=48
WIDTH=80
HEIGHT=20
VALUE=
F.Max
-max
XPOS=2
YPOS=71
WIDTH=80
HEIGHT=20
VALUE=
C.Color
-co
XPOS=2
YPOS=94
WIDTH=80
HEIGHT=20
VALUE=
]
}

{
NAME=U-Matrix
CMD=umat
MAIN=-umat
HINT=U-matrix filter.
PARAMETERS=[
T.UMat
-umat
XPOS=2
YPOS=2
WIDTH=80
HEIGHT=20
VALUE=
]
}

{
NAME=Sons
CMD=sons
REMOVEFLAG=-off
XALIGN=10
HINT=Sons filter.
PARAMETERS=[
E.Child links
<NULL>
XPOS=2
YPOS=2
WIDTH=80
HEIGHT=20
VALUE=
]
}

{
NAME=Bar
CMD=bar
<ENABLE>
XALIGN=10
MAIN=-co
SOURCE=-f
INDEX=-inx
HINT=Bar filter.
PARAMETERS=[
W.Field ?
-f
XPOS=2
YPOS=2
WIDTH=150
HEIGHT=20
VALUE=
I.Index
-inx
XPOS=2
YPOS=25
WIDTH=120
HEIGHT=20
VALUE=
T.Scaling
-sca





F.Min
-min





F.Max
-max





C.Color
-co
XPOS=2
YPOS=48
WIDTH=120
HEIGHT=20
VALUE=
T.Expression
-expr
XPOS=2
YPOS=71
WIDTH=120
HEIGHT=20
VALUE=
]
}

{
NAME=Range plot
CMD=rngplt
<ENABLE>
XALIGN=6
MAIN=-n
SOURCE=-n
INDEX=-inx
HINT=Range plot filter.
PARAMETERS=[
T.Name
-n
XPOS=2
YPOS=2
WIDTH=120
HEIGHT=20
VALUE=
T.Field(s)
-f*
XPOS=2
YPOS=25
WIDTH=120
HEIGHT=20
VALUE=
I.Index
-inx
XPOS=2
YPOS=48
WIDTH=120
HEIGHT=20
VALUE=
C.Color
-co
XPOS=2
YPOS=71
WIDTH=120
HEIGHT=20
VALUE=
T.Scaling
-sca





F.Min
-min





F.Max
-max





]
}

{
NAME=Subgraph labels
CMD=rlab
<ENABLE>
XALIGN=10
MAIN=-n
SOURCE=-n
HINT=Subgraph labels filter.
PARAMETERS=[
T.Name
-n
XPOS=2
YPOS=2
WIDTH=120
HEIGHT=20
VALUE=
T.Expression
-expr
XPOS=2
YPOS=25
WIDTH=120
HEIGHT=20
VALUE=
]
}

{
NAME=Subgraph field values
CMD=fval
<ENABLE>
XALIGN=8
SOURCE=-f
HINT=Subgraph field values filter.
PARAMETERS=[
W.Field ?
-f
XPOS=2
YPOS=2
WIDTH=120
HEIGHT=20
VALUE=
T.Length
-len
XPOS=2
YPOS=25
WIDTH=120
HEIGHT=20
VALUE=
]
}

{
NAME=Group color
CMD=gcolor
<ENABLE>
<NOREMOVE>
XALIGN=16
MAIN=-co
SOURCE=-cl
REMOVESOURCE=-g
HINT=Group color filter.
PARAMETERS=[
T.Name of a group
-cl
XPOS=2
YPOS=2
WIDTH=120
HEIGHT=20
VALUE=
C.Color
-co
XPOS=2
YPOS=22
WIDTH=120
HEIGHT=20
VALUE=
]
}

{
NAME=Scatter data points
CMD=datplc
<ENABLE>
XALIGN=8
MAIN=-ax
SOURCE=-n
HINT=Scatter data points filter.
PARAMETERS=[
T.Name
-n
XPOS=2
YPOS=2
WIDTH=120
HEIGHT=20
VALUE=
T.Axis
-ax
XPOS=2
YPOS=25
WIDTH=120
HEIGHT=20
VALUE=
W.Field ?
-f
XPOS=2
YPOS=48
WIDTH=120
HEIGHT=20
VALUE=
C.Color
-co
XPOS=2
YPOS=71
WIDTH=120
HEIGHT=20
VALUE=
]
}

{
NAME=Histogram
CMD=hst
<ENABLE>
XALIGN=10
MAIN=-d
REMOVESOURCEID=-inx
SOURCE=-d
INDEX=-inx
HINT=Histogram filter.
PARAMETERS=[
I.Index
-inx
XPOS=2
YPOS=2
WIDTH=120
HEIGHT=20
VALUE=
T.X-Axis
-x
XPOS=2
YPOS=25
WIDTH=120
HEIGHT=20
VALUE=
C.Color
-co
XPOS=185
YPOS=25
WIDTH=120
HEIGHT=20
VALUE=
T.Expression
-expr
XPOS=2
YPOS=48
WIDTH=120
HEIGHT=20
VALUE=
W.Data ?
-d
XPOS=2
YPOS=71
WIDTH=120
HEIGHT=20
VALUE=
T.Scaling
-sca





F.Min
-min





F.Max
-max





]
}

{
NAME=Line diagram
CMD=ldgr
<ENABLE>
XALIGN=8
MAIN=-co
SOURCE=-n
HINT=Line diagram filter.
PARAMETERS=[
T.Name
-n
XPOS=2
YPOS=2
WIDTH=80
HEIGHT=20
VALUE=
C.Color
-co
XPOS=2
YPOS=25
WIDTH=80
HEIGHT=20
VALUE=
]
}

{
NAME=Ldgrc
CMD=ldgrc
<NOREMOVE>
XALIGN=8
MAIN=-co
SOURCE=-f
INDEX=-inx
HINT=Ldgrc filter.
PARAMETERS=[
T.Name
-n
XPOS=2
YPOS=2
WIDTH=80
HEIGHT=20
VALUE=
C.Color
-co
XPOS=2
YPOS=25
WIDTH=80
HEIGHT=20
VALUE=
T.Scaling
-sca





F.Min
-min





F.Max
-max





W.Field ?
-f
XPOS=2
YPOS=48
WIDTH=80
HEIGHT=20
VALUE=
]
}

{
NAME=Ldgrcld
CMD=ldgrcld
<NOREMOVE>
XALIGN=8
MAIN=-co
SOURCE=-f
INDEX=-inx
HINT=Ldgrcld filter.
PARAMETERS=[
T.Name
-n
XPOS=2
YPOS=2
WIDTH=80
HEIGHT=20
VALUE=
I.Index
-inx
XPOS=210
YPOS=2
WIDTH=80
HEIGHT=20
VALUE=
W.Classified Data ?
-c
XPOS=2
YPOS=25
WIDTH=80
HEIGHT=20
VALUE=
C.Color
-co
XPOS=2
YPOS=48
WIDTH=80
HEIGHT=20
VALUE=
W.Field ?
-f
XPOS=2
YPOS=71
WIDTH=80
HEIGHT=20
VALUE=
T.Scaling
-sca





F.Min
-min





F.Max
-max





]
}

{
NAME=Line diagram (for a vector)
CMD=ldgrv
XALIGN=8
MAIN=-co
REMOVESOURCEID=-inx
SOURCE=-f
INDEX=-inx
HINT=Line diagram (for a vector) filter.
PARAMETERS=[
W.Field ?
-f
XPOS=2
YPOS=2
WIDTH=120
HEIGHT=20
VALUE=
I.Index
-inx
XPOS=2
YPOS=25
WIDTH=120
HEIGHT=20
VALUE=
C.Color
-co
XPOS=2
YPOS=48
WIDTH=120
HEIGHT=20
VALUE=
T.Scaling
-sca





F.Min
-min





F.Max
-max





]
}

{
NAME=Fuzzy function curve
CMD=func1
MAIN=-co
REMOVESOURCEID=-inx
SOURCE=-f
INDEX=-inx
HINT=Fuzzy function curve filter.
PARAMETERS=[
W.Field ?
-f
XPOS=2
YPOS=2
WIDTH=80
HEIGHT=20
VALUE=
I.Index
-inx
XPOS=2
YPOS=25
WIDTH=80
HEIGHT=20
VALUE=
C.Color
-co
XPOS=2
YPOS=48
WIDTH=80
HEIGHT=20
VALUE=
]
}

{
NAME=Record label
CMD=reclab
<ENABLE>
<NOREMOVESOURCE>
XALIGN=16
MAIN=-l
SOURCE=-f
HINT=Record label filter.
PARAMETERS=[
W.Field ?
-f
XPOS=2
YPOS=2
WIDTH=80
HEIGHT=20
VALUE=
T.Layer
-l
XPOS=2
YPOS=25
WIDTH=80
HEIGHT=25
VALUE=
T.Maximum labels
-max
XPOS=2
YPOS=48
WIDTH=80
HEIGHT=25
VALUE=
W.Classified data ?
-c
XPOS=2
YPOS=71
WIDTH=80
HEIGHT=25
VALUE=
]
}

{
NAME=P-matrix
CMD=pmat
<ENABLE>
<NOREMOVE>
XALIGN=10
MAIN=-n
SOURCE=-n
INDEX=-id
REMOVESOURCEID=-id
HINT=P-matrix filter.
PARAMETERS=[
T.Name
-n
XPOS=2
YPOS=2
WIDTH=80
HEIGHT=20
VALUE=
T.ID
-id
XPOS=210
YPOS=2
WIDTH=80
HEIGHT=20
VALUE=
W.Data ?
-d
XPOS=2
YPOS=25
WIDTH=80
HEIGHT=20
VALUE=
C.Color
-co
XPOS=2
YPOS=48
WIDTH=80
HEIGHT=20
VALUE=
Q.RGB
-rgb
XPOS=2
YPOS=71
WIDTH=80
HEIGHT=20
VALUE=
T.Scaling
-sca





F.Min
-min





F.Max
-max





]
}

{
NAME=Vector field
CMD=vecfld
<ENABLE>
XALIGN=14
MAIN=-n
SOURCE=-n
HINT=Vector field filter.
PARAMETERS=[
T.Name
-n
XPOS=2
YPOS=2
WIDTH=80
HEIGHT=20
VALUE=
W.Data ?
-d
XPOS=2
YPOS=25
WIDTH=80
HEIGHT=20
VALUE=
T.Width field
-fw
XPOS=210
YPOS=25
WIDTH=70
HEIGHT=20
VALUE=
T.Start points field
-fb
XPOS=2
YPOS=48
WIDTH=80
HEIGHT=20
VALUE=
T.End points field
-fe
XPOS=210
YPOS=48
WIDTH=70
HEIGHT=20
VALUE=
C.Color
-co
XPOS=2
YPOS=71
WIDTH=80
HEIGHT=20
VALUE=
]
}

{
NAME=Data plotting
CMD=ndatplc
<ENABLE>
XALIGN=10
MAIN=-ax
SOURCE=-n
HINT=Data plotting filter.
PARAMETERS=[
T.Name
-n
XPOS=2
YPOS=2
WIDTH=120
HEIGHT=20
VALUE=
T.Axis
-ax
XPOS=190
YPOS=2
WIDTH=110
HEIGHT=20
VALUE=
W.Field ?
-f
XPOS=2
YPOS=25
WIDTH=120
HEIGHT=20
VALUE=
W.Classified data ?
-c
XPOS=2
YPOS=48
WIDTH=120
HEIGHT=20
VALUE=
C.Color
-co
XPOS=2
YPOS=71
WIDTH=120
HEIGHT=20
VALUE=
]
}

{
NAME=Viewpoint
CMD=viewp
<NOREMOVE>
XALIGN=8
HINT=Viewpoint filter.
PARAMETERS=[
F.XY-Angle
-xy
XPOS=2
YPOS=2
WIDTH=80
HEIGHT=20
VALUE=
F.YZ-Angle
-yz
XPOS=140
YPOS=2
WIDTH=80
HEIGHT=20
VALUE=
F.DeltaX
-dx
XPOS=2
YPOS=25
WIDTH=80
HEIGHT=20
VALUE=
F.DeltaY
-dy
XPOS=140
YPOS=25
WIDTH=80
HEIGHT=20
VALUE=
F.DeltaZ
-dz
XPOS=2
YPOS=48
WIDTH=80
HEIGHT=20
VALUE=
]
}


)table";

// Turns the literal into a list with one entry per text line, in the order written, with nothing
// trimmed. Comment lines, the blank lines between blocks and bare words such as <ENABLE> all come
// through as entries, so telling them apart is left to whoever parses the list. Leading or
// trailing blanks typed into the table would come through as well, and a key or option compared as
// a whole line would then no longer match.
QStringList splitTable()
{
    // The split keeps empty parts, which is Qt's default and is needed here. The scaling group is
    // "T.Scaling", "-sca" and five empty lines: kept, they make the seven entries a group must
    // have; skipped, only two would be left and the next group would slide into their place. The
    // text is read as Latin-1, one byte to one character, so a character outside Latin-1 typed
    // into the table would not arrive as itself.
    QStringList lines = QString::fromLatin1(tableText).split(u'\n');
    // A split gives one piece more than there are line breaks: "a\nb\n" becomes "a", "b" and an
    // empty piece, which is the one dropped here. This relies on the literal closing at the start
    // of a line of its own. If the closing mark were moved up behind the last text line, this call
    // would take away a real line of the table instead.
    lines.removeLast();  // the text ends with a line break
    return lines;
}

}  // namespace

// Hands out a reference to the one list, so callers share it and cannot change it. Its block order
// reaches far: a kind's index picks its entry in the parsed list, places its view filter (14 + 16
// * index pixels down, so 46 for Contour at index 2) and decides where its settings stand in the
// status grid. Control numbers follow it too: Layer's two controls are 0 and 1, Topology's three
// are 2 to 4, and Contour's five are 5 to 9. Moving a block therefore moves all of these together.
const QStringList &GsMacroData()
{
    // Built on the first call and kept until the process ends, so the split runs once and the
    // returned reference stays good between calls. C++ guarantees that a local static is
    // initialised once even when two threads make the first call together.
    static const QStringList lines = splitTable();
    return lines;
}
