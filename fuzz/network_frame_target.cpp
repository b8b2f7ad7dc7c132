// Stored networks: a frame "net" built member by member from the input, as
// a user may leave any entries under a name, then read back as a network
// by fbp and inputsearch. A frame that loads must store again as the same
// network: its counts, types, first-layer connection and every weight bit.
//
// Input: byte 0 the frame's usage, byte 1 the member count, then per member
// five bytes (name, kind, usage, length low and high) and its values, four
// bytes each, little-endian (zeros once the input ends).
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_host.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "methods/networks/network_frames.h"

namespace {

using namespace ril;

// The input read byte by byte, zeros past its end.
struct input_bytes {
    const uint8_t *data;
    size_t size;
    size_t pos = 0;

    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    uint32_t word()
    {
        uint32_t w = 0;
        for (int k = 0; k < 4; k++)
            w |= static_cast<uint32_t>(byte()) << (8 * k);
        return w;
    }
};

constexpr int frame_usages[] = {USAGE_VDATA, USAGE_VDATA, USAGE_DATA, USAGE_CLDATA};
constexpr int field_usages[] = {USAGE_FIELD, USAGE_FIELD, USAGE_FIELD, USAGE_DATA};
const char *const member_names[] = {"Neurons", "Types", "Connections", "Weights0",
                                    "Weights1", "Weights2", "Weights3", "Extra"};
constexpr int max_members = 12;
constexpr int max_length = 1024;

// One member: an int or float field of the input's words, a string field of
// null strings, or an empty data frame.
void add_member(root_handle root, input_bytes &in)
{
    const std::string name = member_names[in.byte() % 8];
    const int kind = in.byte() % 4;
    const int usage = field_usages[in.byte() % 4];
    const int low = in.byte();
    const int length = (low | in.byte() << 8) % (max_length + 1);
    if (kind == 3) {
        create_frame_path(root, ("net." + name).c_str(), USAGE_DATA);
        return;
    }
    if (kind == 2) {
        insert_zeroed_field(root, "net", name.c_str(), TYPE_STRING, length);
        return;
    }
    void *block = nullptr;
    const int type = kind == 0 ? TYPE_INT : TYPE_FLOAT;
    if (alloc_typed_vector(type, length, &block) != 0)
        return;
    for (int k = 0; k < length; k++) {
        const uint32_t w = in.word();
        std::memcpy(static_cast<char *>(block) + 4 * k, &w, 4);
    }
    insert_field(root, "net", name.c_str(), type, usage, length, block);
}

const name_entry *member(root_handle root, const char *frame, const char *name)
{
    name_entry *e = nullptr;
    return find_entry(root, (std::string(frame) + "." + name).c_str(), &e) == 0 ? e : nullptr;
}

bool same_values(const name_entry *a, const name_entry *b)
{
    return a && b && a->type == b->type && a->count == b->count &&
           (a->count == 0 || std::memcmp(a->data, b->data, static_cast<size_t>(a->count) * 4) == 0);
}

// A network that loads stores again as what the frame holds.
void check_round_trip(root_handle root)
{
    mlp_network network;
    if (load_network(root, network, "net") != 0)
        return;
    if (store_network(root, network, "copy") != 0)
        std::abort();
    name_entry *frame = nullptr;
    find_entry(root, "net", &frame);
    name_entry *const *members = static_cast<name_entry *const *>(frame->data);
    const name_entry *connections = member(root, "copy", "Connections");
    if (!same_values(members[0], member(root, "copy", "Neurons")) ||
        !same_values(members[1], member(root, "copy", "Types")) || !connections ||
        (static_cast<const int32_t *>(members[2]->data)[0] != 0) !=
            (static_cast<const int32_t *>(connections->data)[0] != 0))
        std::abort();
    for (size_t i = 0; i < network.size(); i++)
        if (!same_values(members[3 + i], member(root, "copy", ("Weights" + std::to_string(i)).c_str())))
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril::fuzz;
    enter_scratch_folder();
    engine_session engine;
    const root_handle root = engine.host();
    input_bytes in{data, size};
    if (create_frame_path(root, "net", frame_usages[in.byte() % 4]) != 0)
        std::abort();
    const int members = in.byte() % (max_members + 1);
    for (int m = 0; m < members; m++)
        add_member(root, in);
    scratch_free_all(&command_scratch, nullptr);  // blocks an insertion refused

    check_round_trip(root);
    engine.run("setdata -f x.a -vals 0=0.5 1=-1 2=3; -len 3 -t float");
    engine.run("setdata -f x.b -vals 0=2 1=0.25 2=-0.5; -len 3 -t float");
    engine.run("fbp -d x -dout out -nin net");
    engine.run("fbp -d x -dout first -nin net -layer 0");
    engine.run("inputsearch -n net -d x -dout found -p 2 -it 3");
    return 0;
}
