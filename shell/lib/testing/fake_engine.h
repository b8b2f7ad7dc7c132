// A stand-in for libril.so behind the EngineApi seam: it logs every command
// line and every life-cycle call, answers command lines with scripted
// printed lines, reply values and result codes, and keeps a small name space
// of data frames that the item exports read and write. The conversions are
// the engine's own.
#pragma once

#include "core/engine_api.h"
#include "ril_graphics.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FakeEngine {
public:
    // What a scripted command line does: prints its lines, runs its action
    // (which may print or run further commands), then replies its values.
    struct Answer {
        std::vector<std::string> printed;
        std::vector<std::string> values;
        int result = 0;
        std::function<void()> action;
    };

    // Installs the fake behind Engine(); the destructor puts back the table
    // that was there.
    FakeEngine();
    ~FakeEngine();
    FakeEngine(const FakeEngine &) = delete;
    FakeEngine &operator=(const FakeEngine &) = delete;

    void Script(const std::string &line, Answer answer);
    // Scripts the answer for every line the calls send (see LinesOf).
    void ScriptCalls(const std::function<void()> &Calls, const Answer &answer);

    // The lines the calls send, taken down without running them (nothing
    // answers, nothing prints) and left out of `lines`: what a test expects
    // a control to send, written as the protocol's typed calls. Without the
    // binding's root the fake's own stands in while the calls run.
    std::vector<std::string> LinesOf(const std::function<void()> &Calls);
    // The fake's root cell, for tests that run lines without starting the
    // binding (EngineRoot = engine.RootEntry()).
    name_entry *RootEntry() { return &FRootEntry; }
    // Prints a text through the print function the shell registered.
    void Print(const std::string &text) const;

    // Data frames (usage 100) and their members, read in place by the shell.
    void AddFrame(const std::string &path);
    name_entry *AddIntField(const std::string &frame, const std::string &name,
                            const std::vector<int32_t> &values);
    name_entry *AddFloatField(const std::string &frame, const std::string &name,
                              const std::vector<float> &values);
    // A null text is a null string.
    name_entry *AddStringField(const std::string &frame, const std::string &name,
                               const std::vector<const char *> &texts);
    // A member that is a frame itself, of count members.
    name_entry *AddFrameMember(const std::string &frame, const std::string &name, int count);
    // The member at "frame.member", or null.
    name_entry *Member(const std::string &path) const;
    // The vector at path outside any frame, or null.
    name_entry *Item(const std::string &path) const;
    bool HasFrame(const std::string &path) const;
    // Int and float vectors outside any frame ("/g_size"), as RIL_get_item
    // finds them.
    void AddIntItem(const std::string &path, const std::vector<int32_t> &values);
    void AddFloatItem(const std::string &path, const std::vector<float> &values);

    // Graphic structures (usage 500, with their view mode) and graphic
    // frames (520), each handing out the display list given (owned by the
    // test). The build exports answer buildResults[path] (0 when not set).
    void AddGraphic(const std::string &path, int viewMode, const ImageItem *items);
    void AddGraphicFrame(const std::string &path, const ImageItem *items);
    void SetDisplayList(const std::string &path, const ImageItem *items);
    // The map a graphic structure is bound to ("" when none, as at first).
    void SetGraphicMap(const std::string &path, const std::string &map);
    std::map<std::string, int> buildResults;

    // Every command line run, with "@" and all.
    std::vector<std::string> lines;
    // Every other call, one text each: the export's name, and for the path
    // setters, the value setters and the display-list exports their
    // arguments ("RIL_set_int /f.a 3 7", "RIL_set_graphic_lowlevelimg /g net").
    std::vector<std::string> calls;
    // Result codes of the life-cycle exports.
    int createRootdirResult = 0;
    int initSysEntryResult = 0;
    int deleteSysEntryResult = 0;
    int deleteRootdirResult = 0;
    ril_print_fn printFunction = nullptr;

private:
    struct Frame {
        std::vector<name_entry *> members;
    };
    struct Graphic {
        int usage = USAGE_GRAPHIC;
        graphic_header header{};
        const ImageItem *items = nullptr;
    };

    static std::string Normalise(const std::string &path);
    Frame *FindFrame(const std::string &path);
    Graphic *FindGraphic(const std::string &path);
    name_entry *NewEntry(const std::string &name, int type, int count, void *data);
    name_entry *AddMember(const std::string &frame, const std::string &name, int type, int count,
                          void *data);
    static void FreeMember(name_entry *member);

    // The table of the fake's exports (fake_engine_exports.cpp).
    static EngineApi Exports();
    friend struct FakeExports;

    EngineApi FReplaced;
    // Set while LinesOf takes lines down.
    bool FDry = false;
    std::map<std::string, Answer> FScripts;
    std::map<std::string, Frame> FFrames;
    std::map<std::string, name_entry *> FItems;
    std::map<std::string, Graphic> FGraphics;
    name_entry FRootEntry{};
};
