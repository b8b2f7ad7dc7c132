// The /ui mirror of one described component, chosen by its kind. A kind
// takes part by being the Qt class its row names:
//
//   TEDIT QLineEdit, TSPINEDIT QSpinBox, TMEMO QPlainTextEdit, TCHECKBOX
//   QCheckBox, TRADIOBUTTON QRadioButton, TLISTBOX QListWidget, TCOMBOBOX
//   QComboBox, TRADIOGROUP QGroupBox (items: control_values.h),
//   TCHECKLISTBOX QListWidget of checkable items, TTABCONTROL QTabBar,
//   TSTRINGGRID QTableWidget (the header row is the horizontal header; data
//   row r is table row r - 1), TSCROLLBAR and TTRACKBAR QAbstractSlider,
//   TTIMER QTimer, TPAGECONTROL QTabWidget, TTEXTVIEWER and TTEXTBROWSER
//   QTextBrowser, TIMAGE QLabel, THANDLEPANEL any QWidget (its geometry);
//   the caption kinds: TLABEL QLabel, TBUTTON and the bit-button kinds
//   QAbstractButton, TGROUPBOX QGroupBox (its title), TTABSHEET and
//   TTABBEDFORM a page of a QTabWidget (its tab's text), TPANEL any QObject
//   with a "Caption" property.
//
// The engine views are pulled only: TRILGRIDVIEW shows the frame its entry
// names (then removed) and lists its frames again, TRILGRAPHICVIEW draws
// its graphic /ui/NAME as it is now. Every other kind (windows, menus,
// command views, decorations) is not mirrored.
#pragma once

class ScriptHost;
struct ScriptComponent;

// Writes the component's value into /ui. False when a grid cell could not be
// converted: the caller ends the push there.
bool PushComponent(const ScriptComponent &Entry);
// Reads /ui into the component; a file a picture or a text view names is
// looked for in the host's program folder first.
void PullComponent(ScriptHost &Host, const ScriptComponent &Entry);
// Shows and removes /ui/errormessage, /ui/warningmessage and
// /ui/informationmessage, each when it holds one value. Answers whether
// it showed an error message.
bool ShowUiMessages();
