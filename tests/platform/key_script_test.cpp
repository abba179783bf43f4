/*
 * Holds the key script parser to tables of scripts and the timed key presses they must give, and
 * the token writer to what the parser reads back. Scripts that must parse are compared as whole
 * lists of ScriptedKey. Bad ones must raise a KeyScriptError that names the token at fault, while
 * check_key_script hands the same kind of failure back as a value. The last test throws generated
 * byte mixes at the parser and takes either outcome, so long as accepted keys have sane times and
 * counts.
 */
#include "platform/hosting/replay/key_script.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace platform {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in ScriptedKey's own
// namespace; inside the unnamed one below it would not be found and failures would print raw
// bytes. The int makes the code print as a number, not as a character.
void PrintTo(const ScriptedKey& p, std::ostream* os) {
    *os << "{" << p.at_ms << " ms, " << int{p.key.code} << (p.key.extended ? " extended" : "") << " x"
        << p.presses << "}";
}

namespace {

using Press = ScriptedKey;

// For scripts that must parse: a KeyScriptError from a bad one escapes and fails the calling test.
std::vector<Press> presses_of(std::string_view script) { return parse_key_script(script).keys; }

TEST(KeyScript, EachKeyNameGivesItsCodes) {
    struct Case {
        std::string_view token;
        std::uint8_t code;
        bool extended;
    };
    // Each token alone gives one press at 0 ms. The extended flag matters as much as the code:
    // "up" and "H" are both 72, "down" and "P" both 80. A lone "@", "+" or "*" is a key, not a
    // time or a count, and "code:072" is decimal 72, not octal.
    const Case cases[] = {
        {"enter", 13, false},    {"esc", 27, false},     {"space", 32, false},     {"tab", 9, false},
        {"backspace", 8, false}, {"up", 72, true},       {"down", 80, true},       {"left", 75, true},
        {"right", 77, true},     {"home", 71, true},     {"end", 79, true},        {"pgup", 73, true},
        {"pgdn", 81, true},      {"ins", 82, true},      {"del", 83, true},        {"f1", 59, true},
        {"f2", 60, true},        {"f5", 63, true},       {"f9", 67, true},         {"f10", 68, true},
        {"f11", 133, true},      {"f12", 134, true},     {"d", 'd', false},        {"p", 'p', false},
        {"H", 'H', false},       {"P", 'P', false},      {"0", '0', false},        {"~", '~', false},
        {"!", '!', false},       {"@", '@', false},      {"+", '+', false},        {"*", '*', false},
        {"code:0", 0, false},    {"code:35", 35, false}, {"code:255", 255, false}, {"code:072", 72, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(presses_of(c.token), (std::vector<Press>{{0, {c.extended, c.code}, 1}})) << c.token;
    }
}

TEST(KeyScript, TimesAndRepeats) {
    struct Case {
        std::string_view script;
        std::vector<Press> presses;
    };
    // "@" sets the time outright and "+" adds to the time reached so far, across line ends too.
    // Keys come back ordered by time, not by place in the script: in "@1000 +5 a @20 b", a lands
    // at 1005 and b at 20, so b is first. In "**2" the first star is the key and the second starts
    // the count. A "#" cuts off the rest of its line even in the middle of a token, so "d#e" is
    // just d.
    const Case cases[] = {
        {"", {}},
        {"  \n\t  ", {}},
        {"a b", {{0, plain_key('a'), 1}, {0, plain_key('b'), 1}}},
        {"@100 enter", {{100, plain_key(13), 1}}},
        {"+50 a +25 b", {{50, plain_key('a'), 1}, {75, plain_key('b'), 1}}},
        {"@1000 +5 a @20 b", {{20, plain_key('b'), 1}, {1005, plain_key('a'), 1}}},
        {"down*3 a*1", {{0, extended_key(80), 3}, {0, plain_key('a'), 1}}},
        {"**2 code:64*4", {{0, plain_key('*'), 2}, {0, plain_key('@'), 4}}},
        {"code:0*2", {{0, plain_key(0), 2}}},
        {"@0 x @0 y", {{0, plain_key('x'), 1}, {0, plain_key('y'), 1}}},
        {"a # b c\n+10 d#e\n#\ne",
         {{0, plain_key('a'), 1}, {10, plain_key('d'), 1}, {10, plain_key('e'), 1}}},
        {"a\r\nb", {{0, plain_key('a'), 1}, {0, plain_key('b'), 1}}},
        {"@1000000000000 a", {{1'000'000'000'000, plain_key('a'), 1}}},
        // One key again at the same time is one entry more presses, so that a script's memory
        // follows its keys and not its length; any other key or time between keeps them apart.
        {"a a*3 a", {{0, plain_key('a'), 5}}},
        {"a\n\na", {{0, plain_key('a'), 2}}},
        {"a b a", {{0, plain_key('a'), 1}, {0, plain_key('b'), 1}, {0, plain_key('a'), 1}}},
        {"a +1 a", {{0, plain_key('a'), 1}, {1, plain_key('a'), 1}}},
        {"up code:0 code:72", {{0, extended_key(72), 1}, {0, plain_key(0), 1}, {0, plain_key(72), 1}}},
        // The mark an editor may put first is no key; anywhere else its bytes are a token.
        {"\xEF\xBB\xBF@5 a", {{5, plain_key('a'), 1}}},
        // The most presses a script may hold, in one token or many.
        {"a*1000000", {{0, plain_key('a'), 1'000'000}}},
        {"a*999999 +1 b", {{0, plain_key('a'), 999'999}, {1, plain_key('b'), 1}}},
    };
    for (const Case& c : cases) EXPECT_EQ(presses_of(c.script), c.presses) << c.script;
}

TEST(KeyScript, TheEpochIsWhatTheScriptSaysOrNone) {
    // Tests whether there is an epoch at all, not whether it is zero.
    EXPECT_FALSE(parse_key_script("a @10 b").epoch_seconds);
    EXPECT_EQ(parse_key_script("epoch:1766500000 enter").epoch_seconds, 1766500000);
    EXPECT_EQ(parse_key_script("# recorded\nepoch:-86400\n@5 a").epoch_seconds, -86400);
    // The epoch leaves the script's clock alone: a is due at 5 ms whatever the epoch says.
    EXPECT_EQ(presses_of("epoch:12 @5 a"), (std::vector<Press>{{5, plain_key('a'), 1}}));
}

TEST(KeyScript, EachKeyIsWrittenAsATokenThatReadsBackAsIt) {
    struct Case {
        ScriptedKey key;
        std::string_view token;
    };
    // Printable characters stand for themselves, apart from "@", "+" and "#", which are written by
    // number; 127 and 200 are written that way too. An extended key with no name, such as 99,
    // becomes its two raw codes, and the pair is written out once per press: "code:0*2 code:99*2"
    // would read back as 0 0 99 99 instead of 0 99 0 99.
    const Case cases[] = {
        {{0, plain_key(13), 1}, "enter"},
        {{0, plain_key(27), 1}, "esc"},
        {{0, plain_key(32), 1}, "space"},
        {{0, plain_key('d'), 3}, "d*3"},
        {{0, plain_key('~'), 1}, "~"},
        {{0, plain_key('@'), 1}, "code:64"},
        {{0, plain_key('+'), 2}, "code:43*2"},
        {{0, plain_key('*'), 1}, "*"},
        {{0, plain_key('#'), 1}, "code:35"},
        {{0, plain_key(0), 1}, "code:0"},
        {{0, plain_key(127), 1}, "code:127"},
        {{0, plain_key(200), 4}, "code:200*4"},
        {{0, extended_key(72), 2}, "up*2"},
        {{0, extended_key(134), 1}, "f12"},
        {{0, extended_key(99), 2}, "code:0 code:99 code:0 code:99"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_script_token(c.key), c.token);
        if (c.key.key.code == 99) continue;  // a pair of raw codes, not the extended key
        EXPECT_EQ(presses_of(c.token), (std::vector<Press>{c.key})) << c.token;
    }
}

TEST(KeyScript, ABadTokenIsNamedWithItsLine) {
    struct Case {
        // Owns its text, since some rows are built at run time and a view of them would dangle.
        std::string script;
        std::string named;
    };
    // Each "named" text need only occur somewhere in the message, so many rows leave out the line.
    // Names are case-sensitive, which is why "Enter" fails. The time bound holds for sums as well:
    // 999999999999 + 2 is one past the largest time allowed, and the blame falls on "+2", not on
    // the token before it.
    const Case cases[] = {
        {"enterr", "'enterr' (line 1)"},
        {"a\n\nEnter", "'Enter' (line 3)"},
        {"f13", "'f13'"},
        {"code:256", "'code:256'"},
        {"code:-1", "'code:-1'"},
        {"code:", "'code:'"},
        {"code:1x", "'code:1x'"},
        {"@x", "'@x'"},
        {"@-5", "'@-5'"},
        {"+1.5", "'+1.5'"},
        {"@*4", "'@*4'"},
        {"@1000000000001", "'@1000000000001'"},
        {"@999999999999 +2", "'+2'"},
        {"a*0", "'a*0'"},
        {"a*x", "'a*x'"},
        {"a*", "'a*'"},
        {"up*-1", "'up*-1'"},
        {"ab", "'ab'"},
        {"@-0", "'@-0'"},
    // Bytes no terminal should get raw are shown escaped; a long token is cut.
#ifdef _WIN32  // there a backslash parts a path's folders, and is shown as it is
        {"\x01", "'<U+0001>' (line 1)"},
        {"\xdd", "'<xdd>' (line 1)"},
        {std::string("a\0b", 3), "'a<U+0000>b' (line 1)"},
        {"back\\slash", "'back\\slash'"},
#else
        {"\x01", "'\\x01' (line 1)"},
        {"\xdd", "'\\xdd' (line 1)"},
        {std::string("a\0b", 3), "'a\\x00b' (line 1)"},
        {"back\\slash", "'back\\x5cslash'"},
#endif
        {"\n\n" + std::string(100'000, 'x'), "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' (line 3)"},
        {"epoch:", "'epoch:'"},
        {"epoch:1.5", "'epoch:1.5'"},
        {"epoch:1000000000000000001", "'epoch:1000000000000000001'"},
        {"epoch:1\nepoch:1", "second epoch in key script token 'epoch:1' (line 2)"},
        {"speed:2", "'speed:2' (line 1)"},
#ifdef _WIN32
        {"a \xEF\xBB\xBF", "'<U+FEFF>' (line 1)"},
#else
        {"a \xEF\xBB\xBF", "'\\xef\\xbb\\xbf' (line 1)"},
#endif
        {"a*1000001", "bad repeat count in key script token 'a*1000001' (line 1)"},
        {"a*1000000\nb",
         "more than 1000000 key presses (the most a script may hold) by key script token 'b' (line 2)"},
        {"@5400\n" +
             [] {
                 std::string flood;
                 for (int i = 0; i < 64; ++i) flood += "x*999999 +1\n";
                 return flood;
             }(),
         "more than 1000000 key presses (the most a script may hold) by key script token 'x*999999' (line "
         "3)"},
    };
    for (const Case& c : cases) {
        // A script wrongly accepted is noted without leaving the loop, so the remaining rows still
        // run.
        try {
            parse_key_script(c.script);
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const KeyScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos)
                << c.script << " gave: " << error.what();
        }
    }
}

// The bytes of a literal, its NULs included.
template <std::size_t size>
std::string bytes(const char (&literal)[size]) {
    // The array size counts the closing NUL the compiler adds, so one is taken off. Building the
    // string from the pointer alone would stop at the first NUL inside.
    return std::string(literal, size - 1);
}

// A script saved as UTF-16 with its byte-order mark, as PowerShell 5's `>` writes one, in
// either byte order, CRLF line ends and a character past the first 65536 in a comment.
TEST(KeyScript, AUtf16ScriptIsReadAsTheTextItIs) {
    // The literals are split before "5" and "2" because a digit right after \0 would join it as
    // one octal escape. The comment's character is the pair D83D DE00, which is U+1F600.
    const std::string little = bytes(
        "\xFF\xFE#\0 \0=\xD8\x00\xDE\r\0\n\0@\0"
        "5\0 \0e\0n\0t\0e\0r\0\r\0\n\0+\0"
        "2\0 \0u\0p\0");
    // Here the last byte is the "p" itself; a NUL kept after it would leave an odd byte, which is
    // refused.
    const std::string big = bytes(
        "\xFE\xFF\0@\0"
        "5\0 \0e\0n\0t\0e\0r\0\n\0+\0"
        "2\0 \0u\0p");
    // Both scripts press enter at 5 ms and up 2 ms later, at 7.
    const std::vector<Press> expected = {{5, plain_key(13), 1}, {7, extended_key(72), 1}};
    EXPECT_EQ(presses_of(little), expected);
    EXPECT_EQ(presses_of(big), expected);
    struct Case {
        std::string script, said;
    };
    // Bytes are counted from 1 with the byte-order mark included, so the first character starts at
    // byte 3. A lone half is reported at its own first byte. Lengths are given by hand because the
    // texts hold NULs, and "a" is split from \xFE because it would be read as another hex digit.
    const Case broken[] = {
        {std::string("\xFF\xFE"
                     "a\0b",
                     5),
         "byte 5 is not part of a whole UTF-16 character"},  // an odd byte left
        {std::string("\xFF\xFE"
                     "a\0\x00\xDC",
                     6),
         "byte 5 is not part of a whole UTF-16 character"},  // a low half alone
        {std::string("\xFF\xFE"
                     "a\0\x00\xD8",
                     6),
         "byte 5 is not part of a whole UTF-16 character"},  // a high half at the end
        {std::string("\xFE\xFF\xD8\x00\0a", 6),
         "byte 3 is not part of a whole UTF-16 character"},  // a high half, then no low
    };
    for (const Case& c : broken) {
        const CheckedKeyScript checked = check_key_script(c.script);
        // Stops here when there is no error, since the next line dereferences it.
        ASSERT_TRUE(checked.error) << c.said;
        EXPECT_EQ(*checked.error, "the file is UTF-16 by its byte-order mark, but its " + c.said);
    }
}

TEST(KeyScript, AnyBytesParseOrAreRefusedNeverWorse) {
    // The fixed seed, with plain remainders in place of library distributions, gives the same
    // scripts on every run, so a failure can be repeated.
    std::mt19937 random(20240229);
    // Fragments of real syntax get past the first character checks more often than raw bytes
    // would; the row of nines is too large for 64 bits.
    const std::string_view pieces[] = {
        "@", "+", "*",  "#",  ":",  "code", "up", "a",    "9", "99999999999999999999",
        "-", " ", "\n", "\t", "\0", "\xdd", "f1", "enter"};
    for (int round = 0; round < 5000; ++round) {
        std::string script;
        const auto length = random() % 12;
        for (unsigned i = 0; i < length; ++i) {
            if (random() % 4 == 0) {
                script += static_cast<char>(random() % 256);
            } else {
                script += pieces[random() % std::size(pieces)];
            }
        }
        try {
            // Only KeyScriptError counts as a refusal; any other exception escapes and fails the
            // test.
            for (const ScriptedKey& key : parse_key_script(script).keys) {
                ASSERT_GE(key.at_ms, 0) << script;
                ASSERT_GE(key.presses, 1) << script;
            }
        } catch (const KeyScriptError&) {
        }
    }
}

}  // namespace
}  // namespace platform
