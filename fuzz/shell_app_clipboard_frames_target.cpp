// Clipboard text pasted as a data frame over libril.so, as the grid view's
// Paste and the application's paste button make one. A frame made in full
// is copied, and the copy must paste in full as a frame whose copy is the
// same text: the copy gives a frame back with its names, types and values.
// But for what the text cannot carry (the frame is pasted, not compared): an
// empty string, which a paste reads as the missing code; a string field
// whose texts all read as numbers; a name that reads as a number (a text
// cut at a zero byte may become one).
#include "host/ril_core.h"
#include "protocol/name_space.h"
#include "shell_host.h"
#include "views/clipboard_frames.h"

#include <QStringList>
#include <QString>

#include <cstdlib>
#include <optional>

namespace {

// One engine for the process: starting it for every input would take most
// of the time.
TRILCore &engine()
{
    static TRILCore *core = [] {
        const QString &folder = ril::fuzz::shell_program_folder();  // the application first
        auto *made = new TRILCore();  // lives as long as the fuzzer
        made->Initialize(folder, QString(), QString(), 10);
        return made;
    }();
    return *core;
}

QString copyOf(const QString &path)
{
    const std::optional<FrameMembers> frame = LookUpDataFrame(path);
    if (!frame)
        std::abort();
    return FrameClipboardText(*frame);
}

bool isText(const char *text)
{
    return text && *text && ClassifyCell(QString::fromUtf8(text)) == 3;
}

// Whether the copy of the frame can name and type its fields as they are.
bool textCarriesFrame(const FrameMembers &frame)
{
    QStringList names;
    for (int f = 0; f < frame.count; f++) {
        const name_entry *member = frame.members[f];
        if (!isText(member->name) || names.contains(QString::fromUtf8(member->name)))
            return false;
        names.append(QString::fromUtf8(member->name));
        if (member->type != TYPE_STRING)
            continue;
        const auto *texts = static_cast<char *const *>(member->data);
        bool text = false;
        for (int r = 0; r < member->count; r++) {
            if (!texts[r] || !*texts[r])
                return false;
            text = text || isText(texts[r]);
        }
        if (!text)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    engine();
    const QString pasted = QStringLiteral("/pasted"), again = QStringLiteral("/again");
    RemoveIfExists(pasted, LineRun::Captured);
    RemoveIfExists(again, LineRun::Captured);
    // Both pastes refuse an empty clipboard before they read it.
    if (text.isEmpty() || !PasteFrameText(pasted, text, u"-10000"))
        return 0;
    const std::optional<FrameMembers> frame = LookUpDataFrame(pasted);
    if (!frame)
        std::abort();
    if (!textCarriesFrame(*frame))
        return 0;
    const QString copy = FrameClipboardText(*frame);
    if (!PasteFrameText(again, copy, u"-10000") || copyOf(again) != copy)
        std::abort();
    return 0;
}
