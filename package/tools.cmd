## tools.cmd: helpers the application's event macros share. The shell runs
## this file before the application's own files; at the console run it with
## "runcmd tools.cmd". Only macros are defined here.

## vore_Message kind "text": the text into /ui/<kind>message, which the
## shell shows in a box after the event (kind: error, warning, information).
## The text comes with its double quotes and holds none inside.
BeginMacro vore_Message
@expr -fout /ui/$1message -expr $2;
EndMacro

## vore_Need entry "text": when the entry is missing, the text as a warning,
## and the event that asked ends there.
BeginMacro vore_Need
@if -notexist $1 -cmd @vore_Message warning $2:
@if -notexist $1 -cmd @stop:
EndMacro

## vore_FieldList frame list: the list control's entry /ui/<list> from the
## frame's field names: items, none selected, all checked.
BeginMacro vore_FieldList
@if -exist /ui/$2 -cmd @rm -r /ui/$2:
@select /ui/$2 -f
@ls -fr $1 -f -fout /ui/$2.items
@serie -d /ui/$2 -fout /ui/$2.selected -step 0
@serie -d /ui/$2 -fout /ui/$2.checked -start 1 -step 0
EndMacro
