/*
 * Replaces the engine's function table with static functions that work on one FakeEngine, found
 * through the file-wide pointer current. Command lines go to executeCommand, which records them,
 * looks up a scripted Answer and plays it back through Print and a reply handle. The item, frame
 * and graphic functions work on maps keyed by normalised path, and hand out pointers into that
 * storage instead of copies. Life-cycle, setter, creation and display-list functions also append
 * to calls, while the plain lookups leave no trace there. The fake has to be constructed before
 * the code under test uses the table, and it must outlive the pointers it gave out.
 */
#include "testing/fake_engine.h"

#include "core/engine_binding.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// The table holds plain function pointers with no object argument, so this is how they reach the
// fake. Set by the constructor and cleared by the destructor.
FakeEngine *current = nullptr;

// A reply of the fake: the texts RIL_print_ret_buffer hands out.
struct FakeReply {
    std::vector<std::string> values;
};

// The handle is a FakeReply in disguise: it is only carried around and cast back by asFakeReply,
// not read as a ret_buffer.
ret_buffer *asReply(FakeReply *reply)
{
    return reinterpret_cast<ret_buffer *>(reply);
}

FakeReply *asFakeReply(ret_buffer *reply)
{
    return reinterpret_cast<FakeReply *>(reply);
}

// A handle is a pointer to the caller's root cell, so both the handle and the cell it points to
// must be non-null. createRootdir fills the cell and deleteRootdir empties it.
bool hasRoot(root_handle root)
{
    return root && *root;
}

// The copy is made with malloc because setString and FreeMember release strings with std::free.
// Null stays null.
char *copyText(const char *text)
{
    if (!text)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    char *copy = static_cast<char *>(std::malloc(size));
    std::memcpy(copy, text, size);
    return copy;
}

// Exactly as many values as given, so a read past the end is caught.
template <typename T>
T *copyValues(const std::vector<T> &values)
{
    // An empty vector still gets room for one zeroed value, as calloc may return null for a size
    // of zero.
    T *data = static_cast<T *>(std::calloc(std::max<size_t>(values.size(), 1), sizeof(T)));
    for (size_t i = 0; i < values.size(); i++)
        data[i] = values[i];
    return data;
}

// Makes a null argument printable for the logs. Lookups use it too, so a null path is searched for
// as "(null)" instead of crashing std::string.
std::string text(const char *value)
{
    return value ? value : "(null)";
}

}  // namespace

// A friend of FakeEngine, so these functions can reach its private maps. They are static to fit
// the table's plain function pointers, and each finds its state through fake().
struct FakeExports {
    static FakeEngine &fake() { return *current; }

    static void log(std::string call) { fake().calls.push_back(std::move(call)); }

    static void machinesWay() { log("RIL_MachinesWay"); }
    static ril_show_fn setShow(ril_show_fn fn)
    {
        log("RIL_set_show_function");
        return fn;
    }
    static ril_showfz_fn setShowfz(ril_showfz_fn fn)
    {
        log("RIL_set_showfz_function");
        return fn;
    }
    static ril_update_fn setUpdate(ril_update_fn fn)
    {
        log("RIL_set_update_function");
        return fn;
    }
    static ril_mac_fn setMac(ril_mac_fn fn)
    {
        log("RIL_set_mac_function");
        return fn;
    }
    static ril_print_fn setPrint(ril_print_fn fn)
    {
        log("RIL_set_print_gui_message");
        // Kept so that Print can reach the shell; the other function setters only log and hand the
        // pointer back.
        fake().printFunction = fn;
        return fn;
    }
    static void setProgPath(const char *dir) { log("RIL_set_prog_path " + text(dir)); }
    static int setIncludePath(const char *path)
    {
        log("RIL_set_include_path " + text(path));
        return 0;
    }
    static int createRootdir(root_handle root)
    {
        log("RIL_create_rootdir");
        // A scripted failure leaves the caller's cell as it was, so root checks go on failing if
        // it was null.
        if (fake().createRootdirResult != 0)
            return fake().createRootdirResult;
        *root = &fake().FRootEntry;
        return 0;
    }
    static int initSysEntry(root_handle root)
    {
        log("RIL_init_sys_entry");
        return hasRoot(root) ? fake().initSysEntryResult : ERR_NO_ROOT;
    }
    static int deleteSysEntry(root_handle root)
    {
        log("RIL_delete_sys_entry");
        return hasRoot(root) ? fake().deleteSysEntryResult : ERR_NO_ROOT;
    }
    static int deleteRootdir(root_handle root)
    {
        log("RIL_delete_rootdir");
        // A missing root outranks the scripted result. When that result is a failure, the cell
        // keeps its root and the caller can still use it.
        if (!hasRoot(root))
            return ERR_NO_ROOT;
        if (fake().deleteRootdirResult != 0)
            return fake().deleteRootdirResult;
        *root = nullptr;
        return 0;
    }

    // Echoes the line as the engine does, then answers it as scripted.
    static int executeCommand(root_handle root, const char *line, ret_buffer **reply, char **, int,
                              int echo)
    {
        FakeEngine &engine = fake();
        const std::string command = text(line);
        // Recorded ahead of the dry-run and root checks, so lines that are refused with
        // ERR_NO_ROOT appear in the list as well.
        engine.lines.push_back(command);
        // LinesOf only wants the text: the call reports success without an echo, an answer or a
        // change to the reply handle.
        if (engine.FDry)
            return 0;
        if (!hasRoot(root))
            return ERR_NO_ROOT;
        // A leading "@" silences the echo but remains part of the command, so a script for "@x"
        // does not answer "x".
        if (echo && command.rfind('@', 0) != 0)
            engine.Print("RIL> " + command);
        // The whole line must match exactly, spaces included. An unscripted line succeeds with no
        // output and no reply.
        const auto found = engine.FScripts.find(command);
        if (found == engine.FScripts.end())
            return 0;
        // A copy: the action may script further lines.
        const FakeEngine::Answer answer = found->second;
        for (const std::string &printed : answer.printed)
            engine.Print(printed);
        if (answer.action)
            answer.action();
        // Values are handed over even when result is a failure code. Without values the caller's
        // handle is not written, so it has to be initialised by the caller. The new FakeReply
        // belongs to whoever holds the handle until printRetBuffer takes it.
        if (reply && !answer.values.empty())
            *reply = asReply(new FakeReply{answer.values});
        return answer.result;
    }
    static int printRetBuffer(ret_buffer **reply, ril_reply_print_fn fn)
    {
        if (!reply || !*reply)
            return 0;
        // Takes ownership before printing, and the caller's handle is cleared, so the reply is
        // freed when this returns and a second call with the same handle prints nothing.
        std::unique_ptr<FakeReply> values(asFakeReply(*reply));
        *reply = nullptr;
        for (const std::string &value : values->values)
            fn(value.c_str());
        return 0;
    }

    static int getItem(root_handle root, const char *path, int *type, int *usage, int *count,
                       void **data)
    {
        if (!hasRoot(root))
            return ERR_NO_ROOT;
        // Frame members are tried first, then the vectors outside frames; a path without a dot can
        // only match the latter.
        name_entry *member = fake().Member(text(path));
        if (!member)
            member = fake().Item(text(path));
        if (!member)
            return ERR_NOT_FOUND;
        // On entry type and usage are what the caller expects, with 0 accepting anything. Asking
        // for TYPE_INT on a float vector returns ERR_TYPE_OR_USAGE, yet the outputs below are
        // still filled with what was found. The comparison has to come first because those writes
        // overwrite the expectations.
        const bool differs = (*type != 0 && *type != member->type) || (*usage != 0 && *usage != member->usage);
        *type = member->type;
        *usage = member->usage;
        *count = member->count;
        *data = member->data;
        return differs ? ERR_TYPE_OR_USAGE : 0;
    }
    static int getFrame(root_handle root, const char *path, int *usage, int *count,
                        name_entry ***members)
    {
        if (!hasRoot(root))
            return ERR_NO_ROOT;
        FakeEngine::Frame *frame = fake().FindFrame(text(path));
        if (!frame)
            return ERR_NOT_FOUND;
        // Frames have no stored usage and always count as USAGE_DATA. The members pointer handed
        // out is the vector's own storage, so it holds only until another member is added to the
        // frame.
        const bool differs = *usage != 0 && *usage != USAGE_DATA;
        *usage = USAGE_DATA;
        *count = static_cast<int>(frame->members.size());
        *members = frame->members.data();
        return differs ? ERR_TYPE_OR_USAGE : 0;
    }
    static int getStruct(root_handle root, const char *path, int *usage, void **record)
    {
        if (!hasRoot(root))
            return ERR_NO_ROOT;
        FakeEngine::Graphic *graphic = fake().FindGraphic(text(path));
        if (!graphic)
            return ERR_NOT_FOUND;
        // As in getItem, 0 accepts either usage and a mismatch still fills the outputs. The record
        // points at the stored header, so later changes by SetGraphicMap show through it.
        const bool differs = *usage != 0 && *usage != graphic->usage;
        *usage = graphic->usage;
        *record = &graphic->header;
        return differs ? ERR_TYPE_OR_USAGE : 0;
    }
    static int getFloat(root_handle, const char *path, int index, float *value)
    {
        const name_entry *member = fake().Member(text(path));
        if (!member)
            return ERR_NOT_FOUND;
        if (member->type != TYPE_FLOAT)
            return ERR_TYPE_OR_USAGE;
        *value = static_cast<const float *>(member->data)[index];
        return 0;
    }

    // The value setters check as the engine does: the type, then the index.
    static name_entry *settable(const char *path, int type, int index, int *rc)
    {
        name_entry *member = fake().Member(text(path));
        if (!member)
            member = fake().Item(text(path));
        *rc = !member ? ERR_NOT_FOUND
              : member->type != type ? ERR_TYPE_OR_USAGE
              : index < 0 || index >= member->count ? ERR_INDEX_OVERFLOW
                                                    : 0;
        return *rc == 0 ? member : nullptr;
    }
    static int setInt(root_handle, const char *path, int index, int value)
    {
        // Logged before the checks, so a refused write still shows up in calls.
        log("RIL_set_int " + text(path) + " " + std::to_string(index) + " " + std::to_string(value));
        int rc = 0;
        if (name_entry *member = settable(path, TYPE_INT, index, &rc))
            static_cast<int32_t *>(member->data)[index] = value;
        return rc;
    }
    static int setFloat(root_handle, const char *path, int index, float value)
    {
        log("RIL_set_float " + text(path) + " " + std::to_string(index) + " " + SingleToString(value));
        int rc = 0;
        if (name_entry *member = settable(path, TYPE_FLOAT, index, &rc))
            static_cast<float *>(member->data)[index] = value;
        return rc;
    }
    static int setString(root_handle, const char *path, int index, const char *value)
    {
        log("RIL_set_string " + text(path) + " " + std::to_string(index) + " " + text(value));
        int rc = 0;
        if (name_entry *member = settable(path, TYPE_STRING, index, &rc)) {
            char **texts = static_cast<char **>(member->data);
            // The slot owns its string, so the old one is freed before the copy goes in; freeing a
            // null slot does nothing.
            std::free(texts[index]);
            texts[index] = copyText(value);
        }
        return rc;
    }
    static int createNewFrame(root_handle root, const char *path)
    {
        log("RIL_create_new_frame " + text(path));
        if (!hasRoot(root))
            return ERR_NO_ROOT;
        // AddFrame accepts an existing path silently, so the duplicate has to be caught here.
        if (fake().HasFrame(text(path)))
            return ERR_ENTRY_EXISTS;
        fake().AddFrame(text(path));
        return 0;
    }
    static int createVector(const char *framePath, const char *name, int count, int type)
    {
        FakeEngine::Frame *frame = fake().FindFrame(text(framePath));
        if (!frame)
            return ERR_NOT_FOUND;
        // The first member fixes the length of the frame: once it holds a vector of 3, a request
        // for 4 is refused. An empty frame takes any count from 0 up.
        if (count < 0 || (!frame->members.empty() && frame->members.front()->count != count))
            return ERR_LENGTH_MISMATCH;
        // Ints and floats both take four bytes, while strings are stored as pointers. Zeroed
        // memory makes new numbers 0 and new strings null, which setString and FreeMember can
        // free.
        const size_t size = type == TYPE_STRING ? sizeof(char *) : sizeof(int32_t);
        void *data = std::calloc(std::max(static_cast<size_t>(count), size_t{1}), size);
        fake().AddMember(text(framePath), text(name), type, count, data);
        return 0;
    }
    static int createIvector(root_handle, const char *frame, const char *name, int count)
    {
        log("RIL_create_ivector " + text(frame) + " " + text(name) + " " + std::to_string(count));
        return createVector(frame, name, count, TYPE_INT);
    }
    static int createFvector(root_handle, const char *frame, const char *name, int count)
    {
        log("RIL_create_fvector " + text(frame) + " " + text(name) + " " + std::to_string(count));
        return createVector(frame, name, count, TYPE_FLOAT);
    }
    static int createSvector(root_handle, const char *frame, const char *name, int count)
    {
        log("RIL_create_svector " + text(frame) + " " + text(name) + " " + std::to_string(count));
        return createVector(frame, name, count, TYPE_STRING);
    }
    static int allocmem(void **block, int size)
    {
        // A size of 0 succeeds with a null block, so null alone does not mean failure. A negative
        // size leaves the block pointer unwritten.
        if (size < 0)
            return ERR_LENGTH_MISMATCH;
        *block = size == 0 ? nullptr : std::malloc(static_cast<size_t>(size));
        return 0;
    }
    // Shared by the two image getters, which differ in the usage they demand. Unlike getStruct it
    // has no wildcard, and on a mismatch head is not written. The const is cast away to fit the
    // export's signature; the list handed out is the test's own, not a copy.
    static int displayList(root_handle root, const char *path, ImageItem **head, int usage)
    {
        if (!hasRoot(root))
            return ERR_NO_ROOT;
        const FakeEngine::Graphic *graphic = fake().FindGraphic(text(path));
        if (!graphic)
            return ERR_NOT_FOUND;
        if (graphic->usage != usage)
            return ERR_TYPE_OR_USAGE;
        *head = const_cast<ImageItem *>(graphic->items);
        return 0;
    }
    static int getGraphicImage(root_handle root, const char *path, ImageItem **head)
    {
        log("RIL_get_graphic_lowlevelimg " + text(path));
        return displayList(root, path, head, USAGE_GRAPHIC);
    }
    static int getFrameImage(root_handle root, const char *path, ImageItem **head)
    {
        log("RIL_get_grpfrm_lowlevelimg " + text(path));
        return displayList(root, path, head, USAGE_GRAPHIC_FRAME);
    }
    // Builds nothing: it checks that the graphic exists with the right usage, then gives the
    // scripted result. The display list stays the one the test set.
    static int build(const char *path, int usage)
    {
        const FakeEngine::Graphic *graphic = fake().FindGraphic(text(path));
        if (!graphic)
            return ERR_NOT_FOUND;
        if (graphic->usage != usage)
            return ERR_TYPE_OR_USAGE;
        // The lookup uses the normalised path, so a test has to key its result as "/g"; an entry
        // under "g" is not found.
        const auto result = fake().buildResults.find(FakeEngine::Normalise(text(path)));
        return result == fake().buildResults.end() ? 0 : result->second;
    }
    static int setGraphicImage(root_handle, const char *path, const char *view)
    {
        log("RIL_set_graphic_lowlevelimg " + text(path) + " " + text(view));
        return build(path, USAGE_GRAPHIC);
    }
    static int setFrameImage(root_handle, const char *path)
    {
        log("RIL_set_grpfrm_lowlevelimg " + text(path));
        return build(path, USAGE_GRAPHIC_FRAME);
    }
    // No graphic frame has a place here, so callers take their not-found path and the four float
    // outputs stay unwritten.
    static int noPlace(root_handle, const char *, const char *, float *, float *, float *, float *)
    {
        return ERR_NOT_FOUND;
    }
};

// Starts from the library's table and overwrites entries one by one. An entry without a line here
// keeps what LibrilEngineApi put in it, so an export the tests must not run for real needs its own
// replacement.
EngineApi FakeEngine::Exports()
{
    EngineApi api = LibrilEngineApi();  // the conversions stay the engine's
    api.RIL_MachinesWay = FakeExports::machinesWay;
    api.RIL_set_show_function = FakeExports::setShow;
    api.RIL_set_showfz_function = FakeExports::setShowfz;
    api.RIL_set_update_function = FakeExports::setUpdate;
    api.RIL_set_mac_function = FakeExports::setMac;
    api.RIL_set_print_gui_message = FakeExports::setPrint;
    api.RIL_set_prog_path = FakeExports::setProgPath;
    api.RIL_set_include_path = FakeExports::setIncludePath;
    api.RIL_create_rootdir = FakeExports::createRootdir;
    api.RIL_init_sys_entry = FakeExports::initSysEntry;
    api.RIL_delete_sys_entry = FakeExports::deleteSysEntry;
    api.RIL_delete_rootdir = FakeExports::deleteRootdir;
    api.RIL_execute_command = FakeExports::executeCommand;
    api.RIL_print_ret_buffer = FakeExports::printRetBuffer;
    api.RIL_get_item = FakeExports::getItem;
    api.RIL_get_frame = FakeExports::getFrame;
    api.RIL_get_struct = FakeExports::getStruct;
    api.RIL_get_float = FakeExports::getFloat;
    api.RIL_set_int = FakeExports::setInt;
    api.RIL_set_float = FakeExports::setFloat;
    api.RIL_set_string = FakeExports::setString;
    api.RIL_create_new_frame = FakeExports::createNewFrame;
    api.RIL_create_ivector = FakeExports::createIvector;
    api.RIL_create_fvector = FakeExports::createFvector;
    api.RIL_create_svector = FakeExports::createSvector;
    api.RIL_allocmem = FakeExports::allocmem;
    api.RIL_get_graphic_lowlevelimg = FakeExports::getGraphicImage;
    api.RIL_set_graphic_lowlevelimg = FakeExports::setGraphicImage;
    api.RIL_get_grpfrm_lowlevelimg = FakeExports::getFrameImage;
    api.RIL_set_grpfrm_lowlevelimg = FakeExports::setFrameImage;
    api.RIL_get_grpfrm_place = FakeExports::noPlace;
    return api;
}

// FReplaced copies the table in the initialiser, before the body overwrites it. If the check
// throws, the destructor does not run, so the fake already installed stays in place.
FakeEngine::FakeEngine() : FReplaced(Engine())
{
    if (current)
        throw std::logic_error("one fake engine at a time");
    current = this;
    // A literal, not a heap copy: the root entry is a plain member and does not pass through
    // FreeMember.
    FRootEntry.name = const_cast<char *>(".");
    FRootEntry.type = TYPE_DIR;
    FRootEntry.usage = USAGE_DIR_LINK;
    Engine() = Exports();
}

FakeEngine::~FakeEngine()
{
    // Puts the saved table back before the storage goes, so the table no longer leads to this
    // object. Display lists are left alone, as they belong to the test.
    Engine() = FReplaced;
    current = nullptr;
    for (auto &[path, frame] : FFrames)
        for (name_entry *member : frame.members)
            FreeMember(member);
    for (auto &[path, item] : FItems)
        FreeMember(item);
}

// Scripting the same line again replaces its earlier answer, and an answer stays in force however
// often the line is run.
void FakeEngine::Script(const std::string &line, Answer answer)
{
    FScripts[line] = std::move(answer);
}

void FakeEngine::ScriptCalls(const std::function<void()> &Calls, const Answer &answer)
{
    // LinesOf finishes its dry run before the first answer is stored. Each line gets its own copy
    // of the whole answer, so two lines sent mean the action can run twice.
    for (const std::string &line : LinesOf(Calls))
        Script(line, answer);
}

std::vector<std::string> FakeEngine::LinesOf(const std::function<void()> &Calls)
{
    // Marks where the dry run begins. With 4 lines already recorded and 2 sent, entries 4 and 5
    // are copied out and the list is cut back to 4.
    const size_t first = lines.size();
    name_entry *const root = EngineRoot;
    if (!root)
        EngineRoot = &FRootEntry;
    // The flag stops command lines only. A value setter or a creation call made inside Calls still
    // takes effect and is still logged.
    FDry = true;
    Calls();
    FDry = false;
    EngineRoot = root;
    std::vector<std::string> sent(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
    lines.resize(first);
    return sent;
}

void FakeEngine::Print(const std::string &text) const
{
    if (printFunction)
        printFunction(text.c_str());
}

// Gives each path one spelling as a map key: "f" becomes "/f" and "/f" stays as it is. Every map
// lookup by path depends on it.
std::string FakeEngine::Normalise(const std::string &path)
{
    return path.rfind('/', 0) == 0 ? path : "/" + path;
}

// The pointer stays good while other frames are added, since std::map does not move its elements.
FakeEngine::Frame *FakeEngine::FindFrame(const std::string &path)
{
    const auto found = FFrames.find(Normalise(path));
    return found == FFrames.end() ? nullptr : &found->second;
}

bool FakeEngine::HasFrame(const std::string &path) const
{
    return FFrames.count(Normalise(path)) != 0;
}

void FakeEngine::AddFrame(const std::string &path)
{
    // The bare index creates an empty frame if there is none and leaves an existing one with its
    // members.
    FFrames[Normalise(path)];
}

name_entry *FakeEngine::Member(const std::string &path) const
{
    // Splits at the last dot: "/f.a" is member "a" of frame "/f", and "/a.b.c" is member "c" of
    // "/a.b".
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return nullptr;
    const auto frame = FFrames.find(Normalise(path.substr(0, dot)));
    if (frame == FFrames.end())
        return nullptr;
    for (name_entry *member : frame->second.members)
        if (path.compare(dot + 1, std::string::npos, member->name) == 0)
            return member;
    return nullptr;
}

// Copies the name but takes over data, which must come from malloc or calloc because FreeMember
// releases it with std::free.
name_entry *FakeEngine::NewEntry(const std::string &name, int type, int count, void *data)
{
    auto *entry = new name_entry{};
    entry->name = copyText(name.c_str());
    entry->type = type;
    entry->usage = type == TYPE_FRAME ? USAGE_DATA : USAGE_FIELD;
    entry->count = count;
    entry->data = data;
    return entry;
}

name_entry *FakeEngine::AddMember(const std::string &frame, const std::string &name, int type,
                                  int count, void *data)
{
    name_entry *member = NewEntry(name, type, count, data);
    // Creates the frame if needed. Lengths are not compared here, so a test can set up columns of
    // unequal length that createVector would refuse.
    FFrames[Normalise(frame)].members.push_back(member);
    return member;
}

name_entry *FakeEngine::Item(const std::string &path) const
{
    const auto found = FItems.find(Normalise(path));
    return found == FItems.end() ? nullptr : found->second;
}

void FakeEngine::AddIntItem(const std::string &path, const std::vector<int32_t> &values)
{
    // The key is normalised, but the entry's name keeps the path as the test wrote it.
    FItems[Normalise(path)] = NewEntry(path, TYPE_INT, static_cast<int>(values.size()), copyValues(values));
}

void FakeEngine::AddFloatItem(const std::string &path, const std::vector<float> &values)
{
    FItems[Normalise(path)] = NewEntry(path, TYPE_FLOAT, static_cast<int>(values.size()), copyValues(values));
}

FakeEngine::Graphic *FakeEngine::FindGraphic(const std::string &path)
{
    const auto found = FGraphics.find(Normalise(path));
    return found == FGraphics.end() ? nullptr : &found->second;
}

void FakeEngine::AddGraphic(const std::string &path, int viewMode, const ImageItem *items)
{
    // Calling this again for a path updates the same record, so a map name set earlier survives,
    // as does a header pointer already handed out by getStruct.
    Graphic &graphic = FGraphics[Normalise(path)];
    graphic.usage = USAGE_GRAPHIC;
    graphic.header.view_mode = viewMode;
    graphic.items = items;
}

void FakeEngine::SetGraphicMap(const std::string &path, const std::string &map)
{
    char *name = FGraphics[Normalise(path)].header.som_name;
    // Cuts a long name to fit the fixed field and always terminates it, leaving room for
    // GRAPHIC_SOURCE_NAME_SIZE - 1 characters.
    std::snprintf(name, GRAPHIC_SOURCE_NAME_SIZE, "%s", map.c_str());
}

void FakeEngine::AddGraphicFrame(const std::string &path, const ImageItem *items)
{
    Graphic &graphic = FGraphics[Normalise(path)];
    graphic.usage = USAGE_GRAPHIC_FRAME;
    graphic.items = items;
}

void FakeEngine::SetDisplayList(const std::string &path, const ImageItem *items)
{
    // Swaps the list only, keeping usage and header. A path not added before becomes a graphic
    // structure, the default usage, with a zeroed header.
    FGraphics[Normalise(path)].items = items;
}

// The strings go first, because the array holding them is freed next. The entry itself came from
// new, hence delete; the rest came from malloc or calloc.
void FakeEngine::FreeMember(name_entry *member)
{
    if (member->type == TYPE_STRING)
        for (int i = 0; i < member->count; i++)
            std::free(static_cast<char **>(member->data)[i]);
    std::free(member->data);
    std::free(member->name);
    delete member;
}

name_entry *FakeEngine::AddIntField(const std::string &frame, const std::string &name,
                                    const std::vector<int32_t> &values)
{
    return AddMember(frame, name, TYPE_INT, static_cast<int>(values.size()), copyValues(values));
}

name_entry *FakeEngine::AddFloatField(const std::string &frame, const std::string &name,
                                      const std::vector<float> &values)
{
    return AddMember(frame, name, TYPE_FLOAT, static_cast<int>(values.size()), copyValues(values));
}

name_entry *FakeEngine::AddStringField(const std::string &frame, const std::string &name,
                                       const std::vector<const char *> &texts)
{
    // Only the pointers pass through this vector: copyValues moves them into the member's block,
    // which then owns the strings.
    std::vector<char *> copies;
    for (const char *t : texts)
        copies.push_back(copyText(t));
    return AddMember(frame, name, TYPE_STRING, static_cast<int>(texts.size()), copyValues(copies));
}

// The extra slot keeps the block from being empty: a count of 0 takes 8 bytes, a count of 3 takes
// 32.
name_entry *FakeEngine::AddFrameMember(const std::string &frame, const std::string &name, int count)
{
    // The members themselves are never read by the shell: a zeroed block.
    return AddMember(frame, name, TYPE_FRAME, count, std::calloc(static_cast<size_t>(count) + 1, 8));
}
