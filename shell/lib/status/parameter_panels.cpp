/*
 * Builds the labels and input widgets for the whole table of kinds on a single panel, and later
 * turns the shown ones back into option text. BuildParameterPanels numbers the controls straight
 * on from kind to kind and stores the first and last number of a kind in the shared table. Those
 * numbers, kept on the widgets as a Qt property, are what ties a control to its kind, so the table
 * must be loaded before and stay in place afterwards. GetComboValue and ComposeParameterOptions
 * look at shown widgets only, so the controls of one kind have to be hidden before those of
 * another are shown.
 */
#include "status/parameter_panels.h"

#include "core/caption_fit.h"
#include "core/engine_binding.h"
#include "core/number_texts.h"
#include "status/graphic_status_commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <new>
#include <optional>

namespace {

// The status form sets this same property name on its own buttons, so the two spellings must stay
// equal.
const char *const tagProperty = "Tag";
const char *const optionProperty = "Option";

const char *const colourWords[] = {"black", "white",   "red",   "green",  "blue",
                                   "yellow", "magenta", "brown", "orange", "cyan"};

// Hands key presses to the key handler before the control sees them;
// Return and Enter stop there, so an editable combo box does not also take
// them as a choice.
class KeyDownFilter : public QObject {
public:
    KeyDownFilter(std::function<void(QObject *, int)> Handler, QObject *Parent)
        : QObject(Parent), FHandler(std::move(Handler))
    {
    }

protected:
    // Returning true ends the event here; the control never sees that key.
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // Without a handler nothing is swallowed, so Return then reaches the control as usual.
        if (Event->type() != QEvent::KeyPress || !FHandler)
            return false;
        const int key = static_cast<QKeyEvent *>(Event)->key();
        FHandler(Watched, key);
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }

private:
    std::function<void(QObject *, int)> FHandler;
};

struct GroupPlace {
    int x, y, width, height;
};

std::optional<GroupPlace> readPlace(const graphic_status_item_header &command, int group)
{
    const std::optional<int32_t> x = ReadInteger(command.GroupLine(group, 2));
    const std::optional<int32_t> y = ReadInteger(command.GroupLine(group, 3));
    const std::optional<int32_t> width = ReadInteger(command.GroupLine(group, 4));
    const std::optional<int32_t> height = ReadInteger(command.GroupLine(group, 5));
    if (!x || !y || !width || !height)
        return std::nullopt;
    return GroupPlace{*x, *y, *width, *height};
}

QComboBox *makeComboBox(QWidget *parent, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    // Editable: the status window shows values that are not in the list.
    combo->setEditable(true);
    // Without this, Return in the edit field would add the typed text to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setCurrentIndex(0);
    return combo;
}

// Drops the caption word and puts an empty choice first: "Axis x y z" gives "", "x", "y", "z". The
// label must hold at least one word, since removeFirst needs an entry to remove.
QStringList wordChoices(const QString &label)
{
    QStringList words = label.split(u' ', Qt::SkipEmptyParts);
    words.removeFirst();
    words.prepend(QString());
    return words;
}

// The control of one group; null for a kind letter that has none.
QWidget *makeControl(QWidget *parent, QChar kind, const QString &label, const QString &value,
                     const ParameterHandlers &handlers, QObject *keyFilter)
{
    QWidget *control = nullptr;
    if (kind == u'T' || kind == u'F' || kind == u'I') {
        auto *edit = new QLineEdit(value, parent);
        edit->installEventFilter(keyFilter);
        control = edit;
    } else if (kind == u'C' || kind == u'W') {
        QStringList items;
        if (kind == u'C')
            for (const char *word : colourWords)
                items.append(QLatin1String(word));
        else
            items = wordChoices(label);
        QComboBox *combo = makeComboBox(parent, items);
        combo->installEventFilter(keyFilter);
        // The activated signal comes from a user's choice, not from code that fills or sets the
        // box, so showing a setting sends nothing. The handlers are captured by value because the
        // caller's struct may be gone by then.
        QObject::connect(combo, &QComboBox::activated, combo,
                         [combo, handlers] { if (handlers.OnSelect) handlers.OnSelect(combo); });
        control = combo;
    } else if (kind == u'E' || kind == u'Q') {
        auto *box = new QCheckBox(parent);
        // The clicked signal, unlike toggled, is not sent by setChecked.
        QObject::connect(box, &QCheckBox::clicked, box,
                         [box, handlers] { if (handlers.OnClick) handlers.OnClick(box); });
        control = box;
    }
    return control;
}

// Only W labels carry words after the caption: "Field ?" gives "Field:", while the Q label "Show
// all links" stays whole.
QString captionOf(QChar kind, const QString &label)
{
    return (kind == u'W' ? label.section(u' ', 0, 0) : label) + u':';
}

void hideAndDisable(QWidget *widget)
{
    widget->setEnabled(false);
    widget->hide();
}

// Makes the label and controls of one kind; false, after the box, at a
// position that is no whole number.
bool buildCommand(ParameterPanel &owner, QWidget *parent, graphic_status_item_header &command,
                  int xOffset, int yOffset, bool oneColumn, const ParameterHandlers &handlers,
                  QObject *keyFilter, int &controlNumber)
{
    // Counts the groups that get a place, so skipped scale groups leave no gap in one-column mode:
    // rows start at 2, 25, 48 below the offset.
    int k = 0;
    for (int g = 0; g < command.GroupCount(); g++) {
        if (IsScaleParameter(command, g))
            continue;
        k++;
        const std::optional<GroupPlace> place = readPlace(command, g);
        if (!place) {
            ShowMessageBox(QStringLiteral("gsmacro.txt parse error"),
                           QStringLiteral("Position or size data is not valid."));
            // What was made so far stays in owner.Controls, where FreeParameterPanels can still
            // free it.
            return false;
        }
        int x = oneColumn ? xOffset + 2 : xOffset + place->x;
        const int y = oneColumn ? yOffset + 2 + 23 * (k - 1) : yOffset + place->y;
        const QString &kindAndLabel = command.GroupLine(g, 0);
        const QChar kind = kindAndLabel.isEmpty() ? QChar() : kindAndLabel[0];
        const QString label = kindAndLabel.mid(2);
        const QString caption = captionOf(kind, label);

        auto *text = new QLabel(caption, parent);
        text->setGeometry(x, y, place->width, place->height);
        // A label's tag is a kind index and a control's is a running number. The two ranges
        // overlap, so readers must test for QLabel before using a tag.
        text->setProperty(tagProperty, command.index);
        hideAndDisable(text);
        owner.Controls.push_back(text);

        const std::optional<int32_t> align = ReadInteger(command.x_align);
        // Six pixels a character: XALIGN=8 puts the control 48 pixels right of its label's left
        // edge. Without a readable width the caption's own length counts, so "Expression:" gives
        // 66.
        x += 6 * (align ? *align : static_cast<int>(caption.size()));
        QWidget *control = makeControl(parent, kind, label, command.GroupLine(g, 6), handlers, keyFilter);
        if (!control)
            continue;
        control->setGeometry(x, y, place->width, place->height);
        control->setProperty(optionProperty, command.GroupLine(g, 1));
        // "Show all links" is control 4 and is tagged 8196. The range tests must take the 8192 off
        // again.
        control->setProperty(tagProperty, kind == u'Q' ? controlNumber + OptionBoxTag : controlNumber);
        hideAndDisable(control);
        owner.Controls.push_back(control);
        // 10000 stands for "no control yet", so only the first control made for a kind sets its
        // lower bound.
        if (command.first_control == FixedControlTag)
            command.first_control = controlNumber;
        command.last_control = controlNumber;
        controlNumber++;
    }
    return true;
}

void appendOption(QString &line, const QString &option, const QString &text)
{
    if (!option.isEmpty())
        line += u' ' + option;
    line += u' ' + text;
}

}  // namespace

int ControlTag(const QObject *Control)
{
    // A widget without the property reads as 0, the same as the first control or kind.
    return Control->property(tagProperty).toInt();
}

QString ControlOption(const QObject *Control)
{
    return Control->property(optionProperty).toString();
}

bool IsShown(const QWidget *Control)
{
    // isVisible would be false for all of them while the window itself is hidden.
    return !Control->isHidden();
}

bool BuildParameterPanels(ParameterPanel &Owner, QWidget *Parent, int XOffset, int YOffset,
                          bool OneColumn, const ParameterHandlers &Handlers)
{
    try {
        // One filter serves all edits and combo boxes. Parent owns it, so it outlives
        // FreeParameterPanels and goes with the panel.
        auto *keyFilter = new KeyDownFilter(Handlers.OnKeyDown, Parent);
        int controlNumber = 0;
        for (graphic_status_item_header &command : GraphicStatusCommands())
            if (!buildCommand(Owner, Parent, command, XOffset, YOffset, OneColumn, Handlers,
                              keyFilter, controlNumber))
                return false;
        return true;
    } catch (const std::bad_alloc &) {
        ShowMessageBox(QStringLiteral("Out of memory"),
                       QStringLiteral("Your system has run out of memory."));
        return false;
    }
}

void FitParameterCaptions(const ParameterPanel &Panel, int RightEdge)
{
    for (const graphic_status_item_header &command : GraphicStatusCommands()) {
        QList<QWidget *> group;
        for (QWidget *control : Panel.Controls) {
            const int tag = ControlTag(control);
            if (qobject_cast<QLabel *>(control) ? tag == command.index
                                                 : tag % OptionBoxTag >= command.first_control
                                                       && tag % OptionBoxTag <= command.last_control)
                group.append(control);
        }
        // Done kind by kind, since controls of different kinds lie over one another on the panel.
        FitCaptions(group, RightEdge);
    }
}

void FreeParameterPanels(ParameterPanel &Owner)
{
    for (QWidget *control : Owner.Controls)
        delete control;
    // The pointers are dead after the loop, so the list must not keep them.
    Owner.Controls.clear();
}

void HideParameterControls(QWidget *Panel)
{
    // Direct children only: an editable combo box has a line edit of its own inside, which a deep
    // search would hide as well.
    for (QWidget *child : Panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (ControlTag(child) >= FixedControlTag)
            continue;
        if (qobject_cast<QPushButton *>(child)) {
            child->setEnabled(true);
            child->show();
        } else if (qobject_cast<QLineEdit *>(child) || qobject_cast<QCheckBox *>(child)
                   || qobject_cast<QComboBox *>(child) || qobject_cast<QLabel *>(child)) {
            hideAndDisable(child);
        }
    }
}

QString GetComboValue(const ParameterPanel &Panel, const QString &Option)
{
    for (QWidget *control : Panel.Controls)
        if (auto *combo = qobject_cast<QComboBox *>(control);
            combo && IsShown(combo) && ControlOption(combo) == Option)
            return combo->currentText();
    return {};
}

void ComposeParameterOptions(const ParameterPanel &Panel, QString &Line, int CommandIndex)
{
    const QString &source = GraphicStatusCommands()[static_cast<size_t>(CommandIndex)].source_option;
    for (QWidget *control : Panel.Controls) {
        if (!IsShown(control))
            continue;
        const QString option = ControlOption(control);
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            // An empty edit leaves its option out altogether. The source option is skipped because
            // the caller writes it itself.
            if (edit->text().isEmpty() || option == source)
                continue;
            // "a b" in this edit becomes " -f a -f b", one option per field.
            if (option == u"-f*") {
                for (const QString &field : edit->text().split(u' ', Qt::SkipEmptyParts))
                    Line += QStringLiteral(" -f ") + field;
            } else {
                appendOption(Line, option, edit->text());
            }
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // A kind such as Neuron shape has neither a source option nor an option on its first
            // combo box. Both are then empty and equal, and the second test keeps the bare word
            // from being dropped.
            if (!combo->currentText().isEmpty() && (option != source || option.isEmpty()))
                appendOption(Line, option, combo->currentText());
        } else if (auto *box = qobject_cast<QCheckBox *>(control)) {
            // A tag below 8192 means an on/off box, which states either case; an option box adds
            // its word only when ticked.
            if (ControlTag(box) < OptionBoxTag)
                Line += box->isChecked() ? QStringLiteral(" -on") : QStringLiteral(" -off");
            else if (box->isChecked())
                Line += u' ' + option;
        }
    }
}
