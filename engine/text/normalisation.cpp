// "descand" and "tolower": accents and case of the words of a string field,
// in place or on a copy. A word that is well-formed UTF-8 beyond ASCII is
// changed character by character and stays UTF-8; any other word byte by
// byte as Latin-1 (with the letters of the Windows code page).
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/platform/utf8_text.h"
#include "text/field_vector.h"
#include "text/text_normalisation.h"

namespace ril {
namespace {

// The plain form of each Latin-1 code (null: the code stays). Thorn crosses
// case both ways: 222 to "p", 254 to "P". The letters of the Windows code
// page in 128-159 apply to single-byte text only.
struct plain_table {
    const char *to[256];
};

constexpr plain_table make_plain_table()
{
    plain_table t{};
    constexpr const char *high[64] = {
        "A", "A", "A", "A", "A", "A", "A", "C", "E", "E", "E", "E", "I", "I", "I", "I",             // 192-207
        "D", "N", "O", "O", "O", "O", "O", nullptr, "O", "U", "U", "U", "U", "Y", "p", "ss",   // 208-223
        "a", "a", "a", "a", "a", "a", "a", "c", "e", "e", "e", "e", "i", "i", "i", "i",             // 224-239
        "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "P", "y",    // 240-255
    };
    for (int c = 0; c < 64; c++)
        t.to[192 + c] = high[c];
    t.to[138] = "S";
    t.to[140] = "OE";
    t.to[142] = "Z";
    t.to[154] = "s";
    t.to[156] = "oe";
    t.to[158] = "z";
    t.to[159] = "Y";
    return t;
}

constexpr plain_table latin1_plain = make_plain_table();

// The plain letters of U+0100 to U+017F, one each, but for the ligatures
// U+0132, U+0133, U+0152 and U+0153 (IJ, ij, OE, oe).
constexpr char extended_plain[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi__JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo__RrRrRrSsSsSsSsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";
static_assert(sizeof extended_plain == 0x80 + 1);

struct byte_map {
    unsigned char to[256];
};

// A-Z, and 192-222 raised by 32 but for the multiplication sign (215);
// the sharp s (223) has no capital. In single-byte text also the code
// page's capitals in 128-159.
constexpr byte_map make_lower_map()
{
    byte_map m{};
    for (int c = 0; c < 256; c++) {
        const bool raised = (c >= 'A' && c <= 'Z') || (c >= 192 && c <= 222 && c != 215);
        m.to[c] = static_cast<unsigned char>(raised ? c + 32 : c);
    }
    m.to[138] = 154;
    m.to[140] = 156;
    m.to[142] = 158;
    m.to[159] = 255;
    return m;
}

constexpr byte_map lower_map = make_lower_map();

// The characters of UTF-8 text one by one, as code points and their bytes.
template <class F>
void for_each_code(const char *text, F on_code)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    while (*p) {
        char32_t code = 0;
        int n = utf8_decode(p, 4, &code);
        if (n == 0) {  // not reached for text checked as UTF-8
            n = 1;
            code = *p;
        }
        on_code(code, reinterpret_cast<const char *>(p), static_cast<std::size_t>(n));
        p += n;
    }
}

std::string plain_utf8(const char *text)
{
    std::string out;
    for_each_code(text, [&](char32_t code, const char *bytes, std::size_t n) {
        if (code >= 0xC0 && code < 0x100 && latin1_plain.to[code]) {
            out += latin1_plain.to[code];
        } else if (code >= 0x100 && code < 0x180) {
            if (code == 0x132 || code == 0x133 || code == 0x152 || code == 0x153)
                out += code == 0x132 ? "IJ" : code == 0x133 ? "ij" : code == 0x152 ? "OE" : "oe";
            else
                out.push_back(extended_plain[code - 0x100]);
        } else if (code < 0x300 || code > 0x36F) {  // combining accents are dropped
            out.append(bytes, n);
        }
    });
    return out;
}

char32_t lower_code(char32_t code)
{
    if (code < 0x100)
        return code < 0x80 || code >= 0xC0 ? lower_map.to[code] : code;
    if (code == 0x130)
        return 'i';
    if (code == 0x178)
        return 0xFF;
    const bool even_upper = (code >= 0x100 && code <= 0x137) || (code >= 0x14A && code <= 0x177);
    const bool odd_upper = (code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E);
    if ((even_upper && code % 2 == 0) || (odd_upper && code % 2 == 1))
        return code + 1;
    return code;
}

std::string lower_utf8(const char *text)
{
    std::string out;
    for_each_code(text, [&](char32_t code, const char *bytes, std::size_t n) {
        const char32_t lower = lower_code(code);
        if (lower == code)
            out.append(bytes, n);
        else
            utf8_append(out, lower);
    });
    return out;
}

// The strings of f, or of a copy at fout, through change. An item changed
// in place keeps its block when the new text fits.
int change_field(root_handle root, const char *f, const char *fout, std::string (*change)(const char *))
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
        for (int k = 0; k < count; k++) {
            if (!items[k])
                continue;
            const std::string text = change(items[k]);
            if (text.size() <= std::strlen(items[k])) {
                std::memcpy(items[k], text.c_str(), text.size() + 1);
                continue;
            }
            char *copy = copy_text(text.data(), text.size());
            if (!copy)
                return ERR_NO_MEMORY;
            std::free(items[k]);
            items[k] = copy;
        }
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
        const std::string text = change(items[k]);
        char *changed = copy_text(text.data(), text.size());
        if (!changed)
            return ERR_NO_MEMORY;
        copy.strings()[k] = changed;
    }
    return copy.insert(root, nullptr, fout);
}

}  // namespace

std::string strip_accents(const char *text)
{
    if (is_utf8_beyond_ascii(text))
        return plain_utf8(text);
    std::string out;
    for (const char *p = text; *p; p++) {
        const char *plain = latin1_plain.to[static_cast<unsigned char>(*p)];
        if (plain)
            out += plain;
        else
            out.push_back(*p);
    }
    return out;
}

std::string to_lower(const char *text)
{
    if (is_utf8_beyond_ascii(text))
        return lower_utf8(text);
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(lower_map.to[static_cast<unsigned char>(c)]);
    return out;
}

int strip_accents_of_field(root_handle root, const char *f, const char *fout)
{
    return change_field(root, f, fout, strip_accents);
}

int lower_case_field(root_handle root, const char *f, const char *fout)
{
    return change_field(root, f, fout, to_lower);
}

}  // namespace ril
