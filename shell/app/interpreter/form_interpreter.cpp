#include "interpreter/form_interpreter.h"

#include "core/text_lines.h"
#include "interpreter/font_fit.h"
#include "interpreter/kind_builders.h"
#include "interpreter/kind_keys.h"
#include "prompts/prompter.h"

#include <QFile>

#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

struct KindBuilder {
    TComponentKind kind;
    void (*build)(KindBuild &);
};

// The kinds built so far; every other kind word is checked and builds nothing.
const KindBuilder kindBuilders[] = {
    {TComponentKind::TFORM, BuildForm},
    {TComponentKind::TTABBEDFORM, BuildTabbedForm},
    {TComponentKind::TFRAMEDFORM, BuildFramedForm},
    {TComponentKind::TMAINMENU, BuildMainMenu},
    {TComponentKind::TPOPUPMENU, BuildPopupMenu},
    {TComponentKind::TMENUITEM, BuildMenuItem},
    {TComponentKind::TSHOWMENUITEM, BuildMenuItem},
    {TComponentKind::TLABEL, BuildLabel},
    {TComponentKind::TEDIT, BuildEdit},
    {TComponentKind::TSPINEDIT, BuildSpinEdit},
    {TComponentKind::TMEMO, BuildMemo},
    {TComponentKind::TBUTTON, BuildButton},
    {TComponentKind::TCHECKBOX, BuildCheckBox},
    {TComponentKind::TRADIOBUTTON, BuildCheckBox},
    {TComponentKind::TBITBTN, BuildBitBtn},
    {TComponentKind::TIMAGE, BuildImage},
    {TComponentKind::TSHOWFORMMENUITEM, BuildFormMenuItem},
    {TComponentKind::THIDEFORMMENUITEM, BuildFormMenuItem},
    {TComponentKind::TFLIPFORMMENUITEM, BuildFormMenuItem},
    {TComponentKind::TLISTBOX, BuildListBox},
    {TComponentKind::TCOMBOBOX, BuildComboBox},
    {TComponentKind::TSCROLLBAR, BuildScrollBar},
    {TComponentKind::TGROUPBOX, BuildGroupBox},
    {TComponentKind::TRADIOGROUP, BuildRadioGroup},
    {TComponentKind::TPANEL, BuildPanel},
    {TComponentKind::THANDLEPANEL, BuildHandlePanel},
    {TComponentKind::TSTRINGGRID, BuildStringGrid},
    {TComponentKind::TBEVEL, BuildBevel},
    {TComponentKind::TSCROLLBOX, BuildScrollBox},
    {TComponentKind::TCHECKLISTBOX, BuildCheckListBox},
    {TComponentKind::TSPLITTER, BuildSplitter},
    {TComponentKind::TTIMER, BuildTimer},
    {TComponentKind::TTABCONTROL, BuildTabControl},
    {TComponentKind::TPAGECONTROL, BuildPageControl},
    {TComponentKind::TTABSHEET, BuildTabSheet},
    {TComponentKind::TTRACKBAR, BuildTrackBar},
    {TComponentKind::TANIMATE, BuildAnimate},
    {TComponentKind::TTEXTVIEWER, BuildTextView},
    {TComponentKind::TTEXTBROWSER, BuildTextView},
    {TComponentKind::TRILCOMMANDVIEW, BuildEngineView},
    {TComponentKind::TRILGRAPHICVIEW, BuildGraphicView},
    {TComponentKind::TRILGRIDVIEW, BuildEngineView},
    {TComponentKind::TSHOWFORMBUTTON, BuildActionButton},
    {TComponentKind::THIDEFORMBUTTON, BuildActionButton},
    {TComponentKind::TFLIPFORMBUTTON, BuildActionButton},
    {TComponentKind::TCOPYBUTTON, BuildActionButton},
    {TComponentKind::TPASTEBUTTON, BuildActionButton},
    {TComponentKind::TOPENDIALOG, BuildActionButton},
    {TComponentKind::TSAVEDIALOG, BuildActionButton},
    {TComponentKind::THELPDIALOG, BuildActionButton},
};

// The main window's own components and menu entries: a window or page may
// not take one of these names in any letter case.
const char *const mainFormNames[] = {
    "MainMenu",
    "MenuFile",
    "MenuNew",
    "MenuOpen",
    "MenuOpenAll",
    "MenuSave",
    "MenuSaveAll",
    "MenuClose",
    "MenuCloseAll",
    "MenuN1",
    "MenuExecutemacrofile",
    "MenuPrint",
    "MenuOptions",
    "MenuN2",
    "MenuExit",
    "Edit1",
    "MenuCut",
    "MenuCopy",
    "MenuPaste",
    "Tools1",
    "Forms1",
    "MenuHelp",
    "MenuRILHelp",
    "MenuRILSHELLHelp",
    "MenuApplicationHelp",
    "MenuN4",
    "MenuAbout",
    "RILCore",
    "ImageList",
    "OpenDialog",
    "SaveDialog",
    "Timer",
    "PageControl",
    "MAIN",
};

bool isMainFormName(const QString &name)
{
    const QString folded = FoldAscii(name);
    for (const char *own : mainFormNames)
        if (folded == FoldAscii(QString::fromLatin1(own)))
            return true;
    return false;
}

// Names go into engine command lines ("/ui/NAME", "@NAMEEvent").
bool isIdentifier(const QString &name)
{
    const auto letter = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    };
    if (name.isEmpty() || !letter(name[0]))
        return false;
    for (QChar c : name)
        if (!letter(c) && !(c >= u'0' && c <= u'9'))
            return false;
    return true;
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// A key's "KEY=" inside another field's value, where its reader finds it.
struct KeyInValue {
    QString Key;
    qsizetype At = -1;
    // The field that holds it, as written.
    QString Field;
};

// Whether the folded line has a field that begins with Key and "=".
bool hasOwnField(const QString &folded, const QString &key)
{
    for (const QString &field : folded.split(u';'))
        if (TrimControls(field).startsWith(key + u'='))
            return true;
    return false;
}

// A reader finds its key at the first "KEY=" anywhere in the folded line,
// also inside another field's value: a ";" left out ("LEFT=8 TOP=16;"), or
// a text written before the key's own field ("CAPTION=Your NAME=;NAME=x;").
// After the key's own field, or for a key the kind does not read, such a
// text is only text. The first such key in the line, if any.
std::optional<KeyInValue> keyReadFromAValue(const KindBuild &build)
{
    const QString written = WrittenText(build.Line);
    const QString folded = FoldAscii(written);
    std::optional<KeyInValue> first;
    for (const QString &key : AllDescKeys()) {
        if (!KindReadsKey(build.Kind, key))
            continue;
        const qsizetype at = folded.indexOf(key + u'=');
        if (at < 0 || (first && first->At < at))
            continue;
        const qsizetype fieldStart = folded.lastIndexOf(u';', at) + 1;
        const qsizetype equals = folded.indexOf(u'=', fieldStart);
        if (at <= equals)
            continue;
        const qsizetype fieldEnd = folded.indexOf(u';', at);
        const QString field = written.sliced(fieldStart, (fieldEnd < 0 ? written.size() : fieldEnd) - fieldStart);
        first = KeyInValue{key, at, field.trimmed()};
    }
    return first;
}

// The fields of a line: each "KEY=value" and ended by its own ";" (the
// pass's appended ";" ends nothing, so a last field without one would read
// as empty).
std::optional<QString> checkFields(const KindBuild &build)
{
    const QStringList fields = WrittenText(build.Line).split(u';');
    for (qsizetype i = 0; i < fields.size(); i++) {
        const QString field = fields[i].trimmed();
        if (field.isEmpty())
            continue;
        if (!field.contains(u'='))
            return QStringLiteral("Error: Field %1 has no \"=\".").arg(quoted(field));
        if (i == fields.size() - 1)
            return QStringLiteral("Error: Field %1 does not end with \";\".").arg(quoted(field));
    }
    const std::optional<KeyInValue> inValue = keyReadFromAValue(build);
    if (!inValue)
        return std::nullopt;
    const QString text = WrittenText(build.Line).sliced(inValue->At, inValue->Key.size() + 1);
    if (hasOwnField(FoldAscii(WrittenText(build.Line)), inValue->Key))
        return QStringLiteral("Error: Field %1 holds %2, which the key %3 would be read from: write the %3 "
                              "field before it.")
            .arg(quoted(inValue->Field), quoted(text), inValue->Key);
    return QStringLiteral("Error: Field %1 holds a second key %2: a \";\" is missing.")
        .arg(quoted(inValue->Field), quoted(text));
}

// The key of a field as written, and its value. Blanks before a key are no
// part of it; blanks after it are, as the reader looks for "KEY=".
struct Field {
    QString Key;
    QString Value;
};

QList<Field> fieldsOf(const DescLine &line)
{
    QList<Field> fields;
    for (const QString &text : WrittenText(line).split(u';')) {
        const qsizetype equals = text.indexOf(u'=');
        if (equals < 0)
            continue;
        qsizetype from = 0;
        while (from < equals && text[from].unicode() <= u' ')
            from++;
        fields.append({text.sliced(from, equals - from), text.sliced(equals + 1)});
    }
    return fields;
}

// A key the kind does not read would do nothing.
std::optional<QString> checkKeys(const KindBuild &build)
{
    for (const Field &field : fieldsOf(build.Line))
        if (!KindReadsKey(build.Kind, FoldAscii(field.Key)))
            return QStringLiteral("Error: A %1 has no key %2.")
                .arg(ComponentKindWord(build.Kind), quoted(field.Key));
    return std::nullopt;
}

// An integer key whose value is no 32-bit number would read as its default;
// a few keys have a range of their own.
std::optional<QString> checkNumbers(const KindBuild &build)
{
    for (const Field &field : fieldsOf(build.Line)) {
        const QString key = FoldAscii(field.Key);
        if (!KindReadsInteger(build.Kind, key))
            continue;
        int32_t value = 0;
        if (!ReadDescInteger(field.Value, value))
            return QStringLiteral("Error: %1=%2 is no whole number from %3 to %4.")
                .arg(field.Key, field.Value)
                .arg(std::numeric_limits<int32_t>::min())
                .arg(std::numeric_limits<int32_t>::max());
        int lowest = 0, highest = 0;
        if (KeyRange(key, lowest, highest) && (value < lowest || value > highest))
            return QStringLiteral("Error: %1=%2 is outside the range %3 to %4.")
                .arg(field.Key, field.Value)
                .arg(lowest)
                .arg(highest);
    }
    return std::nullopt;
}

// A truth or an enumeration word that is none of its key's would read as
// the default.
std::optional<QString> checkWords(const KindBuild &build)
{
    for (const Field &field : fieldsOf(build.Line))
        if (const std::optional<DescWords> words = KindReadsWord(build.Kind, FoldAscii(field.Key));
            words && !IsDescWord(*words, field.Value))
            return QStringLiteral("Error: %1=%2 is not one of %3.")
                .arg(field.Key, field.Value, DescWordNames(*words).join(QStringLiteral(", ")));
    return std::nullopt;
}

// The engine takes full field names ("/ui/NAME.selected") of up to 49
// characters, so each name has room for the entries its kind writes and
// reads.
constexpr int fullNameRoom = 49;

// The longest text after "/ui/NAME" of the kind's entries; -1 for a kind
// with none.
int uiSuffixLength(TComponentKind kind)
{
    using K = TComponentKind;
    switch (kind) {
    case K::TLISTBOX:
    case K::TCOMBOBOX:
    case K::TRADIOGROUP:
    case K::TTABCONTROL:
    case K::TCHECKLISTBOX:
    case K::TOPENDIALOG:
    case K::TSAVEDIALOG:
        return int(std::strlen(".selected"));
    case K::THANDLEPANEL:
        return int(std::strlen(".height"));
    case K::TSTRINGGRID:
        return int(std::strlen(".X"));
    case K::TCOPYBUTTON:
    case K::TPASTEBUTTON:
        return int(std::strlen(".Var999"));
    case K::TFRAMEDFORM:
    case K::TMAINMENU:
    case K::TPOPUPMENU:
    case K::TMENUITEM:
    case K::TSHOWMENUITEM:
    case K::TSHOWFORMMENUITEM:
    case K::THIDEFORMMENUITEM:
    case K::TFLIPFORMMENUITEM:
    case K::TBEVEL:
    case K::TSCROLLBOX:
    case K::TSPLITTER:
    case K::TANIMATE:
    case K::TRILCOMMANDVIEW:
    case K::TRILGRAPHICVIEW:
        return -1;
    default:
        return 0;
    }
}

// What follows the name in the event macro EVENT=True makes it run, or null
// for a kind without one.
const char *eventSuffix(TComponentKind kind)
{
    using K = TComponentKind;
    switch (kind) {
    case K::TFORM:
    case K::TTABBEDFORM:
    case K::TFRAMEDFORM:
    case K::TTABSHEET:
        return "ShowEvent";
    case K::TLABEL:
    case K::TMAINMENU:
    case K::TPOPUPMENU:
    case K::TSHOWMENUITEM:
    case K::TSHOWFORMMENUITEM:
    case K::THIDEFORMMENUITEM:
    case K::TFLIPFORMMENUITEM:
    case K::TSHOWFORMBUTTON:
    case K::THIDEFORMBUTTON:
    case K::TFLIPFORMBUTTON:
    case K::TGROUPBOX:
    case K::TPANEL:
    case K::THANDLEPANEL:
    case K::TBEVEL:
    case K::TSCROLLBOX:
    case K::TSPLITTER:
    case K::TPAGECONTROL:
    case K::TANIMATE:
    case K::TTEXTVIEWER:
    case K::TTEXTBROWSER:
    case K::TRILCOMMANDVIEW:
    case K::TRILGRAPHICVIEW:
    case K::TRILGRIDVIEW:
        return nullptr;
    default:
        return "Event";
    }
}

std::optional<QString> checkNameLength(const KindBuild &build)
{
    const qsizetype length = build.Name.size();
    if (const int suffix = uiSuffixLength(build.Kind); suffix >= 0) {
        const int room = fullNameRoom - int(std::strlen("/ui/")) - suffix;
        if (length > room)
            return QStringLiteral("Error: Defined NAME %1 is longer than %2 characters, the most its /ui "
                                  "entries allow.")
                .arg(quoted(build.Name))
                .arg(room);
    }
    if (const char *suffix = eventSuffix(build.Kind); suffix && DescBool(build, "EVENT", "False")) {
        const int room = fullNameRoom - int(std::strlen("/macros/") + std::strlen(suffix));
        if (length > room)
            return QStringLiteral("Error: Defined NAME %1 is longer than %2 characters, the most its event "
                                  "macro allows.")
                .arg(quoted(build.Name))
                .arg(room);
    }
    return std::nullopt;
}

// Read as the kind's builder reads them: a value that is no number falls
// back to a default within the bound.
std::optional<QString> checkGeometry(const KindBuild &build)
{
    for (const QString &key : GeometryKeys(build.Kind)) {
        const int32_t value = GetDescInt(build.Line, key, QStringLiteral("0"));
        if (value < -MaxGeometry || value > MaxGeometry)
            return QStringLiteral("Error: %1=%2 is outside the range %3 to %4.")
                .arg(key)
                .arg(value)
                .arg(-MaxGeometry)
                .arg(MaxGeometry);
    }
    return std::nullopt;
}

// The checks of one line in their order; the first failing one's message.
std::optional<QString> checkLine(KindBuild &build, const QString &prefix)
{
    const TScriptComponents &list = build.Host.Components();
    const DescLine &line = build.Line;
    if (!IsWindowKind(build.Kind)) {
        const QString parent = GetDescValue(line, QStringLiteral("PARENT"), {});
        if (parent.isEmpty())
            return QStringLiteral("Error: Parameter PARENT is not present.");
        build.ParentIndex = list.Find(prefix + parent);
        if (build.ParentIndex < 0)
            return QStringLiteral("Error: Defined PARENT %1 is not previously known.")
                .arg(quoted(prefix + parent));
        build.Parent = list.At(build.ParentIndex);
        if (!CanHold(list[build.ParentIndex].Kind, build.Kind))
            return QStringLiteral("Error: Defined PARENT %1 cannot hold a %2.")
                .arg(quoted(prefix + parent), ComponentKindWord(build.Kind));
    }
    if (NeedsFormTarget(build.Kind)) {
        const QString form = GetDescValue(line, QStringLiteral("FORM"), {});
        if (form.isEmpty())
            return QStringLiteral("Error: Parameter FORM is not present.");
        build.FormIndex = list.Find(prefix + form);
        if (build.FormIndex < 0)
            return QStringLiteral("Error: Defined FORM %1 is not previously known.")
                .arg(quoted(prefix + form));
    }
    const QString name = GetDescValue(line, QStringLiteral("NAME"), {});
    if (name.isEmpty())
        return QStringLiteral("Error: Parameter NAME is not present.");
    build.Name = prefix + name;
    if (list.Find(build.Name) >= 0)
        return QStringLiteral("Error: Defined NAME %1 is previously known.").arg(quoted(build.Name));
    if (!isIdentifier(build.Name))
        return QStringLiteral("Error: Defined NAME %1 is not a valid name.").arg(quoted(build.Name));
    if (list.NameTaken(build.ParentIndex, build.Name) ||
        (IsWindowKind(build.Kind) && isMainFormName(build.Name)))
        return QStringLiteral("Error: Defined NAME %1 is already in use.").arg(quoted(build.Name));
    if (std::optional<QString> error = checkNameLength(build))
        return error;
    if (std::optional<QString> error = checkFields(build))
        return error;
    if (std::optional<QString> error = checkKeys(build))
        return error;
    if (std::optional<QString> error = checkNumbers(build))
        return error;
    if (std::optional<QString> error = checkWords(build))
        return error;
    return checkGeometry(build);
}

// Where a line stands, for its box: the file as the program folder names
// it, and the line's number in it.
QString placeOf(const ScriptHost &host, const QString &fileName, int lineNumber)
{
    const QString folder = host.ProgramFolder();
    const QString shown =
        !folder.isEmpty() && fileName.startsWith(folder) ? fileName.sliced(folder.size()) : fileName;
    return QStringLiteral("File: %1, line %2").arg(shown).arg(lineNumber);
}

void buildLine(ScriptHost &host, const DescLine &line, QString &prefix, const QString &fileName, int lineNumber)
{
    const QString app = GetDescValue(line, QStringLiteral("APPNAME"), QStringLiteral("empty_string"));
    if (app != u"empty_string")
        prefix = app.isEmpty() ? QString() : app + u'_';
    const TComponentKind kind =
        FindComponentKind(FoldAscii(GetDescValue(line, QStringLiteral("COMPONENT"), {})));
    if (kind == TComponentKind::None)
        return;
    KindBuild build{host, line, kind, {}};
    if (const std::optional<QString> error = checkLine(build, prefix)) {
        Prompts().MessageBox(QStringLiteral("Parse error!"),
                             *error + QStringLiteral("\r\nLine: ") + WrittenText(line) + QStringLiteral("\r\n") +
                                 placeOf(host, fileName, lineNumber),
                             BoxIcon::Critical);
        return;
    }
    for (const KindBuilder &builder : kindBuilders)
        if (builder.kind == kind) {
            builder.build(build);
            return;
        }
}

}  // namespace

void ParseDescriptionFile(ScriptHost &Host, const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot open the macro file " + FileName.toStdString() + ".");
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error("Cannot read the macro file " + FileName.toStdString() + ".");
    // A byte-order mark would hide the first line's "#".
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString prefix;
    const qsizetype first = Host.Components().size();
    const QStringList lines = SplitLines(QString::fromUtf8(bytes));
    for (qsizetype i = 0; i < lines.size(); i++)
        if (IsDescLine(lines[i]))
            buildLine(Host, NormaliseDescLine(lines[i]), prefix, FileName, int(i) + 1);
    FitDescribedControlsToFont(Host, first);
}
