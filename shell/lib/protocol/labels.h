// What the side bar's label tools send and read: field values ("fval"),
// named rule labels ("rlab") and record labels ("reclab") in the nodes of a
// graphic, and the rows of the rule-label list. Changes run echoed.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// "@fval G -f FIELD -len LENGTH"; Field is frame-qualified.
int ShowFieldValues(const QString &Graphic, const QString &Field, const QString &Length);
int RemoveFieldValues(const QString &Graphic, const QString &Field);

// "@rlab G -n NAME -expr RULE"; Rule is sent as typed, with its closing ";".
int ShowRuleLabel(const QString &Graphic, const QString &Name, const QString &Rule);
int RemoveRuleLabel(const QString &Graphic, const QString &Name);
// The rows of an "rlab" reply: of each line that names a rule label, the
// name, a blank, and the text from the blank after "-expr" up to and with
// the first ";".
QStringList RuleLabelRows(const QStringList &Reply);

// "@reclab G -f FIELD -l LAYER[ -max MAX][ -c CLASSDATA]": labels from
// Field (frame-qualified) for the map layer Layer, with the engine's -max
// EngineMax and the class data ClassData when those are not empty; the
// engine's code, or nothing (and nothing sent) when Layer is empty.
std::optional<int> ShowRecordLabels(const QString &Graphic, const QString &Field, const QString &Layer,
                                    const QString &EngineMax, const QString &ClassData);
// The engine's -max for at most Labels labels in a node: it keeps one label
// more than its -max and takes 0 for no limit, so Labels is empty (every
// label, no -max) or a whole number of 2 or more; nothing for anything else.
std::optional<QString> EngineMaxLabels(const QString &Labels);
int RemoveRecordLabels(const QString &Graphic);
