## tools.cmd: helpers the application's event macros share. The shell runs
## this file before the application's own files; at the console run it with
## "runcmd tools.cmd". Only macros are defined here.

## vore_Message kind "text": the text into /ui/<kind>message, which the
## shell shows in a box after the event (kind: error, warning, information);
## a second text of the same kind in one event joins the first. The text
## comes with its double quotes and holds none inside, or is a field.
BeginMacro vore_Message
@if -notexist /ui/$1message -cmd @expr -fout /ui/$1message -expr "";:
@expr -fout /ui/$1message -expr '/ui/$1message' + ((STRLEN('/ui/$1message') > 0) ? " " : "") + $2;
EndMacro

## vore_Ask "text" macro: the question /ui/questionmessage, which the shell
## asks with Yes and No after the event; Yes runs the macro.
BeginMacro vore_Ask
@expr -fout /ui/questionmessage -expr $1;
@expr -fout /ui/questionmacro -expr "$2";
EndMacro

## vore_Failing "text": the error the event shows when a line after this
## one fails, since a failing line ends the event there; vore_Passed
## takes it back once the lines it guards are done.
BeginMacro vore_Failing
@vore_Message error $1
EndMacro

BeginMacro vore_Passed
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
EndMacro

## vore_Need entry "text": when the entry is missing, the text as a warning,
## and the event that asked ends there.
BeginMacro vore_Need
@if -notexist $1 -cmd @vore_Message warning $2:
@if -notexist $1 -cmd @stop:
EndMacro

## vore_FieldList frame list: the list control's entry /ui/<list> from the
## frame's field names: items, none selected, all checked; an empty list
## when the frame has no fields.
BeginMacro vore_FieldList
@if -exist /ui/$2 -cmd @rm -r /ui/$2:
@select /ui/$2 -f
@ls -fr $1 -f -fout /ui/$2.items
@if -notexist /ui/$2.items -cmd @return:
@serie -d /ui/$2 -fout /ui/$2.selected -step 0
@serie -d /ui/$2 -fout /ui/$2.checked -start 1 -step 0
EndMacro
