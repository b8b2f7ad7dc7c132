// The Finnish hyphenation patterns, in the order they are tried. Letters are
// Latin-1 bytes: "\xe4" is a with diaeresis, "\xf6" o with diaeresis (a
// UTF-8 letter is two bytes and would never match). A hex escape runs on
// over hex digits, so an escape before a letter a-f or a digit closes its
// string literal first.
#include "text/text_normalisation.h"

namespace ril {
namespace {

// Entries 1-116: a break before each consonant-vowel pair; b and f only
// before the vowels without diaeresis.
constexpr char consonants[] = "bdfghjklmnprstv";
constexpr char vowels[] = "aeiouy\xe4\xf6";
constexpr int plain_vowels = 6;

// Entries 117-355, as they stand.
const char *const listed_patterns[] = {
    "1xy", "1st2r", "\xe4" "2y", "y1a2", "y1o2", "o1y", "\xf6" "2y", "u1y2", "y1u2", "\xf6" "1a2",
    "\xf6" "1o2", "\xe4" "1a2", "\xe4" "1o2", "\xe4" "1u2", "\xf6" "1u2", "a1\xe4", "a1\xf6", "o1\xe4",
    "o1\xf6", "u1\xe4" "2", "u1\xf6" "2", "\xe4" "2\xe4", "\xf6" "2\xf6", "\xe4" "2\xf6", "\xf6" "2\xe4",
    "aa1i2", "aa1e2", "aa1o2", "aa1u2", "ee1a2", "ee1i2", "ee1u2", "ee1y2", "ii1a2", "ii1e2", "ii1o2",
    "ii1\xe4", "oe1a", "uu1a2", "uu1e2", "uu1o2", "uu1i2", "e1aa", "i1aa", "o1aa", "u1aa", "u1ee", "a1uu",
    "i1uu", "e1uu", "o1uu", "\xe4\xe4" "1i", "\xe4\xe4" "1e", "\xe4\xe4" "1y", "i1\xe4\xe4", "e1\xe4\xe4",
    "y1\xe4\xe4", "i1\xf6\xf6", "i1eu", "a1ei", "a1oi", "e1ai", "i1au", "y1ei", "ai1a", "ai1e", "ai1o",
    "ai1u", "au1a", "au1e", "eu1a", "ie1a", "ie1o", "ie1y", "io1a2", "io1e2", "iu1a", "iu1e", "iu1o", "oi1a",
    "oi1e", "oi1o", "oi1u", "o1ui", "ou1e", "ou1o", "ue1a", "ui1e", "uo1a", "uo1u", "e1\xf6" "2",
    "\xf6" "1e2", ".\xe4" "2", "yli1o2p", "ali1a2v", "1sp2li", "alous1", "keus1", "rtaus1", "2s1ohje",
    "2s1a1si1a", "1a1si1an", "1a1si1at", "1a1si1oi", "r2as", "l2as", "2s1o2pisk", "2n1o2pet", "2s1a2loi",
    "2n1o2pist", "2s1o2pist", "2s1o2sa", "2n1o2sa", "alkei2s1", "2s1i2dea.", "2s1i2dean", "2s1e2sity",
    "2n1e2dus", "2s1ajatu", "2s1ase", "2s1apu", "2s1y2rit", ".ydi2n1", ".suu2r1a2", "2s1yh1ti", "2n1ot1to",
    "2n1o1ton", "2n1an1to", "2n1an1no", "2n1a1jan", "2n1ai1ka", "2n1o1mai", "2n1y1lit", "2s1a1len",
    "2n1a1len", "1a1si1a1ka2s1", "ulo2s1", "2n1a2jo", "2s1a2jo", "b2l", "1b2lo", "bib1li", "b2r", "1b2ri",
    "1b2ro", "1b2ru", "d2r", "1d2ra", "f2l", "1f2la", "f2r", "1f2ra", "1f2re", "g2l", "1g2lo", "g2r", "1g2ra",
    "k2l", "1k2ra", "1k2re", "1k2ri", "1k2v", "1k2va", "p2l", "p2r", "1p2ro", "c2l", "q2v", "1q2vi", "sc2h",
    "ts2h", "ch2r", "ch2i", "sp2u", "1me1an", "1ri1en", "1ki1en", "1hu1a", "1hu1e", "1hy1e", "1ji1a", "1ji1e",
    "1jo1a", "1ju1a", "1ke1a", "1ke1\xe4", "1ki1o", "1ki1\xe4", "1ko1e", "1ku1a", "1ku1e", "1li1a",
    "1li1\xe4", "1lu1a", "1lu1e", "1l\xe4" "1a", "1mi1a", "1mi1o", "1ni1a", "1no1a", "1pe1a", "1pi1a",
    "1po1a", "1pu1a", "1pu1e", "1ri1a", "1ri1e", "1ri1o", "1ri1\xe4", "1ri1\xf6", "1se1\xe4", "1si1a",
    "1si1e", "1si1o", "1si1\xe4", "1sy1\xe4", "1ta1e", "1ti1a", "1ti1e", "1to1a", "1tu1a", "1ty1e",
    "1ty1\xe4", "1t\xe4" "1e", "1ve1\xe4", "1vi1a", "1vi1e", "1vi1\xe4", "1vy1e", "1tys1a", "hy1per1a",
    "hy1per1e", "hy1per1i", "hy1per1o", "hy1per1u", "hy1per1y", "hy1per1\xe4", "pe1rus1a", "va1paa1e",
};

std::vector<std::string> make_patterns()
{
    std::vector<std::string> table;
    table.reserve(hyphenation_pattern_count);
    for (const char *c = consonants; *c; c++) {
        const int vowel_count = *c == 'b' || *c == 'f' ? plain_vowels : static_cast<int>(sizeof vowels - 1);
        for (int v = 0; v < vowel_count; v++)
            table.push_back(std::string{'1', *c, vowels[v]});
    }
    for (const char *p : listed_patterns)
        table.emplace_back(p);
    return table;
}

}  // namespace

const std::vector<std::string> &hyphenation_patterns()
{
    static const std::vector<std::string> table = make_patterns();
    return table;
}

}  // namespace ril
