## vore.cmd: the editing and imputation application of the desktop shell.
##
## The shell reads the component lines below (comment lines that start with
## "#" and name a COMPONENT) and builds six pages from them; then the engine
## runs the file: it defines the event macros, makes the folder /vore for
## the data and the results and writes every list's entry in /ui.
##
## Controls are named vore_<name>; their values live in /ui/vore_<name>.
## A click on a control marked EVENT=True runs the macro vore_<name>Event.
## The shell pulls every control from /ui after each event, and a list
## without an entry comes back empty: every macro writes the lists it
## touches. The helpers vore_Message, vore_Need and vore_FieldList are in
## tools.cmd, which the shell runs first.
##
#APPNAME=vore;
##
## Page 1: the data.
#COMPONENT=TFORM; NAME=PageData; CAPTION=Data; WIDTH=640; HEIGHT=480;
#COMPONENT=TLABEL; PARENT=PageData; NAME=FileLabel; LEFT=8; TOP=12; WIDTH=90; HEIGHT=20; CAPTION=Data file;
#COMPONENT=TEDIT; PARENT=PageData; NAME=File; LEFT=100; TOP=8; WIDTH=400; HEIGHT=24; HINT=A table of text (columns split by tabs, commas or semicolons) whose first line names the fields;
#COMPONENT=TOPENDIALOG; PARENT=PageData; NAME=Browse; LEFT=508; TOP=8; WIDTH=120; HEIGHT=24; CAPTION=Browse...; EVENT=True; KIND=bkCustom;
#COMPONENT=TLABEL; PARENT=PageData; NAME=MDLabel; LEFT=8; TOP=44; WIDTH=90; HEIGHT=20; CAPTION=Missing code;
#COMPONENT=TEDIT; PARENT=PageData; NAME=MD; LEFT=100; TOP=40; WIDTH=80; HEIGHT=24; TEXT=-9; HINT=The number that stands for a missing value;
#COMPONENT=TBUTTON; PARENT=PageData; NAME=Load; LEFT=190; TOP=40; WIDTH=120; HEIGHT=24; CAPTION=Load; EVENT=True;
#COMPONENT=TLABEL; PARENT=PageData; NAME=ExampleLabel; LEFT=8; TOP=76; WIDTH=90; HEIGHT=20; CAPTION=Example;
#COMPONENT=TCOMBOBOX; PARENT=PageData; NAME=Example; LEFT=100; TOP=72; WIDTH=200; HEIGHT=24; ITEMS=survey|clusters; STYLE=csDropDownList;
#COMPONENT=TBUTTON; PARENT=PageData; NAME=LoadExample; LEFT=310; TOP=72; WIDTH=120; HEIGHT=24; CAPTION=Load example; EVENT=True;
#COMPONENT=TSTRINGGRID; PARENT=PageData; NAME=Summary; LEFT=8; TOP=108; WIDTH=620; HEIGHT=290; HINT=The fields of the data loaded;
#COMPONENT=TLABEL; PARENT=PageData; NAME=Status; LEFT=8; TOP=408; WIDTH=500; HEIGHT=20; CAPTION=No data loaded.;
#COMPONENT=THELPDIALOG; PARENT=PageData; NAME=Help; LEFT=528; TOP=404; WIDTH=100; HEIGHT=28; CAPTION=Help; FILENAME=help/index.html;
##
## Page 2: the fields the map uses and their edit and imputation settings.
#COMPONENT=TFORM; NAME=PageFields; CAPTION=Fields; WIDTH=640; HEIGHT=480;
#COMPONENT=TLABEL; PARENT=PageFields; NAME=UseLabel; LEFT=8; TOP=8; WIDTH=150; HEIGHT=20; CAPTION=Fields the map uses;
#COMPONENT=TCHECKLISTBOX; PARENT=PageFields; NAME=Use; LEFT=8; TOP=28; WIDTH=150; HEIGHT=200;
#COMPONENT=TLABEL; PARENT=PageFields; NAME=FieldLabel; LEFT=166; TOP=8; WIDTH=130; HEIGHT=20; CAPTION=Settings of field;
#COMPONENT=TLISTBOX; PARENT=PageFields; NAME=Field; LEFT=166; TOP=28; WIDTH=130; HEIGHT=200; EVENT=True;
#COMPONENT=TRADIOGROUP; PARENT=PageFields; NAME=Imp; LEFT=304; TOP=8; WIDTH=124; HEIGHT=188; CAPTION=Imputation; ITEMS=IMP_NONE|IMP_NEIB|IMP_DONOR|IMP_MEAN|IMP_URAND|IMP_NRAND|IMP_AVG;
#COMPONENT=TRADIOGROUP; PARENT=PageFields; NAME=Edit; LEFT=436; TOP=8; WIDTH=196; HEIGHT=110; CAPTION=Editing; ITEMS=EDIT_CATEGORIAL|EDIT_CONTINUOUS|EDIT_NONE;
#COMPONENT=TLABEL; PARENT=PageFields; NAME=CutLabel; LEFT=436; TOP=128; WIDTH=120; HEIGHT=20; CAPTION=Edit cut;
#COMPONENT=TEDIT; PARENT=PageFields; NAME=Cut; LEFT=564; TOP=124; WIDTH=64; HEIGHT=24; TEXT=0.9999; HINT=A value is suspicious when its measure of error is above the cut: 0.9999 flags gross errors and few correct values;
#COMPONENT=TLABEL; PARENT=PageFields; NAME=RobustLabel; LEFT=436; TOP=156; WIDTH=120; HEIGHT=20; CAPTION=Robust cut;
#COMPONENT=TEDIT; PARENT=PageFields; NAME=Robust; LEFT=564; TOP=152; WIDTH=64; HEIGHT=24; TEXT=1000; HINT=Training leaves out values farther than this many spreads from their neuron: 1000 leaves out none;
#COMPONENT=TLABEL; PARENT=PageFields; NAME=SpreadLabel; LEFT=436; TOP=184; WIDTH=120; HEIGHT=20; CAPTION=Spread;
#COMPONENT=TEDIT; PARENT=PageFields; NAME=Spread; LEFT=564; TOP=180; WIDTH=64; HEIGHT=24; TEXT=2.0;
#COMPONENT=TBUTTON; PARENT=PageFields; NAME=Apply; LEFT=304; TOP=202; WIDTH=124; HEIGHT=28; CAPTION=Apply to field; EVENT=True;
#COMPONENT=TSTRINGGRID; PARENT=PageFields; NAME=Settings; LEFT=8; TOP=240; WIDTH=620; HEIGHT=160; HINT=The settings applied, one row per field;
#COMPONENT=THELPDIALOG; PARENT=PageFields; NAME=HelpFields; LEFT=528; TOP=404; WIDTH=100; HEIGHT=28; CAPTION=Help; FILENAME=help/index.html;
##
## Page 3: the edit rules.
#COMPONENT=TFORM; NAME=PageRules; CAPTION=Rules; WIDTH=640; HEIGHT=480;
#COMPONENT=TMEMO; PARENT=PageRules; NAME=Rules; LEFT=8; TOP=8; WIDTH=480; HEIGHT=390; HINT=The edit-rule table, one line per row;
#COMPONENT=TOPENDIALOG; PARENT=PageRules; NAME=RulesOpen; LEFT=500; TOP=8; WIDTH=128; HEIGHT=28; CAPTION=Open rules...; EVENT=True; KIND=bkCustom;
#COMPONENT=TSAVEDIALOG; PARENT=PageRules; NAME=RulesSave; LEFT=500; TOP=44; WIDTH=128; HEIGHT=28; CAPTION=Save rules...; EVENT=True; KIND=bkCustom;
#COMPONENT=TBUTTON; PARENT=PageRules; NAME=Check; LEFT=500; TOP=80; WIDTH=128; HEIGHT=28; CAPTION=Check the data; EVENT=True;
#COMPONENT=TLABEL; PARENT=PageRules; NAME=RuleCounts; LEFT=8; TOP=408; WIDTH=500; HEIGHT=20; CAPTION=;
#COMPONENT=THELPDIALOG; PARENT=PageRules; NAME=HelpRules; LEFT=528; TOP=404; WIDTH=100; HEIGHT=28; CAPTION=Help; FILENAME=help/index.html;
##
## Page 4: the training.
#COMPONENT=TFORM; NAME=PageTrain; CAPTION=Train; WIDTH=640; HEIGHT=480;
#COMPONENT=TRADIOGROUP; PARENT=PageTrain; NAME=Method; LEFT=8; TOP=8; WIDTH=240; HEIGHT=70; CAPTION=Method; ITEMS=map|map with missing values;
#COMPONENT=TLABEL; PARENT=PageTrain; NAME=LayersLabel; LEFT=8; TOP=92; WIDTH=90; HEIGHT=20; CAPTION=Layers;
#COMPONENT=TSPINEDIT; PARENT=PageTrain; NAME=Layers; LEFT=100; TOP=88; WIDTH=64; HEIGHT=24; MIN=1; MAX=8; VALUE=5;
#COMPONENT=TLABEL; PARENT=PageTrain; NAME=DimLabel; LEFT=8; TOP=120; WIDTH=90; HEIGHT=20; CAPTION=Dimension;
#COMPONENT=TSPINEDIT; PARENT=PageTrain; NAME=Dim; LEFT=100; TOP=116; WIDTH=64; HEIGHT=24; MIN=1; MAX=3; VALUE=2;
#COMPONENT=TLABEL; PARENT=PageTrain; NAME=EpochsLabel; LEFT=8; TOP=148; WIDTH=90; HEIGHT=20; CAPTION=Epochs;
#COMPONENT=TSPINEDIT; PARENT=PageTrain; NAME=Epochs; LEFT=100; TOP=144; WIDTH=64; HEIGHT=24; MIN=1; MAX=1000; VALUE=20;
#COMPONENT=TLABEL; PARENT=PageTrain; NAME=SeedLabel; LEFT=8; TOP=176; WIDTH=90; HEIGHT=20; CAPTION=Seed;
#COMPONENT=TSPINEDIT; PARENT=PageTrain; NAME=Seed; LEFT=100; TOP=172; WIDTH=64; HEIGHT=24; MIN=0; MAX=99999; VALUE=7;
#COMPONENT=TLABEL; PARENT=PageTrain; NAME=EStepLabel; LEFT=8; TOP=204; WIDTH=90; HEIGHT=20; CAPTION=Imputation step;
#COMPONENT=TCOMBOBOX; PARENT=PageTrain; NAME=EStep; LEFT=100; TOP=200; WIDTH=148; HEIGHT=24; ITEMS=field means|own node|father node|neighbourhood|drawn node|drawn node, noise; STYLE=csDropDownList; HINT=How the map with missing values fills the gaps in again in every epoch;
#COMPONENT=TLABEL; PARENT=PageTrain; NAME=StopLabel; LEFT=8; TOP=232; WIDTH=90; HEIGHT=20; CAPTION=Stop below;
#COMPONENT=TEDIT; PARENT=PageTrain; NAME=Stop; LEFT=100; TOP=228; WIDTH=64; HEIGHT=24; TEXT=0.03;
#COMPONENT=TCHECKBOX; PARENT=PageTrain; NAME=UseRules; LEFT=256; TOP=8; WIDTH=200; HEIGHT=20; CAPTION=Check the edit rules first; CHECKED=True;
#COMPONENT=TCHECKBOX; PARENT=PageTrain; NAME=FlagErrors; LEFT=256; TOP=32; WIDTH=200; HEIGHT=20; CAPTION=Flag suspicious values; CHECKED=False;
#COMPONENT=TCHECKBOX; PARENT=PageTrain; NAME=ImputeFlagged; LEFT=256; TOP=56; WIDTH=200; HEIGHT=20; CAPTION=Impute flagged values; CHECKED=False;
#COMPONENT=TCHECKBOX; PARENT=PageTrain; NAME=Donor; LEFT=256; TOP=80; WIDTH=200; HEIGHT=20; CAPTION=Donor records; CHECKED=False;
#COMPONENT=TBUTTON; PARENT=PageTrain; NAME=Train; LEFT=256; TOP=112; WIDTH=120; HEIGHT=28; CAPTION=Train; EVENT=True;
#COMPONENT=TRILCOMMANDVIEW; PARENT=PageTrain; NAME=Log; LEFT=8; TOP=264; WIDTH=620; HEIGHT=136;
#COMPONENT=TMEMO; PARENT=PageTrain; NAME=Counts; LEFT=256; TOP=148; WIDTH=376; HEIGHT=108; READONLY=True; HINT=What the last training counted, a line each;
#COMPONENT=THELPDIALOG; PARENT=PageTrain; NAME=HelpTrain; LEFT=528; TOP=404; WIDTH=100; HEIGHT=28; CAPTION=Help; FILENAME=help/index.html;
##
## Page 5: the results.
#COMPONENT=TFORM; NAME=PageResults; CAPTION=Results; WIDTH=640; HEIGHT=480;
#COMPONENT=TRILGRIDVIEW; PARENT=PageResults; NAME=View; LEFT=8; TOP=8; WIDTH=620; HEIGHT=200; FOLDER=/vore/frames;
#COMPONENT=TLABEL; PARENT=PageResults; NAME=TruthLabel; LEFT=8; TOP=220; WIDTH=90; HEIGHT=20; CAPTION=True data;
#COMPONENT=TEDIT; PARENT=PageResults; NAME=Truth; LEFT=100; TOP=216; WIDTH=400; HEIGHT=24;
#COMPONENT=TOPENDIALOG; PARENT=PageResults; NAME=TruthOpen; LEFT=508; TOP=216; WIDTH=120; HEIGHT=24; CAPTION=Browse...; EVENT=True; KIND=bkCustom;
#COMPONENT=TBUTTON; PARENT=PageResults; NAME=Evaluate; LEFT=8; TOP=248; WIDTH=120; HEIGHT=28; CAPTION=Evaluate; EVENT=True;
#COMPONENT=TSAVEDIALOG; PARENT=PageResults; NAME=SaveData; LEFT=136; TOP=248; WIDTH=120; HEIGHT=28; CAPTION=Save data...; EVENT=True; KIND=bkCustom;
#COMPONENT=TSAVEDIALOG; PARENT=PageResults; NAME=SaveMap; LEFT=264; TOP=248; WIDTH=120; HEIGHT=28; CAPTION=Save map...; EVENT=True; KIND=bkCustom;
#COMPONENT=TCHECKBOX; PARENT=PageResults; NAME=SaveFlags; LEFT=136; TOP=280; WIDTH=250; HEIGHT=20; CAPTION=Save a 0/1 field per imputed field; CHECKED=False;
#COMPONENT=TCOPYBUTTON; PARENT=PageResults; NAME=CopyEval; LEFT=392; TOP=248; WIDTH=120; HEIGHT=28; CAPTION=Copy table; KIND=bkCustom; EVENT=True;
#COMPONENT=TSTRINGGRID; PARENT=PageResults; NAME=Eval; LEFT=8; TOP=304; WIDTH=620; HEIGHT=96;
#COMPONENT=THELPDIALOG; PARENT=PageResults; NAME=HelpResults; LEFT=528; TOP=404; WIDTH=100; HEIGHT=28; CAPTION=Help; FILENAME=help/index.html;
##
## Page 6: the map.
#COMPONENT=TFORM; NAME=PageMap; CAPTION=Map; WIDTH=640; HEIGHT=480; EVENT=True;
#COMPONENT=TPANEL; PARENT=PageMap; NAME=MapBar; ALIGN=alTop; HEIGHT=36; CAPTION=;
#COMPONENT=TCOMBOBOX; PARENT=MapBar; NAME=Colour; LEFT=8; TOP=6; WIDTH=120; HEIGHT=24; STYLE=csDropDownList; EVENT=True;
#COMPONENT=TCOMBOBOX; PARENT=MapBar; NAME=WField; LEFT=136; TOP=6; WIDTH=120; HEIGHT=24; STYLE=csDropDownList; EVENT=True;
#COMPONENT=TLABEL; PARENT=MapBar; NAME=LayerLabel; LEFT=264; TOP=10; WIDTH=40; HEIGHT=20; CAPTION=Layer;
#COMPONENT=TSPINEDIT; PARENT=MapBar; NAME=Layer; LEFT=306; TOP=6; WIDTH=56; HEIGHT=24; MIN=1; MAX=8; VALUE=2; EVENT=True;
#COMPONENT=TLABEL; PARENT=MapBar; NAME=Neuron; LEFT=370; TOP=10; WIDTH=160; HEIGHT=20; CAPTION=;
#COMPONENT=THELPDIALOG; PARENT=MapBar; NAME=HelpMap; LEFT=540; TOP=4; WIDTH=92; HEIGHT=28; CAPTION=Help; FILENAME=help/index.html;
#COMPONENT=TRILGRAPHICVIEW; PARENT=PageMap; NAME=Pic; ALIGN=alClient; FLAGS=5;
##
## The engine's part starts here.

@echo -off
@if -notexist /vore -cmd @mkdir /vore:
@if -notexist /vore/frames -cmd @mkdir /vore/frames:
@if -notexist /vore/ok -cmd @load ok_matrix.dat -n /vore/ok:
## The settings of a field none were applied to: imputation, editing, edit
## cut, robust cut, spread (chosen by measurement on real data sets, see
## the help page). The edit cut 0.9999 (a value some 7.4 spreads from its
## neuron, vore_TrainMap) flags gross errors and few correct values: at
## 0.5 the map replaced 1156 correct values of the survey example by
## values worse than them.
@if -notexist /vore/default -cmd @setdata -f /vore/default -len 5 -t string -vals 0=IMP_AVG 1=EDIT_CONTINUOUS 2=0.9999 3=1000 4=2.0;:

## Every list control's items, so the first pull finds them (fields only
## once data load), and its default choice: the descriptions make none (the
## shell makes each list's entry, an empty frame).
@if -notexist /ui/vore_Example.items -cmd @setdata -f /ui/vore_Example.items -len 2 -t string -vals 0=survey 1=clusters;:
@setdata -f /ui/vore_Example.selected -len 2 -t int -vals 0=1 1=0;
@if -notexist /ui/vore_Imp.items -cmd @setdata -f /ui/vore_Imp.items -len 7 -t string -vals 0=IMP_NONE 1=IMP_NEIB 2=IMP_DONOR 3=IMP_MEAN 4=IMP_URAND 5=IMP_NRAND 6=IMP_AVG;:
@setdata -f /ui/vore_Imp.selected -len 7 -t int -vals 0=0 1=0 2=0 3=0 4=0 5=0 6=1;
@if -notexist /ui/vore_Edit.items -cmd @setdata -f /ui/vore_Edit.items -len 3 -t string -vals 0=EDIT_CATEGORIAL 1=EDIT_CONTINUOUS 2=EDIT_NONE;:
@setdata -f /ui/vore_Edit.selected -len 3 -t int -vals 0=0 1=1 2=0;
@if -notexist /ui/vore_Method.items -cmd @setdata -f /ui/vore_Method.items -len 2 -t string -vals 0=map 1="map with missing values";:
@setdata -f /ui/vore_Method.selected -len 2 -t int -vals 0=1 1=0;
## The imputation steps of the map with missing values, by name, and the
## number mdsomtr takes for each; the neighbourhood's mean was measured
## best (see the help page).
@if -notexist /vore/steps -cmd @setdata -f /vore/steps.name -len 6 -t string -vals 0="field means" 1="own node" 2="father node" 3="neighbourhood" 4="drawn node" 5="drawn node, noise";:
@if -notexist /vore/steps.estep -cmd @setdata -f /vore/steps.estep -len 6 -t int -vals 0=0 1=1 2=2 3=3 4=4 5=5;:
@if -notexist /ui/vore_EStep.items -cmd @setdata -f /ui/vore_EStep.items -len 6 -t string -vals 0="field means" 1="own node" 2="father node" 3="neighbourhood" 4="drawn node" 5="drawn node, noise";:
@setdata -f /ui/vore_EStep.selected -len 6 -t int -vals 0=0 1=0 2=0 3=1 4=0 5=0;
@if -notexist /ui/vore_Colour.items -cmd @setdata -f /ui/vore_Colour.items -len 3 -t string -vals 0=hits 1=U-matrix 2=weight;:
@setdata -f /ui/vore_Colour.selected -len 3 -t int -vals 0=1 1=0 2=0;
@if -notexist /ui/vore_Use -cmd @select /ui/vore_Use -f:
@if -notexist /ui/vore_Field -cmd @select /ui/vore_Field -f:
@if -notexist /ui/vore_WField -cmd @select /ui/vore_WField -f:
@if -notexist /ui/vore_Summary -cmd @select /ui/vore_Summary -f:
@if -notexist /ui/vore_Settings -cmd @select /ui/vore_Settings -f:
@if -notexist /ui/vore_Eval -cmd @select /ui/vore_Eval -f:

## The value of every other control, so that the macros find each one.
@if -notexist /ui/vore_File -cmd @expr -fout /ui/vore_File -expr "";:
@if -notexist /ui/vore_MD -cmd @expr -fout /ui/vore_MD -expr "-9";:
@if -notexist /ui/vore_Status -cmd @expr -fout /ui/vore_Status -expr "No data loaded.";:
@if -notexist /ui/vore_Cut -cmd @expr -fout /ui/vore_Cut -expr "0.9999";:
@if -notexist /ui/vore_Robust -cmd @expr -fout /ui/vore_Robust -expr "1000";:
@if -notexist /ui/vore_Spread -cmd @expr -fout /ui/vore_Spread -expr "2.0";:
@if -notexist /ui/vore_RuleCounts -cmd @expr -fout /ui/vore_RuleCounts -expr "";:
@if -notexist /ui/vore_Layers -cmd @expr -fout /ui/vore_Layers -expr 5;:
@if -notexist /ui/vore_Dim -cmd @expr -fout /ui/vore_Dim -expr 2;:
@if -notexist /ui/vore_Epochs -cmd @expr -fout /ui/vore_Epochs -expr 20;:
@if -notexist /ui/vore_Seed -cmd @expr -fout /ui/vore_Seed -expr 7;:
@if -notexist /ui/vore_Stop -cmd @expr -fout /ui/vore_Stop -expr "0.03";:
@if -notexist /ui/vore_UseRules -cmd @expr -fout /ui/vore_UseRules -expr "true";:
@if -notexist /ui/vore_FlagErrors -cmd @expr -fout /ui/vore_FlagErrors -expr "false";:
@if -notexist /ui/vore_ImputeFlagged -cmd @expr -fout /ui/vore_ImputeFlagged -expr "false";:
@if -notexist /ui/vore_Donor -cmd @expr -fout /ui/vore_Donor -expr "false";:
@if -notexist /ui/vore_Counts -cmd @expr -fout /ui/vore_Counts -expr "";:
@if -notexist /ui/vore_SaveFlags -cmd @expr -fout /ui/vore_SaveFlags -expr "false";:
@if -notexist /ui/vore_Truth -cmd @expr -fout /ui/vore_Truth -expr "";:
@if -notexist /ui/vore_Layer -cmd @expr -fout /ui/vore_Layer -expr 2;:
@if -notexist /ui/vore_Neuron -cmd @expr -fout /ui/vore_Neuron -expr "";:

## Scratch and choices shared by the event macros.

## vore_Work: an empty folder /vore/work for the scratch entries of one event.
BeginMacro vore_Work
@if -exist /vore/work -cmd @rm -r /vore/work:
@md /vore/work
EndMacro

## vore_Chosen list name: the records of the list's entry whose item is
## selected, as the frame /vore/work/<name>; it has no field "items" when
## nothing is selected.
BeginMacro vore_Chosen
@if -exist /vore/work/$2 -cmd @rm -r /vore/work/$2:
@if -exist /ui/$1.selected -cmd @selrec -d /ui/$1 -dout /vore/work/$2 -expr '/ui/$1.selected' != 0;: -else @select /vore/work/$2 -f:
EndMacro

## vore_Drop name: removes the entry when it exists.
BeginMacro vore_Drop
@if -exist $1 -cmd @rm -r $1:
EndMacro

## vore_ClearResults: every result of a training and what shows it.
BeginMacro vore_ClearResults
@vore_Drop /vore/edited
@vore_Drop /vore/scaled
@vore_Drop /vore/map
@vore_Drop /vore/map_W
@vore_Drop /vore/cl
@vore_Drop /vore/imputed
@vore_Drop /vore/completed
@vore_Drop /vore/neuron
@vore_Drop /vore/fstat
@vore_Drop /vore/flagged
@vore_Drop /vore/flagpr
@vore_Drop /vore/gross
@vore_Drop /vore/mapflag
@vore_Drop /vore/flags
@vore_Drop /vore/trained
@vore_Drop /vore/rulepr
@vore_Drop /vore/range
@vore_Drop /vore/umat
@vore_Drop /vore/hits
@vore_Drop /vore/lastlayer
@vore_Drop /vore/unsaved
@vore_Drop /ui/vore_Pic
@vore_Drop /ui/vore_PicCur
@vore_Drop /ui/vore_Eval
@vore_Drop /ui/vore_CopyEval
@vore_Drop /ui/vore_WField
@select /ui/vore_Eval -f
@select /ui/vore_WField -f
@expr -fout /ui/vore_Counts -expr "";
@expr -fout /ui/vore_Neuron -expr "";
EndMacro

## Loading data.

## vore_Install: the data just loaded into /vore/new take the place of the
## old data; everything made from the old data goes. The missing code they
## were read with is kept with them in /vore/md, how their file marks
## gaps in /vore/gapmark ("code" when nothing says otherwise), and the
## file's cells as it writes them in /vore/cells when they were read
## (vore_ReadCells).
BeginMacro vore_Install
@vore_ClearResults
@vore_Drop /vore/data
@vore_Drop /vore/truth
@vore_Drop /vore/rules
@vore_Drop /vore/rulesui
@vore_Drop /vore/settings
@vore_Drop /vore/defaults
@vore_Drop /ui/vore_Rules
@vore_Drop /ui/vore_Settings
@vore_Drop /vore/rowfield
@select /ui/vore_Settings -f
@expr -fout /ui/vore_Truth -expr "";
@expr -fout /ui/vore_RuleCounts -expr "";
@vore_Drop /vore/md
@vore_Drop /vore/gapmark
@vore_Drop /vore/cells
@ren /vore/new data
@expr -fout /vore/md -expr INT(${/ui/vore_MD});
@if -exist /vore/new_gapmark -cmd @ren /vore/new_gapmark gapmark: -else @expr -fout /vore/gapmark -expr "code";:
@if -exist /vore/new_rowfield -cmd @ren /vore/new_rowfield rowfield:
@if -exist /vore/new_cells -cmd @ren /vore/new_cells cells:
@vore_ShowFrames
@vore_AfterLoad
EndMacro

## vore_ShowFrames: the frames the Results page's table can show, linked
## into /vore/frames, whose frames its name box lists by their full paths
## (the console's current folder stays the user's): the completed data
## first, then the data, the true data and the records of the neuron
## clicked last. What belongs to older data is gone with it.
BeginMacro vore_ShowFrames
@if -notexist /vore/frames -cmd @md /vore/frames:
@vore_Drop /vore/frames/completed
@vore_Drop /vore/frames/data
@vore_Drop /vore/frames/truth
@vore_Drop /vore/frames/neuron
@if -exist /vore/completed -cmd @select /vore/frames/completed -d /vore/completed:
@if -exist /vore/data -cmd @select /vore/frames/data -d /vore/data:
@if -exist /vore/truth -cmd @select /vore/frames/truth -d /vore/truth:
@if -exist /vore/neuron -cmd @select /vore/frames/neuron -d /vore/neuron:
EndMacro

## vore_AfterLoad: the Summary grid, the lists of numeric fields on the
## Fields page and the Status line, from /vore/data.
BeginMacro vore_AfterLoad
@vore_Work
@ls -fr /vore/data -f -fout /vore/work/names
@len -n /vore/work/names -fout /vore/work/nfields
@len -n /vore/data.${/vore/work/names[0]} -fout /vore/work/nrecords
@vore_Drop /ui/vore_Summary
@setdata -f /ui/vore_Summary.field -len ${/vore/work/nfields} -t string -vals 0="";
@setdata -f /ui/vore_Summary.type -len ${/vore/work/nfields} -t string -vals 0="";
@setdata -f /ui/vore_Summary.missing -len ${/vore/work/nfields} -t int -vals 0=0;
@expr -dout /ui/vore_Summary -fout min -expr '/ui/vore_Summary.field' SUBSTR 0 : 0;
@expr -dout /ui/vore_Summary -fout max -expr '/ui/vore_Summary.field' SUBSTR 0 : 0;
@expr -fout /vore/work/nmissing -expr 0;
@expr -fout /vore/work/texts -expr "";
@expr -fout /vore/work/empties -expr "";
@select /vore/work/numeric -f
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/nfields}; -cmd @vore_SummaryRow \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@vore_FieldList /vore/work/numeric vore_Use
@if -exist /ui/vore_Use.items -cmd @vore_UsualUse:
@vore_FieldList /vore/work/numeric vore_Field
@expr -fout /ui/vore_Status -expr "${/vore/work/nrecords} records, ${/vore/work/nfields} fields, ${/vore/work/nmissing} missing values";
@vore_LayersForData
@if -notexist /ui/vore_Use.items -cmd @vore_NoNumbers:
@if -notexist /ui/vore_Use.items -cmd @return:
@if -expr STRLEN('/vore/work/texts') > 0; -cmd @vore_Message warning '/vore/work/texttext':
@if -expr STRLEN('/vore/work/empties') > 0; -cmd @vore_Message warning '/vore/work/emptytext':
EndMacro

## vore_NoNumbers: the warning when the data hold no numeric field. A file
## read as one column may be split by another character; else the first
## text cell of the first field is named with what keeps it from being a
## number (vore_WhyNoNumber).
BeginMacro vore_NoNumbers
@if -expr ${/vore/work/nfields} < 2; -cmd @vore_Message warning "The data hold no numeric field, and the map takes only numbers: are the columns split by tabs, commas or semicolons?":
@if -expr ${/vore/work/nfields} < 2; -cmd @return:
@vore_Drop /vore/work/nn
@md /vore/work/nn
@expr -fout /vore/work/nn/name -expr "${/vore/work/names[0]}";
@serie -d /vore/data -fout /vore/work/nn/at
@select /vore/work/nn/cells -f /vore/data.${/vore/work/nn/name} /vore/work/nn/at
@selrec -d /vore/work/nn/cells -dout /vore/work/nn/texts -expr '/vore/work/nn/cells.${/vore/work/nn/name}' != "" AND '/vore/work/nn/cells.${/vore/work/nn/name}' != "${/vore/md}";
@len -n /vore/work/nn/texts.at -fout /vore/work/nn/ntexts
@if -expr ${/vore/work/nn/ntexts} = 0; -cmd @vore_Message warning "The data hold no numeric field, and the map takes only numbers.":
@if -expr ${/vore/work/nn/ntexts} = 0; -cmd @return:
@selrec -d /vore/work/nn/texts -dout /vore/work/nn/first -expr '/vore/work/nn/texts.at' = ${/vore/work/nn/texts.at[0]};
@expr -fout /vore/work/nn/cell -expr '/vore/work/nn/first.${/vore/work/nn/name}';
@vore_WhyNoNumber /vore/work/nn/cell /vore/work/nn/why
@vore_Ordinal ${/vore/work/nn/texts.at[0]} /vore/work/nn/nth
@expr -fout /vore/work/text -expr "The data hold no numeric field, and the map takes only numbers: field ${/vore/work/nn/name} holds '" + '/vore/work/nn/cell' + "' in its ${/vore/work/nn/nth} record, " + '/vore/work/nn/why';
@vore_Message warning '/vore/work/text'
@vore_Drop /vore/work/nn
EndMacro

## vore_WhyNoNumber cell result: why the text of the cell (an entry of one
## text) is no number, into the result: a number written with a decimal
## comma, or with blanks around it, else plainly none; its characters
## counted one by one.
BeginMacro vore_WhyNoNumber
@vore_Drop /vore/work/why
@md /vore/work/why
@expr -fout /vore/work/why/digits -expr 0;
@expr -fout /vore/work/why/commas -expr 0;
@expr -fout /vore/work/why/others -expr 0;
@expr -fout /vore/work/why/length -expr STRLEN('$1');
@expr -fout /vore/work/why/k -expr 0;
@while -expr '/vore/work/why/k' < ${/vore/work/why/length}; -cmd @vore_CountChar $1 \${/vore/work/why/k}\: -loop @expr -fout /vore/work/why/k -expr '/vore/work/why/k' + 1;:
@expr -fout /vore/work/why/padded -expr ('$1' SUBSTR 0 : 1) = " " OR ('$1' SUBSTR (STRLEN('$1') - 1) : 1) = " ";
@expr -fout /vore/work/why/numeral -expr ${/vore/work/why/digits} > 0 AND ${/vore/work/why/others} = 0;
@expr -fout $2 -expr "which is no number.";
@if -expr ${/vore/work/why/numeral} = 1 AND ${/vore/work/why/commas} = 0 AND ${/vore/work/why/padded} = 1; -cmd @expr -fout $2 -expr "a number with blanks around it, which make it text: write it without them.";:
@if -expr ${/vore/work/why/numeral} = 1 AND ${/vore/work/why/commas} = 1; -cmd @expr -fout $2 -expr "a number written with a decimal comma, which makes it text: write numbers with a decimal point (1.5, not 1,5), as the file's program does when set to.";:
@vore_Drop /vore/work/why
EndMacro

## vore_CountChar cell k: character k of the cell counted in
## /vore/work/why as a digit, a comma or another character (a blank, a
## point, a sign or an exponent's e count as none).
BeginMacro vore_CountChar
@expr -fout /vore/work/why/c -expr '$1' SUBSTR $2 : 1;
@expr -fout /vore/work/why/digits -expr '/vore/work/why/digits' + (('/vore/work/why/c' >= "0" AND '/vore/work/why/c' <= "9") ? 1 : 0);
@expr -fout /vore/work/why/commas -expr '/vore/work/why/commas' + (('/vore/work/why/c' = ",") ? 1 : 0);
@expr -fout /vore/work/why/others -expr '/vore/work/why/others' + ((('/vore/work/why/c' >= "0" AND '/vore/work/why/c' <= "9") OR '/vore/work/why/c' = "," OR '/vore/work/why/c' = " " OR '/vore/work/why/c' = "." OR '/vore/work/why/c' = "-" OR '/vore/work/why/c' = "+" OR '/vore/work/why/c' = "e" OR '/vore/work/why/c' = "E") ? 0 : 1);
EndMacro

## vore_UsualUse: every numeric field checked for the map but "id", the
## row names of a first column without a name, and the fields that hold
## no value at all.
BeginMacro vore_UsualUse
@expr -fout /ui/vore_Use.checked -expr '/ui/vore_Use.items' != "id";
@if -exist /vore/rowfield -cmd @expr -fout /ui/vore_Use.checked -expr '/ui/vore_Use.checked' != 0 AND '/ui/vore_Use.items' != '/vore/rowfield';:
@expr -fout /vore/work/i -expr 0;
@len -n /ui/vore_Use.items -fout /vore/work/nuse
@while -expr '/vore/work/i' < ${/vore/work/nuse}; -cmd @vore_UseIfFilled \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
EndMacro

## vore_UseIfFilled i: item i of the Use list unchecked when its field
## holds no value.
BeginMacro vore_UseIfFilled
@mvalcnt -f /vore/data.${/ui/vore_Use.items[$1]} -fout /vore/work/usemissing -md ${/vore/md}
@if -expr ${/vore/work/usemissing} = ${/vore/work/nrecords}; -cmd @setdata -f /ui/vore_Use.checked -vals $1=0;:
@rm /vore/work/usemissing
EndMacro

## vore_SummaryRow i: field i of /vore/data into row i of the Summary; a
## numeric field joins /vore/work/numeric.
BeginMacro vore_SummaryRow
@vore_Drop /vore/work/row
@md /vore/work/row
@expr -fout /vore/work/row/name -expr "${/vore/work/names[$1]}";
@setdata -f /ui/vore_Summary.field -vals $1="${/vore/work/row/name}";
@getfieldtype -d /vore/data -i $1 -o /vore/work/row/type
@if -expr ${/vore/work/row/type} = 2; -cmd @vore_TextField $1:
@if -expr ${/vore/work/row/type} = 2; -cmd @return:
@if -expr ${/vore/work/row/type} = 0; -cmd @setdata -f /ui/vore_Summary.type -vals $1=int;:
@if -expr ${/vore/work/row/type} = 1; -cmd @setdata -f /ui/vore_Summary.type -vals $1=float;:
@select /vore/work/numeric -f /vore/data.${/vore/work/row/name}
@mvalcnt -f /vore/data.${/vore/work/row/name} -fout /vore/work/row/missing -md ${/vore/md}
@setdata -f /ui/vore_Summary.missing -vals $1=${/vore/work/row/missing};
@expr -fout /vore/work/nmissing -expr '/vore/work/nmissing' + ${/vore/work/row/missing};
@if -expr ${/vore/work/row/missing} = ${/vore/work/nrecords}; -cmd @vore_EmptyField $1:
@if -expr ${/vore/work/row/missing} = ${/vore/work/nrecords}; -cmd @return:
@select /vore/work/row/one -f /vore/data.${/vore/work/row/name}
@fldstat -d /vore/work/row/one -dout /vore/work/row/stat -md ${/vore/md} -min -max
@setdata -f /ui/vore_Summary.min -vals $1="${/vore/work/row/stat.min}";
@setdata -f /ui/vore_Summary.max -vals $1="${/vore/work/row/stat.max}";
@vore_CodeDefaults
EndMacro

## vore_CodeDefaults: the field of the Summary row being made gets
## settings of its own when it holds codes, whole numbers of 10 values or
## fewer (sex, region, a count of a few), in all but at most 5 % of its
## values: /vore/defaults.<field>, as
## /vore/default but EDIT_NONE. The map's last layer holds a few records a
## neuron, so most neurons hold one code alone and have no spread, and the
## continuous edit measure would flag every value of the field (every sex
## value of the survey); a few values of another field typed into it
## (18.1 among 0 and 1) leave it a field of codes, whose values far outside
## its range flagging still finds (vore_GrossField). The values go into
## short paths (/vore/work/cs.<field>): a field's full name holds 49
## characters at most.
BeginMacro vore_CodeDefaults
@vore_Drop /vore/work/cs
@vore_Drop /vore/work/cw
@selrec -d /vore/work/row/one -dout /vore/work/cs -expr '/vore/work/row/one.${/vore/work/row/name}' != ${/vore/md};
@len -n /vore/work/cs.${/vore/work/row/name} -fout /vore/work/row/nseen
@expr -fout /vore/work/row/small -expr (ABS('/vore/work/cs.${/vore/work/row/name}') < 8388608.0) ? FLOAT('/vore/work/cs.${/vore/work/row/name}') : 0.0;
@expr -fout /vore/work/row/iswhole -expr '/vore/work/row/small' = FLOAT(INT('/vore/work/row/small'));
@mvalcnt -f /vore/work/row/iswhole -fout /vore/work/row/nwhole -md 1
@if -expr ${/vore/work/row/nwhole} * 20 < ${/vore/work/row/nseen} * 19; -cmd @return:
@selrec -d /vore/work/cs -dout /vore/work/cw -expr '/vore/work/row/iswhole' = 1;
@uniq -d /vore/work/cw -cout /vore/work/row/codes -auto
@clhits -c /vore/work/row/codes -fout /vore/work/row/hits
@len -n /vore/work/row/hits -fout /vore/work/row/ncodes
@vore_Drop /vore/work/cs
@vore_Drop /vore/work/cw
@if -expr ${/vore/work/row/ncodes} > 10; -cmd @return:
@if -notexist /vore/defaults -cmd @select /vore/defaults -f:
@copy -f /vore/default /vore/defaults.${/vore/work/row/name}
@setdata -f /vore/defaults.${/vore/work/row/name} -vals 1=EDIT_NONE;
EndMacro

## vore_EmptyField: the field of the Summary row being made holds no value
## (its minimum and maximum stay empty); its name joins the warning
## /vore/work/emptytext.
BeginMacro vore_EmptyField
@setdata -f /ui/vore_Summary.min -vals $1="";
@setdata -f /ui/vore_Summary.max -vals $1="";
@if -expr STRLEN('/vore/work/empties') > 0; -cmd @expr -fout /vore/work/empties -expr '/vore/work/empties' + ", ";:
@expr -fout /vore/work/empties -expr '/vore/work/empties' + '/vore/work/row/name';
@expr -fout /vore/work/emptytext -expr "Fields that hold no value are left unchecked on the Fields page: " + '/vore/work/empties' + ".";
EndMacro

## vore_LayersForData: the Layers the data's size asks for: the last layer
## of a map of the dimension chosen holds about one neuron for every three
## records, the nearest such layer on a scale of ratios (for a plane map
## 1.5 to 6 records a neuron), and never fewer layers than
## vore_SmallestLayers. Measured on public data sets (see the help page):
## one neuron for every two records did worse on sets of 250 to 380 records
## and on the survey, one for every four (the layer of at least two
## records a neuron) on sets of 380 to 510.
BeginMacro vore_LayersForData
@expr -fout /vore/work/layers -expr INT(LN(${/vore/work/nrecords} / 3.0) / LN(2 ^ ${/ui/vore_Dim}) + 0.5) + 1;
@vore_SmallestLayers
@if -expr ${/vore/work/layers} < ${/vore/work/minlayers}; -cmd @expr -fout /vore/work/layers -expr ${/vore/work/minlayers};:
@if -expr ${/vore/work/layers} > 8; -cmd @expr -fout /vore/work/layers -expr 8;:
@expr -fout /ui/vore_Layers -expr ${/vore/work/layers};
EndMacro

## vore_SmallestLayers: into /vore/work/minlayers the fewest layers whose
## last layer, at the dimension chosen, has 16 neurons or more. A gap is
## filled in from the few neurons nearest its record: in a last layer of 4
## those are all of them, and every gap of a field gets about the same
## value, near the field's mean (measured on public data sets of under 30
## records, to which one neuron for every two records gave 4: see the help
## page).
BeginMacro vore_SmallestLayers
@expr -fout /vore/work/minlayers -expr 1;
@if -expr ${/ui/vore_Dim} >= 1; -cmd @expr -fout /vore/work/minlayers -expr INT(LN(16) / LN(2 ^ ${/ui/vore_Dim}) + 0.999) + 1;:
EndMacro

## vore_FewNeurons: a warning after a training whose map has fewer layers
## than vore_SmallestLayers: its gaps were filled in with about the means.
BeginMacro vore_FewNeurons
@vore_SmallestLayers
@if -expr ${/ui/vore_Layers} >= ${/vore/work/minlayers}; -cmd @return:
@expr -fout /vore/work/neurons -expr INT((2 ^ ${/ui/vore_Dim}) ^ (${/ui/vore_Layers} - 1) + 0.5);
@expr -fout /vore/work/text -expr "The map's last layer has only ${/vore/work/neurons} neurons, and a gap is filled in from the few nearest its record, here about all of them: the gaps of a field got about the same value, near the field's mean. A map of ${/vore/work/minlayers} layers or more fills them in from the records like theirs.";
@vore_Message warning '/vore/work/text'
EndMacro

## vore_TextField: the field of the Summary row being made holds text: its
## type, and its name joins the warning /vore/work/texttext.
BeginMacro vore_TextField
@setdata -f /ui/vore_Summary.type -vals $1=string;
@if -expr STRLEN('/vore/work/texts') > 0; -cmd @expr -fout /vore/work/texts -expr '/vore/work/texts' + ", ";:
@expr -fout /vore/work/texts -expr '/vore/work/texts' + '/vore/work/row/name';
@expr -fout /vore/work/texttext -expr "Fields that hold text are left out of the map: " + '/vore/work/texts' + ". A value that is no number (other than NA, NULL, null, None, N/A, n/a, nan in any case, . or -) makes a field text.";
EndMacro

BeginMacro vore_BrowseEvent
@echo -off
@vore_Need /ui/vore_Browse.items "Choose a file in the dialog."
@vore_Work
@vore_Name /ui/vore_Browse.items
@expr -fout /ui/vore_File -expr "${/ui/vore_Browse.items}";
EndMacro

BeginMacro vore_LoadEvent
@echo -off
@if -expr STRLEN('/ui/vore_File') = 0; -cmd @vore_Message warning "Name a data file first.":
@if -expr STRLEN('/ui/vore_File') = 0; -cmd @return:
@vore_Work
@vore_Name /ui/vore_File
@vore_BoxCode
@if -file "${/ui/vore_File}" -cmd @expr -fout /vore/work/readable -expr 1;: -else @expr -fout /vore/work/readable -expr 0;:
@expr -fout /vore/work/text -expr "The file ${/ui/vore_File} cannot be read.";
@if -expr ${/vore/work/readable} = 0; -cmd @vore_Message error '/vore/work/text':
@if -expr ${/vore/work/readable} = 0; -cmd @return:
@vore_Separator /ui/vore_File
@vore_Drop /vore/new
@vore_Drop /vore/new_gapmark
@vore_ReadTable /vore/new /ui/vore_File
@expr -fout /vore/work/text -expr "The file ${/ui/vore_File} is no table of text with a line of field names.";
@if -notexist /vore/new -cmd @vore_Message error '/vore/work/text':
@if -notexist /vore/new -cmd @return:
@vore_GapsOfFile
@vore_ReadCells /vore/new /ui/vore_File ${/vore/work/delim}
@vore_Install
EndMacro

## vore_BoxCode: the missing code in its box, a whole number, into
## /vore/work/md, the code a file is read with; a warning, and the event
## ends, when it is none.
BeginMacro vore_BoxCode
@vore_Number /ui/vore_MD "The missing code must be a number."
@vore_Whole /ui/vore_MD "The missing code must be a whole number: empty cells, NA, NULL, null, None, N/A, n/a, nan in any case, . and - are read as it."
@expr -fout /vore/work/md -expr INT(${/ui/vore_MD});
EndMacro

## vore_LoadedCode: a warning, and the event ends, when the missing code in
## its box is no longer the one the data were loaded with: their gaps were
## read as that code and hold it, and another code takes a new Load.
BeginMacro vore_LoadedCode
@vore_Number /ui/vore_MD "The missing code must be a number."
@if -expr FLOAT(${/ui/vore_MD}) = FLOAT(${/vore/md}); -cmd @return:
@expr -fout /vore/work/text -expr "The missing code is ${/ui/vore_MD} now, but the data were loaded with ${/vore/md}, which their gaps hold: load the data again to read them with ${/ui/vore_MD}, or put ${/vore/md} back.";
@vore_Message warning '/vore/work/text'
@stop
EndMacro

## vore_GapsOfFile: how the file of /vore/new marks its gaps, into
## /vore/new_gapmark, so that Save writes the gaps left the same way:
## "code" when it writes every gap as the missing code, else "NA" when it
## writes some as NA, NaN or ".", else "empty" (empty cells). When it marks
## gaps otherwise anywhere, a warning names per field how many of its
## values the file writes as the code itself: in such a file they may well
## be real values, and they are read as missing like the gaps. The file is
## read again with another code for its empty cells and NA as text, so
## that only the values written as the code keep it.
BeginMacro vore_GapsOfFile
@expr -fout /vore/new_gapmark -expr "code";
@expr -fout /vore/work/othercode -expr ${/vore/work/md} + 1;
@vore_Drop /vore/work/other
@stop -off
@load "${/ui/vore_File}" -n /vore/work/other -md ${/vore/work/othercode} -noheader -start 1 -end 2000000000 -delim ${/vore/work/delim}
@stop -on
@if -notexist /vore/work/other.var1 -cmd @return:
@ls -fr /vore/new -f -fout /vore/work/newnames
@len -n /vore/work/newnames -fout /vore/work/nnew
@expr -fout /vore/work/codes -expr "";
@expr -fout /vore/work/othergaps -expr 0;
@expr -fout /vore/work/textgaps -expr 0;
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/nnew}; -cmd @vore_GapsOfField \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@vore_Drop /vore/work/other
@vore_Drop /vore/work/g
@if -expr ${/vore/work/othergaps} = 0; -cmd @return:
@expr -fout /vore/new_gapmark -expr (${/vore/work/textgaps} > 0) ? "NA" : "empty";
@if -expr STRLEN('/vore/work/codes') = 0; -cmd @return:
@expr -fout /vore/work/codestext -expr "The file writes values as the missing code ${/vore/work/md} beside gaps of other kinds (empty cells, NA): " + '/vore/work/codes' + ". They are read as missing and imputed over; if they are real values, choose another missing code and load again.";
@vore_Message warning '/vore/work/codestext'
EndMacro

## vore_GapsOfField i: field i of /vore/new beside its column read again:
## its gaps written otherwise than as the code join /vore/work/othergaps,
## those written as NA, NaN or "." /vore/work/textgaps, and the field
## joins /vore/work/codes with the number of its values written as the
## code. A number column read again holds a text where the file wrote NA.
BeginMacro vore_GapsOfField
@expr -fout /vore/work/column -expr $1 + 1;
@if -notexist /vore/work/other.var${/vore/work/column} -cmd @return:
@vore_Drop /vore/work/g
@md /vore/work/g
@expr -fout /vore/work/g/was -expr "/vore/new.${/vore/work/newnames[$1]}";
@expr -fout /vore/work/g/read -expr "/vore/work/other.var${/vore/work/column}";
@getfieldtype -d /vore/new -i $1 -o /vore/work/g/type
@getfieldtype -d /vore/work/other -i $1 -o /vore/work/g/readtype
@if -expr ${/vore/work/g/type} = 2; -cmd @expr -dout /vore/work/g/n -fout gap -expr '${/vore/work/g/was}' = "${/vore/work/md}";: -else @expr -dout /vore/work/g/n -fout gap -expr '${/vore/work/g/was}' = ${/vore/work/md};:
@expr -dout /vore/work/g/n -fout text -expr '/vore/work/g/n.gap' * 0;
@if -expr ${/vore/work/g/readtype} = 2; -cmd @expr -dout /vore/work/g/n -fout text -expr '${/vore/work/g/read}' = "NA" OR '${/vore/work/g/read}' = "NaN" OR '${/vore/work/g/read}' = ".";:
@if -expr ${/vore/work/g/readtype} != 2; -cmd @expr -dout /vore/work/g/n -fout coded -expr '${/vore/work/g/read}' = ${/vore/work/md};:
@if -expr ${/vore/work/g/readtype} = 2 AND ${/vore/work/g/type} = 2; -cmd @expr -dout /vore/work/g/n -fout coded -expr '${/vore/work/g/read}' = "${/vore/work/md}";:
@if -expr ${/vore/work/g/readtype} = 2 AND ${/vore/work/g/type} != 2; -cmd @expr -dout /vore/work/g/n -fout coded -expr '/vore/work/g/n.text' = 0 AND FLOAT('${/vore/work/g/read}') = ${/vore/work/md};:
@mvalcnt -f /vore/work/g/n.gap -fout /vore/work/g/gaps -md 1
@mvalcnt -f /vore/work/g/n.text -fout /vore/work/g/texts -md 1
@mvalcnt -f /vore/work/g/n.coded -fout /vore/work/g/coded -md 1
@expr -fout /vore/work/othergaps -expr '/vore/work/othergaps' + ${/vore/work/g/gaps} - ${/vore/work/g/coded};
@expr -fout /vore/work/textgaps -expr '/vore/work/textgaps' + ${/vore/work/g/texts};
@if -expr ${/vore/work/g/coded} = 0; -cmd @return:
@if -expr STRLEN('/vore/work/codes') > 0; -cmd @expr -fout /vore/work/codes -expr '/vore/work/codes' + ", ";:
@expr -fout /vore/work/codes -expr '/vore/work/codes' + "${/vore/work/newnames[$1]} ${/vore/work/g/coded}";
EndMacro

## vore_ReadCells frame entry delim: the cells of the file the entry names
## (columns split at the character code delim), each as the file writes
## it, into <frame>_cells: string fields var1, var2 ... whose record 0 is
## the line of names, each further record the frame's record before it.
## Save writes back from there every cell the application did not fill in,
## so that the file's own text stays (a float field holds 32-bit floats:
## 14.0041067761807 would come back 14.0041065, 8 as 8.0). None when the
## file is no tab text (its first line, read as a record, gives no field
## var1) or its cells do not stand beside the frame's fields and records
## one for one; Save then writes the values.
BeginMacro vore_ReadCells
@vore_Drop $1_cells
@vore_Drop /vore/work/rc
@md /vore/work/rc
@stop -off
@load "${$2}" -n /vore/work/rc/head -noheader -start 0 -end 0 -delim $3
@stop -on
@if -notexist /vore/work/rc/head.var1 -cmd @rm -r /vore/work/rc:
@if -notexist /vore/work/rc/head.var1 -cmd @return:
@stop -off
@load "${$2}" -n $1_cells -raw -noheader -delim $3
@stop -on
@if -notexist $1_cells -cmd @rm -r /vore/work/rc:
@if -notexist $1_cells -cmd @return:
@ls -fr $1 -f -fout /vore/work/rc/fields
@ls -fr $1_cells -f -fout /vore/work/rc/columns
@len -n /vore/work/rc/fields -fout /vore/work/rc/nfields
@len -n /vore/work/rc/columns -fout /vore/work/rc/ncolumns
@len -n $1.${/vore/work/rc/fields[0]} -fout /vore/work/rc/nrecords
@len -n $1_cells.var1 -fout /vore/work/rc/nlines
@if -expr ${/vore/work/rc/ncolumns} < ${/vore/work/rc/nfields} OR ${/vore/work/rc/nlines} != ${/vore/work/rc/nrecords} + 1; -cmd @rm -r $1_cells:
@rm -r /vore/work/rc
EndMacro

## vore_Separator entry: the character code that splits the columns of the
## file the entry names into /vore/work/delim: 9 (TAB) when its first line holds a TAB,
## else that of the semicolons or the commas, whichever split the line
## into more fields (semicolons when both do alike), else 9.
BeginMacro vore_Separator
@expr -fout /vore/work/delim -expr 9;
@vore_Drop /vore/work/head
@stop -off
@load "${$1}" -n /vore/work/head -noheader -start 0 -end 0
@stop -on
@if -notexist /vore/work/head.var1 -cmd @return:
@if -exist /vore/work/head.var2 -cmd @return:
@vore_Columns $1 59 /vore/work/nsemi
@vore_Columns $1 44 /vore/work/ncomma
@if -expr ${/vore/work/nsemi} > 1; -cmd @expr -fout /vore/work/delim -expr 59;:
@if -expr ${/vore/work/ncomma} > 1 AND ${/vore/work/ncomma} > ${/vore/work/nsemi}; -cmd @expr -fout /vore/work/delim -expr 44;:
@vore_Drop /vore/work/head
EndMacro

## vore_Columns entry code result: the number of fields the first line of
## the file the entry names makes when split at the character of that code.
BeginMacro vore_Columns
@vore_Drop /vore/work/probe
@load "${$1}" -n /vore/work/probe -noheader -start 0 -end 0 -delim $2
@ls -fr /vore/work/probe -f -fout /vore/work/probenames
@len -n /vore/work/probenames -fout $3
@rm /vore/work/probenames
@rm -r /vore/work/probe
EndMacro

## vore_ReadTable frame entry: the file the entry names, read into the
## frame as Load reads it (gaps and the words -na takes, NA, null, nan in
## any case, "." ..., as the missing code /vore/work/md), its fields under names the macros can carry; no frame
## when it cannot be read. The names are read first, as the file holds them
## (its first line read as a record, a quoted name without its quotes, a
## byte-order mark or numpy's "# " before the first dropped), as data
## only, never put into a line. A character other than letters, digits,
## "_", "-" and those past ASCII (a quote, "#", "$", a blank, "." ...)
## would end a quote, start a comment or a substitution where the macros
## put it: it becomes "_". A
## name longer than 30 characters, the longest the application's own
## entries leave room for, is cut to 30; one of 49 or more, which no field
## can have, makes the file no table. An empty name is "row" in the first
## column (the row names R writes; the field is named in
## /vore/new_rowfield, and Install leaves it unchecked) and "_field" and
## its column's number from 0 elsewhere; a name taken already gets "_" and
## its column's number from 1. When any name changes, or the file does not
## load under its own names, the file is read without its line of names,
## each column under its new name, and a warning names each change, the old
## name as the file has it.
BeginMacro vore_ReadTable
@vore_Drop /vore/work/nm
@vore_Drop $1_rowfield
@vore_FileNames $2
@if -notexist /vore/work/nm -cmd @vore_LoadNamed $1 $2:
@if -notexist /vore/work/nm -cmd @return:
@serie -d /vore/work/nm -fout /vore/work/nm.at -step 1
@vore_NoByteOrderMark
@vore_NoCommentMark
@expr -dout /vore/work/nm -fout length -expr STRLEN('/vore/work/nm.rawnames');
@expr -dout /vore/work/nm -fout clean -expr '/vore/work/nm.rawnames' SUBSTR 0 : 0;
@vore_Largest /vore/work/nm.length /vore/work/longest
@if -expr ${/vore/work/longest} >= 49; -cmd @return:
@expr -fout /vore/work/k -expr 0;
@while -expr '/vore/work/k' < ${/vore/work/longest} AND '/vore/work/k' < 30; -cmd @vore_SafeChar \${/vore/work/k}\: -loop @expr -fout /vore/work/k -expr '/vore/work/k' + 1;:
@expr -dout /vore/work/nm -fout clean -expr ('/vore/work/nm.length' > 0) ? '/vore/work/nm.clean' : (('/vore/work/nm.at' = 0) ? "row" : "_field" + STRING('/vore/work/nm.at'));
@expr -dout /vore/work/nm -fout renamed -expr '/vore/work/nm.clean' != '/vore/work/nm.rawnames';
@vore_Largest /vore/work/nm.renamed /vore/work/anyrenamed
@if -expr ${/vore/work/hasbom} = 1; -cmd @expr -fout /vore/work/anyrenamed -expr 1;:
@if -expr ${/vore/work/anyrenamed} = 0; -cmd @vore_LoadNamed $1 $2:
@if -exist $1 -cmd @return:
@vore_Drop /vore/work/plain
@vore_Drop /vore/work/said
@stop -off
@cmdlog -fout /vore/work/said -cmd @load "\${$2}\" -n /vore/work/plain -md ${/vore/work/md} -na -noheader -start 1 -end 2000000000 -delim ${/vore/work/delim}:
@stop -on
@if -notexist /vore/work/plain -cmd @return:
@vore_Drop $1
@select $1 -f
@expr -dout /vore/work/nm -fout final -expr '/vore/work/nm.clean';
@len -n /vore/work/nm.at -fout /vore/work/nnames
@expr -fout /vore/work/renames -expr "";
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/nnames}; -cmd @vore_SafeField $1 \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@vore_Drop /vore/work/plain
@vore_LoadWarnings
@if -expr STRLEN('/vore/work/renames') > 0; -cmd @vore_RenamedWarning:
@if -expr ${/vore/work/nm.length[0]} = 0 AND "$1" = "/vore/new"; -cmd @vore_RowNames $1:
EndMacro

## vore_NoByteOrderMark: the byte-order mark some programs write at the
## start of a UTF-8 file (the three bytes between the quotes below, which
## show as nothing) is no part of the first name; /vore/work/hasbom says
## whether there was one, since the file must then be read under the names
## without it.
BeginMacro vore_NoByteOrderMark
@expr -dout /vore/work/nm -fout bom -expr '/vore/work/nm.at' = 0 AND ('/vore/work/nm.rawnames' SUBSTR 0 : 3) = "﻿";
@vore_Largest /vore/work/nm.bom /vore/work/hasbom
@if -expr ${/vore/work/hasbom} = 0; -cmd @return:
@expr -dout /vore/work/nm -fout rawnames -expr '/vore/work/nm.rawnames' SUBSTR ('/vore/work/nm.bom' * 3) : (STRLEN('/vore/work/nm.rawnames') - '/vore/work/nm.bom' * 3);
EndMacro

## vore_NoCommentMark: numpy's savetxt writes its line of names after its
## comment mark "# " (# a<TAB>b); as load does, the mark and the blanks
## after it are no part of the first name, which is a.
BeginMacro vore_NoCommentMark
@expr -dout /vore/work/nm -fout mark -expr '/vore/work/nm.at' = 0 AND ('/vore/work/nm.rawnames' SUBSTR 0 : 2) = "# ";
@vore_Largest /vore/work/nm.mark /vore/work/more
@while -expr '/vore/work/more' = 1; -cmd @vore_DropFirstChar:
EndMacro

## vore_DropFirstChar: the first character of the first name dropped
## while it is the comment mark or a blank after it.
BeginMacro vore_DropFirstChar
@expr -dout /vore/work/nm -fout rawnames -expr '/vore/work/nm.rawnames' SUBSTR '/vore/work/nm.mark' : (STRLEN('/vore/work/nm.rawnames') - '/vore/work/nm.mark');
@expr -dout /vore/work/nm -fout mark -expr '/vore/work/nm.mark' = 1 AND ('/vore/work/nm.rawnames' SUBSTR 0 : 1) = " ";
@vore_Largest /vore/work/nm.mark /vore/work/more
EndMacro

## vore_LoadNamed frame entry: the file the entry names read into the
## frame under the names of its first line; what the load warned of goes
## into the warning box. The name is substituted once, when the load runs
## (between backslashes): a "$" in it stays.
BeginMacro vore_LoadNamed
@vore_Drop /vore/work/said
@stop -off
@cmdlog -fout /vore/work/said -cmd @load "\${$2}\" -n $1 -md ${/vore/work/md} -na -delim ${/vore/work/delim}:
@stop -on
@if -exist $1 -cmd @vore_LoadWarnings:
EndMacro

## vore_LoadWarnings: the warnings among the messages the load printed,
## /vore/work/said (a number beyond the float range read as inf, a cell
## that made a column text ...), each into the warning box without its
## "Warning: ": the events run with echo off, and the console shows none.
BeginMacro vore_LoadWarnings
@if -notexist /vore/work/said -cmd @return:
@vore_Drop /vore/work/lw
@md /vore/work/lw
@select /vore/work/lw/said -f /vore/work/said
@selrec -d /vore/work/lw/said -dout /vore/work/lw/warned -expr ('/vore/work/lw/said.said' SUBSTR 0 : 9) = "Warning: ";
@if -notexist /vore/work/lw/warned -cmd @return:
@expr -dout /vore/work/lw/warned -fout text -expr ('/vore/work/lw/warned.said' SUBSTR 9 : (STRLEN('/vore/work/lw/warned.said') - 9)) + ".";
@serie -d /vore/work/lw/warned -fout /vore/work/lw/warned.at -step 1
@len -n /vore/work/lw/warned.at -fout /vore/work/lw/n
@expr -fout /vore/work/lw/i -expr 0;
@while -expr '/vore/work/lw/i' < ${/vore/work/lw/n}; -cmd @vore_LoadWarning \${/vore/work/lw/i}\: -loop @expr -fout /vore/work/lw/i -expr '/vore/work/lw/i' + 1;:
@vore_Drop /vore/work/lw
EndMacro

## vore_LoadWarning i: warning i of /vore/work/lw/warned into the box. A
## file read without its line of names (vore_ReadTable) names its columns
## var1, var2 ...: such a name becomes the field's, /vore/work/nm.final.
BeginMacro vore_LoadWarning
@vore_Drop /vore/work/lw/one
@selrec -d /vore/work/lw/warned -dout /vore/work/lw/one -expr '/vore/work/lw/warned.at' = $1;
@expr -fout /vore/work/lw/t -expr '/vore/work/lw/one.text';
@expr -fout /vore/work/lw/digits -expr 0;
@if -expr ('/vore/work/lw/t' SUBSTR 0 : 9) = "field var"; -cmd @vore_WarnedColumn:
@if -expr ${/vore/work/lw/digits} > 0; -cmd @vore_WarnedName:
@expr -fout /vore/work/lw/t -expr (('/vore/work/lw/t' SUBSTR 0 : 6) = "field ") ? "Field " + ('/vore/work/lw/t' SUBSTR 6 : (STRLEN('/vore/work/lw/t') - 6)) : '/vore/work/lw/t';
@vore_Message warning '/vore/work/lw/t'
EndMacro

## vore_WarnedName: the column the warning /vore/work/lw/t names by the
## name of its field.
BeginMacro vore_WarnedName
@expr -fout /vore/work/lw/t -expr "field ${/vore/work/nm.final[${/vore/work/lw/column}]}" + ('/vore/work/lw/t' SUBSTR (9 + ${/vore/work/lw/digits}) : (STRLEN('/vore/work/lw/t') - 9 - ${/vore/work/lw/digits}));
EndMacro

## vore_WarnedColumn: the warning /vore/work/lw/t names column var<k>:
## the number of its digits into /vore/work/lw/digits, and k - 1 into
## /vore/work/lw/column; no digits when it names no column read.
BeginMacro vore_WarnedColumn
@if -notexist /vore/work/nm.final -cmd @return:
@expr -fout /vore/work/lw/d -expr (('/vore/work/lw/t' SUBSTR 10 : 1) = " ") ? 1 : ((('/vore/work/lw/t' SUBSTR 11 : 1) = " ") ? 2 : ((('/vore/work/lw/t' SUBSTR 12 : 1) = " ") ? 3 : ((('/vore/work/lw/t' SUBSTR 13 : 1) = " ") ? 4 : 0)));
@if -expr ${/vore/work/lw/d} = 0; -cmd @return:
@expr -fout /vore/work/lw/column -expr INT(FLOAT(('/vore/work/lw/t' SUBSTR 9 : ${/vore/work/lw/d}))) + -1;
@len -n /vore/work/nm.final -fout /vore/work/lw/ncolumns
@if -expr ${/vore/work/lw/column} >= 0 AND ${/vore/work/lw/column} < ${/vore/work/lw/ncolumns}; -cmd @expr -fout /vore/work/lw/digits -expr ${/vore/work/lw/d};:
EndMacro

## vore_FileNames entry: the names on the first line of the file the entry
## names, as the file holds them, one a record of the string field
## /vore/work/nm.rawnames; no /vore/work/nm when the line cannot be read.
## The line is read as a record: an empty name reads as a code no name is.
BeginMacro vore_FileNames
@vore_Drop /vore/work/head
@stop -off
@load "${$1}" -n /vore/work/head -noheader -start 0 -end 0 -md -1999999999 -delim ${/vore/work/delim}
@stop -on
@if -notexist /vore/work/head.var1 -cmd @return:
@ls -fr /vore/work/head -f -fout /vore/work/headnames
@len -n /vore/work/headnames -fout /vore/work/ncolumns
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/ncolumns}; -cmd @vore_FileName \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@vore_Drop /vore/work/head
EndMacro

## vore_FileName i: the name of column i, the item of /vore/work/head's
## field i, as text at the end of /vore/work/nm.rawnames.
BeginMacro vore_FileName
@vore_Drop /vore/work/cell
@expr -fout /vore/work/cellfield -expr "/vore/work/head.${/vore/work/headnames[$1]}";
@vore_Drop /vore/work/celltype
@getfieldtype -d /vore/work/head -i $1 -o /vore/work/celltype
@if -expr ${/vore/work/celltype} = 2; -cmd @expr -dout /vore/work/cell -fout rawnames -expr '${/vore/work/cellfield}';:
@if -expr ${/vore/work/celltype} != 2; -cmd @vore_NumberName:
@attchdat -dout /vore/work/nm -d /vore/work/cell
EndMacro

## vore_NumberName: the name that read as a number, as text; empty when it
## is the code of an empty name.
BeginMacro vore_NumberName
@expr -dout /vore/work/cell -fout rawnames -expr ('${/vore/work/cellfield}' = -1999999999) ? "" : STRING('${/vore/work/cellfield}');
EndMacro

## vore_Largest field result: the field's largest value into the result.
BeginMacro vore_Largest
@vore_Drop /vore/work/largest
@select /vore/work/largest -f $1
@fldstat -d /vore/work/largest -dout /vore/work/largeststat -max
@expr -fout $2 -expr ${/vore/work/largeststat.max};
@rm -r /vore/work/largest
@rm -r /vore/work/largeststat
EndMacro

## vore_SafeChar k: character k of every name, or "_" in its place.
BeginMacro vore_SafeChar
@expr -dout /vore/work/nm -fout c -expr '/vore/work/nm.rawnames' SUBSTR $1 : 1;
@expr -dout /vore/work/nm -fout ok -expr ('/vore/work/nm.c' >= "a" AND '/vore/work/nm.c' <= "z") OR ('/vore/work/nm.c' >= "A" AND '/vore/work/nm.c' <= "Z") OR ('/vore/work/nm.c' >= "0" AND '/vore/work/nm.c' <= "9") OR '/vore/work/nm.c' = "_" OR '/vore/work/nm.c' = "-" OR '/vore/work/nm.c' > "~" OR $1 >= '/vore/work/nm.length';
@expr -dout /vore/work/nm -fout clean -expr '/vore/work/nm.clean' + (('/vore/work/nm.ok' = 1) ? '/vore/work/nm.c' : "_");
EndMacro

## vore_SafeField frame i: column i of the file read again into the frame
## under its new name (one taken already gets "_" and the column's number,
## cut to leave room for them); a changed name joins /vore/work/renames.
BeginMacro vore_SafeField
@expr -fout /vore/work/to -expr "${/vore/work/nm.clean[$2]}";
@expr -fout /vore/work/column -expr $2 + 1;
@if -notexist /vore/work/plain.var${/vore/work/column} -cmd @return:
@if -exist $1.${/vore/work/to} -cmd @vore_Numbered:
@copy -f /vore/work/plain.var${/vore/work/column} $1.${/vore/work/to}
@setdata -f /vore/work/nm.final -vals $2="${/vore/work/to}";
@vore_Drop /vore/work/one
@selrec -d /vore/work/nm -dout /vore/work/one -expr '/vore/work/nm.at' = $2;
@expr -fout /vore/work/changed -expr '/vore/work/one.final' != '/vore/work/one.rawnames' AND ($2 > 0 OR '/vore/work/one.length' > 0);
@if -expr ${/vore/work/changed} = 0; -cmd @return:
@if -expr STRLEN('/vore/work/renames') > 0; -cmd @expr -fout /vore/work/renames -expr '/vore/work/renames' + ", ";:
@expr -fout /vore/work/renames -expr '/vore/work/renames' + "'" + '/vore/work/one.rawnames' + "' is now " + '/vore/work/one.final';
EndMacro

## vore_Numbered: the new name /vore/work/to, taken already, with "_" and
## the column's number, cut so that both fit into 30 characters.
BeginMacro vore_Numbered
@expr -fout /vore/work/to -expr ('/vore/work/to' SUBSTR 0 : (29 - STRLEN("${/vore/work/column}"))) + "_${/vore/work/column}";
EndMacro

BeginMacro vore_RenamedWarning
@expr -fout /vore/work/renamedtext -expr "Field names were changed so that the application's commands can take them: " + '/vore/work/renames' + ".";
@vore_Message warning '/vore/work/renamedtext'
EndMacro

## vore_RowNames frame: the first column has no name, as in a file that R
## writes with its row names: a warning, and its field named in
## <frame>_rowfield.
BeginMacro vore_RowNames
@expr -fout $1_rowfield -expr "${/vore/work/nm.final[0]}";
@expr -fout /vore/work/rowtext -expr "The first column has no name: it is read as the field ${/vore/work/nm.final[0]} (row names) and left unchecked on the Fields page.";
@vore_Message warning '/vore/work/rowtext'
EndMacro

BeginMacro vore_LoadExampleEvent
@echo -off
@vore_Work
@vore_Chosen vore_Example example
@vore_Need /vore/work/example.items "Choose an example first."
@runcmd MOSKdata.cmd ${/vore/work/example.items}
EndMacro

## vore_ShowRules: the edit rules /vore/rules into the Rules memo.
BeginMacro vore_ShowRules
@vore_Drop /vore/rulesui
@vore_Drop /ui/vore_Rules
@if -notexist /vore/rules -cmd @return:
@copy -f /vore/rules.${/vore/rules} /ui/vore_Rules
EndMacro

## Field settings.

## vore_FieldEvent: the settings of the chosen field into the controls:
## those applied, else the engine's defaults.
BeginMacro vore_FieldEvent
@echo -off
@vore_Need /vore/data "Load data first."
@vore_Work
@vore_Chosen vore_Field field
@vore_Need /vore/work/field.items "Choose a field first."
@expr -fout /vore/work/name -expr "${/vore/work/field.items}";
@if -exist /vore/settings.${/vore/work/name} -cmd @copy -f /vore/settings.${/vore/work/name} /vore/work/setting:
@if -notexist /vore/work/setting -cmd @vore_DefaultSetting ${/vore/work/name} /vore/work/setting:
@expr -fout /ui/vore_Imp.selected -expr '/ui/vore_Imp.items' = "${/vore/work/setting[0]}";
@expr -fout /ui/vore_Edit.selected -expr '/ui/vore_Edit.items' = "${/vore/work/setting[1]}";
@expr -fout /ui/vore_Cut -expr "${/vore/work/setting[2]}";
@expr -fout /ui/vore_Robust -expr "${/vore/work/setting[3]}";
@expr -fout /ui/vore_Spread -expr "${/vore/work/setting[4]}";
EndMacro

## vore_ApplyEvent: the five settings of the chosen field, when ok_matrix.dat
## allows the pair of imputation and editing, into /vore/settings.<field>
## (a string field of five rows, as somtr's -fstat reads them) and the
## Settings grid.
BeginMacro vore_ApplyEvent
@echo -off
@vore_Need /vore/data "Load data first."
@vore_Work
@vore_Chosen vore_Field field
@vore_Need /vore/work/field.items "Choose a field first."
@vore_Chosen vore_Imp imp
@vore_Need /vore/work/imp.items "Choose an imputation method."
@vore_Chosen vore_Edit edit
@vore_Need /vore/work/edit.items "Choose an editing method."
@vore_Number /ui/vore_Cut "The edit cut must be a number."
@vore_Number /ui/vore_Robust "The robust cut must be a number."
@vore_Number /ui/vore_Spread "The spread must be a number."
@selrec -d /vore/ok -dout /vore/work/okrow -expr '/vore/ok.imp' = "${/vore/work/imp.items}";
@expr -fout /vore/work/allowed -expr ${/vore/work/okrow.${/vore/work/edit.items}} = 1;
@if -expr ${/vore/work/allowed} = 0; -cmd @vore_Message warning "${/vore/work/imp.items} cannot go with ${/vore/work/edit.items}: nothing was stored.":
@if -expr ${/vore/work/allowed} = 0; -cmd @return:
@expr -fout /vore/work/name -expr "${/vore/work/field.items}";
@if -exist /vore/settings.${/vore/work/name} -cmd @rm -ref /vore/settings.${/vore/work/name}:
@setdata -f /vore/settings.${/vore/work/name} -len 5 -t string -vals 0=${/vore/work/imp.items} 1=${/vore/work/edit.items} 2=${/ui/vore_Cut} 3=${/ui/vore_Robust} 4=${/ui/vore_Spread};
@vore_ShowSettings
EndMacro

## vore_DefaultSetting name field: the settings of the field of that name
## when none were applied to it, as a string field of five rows: those of
## a field of codes (vore_CodeDefaults), else /vore/default, with which the
## Fields page's controls start.
BeginMacro vore_DefaultSetting
@if -exist /vore/defaults.$1 -cmd @copy -f /vore/defaults.$1 $2: -else @copy -f /vore/default $2:
EndMacro

## vore_ShowSettings: /vore/settings into the Settings grid, one row per field.
BeginMacro vore_ShowSettings
@vore_Drop /ui/vore_Settings
@vore_Drop /vore/work/setnames
@vore_Drop /vore/work/columns
@ls -fr /vore/settings -f -fout /vore/work/setnames
@transpose -d /vore/settings -dout /vore/work/columns -pre row
@expr -dout /ui/vore_Settings -fout field -expr '/vore/work/setnames';
@expr -dout /ui/vore_Settings -fout imputation -expr '/vore/work/columns.row1';
@expr -dout /ui/vore_Settings -fout editing -expr '/vore/work/columns.row2';
@expr -dout /ui/vore_Settings -fout cut -expr '/vore/work/columns.row3';
@expr -dout /ui/vore_Settings -fout robust -expr '/vore/work/columns.row4';
@expr -dout /ui/vore_Settings -fout spread -expr '/vore/work/columns.row5';
EndMacro

## vore_Number entry "text": the text as a warning, and the event ends,
## when the entry's value is not a plain number. The value goes into
## command lines as it stands: an expression such as "1+1" or "(-9)" would
## pass the first test, and only a number passes the second.
BeginMacro vore_Number
@vore_Drop /vore/work/number
@vore_Drop /vore/work/plain
@stop -off
@expr -fout /vore/work/number -expr ${$1} * 1;
@setdata -f /vore/work/plain -len 1 -t float -vals 0=${$1};
@stop -on
@if -notexist /vore/work/plain -cmd @vore_Drop /vore/work/number:
@vore_Need /vore/work/number $2
EndMacro

## vore_Whole entry "text": the text as a warning, and the event ends,
## when the entry's number has a fraction (load stores whole missing codes).
BeginMacro vore_Whole
@expr -fout /vore/work/whole -expr FLOAT(${$1}) = FLOAT(INT(${$1}));
@if -expr ${/vore/work/whole} = 0; -cmd @vore_Message warning $2:
@if -expr ${/vore/work/whole} = 0; -cmd @stop:
EndMacro

## vore_Name entry: an error, and the event ends, when the file name the
## entry holds has a double quote or a hash sign in it. Names go into
## command lines inside double quotes: a quote would end the name there and
## let the rest act as options or commands, a hash sign would start a
## comment. The test reads the entry itself, never its text in a line:
## each character of the name, from "!" to "$" exclusive.
BeginMacro vore_Name
@vore_Drop /vore/work/chars
@select /vore/work/chars -f
@expr -fout /vore/work/namelength -expr STRLEN('$1');
@setdata -f /vore/work/chars.zero -len ${/vore/work/namelength} -t int -vals 0=0;
@serie -d /vore/work/chars -fout /vore/work/chars.at -step 1
@expr -dout /vore/work/chars -fout bad -expr ('$1' SUBSTR '/vore/work/chars.at' : 1) > "!" AND ('$1' SUBSTR '/vore/work/chars.at' : 1) < "\$\";
@fldstat -d /vore/work/chars -dout /vore/work/charstat -max
@if -expr ${/vore/work/charstat.max[2]} > 0; -cmd @vore_Message error "A file name with a double quote or a hash sign in it cannot be used: rename the file.":
@if -expr ${/vore/work/charstat.max[2]} > 0; -cmd @stop:
EndMacro

## vore_Writable entry: an error, and the event ends, when the file the
## entry names can be neither made nor replaced: it is a folder, its
## folder is missing, or it is no file that can be read (a device, a file
## without the right to read it).
BeginMacro vore_Writable
@vore_Name $1
@expr -fout /vore/work/writable -expr 0;
@if -file "${$1}" -cmd @expr -fout /vore/work/writable -expr 1;:
@if -create "${$1}" -cmd @expr -fout /vore/work/writable -expr 1;:
@if -expr ${/vore/work/writable} = 1; -cmd @return:
@vore_Drop /vore/work/parent
@expr -fout /vore/work/parent -expr DIRNAME('$1');
@vore_IsFolder $1 /vore/work/isfolder
@vore_IsFolder /vore/work/parent /vore/work/parentthere
@expr -fout /vore/work/text -expr "The file ${$1} cannot be written: " + ((${/vore/work/isfolder} = 1) ? "it is a folder." : ((${/vore/work/parentthere} = 0) ? "its folder does not exist." : "it is no file that can be read and replaced."));
@vore_Message error '/vore/work/text'
@stop
EndMacro

## vore_IsFolder entry result: 1 into the result when the path the entry
## names is a folder, else 0: a made-up name inside a folder names nothing
## yet (or a file), inside a file or a missing folder it cannot.
BeginMacro vore_IsFolder
@expr -fout $2 -expr 0;
@if -create "${$1}/.vore-probe" -cmd @expr -fout $2 -expr 1;:
@if -file "${$1}/.vore-probe" -cmd @expr -fout $2 -expr 1;:
EndMacro

## vore_Saving entry: the error the event shows when the save that follows
## fails: the failing save ends the event there, the box stays.
BeginMacro vore_Saving
@expr -fout /vore/work/savetext -expr "The file ${$1} could not be written: the console says why.";
@vore_Failing '/vore/work/savetext'
EndMacro

## vore_Written entry: the save after vore_Saving went through; an error
## all the same when the file the entry names is not there.
BeginMacro vore_Written
@vore_Passed
@expr -fout /vore/work/text -expr "The file ${$1} could not be written.";
@if -file "${$1}" -cmd @return:
@vore_Message error '/vore/work/text'
@stop
EndMacro

## CloseQueryEvent: run by the shell before its window closes: a question
## keeps it open unless answered Yes.
BeginMacro CloseQueryEvent
@echo -off
@if -notexist /vore/unsaved -cmd @return:
@expr -fout /ui/questionmessage -expr "The completed data have not been saved. Close all the same?";
EndMacro

## The edit rules.

## vore_RulesInUse: the lines of the Rules memo as the table /vore/rulesui;
## an error, and the event ends, when its count of rules is not the number
## of its CONDITION lines (editrules reads only as many rules as the count
## says and would leave the others out without a word).
BeginMacro vore_RulesInUse
@vore_Drop /vore/rulesui
@select /vore/rulesui -f /ui/vore_Rules
@vore_Drop /vore/work/conditions
@vore_Drop /vore/work/rulecount
@selrec -d /vore/rulesui -dout /vore/work/conditions -expr ('/vore/rulesui.vore_Rules' SUBSTR 0 : 11) = "CONDITION: ";
@expr -fout /vore/work/nconditions -expr 0;
@if -exist /vore/work/conditions -cmd @vore_Drop /vore/work/nconditions:
@if -exist /vore/work/conditions -cmd @len -n /vore/work/conditions.vore_Rules -fout /vore/work/nconditions:
@len -n /vore/rulesui.vore_Rules -fout /vore/work/nrulelines
@if -expr ${/vore/work/nrulelines} < 2; -cmd @return:
@stop -off
@expr -fout /vore/work/rulecount -expr INT(FLOAT("${/ui/vore_Rules[1]}"));
@stop -on
@if -notexist /vore/work/rulecount -cmd @return:
@if -expr ${/vore/work/rulecount} = ${/vore/work/nconditions}; -cmd @return:
@expr -fout /ui/vore_RuleCounts -expr "";
@vore_Message error "The count of rules on the table's second line is not the number of its CONDITION lines: correct the count, or rules are left out."
@stop
EndMacro

BeginMacro vore_CheckEvent
@echo -off
@vore_Need /vore/data "Load data first."
@vore_Need /ui/vore_Rules "Write or open the edit rules first."
@vore_Work
@vore_LoadedCode
@vore_RulesInUse
@stop -off
@editrules -d /vore/data -erd /vore/rulesui -dout /vore/work/rulepr -md ${/vore/md} -edit 1 -dataout /vore/work/checked -fout /vore/work/nedit -fout2 /vore/work/nmark
@stop -on
@if -notexist /vore/work/nmark -cmd @expr -fout /ui/vore_RuleCounts -expr "";:
@if -notexist /vore/work/nmark -cmd @vore_Message error "The edit rules cannot be read: the console says why.":
@if -notexist /vore/work/nmark -cmd @return:
@expr -fout /ui/vore_RuleCounts -expr "Values the rules edit: ${/vore/work/nedit}; values they mark for imputation: ${/vore/work/nmark}";
EndMacro

BeginMacro vore_RulesOpenEvent
@echo -off
@vore_Need /ui/vore_RulesOpen.items "Choose a file in the dialog."
@vore_Work
@vore_Name /ui/vore_RulesOpen.items
@stop -off
@load "${/ui/vore_RulesOpen.items}" -n /vore/work/rules
@stop -on
@expr -fout /vore/work/text -expr "The file ${/ui/vore_RulesOpen.items} cannot be read.";
@if -notexist /vore/work/rules -cmd @vore_Message error '/vore/work/text':
@if -notexist /vore/work/rules -cmd @return:
@vore_Drop /vore/rules
@copy /vore/work/rules /vore/rules
@vore_ShowRules
@expr -fout /ui/vore_RuleCounts -expr "";
EndMacro

BeginMacro vore_RulesSaveEvent
@echo -off
@vore_Need /ui/vore_RulesSave.items "Choose a file in the dialog."
@vore_Need /ui/vore_Rules "The rules are empty: nothing to save."
@vore_Work
@vore_Writable /ui/vore_RulesSave.items
@vore_Drop /vore/rulesui
@select /vore/rulesui -f /ui/vore_Rules
@vore_Saving /ui/vore_RulesSave.items
@save /vore/rulesui -o "${/ui/vore_RulesSave.items}" -t tab
@vore_Written /ui/vore_RulesSave.items
EndMacro

## Training.

## vore_TrainEvent: the rules' edits, the checked fields scaled to 0..1, a
## map trained on them, the missing values imputed, scaled back and put
## beside the records not imputed in /vore/completed, in the data's order.
BeginMacro vore_TrainEvent
@echo -off
@vore_Need /vore/data "Load data first."
@vore_Need /ui/vore_Use.checked "Check at least one field on the Fields page."
@vore_Work
@selrec -d /ui/vore_Use -dout /vore/work/used -expr '/ui/vore_Use.checked' != 0;
@vore_Need /vore/work/used.items "Check at least one field on the Fields page."
@vore_Chosen vore_Method method
@vore_Need /vore/work/method.items "Choose a method."
@vore_Chosen vore_EStep step
@if -expr "${/vore/work/method.items}" != "map"; -cmd @vore_Need /vore/work/step.items "Choose an imputation step.":
@vore_LoadedCode
@vore_Number /ui/vore_Stop "The stop value must be a number."
@len -n /vore/work/used.items -fout /vore/work/nused
@len -n /vore/data.${/vore/work/used.items[0]} -fout /vore/work/nrecords
@expr -fout /vore/work/empties -expr "";
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/nused}; -cmd @vore_FilledField \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@expr -fout /vore/work/text -expr "Fields that hold no value cannot train a map: " + '/vore/work/empties' + ". Uncheck them on the Fields page.";
@if -expr STRLEN('/vore/work/empties') > 0; -cmd @vore_Message warning '/vore/work/text':
@if -expr STRLEN('/vore/work/empties') > 0; -cmd @return:
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/nused}; -cmd @vore_FiniteField \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@expr -fout /vore/work/neurons -expr INT((2 ^ ${/ui/vore_Dim}) ^ (${/ui/vore_Layers} - 1) + 0.5);
@expr -fout /vore/work/text -expr "The map's last layer has ${/vore/work/neurons} neurons for ${/vore/work/nrecords} records, so most neurons will hold no record and the training may take long. Train all the same? Fewer layers make a smaller map.";
@vore_SmallestLayers
@expr -fout /vore/work/large -expr ${/vore/work/neurons} > ${/vore/work/nrecords} AND ${/ui/vore_Layers} > ${/vore/work/minlayers};
@if -expr ${/vore/work/large} = 1; -cmd @vore_Ask '/vore/work/text' vore_Train:
@if -expr ${/vore/work/large} = 1; -cmd @return:
@vore_Train
EndMacro

## vore_FilledField i: checked field i joins /vore/work/empties when it
## holds no value.
BeginMacro vore_FilledField
@expr -fout /vore/work/name -expr "${/vore/work/used.items[$1]}";
@mvalcnt -f /vore/data.${/vore/work/name} -fout /vore/work/fieldmissing -md ${/vore/md}
@if -expr ${/vore/work/fieldmissing} < ${/vore/work/nrecords}; -cmd @rm /vore/work/fieldmissing:
@if -notexist /vore/work/fieldmissing -cmd @return:
@rm /vore/work/fieldmissing
@if -expr STRLEN('/vore/work/empties') > 0; -cmd @expr -fout /vore/work/empties -expr '/vore/work/empties' + ", ";:
@expr -fout /vore/work/empties -expr '/vore/work/empties' + "${/vore/work/name}";
EndMacro

## vore_FiniteField i: a warning, and the event ends, when checked field
## i holds a value that is no finite number: a number beyond the float
## range loads as inf (load warns), and a map trains on numbers only. The
## warning names the value as the file wrote it (from /vore/cells, else as
## the value is) and the record as a user counts it, from the first.
BeginMacro vore_FiniteField
@expr -fout /vore/work/name -expr "${/vore/work/used.items[$1]}";
@vore_Drop /vore/work/ff
@md /vore/work/ff
@expr -dout /vore/work/ff/v -fout bad -expr FLOAT('/vore/data.${/vore/work/name}') > 3.4028235e38 OR FLOAT('/vore/data.${/vore/work/name}') < -3.4028235e38 OR FLOAT('/vore/data.${/vore/work/name}') != FLOAT('/vore/data.${/vore/work/name}');
@vore_Largest /vore/work/ff/v.bad /vore/work/ff/any
@if -expr ${/vore/work/ff/any} = 0; -cmd @vore_Drop /vore/work/ff:
@if -notexist /vore/work/ff -cmd @return:
@serie -d /vore/work/ff/v -fout /vore/work/ff/v.at -step 1
@selrec -d /vore/work/ff/v -dout /vore/work/ff/first -expr '/vore/work/ff/v.bad' = 1;
@expr -fout /vore/work/ff/record -expr ${/vore/work/ff/first.at[0]};
@selrec -d /vore/data -dout /vore/work/ff/row -expr '/vore/work/ff/v.at' = ${/vore/work/ff/record};
@expr -fout /vore/work/ff/written -expr STRING('/vore/work/ff/row.${/vore/work/name}');
@if -exist /vore/cells -cmd @vore_CellWritten /vore/work/name /vore/work/ff/record /vore/work/ff/written:
@vore_Ordinal ${/vore/work/ff/record} /vore/work/ff/nth
@expr -fout /vore/work/text -expr "Field ${/vore/work/name} holds " + '/vore/work/ff/written' + " in its ${/vore/work/ff/nth} record, which is no finite number (a number beyond the float range loads as inf): a map trains on numbers only. Correct the value in the file, or leave a gap there, and load again; or untick ${/vore/work/name} on the Fields page.";
@vore_Drop /vore/work/ff
@vore_Message warning '/vore/work/text'
@stop
EndMacro

## vore_CellWritten name record result: the cell of the field the entry
## names in the record (from 0) as the data's file writes it, from
## /vore/cells, into the result.
BeginMacro vore_CellWritten
@vore_Drop /vore/work/cw
@md /vore/work/cw
@ls -fr /vore/data -f -fout /vore/work/cw/names
@select /vore/work/cw/n -f /vore/work/cw/names
@serie -d /vore/work/cw/n -fout /vore/work/cw/n.at -step 1
@selrec -d /vore/work/cw/n -dout /vore/work/cw/column -expr '/vore/work/cw/n.names' = '$1';
@serie -d /vore/cells -fout /vore/work/cw/line
@selrec -d /vore/cells -dout /vore/work/cw/cell -expr '/vore/work/cw/line' = ${$2} + 1;
@expr -fout /vore/work/cw/var -expr ${/vore/work/cw/column.at[0]} + 1;
@expr -fout $3 -expr '/vore/work/cw/cell.var${/vore/work/cw/var}';
@vore_Drop /vore/work/cw
EndMacro

## vore_Ordinal index result: the place of the record of that index (from
## 0) as a user counts it, "1st", "2nd", "3rd", "4th" ... "11th", "21st",
## into the result.
BeginMacro vore_Ordinal
@expr -fout /vore/work/n -expr $1 + 1;
@expr -fout $2 -expr STRING('/vore/work/n') + (('/vore/work/n' % 100 >= 11 AND '/vore/work/n' % 100 <= 13) ? "th" : (('/vore/work/n' % 10 = 1) ? "st" : (('/vore/work/n' % 10 = 2) ? "nd" : (('/vore/work/n' % 10 = 3) ? "rd" : "th"))));
EndMacro

## vore_Train: the training itself, once vore_TrainEvent's checks passed
## (the shell runs it when the question about a large map is answered
## Yes). A step that fails ends it with the error box vore_Failing set.
BeginMacro vore_Train
@echo -off
@vore_ClearResults
@expr -fout /vore/work/flagging -expr "${/ui/vore_FlagErrors}" = "true" OR "${/ui/vore_ImputeFlagged}" = "true";
@if -expr "${/vore/work/method.items}" != "map"; -cmd @expr -fout /vore/work/flagmap -expr 0;: -else @expr -fout /vore/work/flagmap -expr ${/vore/work/flagging};:
@expr -fout /vore/work/userules -expr "${/ui/vore_UseRules}" = "true";
@if -notexist /ui/vore_Rules -cmd @expr -fout /vore/work/userules -expr 0;:
@vore_Drop /vore/work/untrained
@srand ${/ui/vore_Seed}
@if -expr ${/vore/work/userules} = 1; -cmd @vore_EditByRules: -else @vore_KeepData:
@if -expr ${/vore/work/userules} = 1; -cmd @vore_RulesOnTrained:
@vore_Failing "Training failed: the console says why."
@serie -d /vore/edited -fout /vore/work/ids.rec
@expr -fout /vore/work/miss -expr '/vore/work/ids.rec' * 0;
@select /vore/work/fields -f
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/nused}; -cmd @vore_TrainField \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@expr -fout /vore/work/trainframe -expr "/vore/work/fields";
@if -expr ${/vore/work/flagmap} = 1; -cmd @vore_FlagValues:
@fldstat -d ${/vore/work/trainframe} -dout /vore/range -md ${/vore/md} -min -max
@equ -d ${/vore/work/trainframe} -d2 /vore/range -dout /vore/scaled -md ${/vore/md}
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/nused}; -cmd @vore_ScaledGap \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@if -expr "${/vore/work/method.items}" = "map"; -cmd @vore_TrainMap: -else @vore_TrainMissing:
@if -exist /vore/work/imprec.rec -cmd @vore_Complete: -else @copy /vore/edited /vore/completed:
@copy -f /vore/work/used.items /vore/trained
@expr -fout /vore/lastlayer -expr ${/ui/vore_Layers} - 1;
@vore_FieldList /vore/work/fields vore_WField
@setdata -f /ui/vore_WField.selected -vals 0=1;
@expr -fout /vore/work/nimputed -expr 0;
@if -exist /vore/work/imprec.rec -cmd @len -n /vore/work/imprec.rec -fout /vore/work/nimputed:
@vore_ShowCounts
@expr -fout /vore/unsaved -expr 1;
@vore_ShowFrames
@vore_Passed
@if -expr ${/vore/work/flagging} = 1; -cmd @vore_ManyFlagged:
@vore_FewNeurons
@vore_DrawChosen
EndMacro

## vore_ShowCounts: what the training counted into the Counts box, a line
## each: the values the rules edited and those they marked for
## imputation, the values of fields not trained they left as read
## (vore_RulesOnTrained, over as many lines as they take), with Flag
## suspicious values or Impute flagged values what the map flagged and
## replaced (vore_FlagCounts), and the records imputed. A line with
## nothing to say is left out.
BeginMacro vore_ShowCounts
@expr -fout /vore/work/flagline -expr "";
@if -expr ${/vore/work/flagging} = 1; -cmd @vore_FlagCounts:
@vore_Drop /vore/work/countlines
@vore_Drop /vore/work/shownlines
@setdata -f /vore/work/countlines.line -len 2 -t string -vals 0="Values edited by the rules: ${/vore/work/nedited}" 1="Values marked for imputation: ${/vore/work/nmarked}";
@if -exist /vore/work/untrained -cmd @attchdat -dout /vore/work/countlines -d /vore/work/untrained:
@vore_Drop /vore/work/countend
@setdata -f /vore/work/countend.line -len 2 -t string -vals 0="${/vore/work/flagline}" 1="Records imputed: ${/vore/work/nimputed}";
@attchdat -dout /vore/work/countlines -d /vore/work/countend
@selrec -d /vore/work/countlines -dout /vore/work/shownlines -expr STRLEN('/vore/work/countlines.line') > 0;
@vore_Drop /ui/vore_Counts
@copy -f /vore/work/shownlines.line /ui/vore_Counts
EndMacro

## vore_FlagCounts: the line of the flags, /vore/work/flagline: the values
## flagged as suspicious (vore_FlagValues) and those replaced
## (Impute flagged values). The map with missing values flags nothing: the
## line says so.
BeginMacro vore_FlagCounts
@expr -fout /vore/work/nreplaced -expr 0;
@if -expr "${/vore/work/method.items}" != "map"; -cmd @expr -fout /vore/work/flagline -expr "Values flagged: none, the map with missing values does not flag";:
@if -expr "${/vore/work/method.items}" != "map"; -cmd @return:
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/nused}; -cmd @vore_ReplacedCount \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@expr -fout /vore/work/flagline -expr "Values the map flagged: ${/vore/work/nflagged}, replaced: ${/vore/work/nreplaced}";
EndMacro

## vore_ReplacedCount i: trained field i's values the map replaced (a value
## there, another in the completed data) join the count.
BeginMacro vore_ReplacedCount
@expr -fout /vore/work/name -expr "${/vore/work/used.items[$1]}";
@expr -fout /vore/work/fc -expr ('/vore/edited.${/vore/work/name}' != ${/vore/md} AND '/vore/completed.${/vore/work/name}' != '/vore/edited.${/vore/work/name}') ? 1 : 0;
@vore_Drop /vore/work/fcn
@mvalcnt -f /vore/work/fc -fout /vore/work/fcn -md 1
@expr -fout /vore/work/nreplaced -expr '/vore/work/nreplaced' + ${/vore/work/fcn};
EndMacro

## vore_ManyFlagged: a warning naming the fields of which the map flagged
## more than a third of the values: so many say more about the edit
## measure than about the values, which vore_FlagValues kept.
BeginMacro vore_ManyFlagged
@if -expr "${/vore/work/method.items}" != "map"; -cmd @return:
@if -notexist /vore/work/manyflagged -cmd @return:
@if -expr STRLEN('/vore/work/manyflagged') = 0; -cmd @return:
@expr -fout /vore/work/text -expr "The map flagged more than a third of the values of " + '/vore/work/manyflagged' + " as suspicious: its edit measure does not fit the field (many tied values, few distinct ones or a strong skew), and none of them was replaced. On the Fields page choose EDIT_NONE for it (a field of codes), or a larger Edit cut, and train again.";
@vore_Message warning '/vore/work/text'
EndMacro

## vore_DrawChosen: the picture chosen, when a colouring is chosen and the
## map has a layer below its root.
BeginMacro vore_DrawChosen
@vore_Chosen vore_Colour colour
@if -notexist /vore/work/colour.items -cmd @return:
@if -expr ${/vore/lastlayer} >= 1; -cmd @vore_Draw:
EndMacro

## vore_EditByRules: the rules' edits and marks into /vore/edited; the
## number of values they edited, each a random draw, into /vore/work/ndrawn.
BeginMacro vore_EditByRules
@vore_RulesInUse
@stop -off
@editrules -d /vore/data -erd /vore/rulesui -dout /vore/rulepr -md ${/vore/md} -edit 1 -dataout /vore/edited -fout /vore/work/nedited -fout2 /vore/work/nmarked
@stop -on
@if -exist /vore/work/nedited -cmd @expr -fout /vore/work/ndrawn -expr \${/vore/work/nedited}\;:
@if -exist /vore/work/nmarked -cmd @return:
@vore_ClearResults
@expr -fout /ui/vore_RuleCounts -expr "";
@vore_Message error "The edit rules cannot be read: the console says why."
@stop
EndMacro

## vore_RulesOnTrained: the rules change the trained fields alone. A
## field not trained keeps every value as read: nothing would fill in a
## value the rules marked there for imputation, and Save's 0/1 fields,
## one per trained field, would not show one they edited. What the rules
## would have changed there is not counted as edited or marked; the
## Counts box's lines /vore/work/untrained name it by field
## (vore_UntrainedLines).
BeginMacro vore_RulesOnTrained
@vore_Drop /vore/work/rt
@md /vore/work/rt
@ls -fr /vore/data -f -fout /vore/work/rt/names
@len -n /vore/work/rt/names -fout /vore/work/rt/n
@expr -fout /vore/work/rt/left -expr 0;
@expr -fout /vore/work/rt/i -expr 0;
@while -expr '/vore/work/rt/i' < ${/vore/work/rt/n}; -cmd @vore_UntrainedAsRead \${/vore/work/rt/i}\: -loop @expr -fout /vore/work/rt/i -expr '/vore/work/rt/i' + 1;:
@if -expr ${/vore/work/rt/left} > 0; -cmd @vore_UntrainedLines:
@vore_Drop /vore/work/rt
EndMacro

## vore_UntrainedLines: the line of the values left as read in fields not
## trained, "Left as read in fields not trained: 7 (hours 7)", as the
## lines of /vore/work/untrained: wrapped between fields after at most 56
## characters, the later lines indented, so that the Counts box shows it
## whole at every font size, however many fields there are.
BeginMacro vore_UntrainedLines
@expr -fout /vore/work/rt/line -expr "Left as read in fields not trained: ${/vore/work/rt/left} (";
@expr -fout /vore/work/rt/fresh -expr 1;
@len -n /vore/work/rt/items.item -fout /vore/work/rt/nitems
@expr -fout /vore/work/rt/j -expr 0;
@while -expr '/vore/work/rt/j' < ${/vore/work/rt/nitems}; -cmd @vore_UntrainedItem \${/vore/work/rt/j}\: -loop @expr -fout /vore/work/rt/j -expr '/vore/work/rt/j' + 1;:
@vore_UntrainedLine
EndMacro

## vore_UntrainedItem j: field j's item ("hours 7") joins the line being
## made, or starts the next one when the line would grow past 56
## characters.
BeginMacro vore_UntrainedItem
@expr -fout /vore/work/rt/item -expr "${/vore/work/rt/items.item[$1]},";
@if -expr $1 = ${/vore/work/rt/nitems} - 1; -cmd @expr -fout /vore/work/rt/item -expr "${/vore/work/rt/items.item[$1]})";:
@if -expr ${/vore/work/rt/fresh} = 0 AND STRLEN('/vore/work/rt/line') + 1 + STRLEN('/vore/work/rt/item') > 56; -cmd @vore_UntrainedLine:
@if -expr ${/vore/work/rt/fresh} = 0; -cmd @expr -fout /vore/work/rt/line -expr '/vore/work/rt/line' + " ";:
@expr -fout /vore/work/rt/line -expr '/vore/work/rt/line' + '/vore/work/rt/item';
@expr -fout /vore/work/rt/fresh -expr 0;
EndMacro

## vore_UntrainedLine: the line being made joins /vore/work/untrained; the
## next one starts indented.
BeginMacro vore_UntrainedLine
@vore_Drop /vore/work/rt/done
@expr -dout /vore/work/rt/done -fout line -expr '/vore/work/rt/line';
@attchdat -dout /vore/work/untrained -d /vore/work/rt/done
@expr -fout /vore/work/rt/line -expr "  ";
@expr -fout /vore/work/rt/fresh -expr 1;
EndMacro

## vore_UntrainedAsRead i: field i of the data, when it holds numbers and
## is not trained, as read in /vore/edited; the values the rules changed
## there leave the counts of edited and marked values (a value set to the
## missing code was marked) and join /vore/work/rt/left and, with the
## field's name, the items /vore/work/rt/items ("hours 7").
BeginMacro vore_UntrainedAsRead
@expr -fout /vore/work/rt/name -expr "${/vore/work/rt/names[$1]}";
@vore_Drop /vore/work/rt/type
@getfieldtype -d /vore/data -i $1 -o /vore/work/rt/type
@if -expr ${/vore/work/rt/type} = 2; -cmd @return:
@expr -fout /vore/work/rt/trained -expr '/vore/work/used.items' = "${/vore/work/rt/name}";
@vore_Largest /vore/work/rt/trained /vore/work/rt/istrained
@if -expr ${/vore/work/rt/istrained} = 1; -cmd @return:
@expr -fout /vore/work/rt/changed -expr ('/vore/edited.${/vore/work/rt/name}' != '/vore/data.${/vore/work/rt/name}') ? 1 : 0;
@vore_Drop /vore/work/rt/k
@mvalcnt -f /vore/work/rt/changed -fout /vore/work/rt/k -md 1
@if -expr ${/vore/work/rt/k} = 0; -cmd @return:
@expr -fout /vore/work/rt/blanked -expr ('/vore/edited.${/vore/work/rt/name}' != '/vore/data.${/vore/work/rt/name}' AND '/vore/edited.${/vore/work/rt/name}' = ${/vore/md}) ? 1 : 0;
@vore_Drop /vore/work/rt/kmarked
@mvalcnt -f /vore/work/rt/blanked -fout /vore/work/rt/kmarked -md 1
@expr -fout /vore/work/nmarked -expr ${/vore/work/nmarked} - ${/vore/work/rt/kmarked};
@expr -fout /vore/work/nedited -expr ${/vore/work/nedited} - (${/vore/work/rt/k} - ${/vore/work/rt/kmarked});
@expr -dout /vore/edited -fout ${/vore/work/rt/name} -expr '/vore/data.${/vore/work/rt/name}';
@expr -fout /vore/work/rt/left -expr '/vore/work/rt/left' + ${/vore/work/rt/k};
@vore_Drop /vore/work/rt/one
@expr -dout /vore/work/rt/one -fout item -expr "${/vore/work/rt/name} ${/vore/work/rt/k}";
@attchdat -dout /vore/work/rt/items -d /vore/work/rt/one
EndMacro

## vore_KeepData: /vore/edited is the data as they are.
BeginMacro vore_KeepData
@copy /vore/data /vore/edited
@expr -fout /vore/work/nedited -expr 0;
@expr -fout /vore/work/ndrawn -expr 0;
@expr -fout /vore/work/nmarked -expr 0;
EndMacro

## vore_TrainField i: checked field i joins /vore/work/fields; records
## missing it are counted in /vore/work/miss; its settings, applied or the
## defaults, join /vore/fstat.
BeginMacro vore_TrainField
@expr -fout /vore/work/name -expr "${/vore/work/used.items[$1]}";
@select /vore/work/fields -f /vore/edited.${/vore/work/name}
@expr -fout /vore/work/miss -expr '/vore/work/miss' + ('/vore/edited.${/vore/work/name}' = ${/vore/md} ? 1 : 0);
@if -notexist /vore/fstat -cmd @select /vore/fstat -f:
@if -exist /vore/settings.${/vore/work/name} -cmd @select /vore/fstat -f /vore/settings.${/vore/work/name}: -else @vore_DefaultSetting ${/vore/work/name} /vore/fstat.${/vore/work/name}:
EndMacro

## vore_ScaledGap i: the missing values of trained field i as -1 in the
## scaled data: the missing code itself may lie in 0..1, where the scaled
## values are (a code of 0 would make every smallest value missing).
BeginMacro vore_ScaledGap
@expr -fout /vore/work/name -expr "${/vore/work/used.items[$1]}";
@expr -dout /vore/scaled -fout ${/vore/work/name} -expr ('${/vore/work/trainframe}.${/vore/work/name}' = ${/vore/md}) ? -1.0 : FLOAT('/vore/scaled.${/vore/work/name}');
EndMacro

## vore_TrainMap: somtr, its imputed records /vore/imputed (the record
## number rec in front) and the classes /vore/cl. The values flagging set
## aside (vore_FlagValues) are gaps of /vore/scaled, imputed as the missing
## ones are.
BeginMacro vore_TrainMap
@expr -fout /vore/work/opts -expr "";
@if -exist /vore/fstat -cmd @expr -fout /vore/work/opts -expr "${/vore/work/opts} -fstat /vore/fstat";:
@echo -on
@somtr -d /vore/scaled -sout /vore/map -md -1 -l ${/ui/vore_Layers} -D ${/ui/vore_Dim} -m ${/ui/vore_Epochs} -c ${/ui/vore_Stop} -icout /vore/imputed -eref /vore/work/ids -cout /vore/cl ${/vore/work/opts}
@echo -off
@if -exist /vore/imputed -cmd @vore_ImputedParts:
EndMacro

## vore_FlagValues: the values flagging flags, in /vore/flags (per
## trained field 1 where flagged, else 0, in the records' order): those
## far outside the range of their field's other values (vore_GrossField,
## /vore/gross), and those far from their neuron in a coarse map of their
## own, trained without the first (vore_FlagByMap, /vore/mapflag). The
## first are flagged whatever a neuron holds: a value of 99999 in a field
## of values near 5 would set the map's scale and every spread of the
## field. The values flagged count in /vore/work/nflagged, the fields of
## which the map flagged more than a third of the values it measured in
## /vore/work/manyflagged. With Impute flagged values they are left out
## of the map that imputes (gaps of /vore/work/kept, which then trains
## it), but the map's own flags in such a field, and filled in as the
## missing ones: its scale and the range the values filled in keep to are
## those of the values kept. Then the random generator stands again where
## the rules left it (vore_ReplayDraws).
BeginMacro vore_FlagValues
@vore_Drop /vore/gross
@vore_Drop /vore/flags
@vore_Drop /vore/mapflag
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/nused}; -cmd @vore_GrossField \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@vore_FlagByMap
@expr -fout /vore/work/nflagged -expr 0;
@expr -fout /vore/work/manyflagged -expr "";
@vore_Drop /vore/work/many
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/nused}; -cmd @vore_FlagField \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@vore_ReplayDraws
@if -expr "${/ui/vore_ImputeFlagged}" != "true"; -cmd @return:
@vore_Drop /vore/work/kept
@expr -fout /vore/work/naside -expr 0;
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/nused}; -cmd @vore_KeepField \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@if -expr ${/vore/work/naside} > 0; -cmd @expr -fout /vore/work/trainframe -expr "/vore/work/kept";:
EndMacro

## vore_ReplayDraws: the random generator as the rules left it, so that
## the map that imputes draws as without flagging (with nothing flagged it
## fills in the same values): the flagging map drew numbers of its own.
## The seed again, and when the rules edited values at random (EDIT),
## their edits drawn again into scratch entries: the rules draw from the
## generator that seeds the map's, and their counts print once more, after
## a line that says why.
BeginMacro vore_ReplayDraws
@srand ${/ui/vore_Seed}
@if -expr ${/vore/work/userules} = 0; -cmd @return:
@if -expr ${/vore/work/ndrawn} = 0; -cmd @return:
@vore_Drop /vore/work/replay
@md /vore/work/replay
@echo The edit rules once more, for the random values of their edits: flagging drew random numbers of its own.
@editrules -d /vore/data -erd /vore/rulesui -dout /vore/work/replay/pr -md ${/vore/md} -edit 1 -dataout /vore/work/replay/data -fout /vore/work/replay/nedited -fout2 /vore/work/replay/nmarked
@vore_Drop /vore/work/replay
EndMacro

## vore_GrossField i: trained field i's values far outside the range of
## its other values into /vore/gross.<field> (1, else 0), for a field of
## 10 values or more but one set to EDIT_NONE on the Fields page (a field
## of codes by default is judged: race 30 among codes 1 to 3). Its values
## sorted, from its middle half outwards: a gap between two neighbours
## more than 3 times as wide as the values this side of it span from the
## middle half's far end puts every value beyond it outside; in a field
## whose lower quarter is above 0 a value is outside only when it also
## lies so beyond a gap twice as wide on the logarithms of the values, or
## is 0 or less. So a long tail of a skewed field (crime rates of 0.006
## to 89) stays inside, and one or a few extreme values cannot widen the
## measure they are judged by. The values are cut in the middle of the
## gap, where no value lies near.
BeginMacro vore_GrossField
@expr -fout /vore/work/name -expr "${/vore/work/used.items[$1]}";
@expr -dout /vore/gross -fout ${/vore/work/name} -expr '/vore/work/ids.rec' * 0;
@expr -fout /vore/work/unjudged -expr "${/vore/fstat.${/vore/work/name}[1]}" = "EDIT_NONE";
@if -notexist /vore/settings.${/vore/work/name} -cmd @expr -fout /vore/work/unjudged -expr 0;:
@if -expr ${/vore/work/unjudged} = 1; -cmd @return:
@vore_Drop /vore/work/gr
@md /vore/work/gr
@select /vore/work/gr/one -f /vore/edited.${/vore/work/name}
@selrec -d /vore/work/gr/one -dout /vore/work/gr/seen -expr '/vore/edited.${/vore/work/name}' != ${/vore/md};
@len -n /vore/work/gr/seen.${/vore/work/name} -fout /vore/work/gr/n
@if -expr ${/vore/work/gr/n} < 10; -cmd @vore_Drop /vore/work/gr:
@if -notexist /vore/work/gr -cmd @return:
@sort -k /vore/work/gr/seen -d /vore/work/gr/seen -dout /vore/work/gr/s
@serie -d /vore/work/gr/s -fout /vore/work/gr/s.at
@expr -fout /vore/work/gr/a -expr INT((${/vore/work/gr/n} - 1) / 4);
@expr -fout /vore/work/gr/b -expr ${/vore/work/gr/n} - 1 - ${/vore/work/gr/a};
@vore_GapBounds /vore/work/gr/s ${/vore/work/name} 3.0
@expr -fout /vore/work/gr/out -expr '/vore/edited.${/vore/work/name}' != ${/vore/md} AND (('/vore/edited.${/vore/work/name}' > ${/vore/work/gb/hi} AND ${/vore/work/gb/hashi} = 1) OR ('/vore/edited.${/vore/work/name}' < ${/vore/work/gb/lo} AND ${/vore/work/gb/haslo} = 1));
@expr -fout /vore/work/gr/positive -expr ${/vore/work/gr/s.${/vore/work/name}[${/vore/work/gr/a}]} > 0;
@expr -fout /vore/work/gr/cut -expr ${/vore/work/gb/hashi} + ${/vore/work/gb/haslo};
@if -expr ${/vore/work/gr/cut} > 0 AND ${/vore/work/gr/positive} = 1; -cmd @vore_GrossOnLogs:
@expr -dout /vore/gross -fout ${/vore/work/name} -expr '/vore/work/gr/out';
@vore_Drop /vore/work/gr
@vore_Drop /vore/work/gb
EndMacro

## vore_GrossOnLogs: a value of the field outside stays outside only when
## it is 0 or less or lies outside on the logarithms of the values above 0
## too, judged from the same middle half.
BeginMacro vore_GrossOnLogs
@selrec -d /vore/work/gr/s -dout /vore/work/gr/pos -expr '/vore/work/gr/s.${/vore/work/name}' > 0;
@expr -dout /vore/work/gr/pos -fout ${/vore/work/name} -expr LN('/vore/work/gr/pos.${/vore/work/name}');
@vore_GapBounds /vore/work/gr/pos ${/vore/work/name} 2.0
@expr -fout /vore/work/gr/out -expr '/vore/work/gr/out' = 1 AND ('/vore/edited.${/vore/work/name}' <= 0 OR ('/vore/edited.${/vore/work/name}' > EXP(${/vore/work/gb/hi}) AND ${/vore/work/gb/hashi} = 1) OR ('/vore/edited.${/vore/work/name}' < EXP(${/vore/work/gb/lo}) AND ${/vore/work/gb/haslo} = 1));
EndMacro

## vore_GapBounds frame field c: the frame's values of the field in
## ascending order, with their ranks at among the field's values
## /vore/work/gr/s (the frame may hold those from some rank on). From the
## middle half of the field's values outwards (ranks /vore/work/gr/a and
## /vore/work/gr/b), the first gap between neighbours wider than c times
## the span from the middle half's far end to the value before the gap:
## its middle, above the middle half into /vore/work/gb/hi (and
## /vore/work/gb/hashi 1), below it into /vore/work/gb/lo (and
## /vore/work/gb/haslo 1); 0 for none. A span within a millionth of the
## values is none: they are tied (the values of ranks a and b come
## through their texts).
BeginMacro vore_GapBounds
@vore_Drop /vore/work/gb
@md /vore/work/gb
@selrec -d $1 -dout /vore/work/gb/ends -expr '$1.at' = ${/vore/work/gr/a} OR '$1.at' = ${/vore/work/gr/b};
@expr -fout /vore/work/gb/xa -expr FLOAT(${/vore/work/gb/ends.$2[0]});
@expr -fout /vore/work/gb/xb -expr FLOAT(${/vore/work/gb/ends.$2[1]});
@expr -fout /vore/work/gb/first -expr ${$1.at[0]};
@selrec -d $1 -dout /vore/work/gb/top -expr '$1.at' >= ${/vore/work/gr/b};
@len -n /vore/work/gb/top.at -fout /vore/work/gb/ntop
@selrec -d /vore/work/gb/top -dout /vore/work/gb/thi -expr '/vore/work/gb/top.at' > ${/vore/work/gr/b};
@selrec -d /vore/work/gb/top -dout /vore/work/gb/tlo -expr '/vore/work/gb/top.at' < ${/vore/work/gr/b} + ${/vore/work/gb/ntop} - 1;
@expr -fout /vore/work/gb/span -expr '/vore/work/gb/tlo.$2' - ${/vore/work/gb/xa};
@expr -dout /vore/work/gb/up -fout cut -expr ('/vore/work/gb/span' > 0.000001 * (ABS('/vore/work/gb/tlo.$2') + ABS(${/vore/work/gb/xa})) AND '/vore/work/gb/thi.$2' - '/vore/work/gb/tlo.$2' > $3 * '/vore/work/gb/span') ? ('/vore/work/gb/tlo.$2' + '/vore/work/gb/thi.$2') / 2.0 : 3.0e38;
@fldstat -d /vore/work/gb/up -dout /vore/work/gb/upstat -min
@expr -fout /vore/work/gb/hashi -expr ${/vore/work/gb/upstat.min} < 1.0e38;
@expr -fout /vore/work/gb/hi -expr (${/vore/work/gb/hashi} = 1) ? ${/vore/work/gb/upstat.min} : 0.0;
@selrec -d $1 -dout /vore/work/gb/bottom -expr '$1.at' <= ${/vore/work/gr/a};
@selrec -d /vore/work/gb/bottom -dout /vore/work/gb/bhi -expr '/vore/work/gb/bottom.at' > ${/vore/work/gb/first};
@selrec -d /vore/work/gb/bottom -dout /vore/work/gb/blo -expr '/vore/work/gb/bottom.at' < ${/vore/work/gr/a};
@expr -fout /vore/work/gb/span -expr ${/vore/work/gb/xb} - '/vore/work/gb/bhi.$2';
@expr -dout /vore/work/gb/down -fout cut -expr ('/vore/work/gb/span' > 0.000001 * (ABS('/vore/work/gb/bhi.$2') + ABS(${/vore/work/gb/xb})) AND '/vore/work/gb/bhi.$2' - '/vore/work/gb/blo.$2' > $3 * '/vore/work/gb/span') ? ('/vore/work/gb/blo.$2' + '/vore/work/gb/bhi.$2') / 2.0 : -3.0e38;
@fldstat -d /vore/work/gb/down -dout /vore/work/gb/downstat -max
@expr -fout /vore/work/gb/haslo -expr ${/vore/work/gb/downstat.max} > -1.0e38;
@expr -fout /vore/work/gb/lo -expr (${/vore/work/gb/haslo} = 1) ? ${/vore/work/gb/downstat.max} : 0.0;
EndMacro

## vore_FlagByMap: the values far from their neuron in a map of their own,
## whose last layer holds about 64 records a neuron, trained robustly
## (values beyond 12 spreads do not pull a neuron) on the trained fields
## without the values vore_GrossField put outside, each field scaled by
## the values left, into /vore/mapflag (per field 1 where the error
## probability is above the field's edit cut, else 0) and /vore/flagpr
## (the flagged records alone, rec in front). The measure is the distance
## in the spread of the layer's middle neuron (-varq 2; 0.9999: some 7.4
## spreads). The map that imputes holds a few records a neuron: there an
## error draws a neuron of its own, and the spreads of neurons of tied or
## skewed values are near 0 (on MASS's Boston the map replaced 325 correct
## values, 27 % of zn, and caught a third of the values x10).
BeginMacro vore_FlagByMap
@expr -fout /vore/work/flaglayers -expr INT(LN(${/vore/work/nrecords} / 64.0) / LN(2 ^ ${/ui/vore_Dim}) + 0.5) + 1;
@if -expr ${/vore/work/flaglayers} < 2; -cmd @expr -fout /vore/work/flaglayers -expr 2;:
@if -expr ${/vore/work/flaglayers} > ${/ui/vore_Layers}; -cmd @expr -fout /vore/work/flaglayers -expr ${/ui/vore_Layers};:
@vore_Drop /vore/flagstat
@copy /vore/fstat /vore/flagstat
@vore_Drop /vore/work/fv
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/nused}; -cmd @vore_FlagInput \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@fldstat -d /vore/work/fv -dout /vore/work/frange -md ${/vore/md} -min -max
@equ -d /vore/work/fv -d2 /vore/work/frange -dout /vore/work/fscaled -md ${/vore/md}
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/nused}; -cmd @vore_FlagInputGap \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@vore_Drop /vore/fmap
@vore_Drop /vore/fmap_W
@somtr -d /vore/work/fscaled -sout /vore/fmap -md -1 -l ${/vore/work/flaglayers} -D ${/ui/vore_Dim} -m ${/ui/vore_Epochs} -c ${/ui/vore_Stop} -fstat /vore/flagstat -eref /vore/work/ids -wE -varq 2 -edout /vore/flagged -eiout /vore/flagpr
@vore_Drop /vore/fmap
@vore_Drop /vore/fmap_W
@vore_Drop /vore/work/fv
@vore_Drop /vore/work/fscaled
@vore_MapFlags
EndMacro

## vore_FlagInput i: trained field i as the flagging map takes it: its
## values outside as gaps. Its robust cut there is at most 12: 1000, the
## default, lets a value x10 draw a neuron to it, and at 20 the many values
## x10 of a field (250 incomes of the survey) still widen the spreads they
## are judged by; at 10 the correct values of tied fields (Boston's zn, 0
## in 372 records) are flagged.
BeginMacro vore_FlagInput
@expr -fout /vore/work/name -expr "${/vore/work/used.items[$1]}";
@expr -dout /vore/work/fv -fout ${/vore/work/name} -expr ('/vore/gross.${/vore/work/name}' = 1) ? FLOAT(${/vore/md}) : FLOAT('/vore/edited.${/vore/work/name}');
@if -expr FLOAT("${/vore/flagstat.${/vore/work/name}[3]}") > 12.0; -cmd @setdata -f /vore/flagstat.${/vore/work/name} -vals 3="12";:
EndMacro

## vore_FlagInputGap i: trained field i's gaps as -1 in the flagging map's
## scaled data (as vore_ScaledGap).
BeginMacro vore_FlagInputGap
@expr -fout /vore/work/name -expr "${/vore/work/used.items[$1]}";
@expr -dout /vore/work/fscaled -fout ${/vore/work/name} -expr ('/vore/work/fv.${/vore/work/name}' = ${/vore/md}) ? -1.0 : FLOAT('/vore/work/fscaled.${/vore/work/name}');
EndMacro

## vore_MapFlags: /vore/mapflag, per trained field 1 where the flagging
## map's error probability is above the field's edit cut, else 0, in the
## records' order: the rows of the flagged records (/vore/flagpr, rec in
## front, in ascending order) after zeros for the others, sorted by record
## once for all fields.
BeginMacro vore_MapFlags
@vore_Drop /vore/work/ro
@md /vore/work/ro
@expr -fout /vore/work/ro/n -expr 0;
@if -exist /vore/flagpr.rec -cmd @len -n /vore/flagpr.rec -fout /vore/work/ro/n:
@expr -fout /vore/work/ro/some -expr ${/vore/work/ro/n} > 0 AND ${/vore/work/ro/n} < ${/vore/work/nrecords};
@if -expr ${/vore/work/ro/n} = 0; -cmd @select /vore/work/ro/order -d /vore/work/ids:
@if -expr ${/vore/work/ro/some} = 1; -cmd @vore_UnflaggedOrder:
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/nused}; -cmd @vore_MapFlagField \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@if -expr ${/vore/work/ro/n} = 0; -cmd @copy /vore/work/ro/z /vore/mapflag:
@if -expr ${/vore/work/ro/n} = ${/vore/work/nrecords}; -cmd @copy /vore/work/ro/rows /vore/mapflag:
@if -expr ${/vore/work/ro/some} = 1; -cmd @vore_FlaggedInOrder:
@vore_Drop /vore/work/ro
EndMacro

## vore_UnflaggedOrder: the record numbers of the records the flagging
## map did not flag, /vore/work/ro/order.
BeginMacro vore_UnflaggedOrder
@select /vore/work/ro/rec -f /vore/flagpr.rec
@joinind -k1 /vore/work/ids -k2 /vore/work/ro/rec -cout /vore/work/ro/match
@addcld -c /vore/work/ro/cl
@cpcl -cl /vore/work/ro/match.0 -clout flagged -cout /vore/work/ro/cl
@cldind -c /vore/work/ro/cl -d /vore/work/ids -fout /vore/work/ro/is
@selrec -d /vore/work/ids -dout /vore/work/ro/order -expr '/vore/work/ro/is' = 0;
EndMacro

## vore_MapFlagField i: trained field i's zeros for the records not
## flagged (/vore/work/ro/z, when there are such records) and its
## flags in the rows of /vore/flagpr (/vore/work/ro/rows).
BeginMacro vore_MapFlagField
@expr -fout /vore/work/name -expr "${/vore/work/used.items[$1]}";
@if -exist /vore/work/ro/order -cmd @expr -dout /vore/work/ro/z -fout ${/vore/work/name} -expr '/vore/work/ro/order.rec' * 0;:
@if -expr ${/vore/work/ro/n} = 0; -cmd @return:
@expr -dout /vore/work/ro/rows -fout ${/vore/work/name} -expr ('/vore/flagpr.${/vore/work/name}_Pr' > FLOAT("${/vore/fstat.${/vore/work/name}[2]}")) ? 1 : 0;
EndMacro

## vore_FlaggedInOrder: the rows of the flagged records after those of the
## others, sorted by record into /vore/mapflag.
BeginMacro vore_FlaggedInOrder
@attchdat -dout /vore/work/ro/order -d /vore/work/ro/rec
@attchdat -dout /vore/work/ro/z -d /vore/work/ro/rows
@sort -k /vore/work/ro/order -d /vore/work/ro/z -dout /vore/mapflag
EndMacro

## vore_FlagField i: trained field i's flags, /vore/flags.<field>: its
## values outside and those the map flagged; they join the count. The
## field joins /vore/work/manyflagged, and is marked by
## /vore/work/many.<field>, when the map flagged more than a third of the
## values it measured (those present and not outside).
BeginMacro vore_FlagField
@expr -fout /vore/work/name -expr "${/vore/work/used.items[$1]}";
@expr -dout /vore/flags -fout ${/vore/work/name} -expr '/vore/gross.${/vore/work/name}' = 1 OR '/vore/mapflag.${/vore/work/name}' = 1;
@vore_Drop /vore/work/fc
@md /vore/work/fc
@mvalcnt -f /vore/gross.${/vore/work/name} -fout /vore/work/fc/outside -md 1
@mvalcnt -f /vore/mapflag.${/vore/work/name} -fout /vore/work/fc/bymap -md 1
@mvalcnt -f /vore/edited.${/vore/work/name} -fout /vore/work/fc/gaps -md ${/vore/md}
@expr -fout /vore/work/nflagged -expr '/vore/work/nflagged' + ${/vore/work/fc/outside} + ${/vore/work/fc/bymap};
@expr -fout /vore/work/fc/seen -expr ${/vore/work/nrecords} - ${/vore/work/fc/gaps} - ${/vore/work/fc/outside};
@if -expr ${/vore/work/fc/bymap} * 3 <= ${/vore/work/fc/seen}; -cmd @vore_Drop /vore/work/fc:
@if -notexist /vore/work/fc -cmd @return:
@if -notexist /vore/work/many -cmd @select /vore/work/many -f:
@setdata -f /vore/work/many.${/vore/work/name} -len 1 -t int -vals 0=1;
@if -expr STRLEN('/vore/work/manyflagged') > 0; -cmd @expr -fout /vore/work/manyflagged -expr '/vore/work/manyflagged' + ", ";:
@expr -fout /vore/work/manyflagged -expr '/vore/work/manyflagged' + "${/vore/work/name} (${/vore/work/fc/bymap} of ${/vore/work/fc/seen})";
@vore_Drop /vore/work/fc
EndMacro

## vore_KeepField i: trained field i as the map that imputes takes it, in
## /vore/work/kept: its values flagged as gaps, but not those the map
## alone flagged in a field of /vore/work/manyflagged (the field's type
## kept); /vore/work/naside counts them.
BeginMacro vore_KeepField
@expr -fout /vore/work/name -expr "${/vore/work/used.items[$1]}";
@expr -fout /vore/work/aside -expr '/vore/flags.${/vore/work/name}';
@if -exist /vore/work/many.${/vore/work/name} -cmd @expr -fout /vore/work/aside -expr '/vore/gross.${/vore/work/name}';:
@expr -dout /vore/work/kept -fout ${/vore/work/name} -expr ('/vore/work/aside' = 1) ? '/vore/edited.${/vore/work/name}' * 0 + ${/vore/md} : '/vore/edited.${/vore/work/name}';
@vore_Drop /vore/work/nk
@mvalcnt -f /vore/work/aside -fout /vore/work/nk -md 1
@expr -fout /vore/work/naside -expr '/vore/work/naside' + ${/vore/work/nk};
EndMacro

## vore_ImputedParts: somtr's imputed records as their record numbers
## /vore/work/imprec and their scaled values /vore/work/impsc.
BeginMacro vore_ImputedParts
@select /vore/work/imprec -f /vore/imputed.rec
@select /vore/work/impsc -d /vore/imputed
@rm -fr /vore/work/impsc rec
EndMacro

## vore_TrainMissing: mdsomtr, which imputes while it trains with the
## step chosen, then somcl.
BeginMacro vore_TrainMissing
@selrec -d /vore/steps -dout /vore/work/steprow -expr '/vore/steps.name' = "${/vore/work/step.items}";
@expr -fout /vore/work/opts -expr "";
@if -expr "${/ui/vore_Donor}" = "true"; -cmd @expr -fout /vore/work/opts -expr "-donor";:
@echo -on
@mdsomtr -d /vore/scaled -sout /vore/map -md -1 -estep ${/vore/work/steprow.estep} -dout /vore/work/mdout -l ${/ui/vore_Layers} -D ${/ui/vore_Dim} -m ${/ui/vore_Epochs} -c ${/ui/vore_Stop} ${/vore/work/opts}
@echo -off
@somcl -s /vore/map -d /vore/scaled -cout /vore/cl -md -1
@selrec -d /vore/work/ids -dout /vore/work/imprec -expr '/vore/work/miss' > 0;
@selrec -d /vore/work/mdout -dout /vore/work/impsc -expr '/vore/work/miss' > 0;
EndMacro

## vore_Complete: the imputed values scaled back, rounded where the field
## holds whole numbers, in the records they belong to, beside the records
## that were not imputed: /vore/completed, sorted into the data's order.
BeginMacro vore_Complete
@expr -dout /vore/work/back -fout from_low -expr '/vore/range.min' * 0.0;
@expr -dout /vore/work/back -fout from_high -expr '/vore/range.min' * 0.0 + 1.0;
@expr -dout /vore/work/back -fout to_low -expr '/vore/range.min';
@expr -dout /vore/work/back -fout to_high -expr '/vore/range.max';
@equ -d /vore/work/impsc -d2 /vore/work/back -dout /vore/work/values
@ijoin -d1 /vore/edited -k1 /vore/work/ids -k2 /vore/work/imprec -dout /vore/work/filled
@ijoin -d1 /vore/scaled -k1 /vore/work/ids -k2 /vore/work/imprec -dout /vore/work/before
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/nused}; -cmd @vore_FillField \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@joinind -k1 /vore/work/ids -k2 /vore/work/imprec -cout /vore/work/match
@addcld -c /vore/work/imputedcl
@cpcl -cl /vore/work/match.0 -clout imputed -cout /vore/work/imputedcl
@cldind -c /vore/work/imputedcl -d /vore/work/ids -fout /vore/work/isimputed
@selrec -d /vore/edited -dout /vore/completed -expr '/vore/work/isimputed' = 0;
@selrec -d /vore/work/ids -dout /vore/work/order -expr '/vore/work/isimputed' = 0;
@attchdat -dout /vore/completed -d /vore/work/filled
@attchdat -dout /vore/work/order -d /vore/work/imprec
@sort -k /vore/work/order -d /vore/completed -dout /vore/completed
EndMacro

## vore_FillField i: the imputed values of trained field i into the
## imputed records: inside the field's observed range, whole where the
## field holds whole numbers alone (an int field, or a float field whose
## values are all whole, as a file writes 41.0 for an int field with gaps;
## both without the values flagging set aside, /vore/work/trainframe),
## and never the missing code (a value that rounds to it moves one step
## into the range). Only the values that were missing, or that the map
## changed (flagged values it imputed), are replaced: the others stay as
## read, not scaled there and back.
BeginMacro vore_FillField
@expr -fout /vore/work/name -expr "${/vore/work/used.items[$1]}";
@expr -fout /vore/work/type -expr type("/vore/edited.${/vore/work/name}");
@expr -fout /vore/work/low -expr ${/vore/range.min[$1]};
@expr -fout /vore/work/high -expr ${/vore/range.max[$1]};
@expr -fout /vore/work/v -expr ('/vore/work/values.${/vore/work/name}' < '/vore/work/low') ? '/vore/work/low' : '/vore/work/values.${/vore/work/name}';
@expr -fout /vore/work/v -expr ('/vore/work/v' > '/vore/work/high') ? '/vore/work/high' : '/vore/work/v';
@expr -fout /vore/work/whole -expr ${/vore/work/type} = 1;
@if -expr ${/vore/work/type} = 1; -cmd @vore_Round /vore/work/v:
@if -expr ${/vore/work/type} = 2; -cmd @vore_WholeFloats ${/vore/work/trainframe}.${/vore/work/name}:
@if -expr ${/vore/work/type} = 2 AND ${/vore/work/whole} = 1; -cmd @vore_RoundFloats /vore/work/v:
@expr -fout /vore/work/v -expr ('/vore/work/v' = ${/vore/md}) ? (('/vore/work/v' < '/vore/work/high') ? ('/vore/work/v' + 1) : ('/vore/work/v' + -1)) : '/vore/work/v';
@expr -dout /vore/work/filled -fout ${/vore/work/name} -expr ('/vore/work/filled.${/vore/work/name}' = ${/vore/md} OR '/vore/work/impsc.${/vore/work/name}' != '/vore/work/before.${/vore/work/name}') ? '/vore/work/v' : '/vore/work/filled.${/vore/work/name}';
EndMacro

## vore_Round field: the field's values rounded to the nearest whole number.
BeginMacro vore_Round
@expr -fout $1 -expr ('$1' >= 0) ? INT('$1' + 0.5) : -INT(0.5 - '$1');
EndMacro

## vore_WholeFloats field: 1 into /vore/work/whole when every value of the
## float field is whole (its gaps hold the code, a whole number), else 0.
## From 2^23 on every float is whole; INT takes only the smaller ones.
BeginMacro vore_WholeFloats
@expr -fout /vore/work/fraction -expr ((ABS('$1') < 8388608.0) ? '$1' : 0.0) != FLOAT(INT((ABS('$1') < 8388608.0) ? '$1' : 0.0));
@vore_Largest /vore/work/fraction /vore/work/fractions
@expr -fout /vore/work/whole -expr 1 - ${/vore/work/fractions};
EndMacro

## vore_RoundFloats field: the float field's values rounded to the nearest
## whole number, floats still (from 2^23 on they are whole already).
BeginMacro vore_RoundFloats
@expr -fout /vore/work/small -expr (ABS('$1') < 8388608.0) ? '$1' : 0.0;
@expr -fout /vore/work/rounded -expr FLOAT(('/vore/work/small' >= 0) ? INT('/vore/work/small' + 0.5) : -INT(0.5 - '/vore/work/small'));
@expr -fout $1 -expr (ABS('$1') < 8388608.0) ? '/vore/work/rounded' : '$1';
EndMacro

## Results.

BeginMacro vore_TruthOpenEvent
@echo -off
@vore_Need /ui/vore_TruthOpen.items "Choose a file in the dialog."
@vore_Work
@expr -fout /ui/vore_Truth -expr "${/ui/vore_TruthOpen.items}";
@vore_LoadTruth
EndMacro

## vore_LoadTruth: the true data from the file the True data box names into
## /vore/truth, read as Load read the data (with their missing code); an
## error, and the event ends, when it cannot be read.
BeginMacro vore_LoadTruth
@vore_Name /ui/vore_Truth
@if -exist /vore/md -cmd @expr -fout /vore/work/md -expr ${/vore/md};: -else @vore_BoxCode:
@expr -fout /vore/work/text -expr "The file ${/ui/vore_Truth} cannot be read.";
@if -file "${/ui/vore_Truth}" -cmd @expr -fout /vore/work/readable -expr 1;: -else @expr -fout /vore/work/readable -expr 0;:
@if -expr ${/vore/work/readable} = 0; -cmd @vore_Message error '/vore/work/text':
@if -expr ${/vore/work/readable} = 0; -cmd @stop:
@vore_Separator /ui/vore_Truth
@vore_Drop /vore/work/truth
@vore_ReadTable /vore/work/truth /ui/vore_Truth
@if -notexist /vore/work/truth -cmd @vore_Message error '/vore/work/text':
@if -notexist /vore/work/truth -cmd @stop:
@vore_Drop /vore/truth
@copy /vore/work/truth /vore/truth
@vore_ShowFrames
EndMacro

## vore_EvaluateEvent: per trained field its missing values, those of them
## whose true value is known (the others are not compared), the error of
## the imputed values against the true ones, the error of filling in the field's mean instead,
## and the Kolmogorov-Smirnov distance of imputed and true values. The true
## data hold the data's records in the same order.
BeginMacro vore_EvaluateEvent
@echo -off
@vore_Need /vore/data "Load data first."
@vore_Need /vore/completed "Train a map first."
@vore_Work
@if -expr STRLEN('/ui/vore_Truth') > 0; -cmd @vore_LoadTruth:
@vore_Need /vore/truth "There are no true data to compare with: open a file of them first."
@ls -fr /vore/truth -f -fout /vore/work/truthnames
@len -n /vore/truth.${/vore/work/truthnames[0]} -fout /vore/work/ntruth
@len -n /vore/completed.${/vore/trained[0]} -fout /vore/work/ndata
@if -expr ${/vore/work/ntruth} != ${/vore/work/ndata}; -cmd @vore_Message warning "The true data hold ${/vore/work/ntruth} records, the data ${/vore/work/ndata}: they must hold the same records in the same order.":
@if -expr ${/vore/work/ntruth} != ${/vore/work/ndata}; -cmd @return:
@vore_Drop /ui/vore_Eval
@vore_Drop /ui/vore_CopyEval
@len -n /vore/trained -fout /vore/work/ntrained
@setdata -f /ui/vore_Eval.field -len ${/vore/work/ntrained} -t string -vals 0="";
@setdata -f /ui/vore_Eval.missing -len ${/vore/work/ntrained} -t int -vals 0=0;
@setdata -f /ui/vore_Eval.known -len ${/vore/work/ntrained} -t int -vals 0=0;
## The figures are texts: a field without gaps, or without a true value
## for its gaps, says so instead of showing 0.0, which reads as a perfect
## score.
@expr -dout /ui/vore_Eval -fout error -expr '/ui/vore_Eval.field' SUBSTR 0 : 0;
@expr -dout /ui/vore_Eval -fout mean-fill -expr '/ui/vore_Eval.field' SUBSTR 0 : 0;
@expr -dout /ui/vore_Eval -fout KS -expr '/ui/vore_Eval.field' SUBSTR 0 : 0;
@vore_Failing "Evaluate failed: the console says why."
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/ntrained}; -cmd @vore_EvalRow \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@vore_Drop /vore/row
@vore_Passed
EndMacro

## vore_EvalRow i: row i of the Eval grid, for trained field i.
BeginMacro vore_EvalRow
@vore_Drop /vore/row
@md /vore/row
@expr -fout /vore/row/name -expr "${/vore/trained[$1]}";
@setdata -f /ui/vore_Eval.field -vals $1="${/vore/row/name}";
@if -notexist /vore/truth.${/vore/row/name} -cmd @return:
@select /vore/row/est -f /vore/completed.${/vore/row/name}
@select /vore/row/true -f /vore/truth.${/vore/row/name}
@select /vore/row/seen -f /vore/edited.${/vore/row/name}
@mvalcnt -f /vore/edited.${/vore/row/name} -fout /vore/row/missing -md ${/vore/md}
@setdata -f /ui/vore_Eval.missing -vals $1=${/vore/row/missing};
@if -expr ${/vore/row/missing} = 0; -cmd @setdata -f /ui/vore_Eval.error -vals $1="no gaps";:
@if -expr ${/vore/row/missing} = 0; -cmd @return:
## Only the missing values whose true value is known are compared: the
## others are no longer missing in /vore/row/judged.
@expr -dout /vore/row/judged -fout ${/vore/row/name} -expr ('/vore/truth.${/vore/row/name}' = ${/vore/md}) ? FLOAT(${/vore/md} + 1) : FLOAT('/vore/edited.${/vore/row/name}');
@mvalcnt -f /vore/row/judged.${/vore/row/name} -fout /vore/row/known -md ${/vore/md}
@setdata -f /ui/vore_Eval.known -vals $1=${/vore/row/known};
@if -expr ${/vore/row/known} = 0; -cmd @setdata -f /ui/vore_Eval.error -vals $1="no true value";:
@if -expr ${/vore/row/known} = 0; -cmd @return:
@mdatadist -d /vore/row/est -d2 /vore/row/true -d3 /vore/row/judged -md ${/vore/md} -fout /vore/row/error
@fldavg -d /vore/row/seen -fout /vore/row/avg -md ${/vore/md}
@expr -dout /vore/row/mean -fout ${/vore/row/name} -expr '/vore/edited.${/vore/row/name}' * 0.0 + ${/vore/row/avg};
@mdatadist -d /vore/row/mean -d2 /vore/row/true -d3 /vore/row/judged -md ${/vore/md} -fout /vore/row/base
@selrec -d /vore/row/est -dout /vore/row/ks_est -expr '/vore/row/judged.${/vore/row/name}' = ${/vore/md};
@selrec -d /vore/row/true -dout /vore/row/ks_true -expr '/vore/row/judged.${/vore/row/name}' = ${/vore/md};
@ksdist -f1 /vore/row/ks_est.${/vore/row/name} -f2 /vore/row/ks_true.${/vore/row/name} -fout /vore/row/ks
@setdata -f /ui/vore_Eval.error -vals $1="${/vore/row/error}";
@setdata -f /ui/vore_Eval.mean-fill -vals $1="${/vore/row/base}";
@setdata -f /ui/vore_Eval.KS -vals $1="${/vore/row/ks}";
EndMacro

## vore_CopyEvalEvent: the evaluation table into /ui/vore_CopyEval, which
## the button copies to the clipboard after this macro.
BeginMacro vore_CopyEvalEvent
@echo -off
@vore_Drop /ui/vore_CopyEval
@vore_Need /ui/vore_Eval.field "Evaluate first: the table is empty."
@copy /ui/vore_Eval /ui/vore_CopyEval
EndMacro

## vore_AddFlags: per trained field a field <field>_imputed in the data to
## save, 1 where the value was filled in or replaced (vore_Imputed), else
## 0; then, after the training flagged values, per trained field that
## holds values flagged and left as read a field <field>_flagged, 1 for
## those (vore_AddLeftFlag), so that they can be found and reviewed.
BeginMacro vore_AddFlags
@len -n /vore/trained -fout /vore/work/ntrained
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/ntrained}; -cmd @vore_AddFlag \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@if -notexist /vore/flags -cmd @return:
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/ntrained}; -cmd @vore_AddLeftFlag \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
EndMacro

## vore_AddLeftFlag i: the field <field>_flagged of trained field i, 1
## where its value was flagged and is as read in the completed data (Flag
## suspicious values alone, or a field of which the map flagged more than
## a third), else 0; none when it holds no such value. With a missing code
## of 0 or 1, the texts "yes" and "no" (vore_AddFlag).
BeginMacro vore_AddLeftFlag
@expr -fout /vore/work/name -expr "${/vore/trained[$1]}";
@if -notexist /vore/flags.${/vore/work/name} -cmd @return:
@expr -fout /vore/work/left -expr ('/vore/flags.${/vore/work/name}' = 1 AND '/vore/completed.${/vore/work/name}' = '/vore/data.${/vore/work/name}') ? 1 : 0;
@vore_Largest /vore/work/left /vore/work/anyleft
@if -expr ${/vore/work/anyleft} = 0; -cmd @return:
@expr -fout /vore/work/flagtexts -expr FLOAT(${/vore/md}) * (FLOAT(${/vore/md}) + -1) = 0;
@if -expr ${/vore/work/flagtexts} = 1; -cmd @vore_LeftFlagTexts: -else @expr -dout /vore/out -fout ${/vore/work/name}_flagged -expr '/vore/work/left';:
EndMacro

BeginMacro vore_LeftFlagTexts
@expr -dout /vore/out -fout ${/vore/work/name}_flagged -expr ('/vore/work/left' = 1) ? "yes" : "no";
EndMacro

## vore_AddFlag i: the flag of trained field i, 1 where its value was
## imputed, else 0. With a missing code of 0 or 1 a flag equal to the code
## would be saved as a gap: then the texts "yes" and "no" (texts of digits
## alone would load back as numbers).
BeginMacro vore_AddFlag
@expr -fout /vore/work/name -expr "${/vore/trained[$1]}";
@expr -fout /vore/work/flagtexts -expr FLOAT(${/vore/md}) * (FLOAT(${/vore/md}) + -1) = 0;
@if -expr ${/vore/work/flagtexts} = 1; -cmd @vore_FlagTexts:
@if -expr ${/vore/work/flagtexts} = 0; -cmd @vore_FlagNumbers:
EndMacro

BeginMacro vore_FlagNumbers
@vore_Imputed
@expr -dout /vore/out -fout ${/vore/work/name}_imputed -expr '/vore/work/imputed';
EndMacro

BeginMacro vore_FlagTexts
@vore_Imputed
@expr -dout /vore/out -fout ${/vore/work/name}_imputed -expr ('/vore/work/imputed' = 1) ? "yes" : "no";
EndMacro

## vore_Imputed: 1 into /vore/work/imputed where the trained field
## /vore/work/name was filled in (a gap of the data that holds a value now)
## or its value replaced (edited by the rules, or a flagged value imputed
## over): the completed data against the data as loaded; else 0.
BeginMacro vore_Imputed
@expr -fout /vore/work/imputed -expr (('/vore/data.${/vore/work/name}' = ${/vore/md}) ? ('/vore/completed.${/vore/work/name}' != ${/vore/md}) : ('/vore/completed.${/vore/work/name}' != '/vore/data.${/vore/work/name}')) ? 1 : 0;
EndMacro

BeginMacro vore_SaveDataEvent
@echo -off
@vore_Need /vore/completed "Train a map first."
@vore_Need /ui/vore_SaveData.items "Choose a file in the dialog."
@vore_Work
@vore_Writable /ui/vore_SaveData.items
@vore_SameFile /ui/vore_SaveData.items /ui/vore_File /vore/work/same
@expr -fout /vore/work/text -expr "The file ${/ui/vore_SaveData.items} holds the data loaded. Saved over, its missing values become the imputed ones, and which values were missing is lost unless a 0/1 field per imputed field is saved with them. Save over it?";
@if -expr ${/vore/work/same} = 1; -cmd @vore_Ask '/vore/work/text' vore_SaveData:
@if -expr ${/vore/work/same} = 1; -cmd @return:
@vore_SaveData
EndMacro

## vore_SaveData: the completed data, with a 0/1 field per imputed field
## when asked, into the file chosen, as tab text that other programs read
## (the shell runs it when the question about saving over the data file is
## answered Yes). With the data file's cells at hand (/vore/cells) every
## cell the application did not fill in is written as that file has it
## (vore_AsRead); else the values are, the gaps left as the data's file
## marks gaps: as empty cells or NA, or as the missing code when it wrote
## every gap so. The file chosen is written once, by one save, or not at
## all: a save that fails leaves it as it was.
BeginMacro vore_SaveData
@echo -off
@vore_Drop /vore/out
@copy /vore/completed /vore/out
@expr -fout /vore/work/gapopts -expr "";
@if -expr "${/vore/gapmark}" != "code"; -cmd @vore_GapsAsFile:
@if -expr "${/ui/vore_SaveFlags}" = "true"; -cmd @vore_AddFlags:
@vore_AsReadFits
@vore_Saving /ui/vore_SaveData.items
@if -expr ${/vore/work/asread} = 1; -cmd @vore_AsRead /ui/vore_SaveData.items: -else @save /vore/out -o "\${/ui/vore_SaveData.items}\" -t text ${/vore/work/gapopts}:
@vore_Drop /vore/out
@vore_Written /ui/vore_SaveData.items
@vore_Drop /vore/unsaved
EndMacro

## vore_AsReadFits: 1 into /vore/work/asread when the completed data can be
## saved cell by cell as the data's file writes them: the file's cells are
## at hand and the completed data hold the data's fields in their order;
## else 0.
BeginMacro vore_AsReadFits
@expr -fout /vore/work/asread -expr 0;
@if -notexist /vore/cells -cmd @return:
@vore_Drop /vore/work/fit
@md /vore/work/fit
@ls -fr /vore/data -f -fout /vore/work/fit/datanames
@ls -fr /vore/completed -f -fout /vore/work/fit/names
@len -n /vore/work/fit/datanames -fout /vore/work/fit/ndata
@len -n /vore/work/fit/names -fout /vore/work/fit/ncompleted
@if -expr ${/vore/work/fit/ncompleted} != ${/vore/work/fit/ndata}; -cmd @return:
@expr -fout /vore/work/fit/moved -expr '/vore/work/fit/names' != '/vore/work/fit/datanames';
@vore_Largest /vore/work/fit/moved /vore/work/fit/anymoved
@expr -fout /vore/work/asread -expr 1 - ${/vore/work/fit/anymoved};
@vore_Drop /vore/work/fit
EndMacro

## vore_AsRead entry: /vore/out written into the file the entry names cell
## by cell: a cell whose value the application left as Load read it (a gap
## left too) as the data's file has it, from /vore/cells, line of names
## too; a filled-in or edited one, and a flag, as a save writes it (the
## shortest text of its value). Those texts come from a save of /vore/out
## into a folder of its own beside the file chosen (vore_PartFolder), read
## back as text and removed at once with the folder: only the last save
## writes the file chosen, so a save that fails leaves no file of changed
## values behind, and no file of the user's is touched. The
## columns go by their fields' names, which a refusal of the save names
## (in /vore/aro, the line of names, and /vore/arc, the cells: short
## paths leave the names room).
BeginMacro vore_AsRead
@vore_Drop /vore/work/ar
@vore_Drop /vore/aro
@vore_Drop /vore/arc
@md /vore/work/ar
@ls -fr /vore/data -f -fout /vore/work/ar/datanames
@len -n /vore/work/ar/datanames -fout /vore/work/ar/ndata
@vore_PartFolder $1
@expr -fout /vore/work/ar/part -expr '/vore/work/ar/dir' + "/values.txt";
@stop -off
@cmdlog -fout /vore/work/ar/said -cmd @save /vore/out -o "\${/vore/work/ar/part}\" -t text ${/vore/work/gapopts}:
@vore_Failed /vore/work/ar/said /vore/work/ar/failed
@if -expr ${/vore/work/ar/failed} = 0; -cmd @load "\${/vore/work/ar/part}\" -n /vore/work/ar/saved -raw -noheader -delim 9:
@vore_RemoveFile /vore/work/ar/part
@shellrmdir -path "${/vore/work/ar/folder}" -dir "${/vore/work/ar/name}"
@stop -on
@if -notexist /vore/work/ar/saved -cmd @stop:
@ls -fr /vore/work/ar/saved -f -fout /vore/work/ar/columns
@len -n /vore/work/ar/columns -fout /vore/work/ar/ncolumns
@serie -d /vore/cells -fout /vore/work/ar/line
@selrec -d /vore/cells -dout /vore/work/ar/cellnames -expr '/vore/work/ar/line' = 0;
@selrec -d /vore/cells -dout /vore/work/ar/cells -expr '/vore/work/ar/line' > 0;
@selrec -d /vore/work/ar/saved -dout /vore/work/ar/savednames -expr '/vore/work/ar/line' = 0;
@selrec -d /vore/work/ar/saved -dout /vore/work/ar/savedcells -expr '/vore/work/ar/line' > 0;
@select /vore/aro -f
@select /vore/arc -f
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/ar/ncolumns}; -cmd @vore_AsReadColumn \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@attchdat -dout /vore/aro -d /vore/arc
@save /vore/aro -o "${$1}" -t text -raw -noheader
@vore_Drop /vore/work/ar
@vore_Drop /vore/aro
@vore_Drop /vore/arc
EndMacro

## vore_PartFolder entry: a new folder beside the file the entry names, for
## the save of the values alone (vore_AsRead): ".vore-save-" and the first
## number from 1 that names nothing there yet, made at once. Making a
## folder fails when its name is taken, so the folder is this save's own
## and no file or folder of the user's is ever written or removed; the
## name is short, so a file name as long as the system allows still
## saves. Its path into /vore/work/ar/dir, the folder it lies in into
## /vore/work/ar/folder and its name into /vore/work/ar/name; an error,
## and the event ends, when none can be made.
BeginMacro vore_PartFolder
@expr -fout /vore/work/ar/folder -expr DIRNAME('$1');
@expr -fout /vore/work/ar/k -expr 0;
@expr -fout /vore/work/ar/made -expr 0;
@while -expr '/vore/work/ar/k' < 100; -cmd @vore_MakePartFolder:
@if -expr ${/vore/work/ar/made} = 1; -cmd @return:
@vore_Drop /vore/work/ar
@expr -fout /vore/work/text -expr "The file ${$1} could not be written: no new file can be made in its folder.";
@vore_Passed
@vore_Message error '/vore/work/text'
@stop
EndMacro

## vore_MakePartFolder: the next name of vore_PartFolder tried; once a
## folder is made (/vore/work/ar/made 1), or one that was free cannot be
## (the folder it would lie in takes none), no further name is tried.
BeginMacro vore_MakePartFolder
@expr -fout /vore/work/ar/k -expr '/vore/work/ar/k' + 1;
@expr -fout /vore/work/ar/name -expr ".vore-save-" + STRING('/vore/work/ar/k');
@expr -fout /vore/work/ar/dir -expr '/vore/work/ar/folder' + "/" + '/vore/work/ar/name';
@expr -fout /vore/work/ar/free -expr 0;
@if -create "${/vore/work/ar/dir}" -cmd @expr -fout /vore/work/ar/free -expr 1;:
@if -expr ${/vore/work/ar/free} = 0; -cmd @return:
@vore_Drop /vore/work/ar/said
@stop -off
@cmdlog -fout /vore/work/ar/said -cmd @shellmkdir -path "\${/vore/work/ar/folder}\" -dir "\${/vore/work/ar/name}\":
@stop -on
@vore_Failed /vore/work/ar/said /vore/work/ar/failed
@vore_Drop /vore/work/ar/said
@expr -fout /vore/work/ar/made -expr 1 - ${/vore/work/ar/failed};
@expr -fout /vore/work/ar/k -expr 100;
EndMacro

## vore_AsReadColumn i: column i of the file to write, under its field's
## name, its name and its cells: a field of the data's from /vore/cells
## where the value is the one read, a flag from the save.
BeginMacro vore_AsReadColumn
@expr -fout /vore/work/ar/var -expr "var" + STRING($1 + 1);
@if -expr $1 >= ${/vore/work/ar/ndata}; -cmd @vore_AsReadFlag:
@if -expr $1 >= ${/vore/work/ar/ndata}; -cmd @return:
@expr -fout /vore/work/ar/name -expr "${/vore/work/ar/datanames[$1]}";
@expr -dout /vore/aro -fout ${/vore/work/ar/name} -expr '/vore/work/ar/cellnames.${/vore/work/ar/var}';
@expr -dout /vore/arc -fout ${/vore/work/ar/name} -expr ('/vore/completed.${/vore/work/ar/name}' = '/vore/data.${/vore/work/ar/name}') ? '/vore/work/ar/cells.${/vore/work/ar/var}' : '/vore/work/ar/savedcells.${/vore/work/ar/var}';
EndMacro

## vore_AsReadFlag: the column /vore/work/ar/var, a flag, as the save wrote
## it, under its name.
BeginMacro vore_AsReadFlag
@expr -fout /vore/work/ar/name -expr "${/vore/work/ar/savednames.${/vore/work/ar/var}[0]}";
@expr -dout /vore/aro -fout ${/vore/work/ar/name} -expr '/vore/work/ar/savednames.${/vore/work/ar/var}';
@expr -dout /vore/arc -fout ${/vore/work/ar/name} -expr '/vore/work/ar/savedcells.${/vore/work/ar/var}';
EndMacro

## vore_Failed said result: 1 into the result when the messages a line
## printed (cmdlog -fout) hold an error, else 0.
BeginMacro vore_Failed
@expr -fout $2 -expr 0;
@if -notexist $1 -cmd @return:
@vore_Drop /vore/work/failed
@select /vore/work/failed -f $1
@expr -dout /vore/work/failed -fout error -expr ('$1' SUBSTR 0 : 16) = " Returned error ";
@vore_Largest /vore/work/failed.error $2
@vore_Drop /vore/work/failed
EndMacro

## vore_RemoveFile entry: the file the entry names removed, when it is
## there.
BeginMacro vore_RemoveFile
@expr -fout /vore/work/there -expr 0;
@if -file "${$1}" -cmd @expr -fout /vore/work/there -expr 1;:
@if -expr ${/vore/work/there} = 0; -cmd @return:
@if -expr ('$1' SUBSTR 0 : 1) = "/"; -cmd @shellrm -path / -file "\${$1}\": -else @shellrm -path . -file "\${$1}\":
EndMacro

## vore_GapsAsFile: the save's options that write the numbers equal to
## the missing code as empty cells or NA, and the same in the text fields
## of /vore/out, whose gaps were read as the code's text.
BeginMacro vore_GapsAsFile
@expr -fout /vore/work/gapopts -expr "-md ${/vore/md}";
@expr -fout /vore/work/gaptext -expr "";
@if -expr "${/vore/gapmark}" = "NA"; -cmd @expr -fout /vore/work/gapopts -expr "-md ${/vore/md} -na";:
@if -expr "${/vore/gapmark}" = "NA"; -cmd @expr -fout /vore/work/gaptext -expr "NA";:
@ls -fr /vore/out -f -fout /vore/work/outnames
@len -n /vore/work/outnames -fout /vore/work/nout
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/nout}; -cmd @vore_TextGaps \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
EndMacro

## vore_TextGaps i: field i of /vore/out, when it holds text, with its
## gaps as /vore/work/gaptext.
BeginMacro vore_TextGaps
@vore_Drop /vore/work/outtype
@getfieldtype -d /vore/out -i $1 -o /vore/work/outtype
@if -expr ${/vore/work/outtype} != 2; -cmd @return:
@expr -fout /vore/work/name -expr "${/vore/work/outnames[$1]}";
@expr -dout /vore/out -fout ${/vore/work/name} -expr ('/vore/out.${/vore/work/name}' = "${/vore/md}") ? "${/vore/work/gaptext}" : '/vore/out.${/vore/work/name}';
EndMacro

## vore_SameFile entry entry2 result: 1 into the result when both entries
## name the same file, the one perhaps relative to the working folder and
## the other not; else 0.
BeginMacro vore_SameFile
@vore_Drop /vore/work/cwd
@shellgetcwd -fout /vore/work/cwd
@expr -fout $3 -expr '$1' = '$2' OR '$1' = '/vore/work/cwd' + "/" + '$2' OR '$2' = '/vore/work/cwd' + "/" + '$1';
EndMacro

BeginMacro vore_SaveMapEvent
@echo -off
@vore_Need /vore/map "Train a map first."
@vore_Need /ui/vore_SaveMap.items "Choose a file in the dialog."
@vore_Work
@vore_Writable /ui/vore_SaveMap.items
@vore_Saving /ui/vore_SaveMap.items
@save /vore/map -o "${/ui/vore_SaveMap.items}"
@vore_Written /ui/vore_SaveMap.items
EndMacro

## The map.

BeginMacro vore_ColourEvent
@echo -off
@vore_Draw
EndMacro

BeginMacro vore_WFieldEvent
@echo -off
@vore_Draw
EndMacro

BeginMacro vore_LayerEvent
@echo -off
@vore_Draw
EndMacro

## vore_PageMapShowEvent: the page shows the picture chosen for the map
## trained last.
BeginMacro vore_PageMapShowEvent
@echo -off
@if -notexist /vore/map -cmd @return:
@vore_Work
@vore_DrawChosen
EndMacro

## vore_Draw: the map's layer chosen, coloured by the hits of its neurons,
## by the U-matrix or by the weights of a field, into the picture Pic.
BeginMacro vore_Draw
@vore_Need /vore/map "Train a map first."
@vore_Work
@expr -fout /vore/work/inside -expr ${/ui/vore_Layer} >= 1 AND ${/ui/vore_Layer} <= ${/vore/lastlayer};
@if -expr ${/vore/work/inside} = 0; -cmd @vore_Message warning "The map's layers below its root are 1 to ${/vore/lastlayer}: the nearest is shown.":
@if -expr ${/ui/vore_Layer} < 1; -cmd @expr -fout /ui/vore_Layer -expr 1;:
@if -expr ${/ui/vore_Layer} > ${/vore/lastlayer}; -cmd @expr -fout /ui/vore_Layer -expr ${/vore/lastlayer};:
@vore_Chosen vore_Colour colour
@vore_Need /vore/work/colour.items "Choose a colouring."
@if -notexist /ui/vore_Pic -cmd @mkgrp /ui/vore_Pic -s /vore/map:
@layer /ui/vore_Pic -l ${/ui/vore_Layer}
@if -expr "${/vore/work/colour.items}" = "hits"; -cmd @vore_DrawHits:
@if -expr "${/vore/work/colour.items}" = "U-matrix"; -cmd @vore_DrawUmat:
@if -expr "${/vore/work/colour.items}" = "weight"; -cmd @vore_DrawWeight:
@draw /ui/vore_Pic
EndMacro

BeginMacro vore_DrawHits
@if -exist /vore/umat -cmd @umat /ui/vore_Pic -rm:
@if -notexist /vore/hits -cmd @clhits -c /vore/cl -fout /vore/hits:
@ngray /ui/vore_Pic -f /vore/hits -sca som -rgb
EndMacro

BeginMacro vore_DrawUmat
@if -notexist /vore/umat -cmd @calcumat -s /vore/map -d /vore/map_W -umat /vore/umat:
@ncolor /ui/vore_Pic -bg white
@umat /ui/vore_Pic -umat /vore/umat
EndMacro

BeginMacro vore_DrawWeight
@vore_Chosen vore_WField wfield
@vore_Need /vore/work/wfield.items "Choose a field."
@if -exist /vore/umat -cmd @umat /ui/vore_Pic -rm:
@ngray /ui/vore_Pic -f /vore/map_W.${/vore/work/wfield.items}_w -sca som -rgb
EndMacro

## vore_PicPointEvent Shift Ctrl x y px py: a click on the map. The shell's
## click handler has already hit-tested the point and painted the neurons
## it selected black (the class selection of /ui/vore_PicCur; a plain click
## on no neuron leaves none): their records go into /vore/neuron. A click
## on nothing clears what the last one showed.
BeginMacro vore_PicPointEvent
@echo -off
@vore_Need /vore/completed "Train a map first."
@vore_Work
@vore_Drop /vore/neuron
@expr -fout /ui/vore_Neuron -expr "";
@if -exist /ui/vore_PicCur.selection -cmd @vore_ShowSelected:
@vore_ShowFrames
EndMacro

## vore_ShowSelected: the records of the selected neurons into
## /vore/neuron, and what they are into the Neuron label.
BeginMacro vore_ShowSelected
@len -n /ui/vore_PicCur.selection -fout /vore/work/nselected
@if -expr ${/vore/work/nselected} = 0; -cmd @return:
@addcld -c /vore/work/picked
@expr -fout /vore/work/i -expr 0;
@while -expr '/vore/work/i' < ${/vore/work/nselected}; -cmd @vore_PickNeuron \${/vore/work/i}\: -loop @expr -fout /vore/work/i -expr '/vore/work/i' + 1;:
@pickrec -d /vore/completed -c /vore/work/picked -dout /vore/neuron
@clhits -c /vore/work/picked -fout /vore/work/npicked
@vore_Drop /vore/work/sum
@select /vore/work/sum -f /vore/work/npicked
@fldsum -d /vore/work/sum -fout /vore/work/nrecords
@expr -fout /vore/work/nrecords -expr INT(${/vore/work/nrecords});
@expr -fout /ui/vore_Neuron -expr ((${/vore/work/nselected} = 1) ? "neuron ${/ui/vore_PicCur.selection[0]}" : "${/vore/work/nselected} neurons") + ": ${/vore/work/nrecords} records";
EndMacro

## vore_PickNeuron i: the class of selected neuron i joins /vore/work/picked.
BeginMacro vore_PickNeuron
@expr -fout /vore/work/id -expr ${/ui/vore_PicCur.selection[$1]};
@if -exist /vore/work/picked.neuron_${/vore/work/id} -cmd @return:
@cpcl -cl /vore/cl.neuron_${/vore/work/id} -clout neuron_${/vore/work/id} -cout /vore/work/picked
EndMacro
