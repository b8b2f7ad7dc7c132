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
#COMPONENT=TEDIT; PARENT=PageData; NAME=File; LEFT=100; TOP=8; WIDTH=400; HEIGHT=24; HINT=A tab text file whose first line names the fields;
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
#COMPONENT=TLABEL; PARENT=PageFields; NAME=UseLabel; LEFT=8; TOP=8; WIDTH=180; HEIGHT=20; CAPTION=Fields the map uses;
#COMPONENT=TCHECKLISTBOX; PARENT=PageFields; NAME=Use; LEFT=8; TOP=28; WIDTH=180; HEIGHT=200;
#COMPONENT=TLABEL; PARENT=PageFields; NAME=FieldLabel; LEFT=196; TOP=8; WIDTH=140; HEIGHT=20; CAPTION=Settings of field;
#COMPONENT=TLISTBOX; PARENT=PageFields; NAME=Field; LEFT=196; TOP=28; WIDTH=140; HEIGHT=200; EVENT=True;
#COMPONENT=TRADIOGROUP; PARENT=PageFields; NAME=Imp; LEFT=344; TOP=8; WIDTH=140; HEIGHT=180; CAPTION=Imputation; ITEMS=IMP_NONE|IMP_NEIB|IMP_DONOR|IMP_MEAN|IMP_URAND|IMP_NRAND;
#COMPONENT=TRADIOGROUP; PARENT=PageFields; NAME=Edit; LEFT=492; TOP=8; WIDTH=140; HEIGHT=110; CAPTION=Editing; ITEMS=EDIT_CATEGORIAL|EDIT_CONTINUOUS|EDIT_NONE;
#COMPONENT=TLABEL; PARENT=PageFields; NAME=CutLabel; LEFT=492; TOP=128; WIDTH=70; HEIGHT=20; CAPTION=Edit cut;
#COMPONENT=TEDIT; PARENT=PageFields; NAME=Cut; LEFT=564; TOP=124; WIDTH=64; HEIGHT=24; TEXT=0.5;
#COMPONENT=TLABEL; PARENT=PageFields; NAME=RobustLabel; LEFT=492; TOP=156; WIDTH=70; HEIGHT=20; CAPTION=Robust cut;
#COMPONENT=TEDIT; PARENT=PageFields; NAME=Robust; LEFT=564; TOP=152; WIDTH=64; HEIGHT=24; TEXT=0.5;
#COMPONENT=TLABEL; PARENT=PageFields; NAME=SpreadLabel; LEFT=492; TOP=184; WIDTH=70; HEIGHT=20; CAPTION=Spread;
#COMPONENT=TEDIT; PARENT=PageFields; NAME=Spread; LEFT=564; TOP=180; WIDTH=64; HEIGHT=24; TEXT=2.0;
#COMPONENT=TBUTTON; PARENT=PageFields; NAME=Apply; LEFT=344; TOP=196; WIDTH=140; HEIGHT=28; CAPTION=Apply to field; EVENT=True;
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
#COMPONENT=TSPINEDIT; PARENT=PageTrain; NAME=EStep; LEFT=100; TOP=200; WIDTH=64; HEIGHT=24; MIN=0; MAX=5; VALUE=0;
#COMPONENT=TLABEL; PARENT=PageTrain; NAME=StopLabel; LEFT=8; TOP=232; WIDTH=90; HEIGHT=20; CAPTION=Stop below;
#COMPONENT=TEDIT; PARENT=PageTrain; NAME=Stop; LEFT=100; TOP=228; WIDTH=64; HEIGHT=24; TEXT=0.03;
#COMPONENT=TCHECKBOX; PARENT=PageTrain; NAME=UseRules; LEFT=256; TOP=8; WIDTH=200; HEIGHT=20; CAPTION=Check the edit rules first; CHECKED=True;
#COMPONENT=TCHECKBOX; PARENT=PageTrain; NAME=FlagErrors; LEFT=256; TOP=32; WIDTH=200; HEIGHT=20; CAPTION=Flag suspicious values; CHECKED=False;
#COMPONENT=TCHECKBOX; PARENT=PageTrain; NAME=ImputeFlagged; LEFT=256; TOP=56; WIDTH=200; HEIGHT=20; CAPTION=Impute flagged values; CHECKED=False;
#COMPONENT=TCHECKBOX; PARENT=PageTrain; NAME=Donor; LEFT=256; TOP=80; WIDTH=200; HEIGHT=20; CAPTION=Donor records; CHECKED=False;
#COMPONENT=TBUTTON; PARENT=PageTrain; NAME=Train; LEFT=256; TOP=112; WIDTH=120; HEIGHT=28; CAPTION=Train; EVENT=True;
#COMPONENT=TRILCOMMANDVIEW; PARENT=PageTrain; NAME=Log; LEFT=8; TOP=264; WIDTH=620; HEIGHT=136;
#COMPONENT=TLABEL; PARENT=PageTrain; NAME=Counts; LEFT=8; TOP=408; WIDTH=500; HEIGHT=20; CAPTION=;
#COMPONENT=THELPDIALOG; PARENT=PageTrain; NAME=HelpTrain; LEFT=528; TOP=404; WIDTH=100; HEIGHT=28; CAPTION=Help; FILENAME=help/index.html;
##
## Page 5: the results.
#COMPONENT=TFORM; NAME=PageResults; CAPTION=Results; WIDTH=640; HEIGHT=480;
#COMPONENT=TRILGRIDVIEW; PARENT=PageResults; NAME=View; LEFT=8; TOP=8; WIDTH=620; HEIGHT=200;
#COMPONENT=TLABEL; PARENT=PageResults; NAME=TruthLabel; LEFT=8; TOP=220; WIDTH=90; HEIGHT=20; CAPTION=True data;
#COMPONENT=TEDIT; PARENT=PageResults; NAME=Truth; LEFT=100; TOP=216; WIDTH=400; HEIGHT=24;
#COMPONENT=TOPENDIALOG; PARENT=PageResults; NAME=TruthOpen; LEFT=508; TOP=216; WIDTH=120; HEIGHT=24; CAPTION=Browse...; EVENT=True; KIND=bkCustom;
#COMPONENT=TBUTTON; PARENT=PageResults; NAME=Evaluate; LEFT=8; TOP=248; WIDTH=120; HEIGHT=28; CAPTION=Evaluate; EVENT=True;
#COMPONENT=TSAVEDIALOG; PARENT=PageResults; NAME=SaveData; LEFT=136; TOP=248; WIDTH=120; HEIGHT=28; CAPTION=Save data...; EVENT=True; KIND=bkCustom;
#COMPONENT=TSAVEDIALOG; PARENT=PageResults; NAME=SaveMap; LEFT=264; TOP=248; WIDTH=120; HEIGHT=28; CAPTION=Save map...; EVENT=True; KIND=bkCustom;
#COMPONENT=TCOPYBUTTON; PARENT=PageResults; NAME=CopyEval; LEFT=392; TOP=248; WIDTH=120; HEIGHT=28; CAPTION=Copy table; KIND=bkCustom;
#COMPONENT=TSTRINGGRID; PARENT=PageResults; NAME=Eval; LEFT=8; TOP=284; WIDTH=620; HEIGHT=116;
#COMPONENT=THELPDIALOG; PARENT=PageResults; NAME=HelpResults; LEFT=528; TOP=404; WIDTH=100; HEIGHT=28; CAPTION=Help; FILENAME=help/index.html;
##
## Page 6: the map.
#COMPONENT=TFORM; NAME=PageMap; CAPTION=Map; WIDTH=640; HEIGHT=480;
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
@cd /vore
@if -notexist /vore/ok -cmd @load ok_matrix.dat -n /vore/ok:

## Every list control's entry, so that the first pull finds its items. The
## lists of fields stay empty until data are loaded.
@if -notexist /ui/vore_Example -cmd @setdata -f /ui/vore_Example.items -len 2 -t string -vals 0=survey 1=clusters;:
@if -notexist /ui/vore_Example.selected -cmd @setdata -f /ui/vore_Example.selected -len 2 -t int -vals 0=1 1=0;:
@if -notexist /ui/vore_Imp -cmd @setdata -f /ui/vore_Imp.items -len 6 -t string -vals 0=IMP_NONE 1=IMP_NEIB 2=IMP_DONOR 3=IMP_MEAN 4=IMP_URAND 5=IMP_NRAND;:
@if -notexist /ui/vore_Imp.selected -cmd @setdata -f /ui/vore_Imp.selected -len 6 -t int -vals 0=0 1=0 2=0 3=0 4=1 5=0;:
@if -notexist /ui/vore_Edit -cmd @setdata -f /ui/vore_Edit.items -len 3 -t string -vals 0=EDIT_CATEGORIAL 1=EDIT_CONTINUOUS 2=EDIT_NONE;:
@if -notexist /ui/vore_Edit.selected -cmd @setdata -f /ui/vore_Edit.selected -len 3 -t int -vals 0=0 1=1 2=0;:
@if -notexist /ui/vore_Method -cmd @setdata -f /ui/vore_Method.items -len 2 -t string -vals 0=map 1="map with missing values";:
@if -notexist /ui/vore_Method.selected -cmd @setdata -f /ui/vore_Method.selected -len 2 -t int -vals 0=1 1=0;:
@if -notexist /ui/vore_Colour -cmd @setdata -f /ui/vore_Colour.items -len 3 -t string -vals 0=hits 1=U-matrix 2=weight;:
@if -notexist /ui/vore_Colour.selected -cmd @setdata -f /ui/vore_Colour.selected -len 3 -t int -vals 0=1 1=0 2=0;:
@if -notexist /ui/vore_Use -cmd @select /ui/vore_Use -f:
@if -notexist /ui/vore_Field -cmd @select /ui/vore_Field -f:
@if -notexist /ui/vore_WField -cmd @select /ui/vore_WField -f:
@if -notexist /ui/vore_Summary -cmd @select /ui/vore_Summary -f:
@if -notexist /ui/vore_Settings -cmd @select /ui/vore_Settings -f:
@if -notexist /ui/vore_Eval -cmd @select /ui/vore_Eval -f:

BeginMacro vore_Install
@echo -off
EndMacro

BeginMacro vore_ShowRules
@echo -off
EndMacro

BeginMacro vore_BrowseEvent
@echo -off
EndMacro

BeginMacro vore_LoadEvent
@echo -off
EndMacro

BeginMacro vore_LoadExampleEvent
@echo -off
EndMacro

BeginMacro vore_FieldEvent
@echo -off
EndMacro

BeginMacro vore_ApplyEvent
@echo -off
EndMacro

BeginMacro vore_RulesOpenEvent
@echo -off
EndMacro

BeginMacro vore_RulesSaveEvent
@echo -off
EndMacro

BeginMacro vore_CheckEvent
@echo -off
EndMacro

BeginMacro vore_TrainEvent
@echo -off
EndMacro

BeginMacro vore_TruthOpenEvent
@echo -off
EndMacro

BeginMacro vore_EvaluateEvent
@echo -off
EndMacro

BeginMacro vore_SaveDataEvent
@echo -off
EndMacro

BeginMacro vore_SaveMapEvent
@echo -off
EndMacro

BeginMacro vore_ColourEvent
@echo -off
EndMacro

BeginMacro vore_WFieldEvent
@echo -off
EndMacro

BeginMacro vore_LayerEvent
@echo -off
EndMacro
