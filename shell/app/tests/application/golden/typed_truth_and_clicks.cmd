## Results: the path typed into True data is read at Evaluate as Load reads
## the Data box's, and one that cannot be read is named in an error. Map: a
## click on a node shows its records; a click on empty map space clears
## them and the label, with no error.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
expr -fout /ui/vore_File -expr "datasets/survey.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/vore_Truth
expr -fout /ui/vore_Epochs -expr 5;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
## Typed, not browsed.
expr -fout /ui/vore_Truth -expr "datasets/survey_true.txt";
@if -exist /macros/vore_EvaluateEvent -cmd @vore_EvaluateEvent:
getdata /ui/warningmessage
getdata /ui/errormessage
getdata /ui/vore_Eval.field
getdata /ui/vore_Eval.known
ls /vore/frames
expr -fout /ui/vore_Truth -expr "nosuch_true.txt";
@if -exist /macros/vore_EvaluateEvent -cmd @vore_EvaluateEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
## The map's second layer; a click on a node, then one beside every node.
setdata -f /ui/vore_Colour.selected -vals 0=1 1=0 2=0;
expr -fout /ui/vore_Layer -expr 2;
@if -exist /macros/vore_LayerEvent -cmd @vore_LayerEvent:
setimg /ui/vore_Pic
@GraphicClickEventHandler.cmd /ui/ vore_Pic 0 5 0 1 0.400000 0.400000 160 144
getdata /ui/vore_Neuron
len -n /vore/neuron.id -fout /picked
getdata /picked
@GraphicClickEventHandler.cmd /ui/ vore_Pic 0 5 0 1 0.500000 0.500000 200 180
getdata /ui/vore_Neuron
ls /vore/frames
getdata /ui/warningmessage
getdata /ui/errormessage
