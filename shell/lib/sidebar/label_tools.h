// The side bar's tools "Rules for field labels" (field values and named
// rule labels, "fval" and "rlab") and "Rules for record labels" ("reclab").
#pragma once

class TRILSideBarControl;

// The rule labels the graphic holds: name, two blanks and the rule.
void RefreshRuleList(TRILSideBarControl &Bar);
// Fills the class data combo (a blank item first) from the engine's listing.
void LoadRecordLabelTool(TRILSideBarControl &Bar);
