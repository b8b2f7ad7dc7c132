// "descand" and "tolower": accents and case of the Latin-1 words of a string
// field, in place or on a copy.
#include <cstring>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/typed_vectors.h"
#include "text/field_vector.h"
#include "text/text_normalisation.h"

namespace ril {
namespace {

struct byte_map {
    unsigned char to[256];
};

constexpr byte_map make_accent_map()
{
    byte_map m{};
    for (int c = 0; c < 256; c++) {
        int to = c;
        if (c >= 192 && c <= 198)
            to = 'A';
        else if (c == 199)
            to = 'C';
        else if (c >= 200 && c <= 203)
            to = 'E';
        else if (c >= 204 && c <= 207)
            to = 'I';
        else if (c == 208)
            to = 'D';
        else if (c == 209)
            to = 'N';
        else if (c >= 210 && c <= 214)
            to = 'O';
        else if (c >= 217 && c <= 220)
            to = 'U';
        else if (c == 221)
            to = 'Y';
        else if (c == 222)
            to = 'p';  // thorn crosses case both ways: 222 to "p", 254 to "P"
        else if (c == 223)
            to = 'B';
        else if (c >= 224 && c <= 230)
            to = 'a';
        else if (c == 231)
            to = 'c';
        else if (c >= 232 && c <= 235)
            to = 'e';
        else if (c >= 236 && c <= 239)
            to = 'i';
        else if (c == 240)
            to = 'o';
        else if (c == 241)
            to = 'n';
        else if (c >= 242 && c <= 246)
            to = 'o';
        else if (c >= 249 && c <= 252)
            to = 'u';
        else if (c == 253 || c == 255)
            to = 'y';
        else if (c == 254)
            to = 'P';
        m.to[c] = static_cast<unsigned char>(to);
    }
    return m;
}

constexpr byte_map make_lower_map()
{
    byte_map m{};
    for (int c = 0; c < 256; c++) {
        const bool raised = (c >= 'A' && c <= 'Z') || (c >= 192 && c <= 207) || (c >= 209 && c <= 214) ||
                            (c >= 217 && c <= 222);
        m.to[c] = static_cast<unsigned char>(raised ? c + 32 : c);
    }
    return m;
}

constexpr byte_map accent_map = make_accent_map();
constexpr byte_map lower_map = make_lower_map();

void map_bytes(char *text, const byte_map &m)
{
    for (; *text; text++)
        *text = static_cast<char>(m.to[static_cast<unsigned char>(*text)]);
}

// The strings of f, or of a copy at fout, through change.
int change_field(root_handle root, const char *f, const char *fout, void (*change)(char *))
{
    int type = TYPE_STRING;
    int usage = USAGE_FIELD;
    int count = 0;
    void *data = nullptr;
    int rc = get_entry_data(root, f, &type, &usage, &count, &data);
    if (rc != 0)
        return rc;
    char **items = static_cast<char **>(data);
    if (!fout || std::strcmp(fout, f) == 0) {
        for (int k = 0; k < count; k++)
            if (items[k])
                change(items[k]);
        return 0;
    }
    if ((rc = create_parent_frames(root, fout, USAGE_DATA)) != 0)
        return rc;
    field_vector copy(TYPE_STRING);
    if ((rc = copy.allocate(count)) != 0)
        return rc;
    for (int k = 0; k < count; k++) {
        if (!items[k])
            continue;
        char *text = copy_text(items[k], std::strlen(items[k]));
        if (!text)
            return ERR_NO_MEMORY;
        change(text);
        copy.strings()[k] = text;
    }
    return copy.insert(root, nullptr, fout);
}

}  // namespace

void strip_accents(char *text)
{
    map_bytes(text, accent_map);
}

void to_lower_latin1(char *text)
{
    map_bytes(text, lower_map);
}

int strip_accents_of_field(root_handle root, const char *f, const char *fout)
{
    return change_field(root, f, fout, strip_accents);
}

int lower_case_field(root_handle root, const char *f, const char *fout)
{
    return change_field(root, f, fout, to_lower_latin1);
}

}  // namespace ril
