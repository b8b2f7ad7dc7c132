## The Map page after a training: hits, U-matrix and the weights of a field
## coloured into the picture Pic; a layer outside the map warns. A click on
## a node, sent as the shell sends it (the shell has built the picture
## first), runs the click files: the node's neuron is selected and painted
## black, and its records go into /vore/neuron.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
@if -exist /macros/vore_LayerEvent -cmd @vore_LayerEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
runcmd MOSKdata.cmd survey
expr -fout /ui/vore_Epochs -expr 5;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
@if -exist /macros/vore_ColourEvent -cmd @vore_ColourEvent:
getg /ui/vore_Pic
setdata -f /ui/vore_Colour.selected -vals 0=0 1=1;
@if -exist /macros/vore_ColourEvent -cmd @vore_ColourEvent:
getg /ui/vore_Pic
setdata -f /ui/vore_Colour.selected -vals 1=0 2=1;
setdata -f /ui/vore_WField.selected -vals 0=0 6=1;
@if -exist /macros/vore_WFieldEvent -cmd @vore_WFieldEvent:
getg /ui/vore_Pic
expr -fout /ui/vore_Layer -expr 7;
@if -exist /macros/vore_LayerEvent -cmd @vore_LayerEvent:
getdata /ui/warningmessage
getdata /ui/vore_Layer
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
setdata -f /ui/vore_Colour.selected -vals 2=0 0=1;
expr -fout /ui/vore_Layer -expr 2;
@if -exist /macros/vore_LayerEvent -cmd @vore_LayerEvent:
setimg /ui/vore_Pic
@GraphicClickEventHandler.cmd /ui/ vore_Pic 0 5 0 1 0.400000 0.400000 160 144
getdata /ui/vore_Neuron
ls -fr /ui/vore_PicCur
clhits -c /ui/vore_PicCur -fout /selected
getdata /selected
getg /ui/vore_Pic
len -n /vore/neuron.id -fout /picked
getdata /picked
## A click on empty space between the nodes is a normal click: no error
## lines, the selection is cleared and no scratch entry is left.
@GraphicClickEventHandler.cmd /ui/ vore_Pic 0 5 0 1 0.500000 0.500000 200 120
if -notexist /ui/vore_PicCur -cmd echo no selection:
ls -f /
