// Messages on Windows show a path as typed, and mark what they do not show raw in a form no
// Windows name can hold.
#include <gtest/gtest.h>

#include <string>

#include "platform/hosting/files/quoted.h"

namespace platform {
namespace {

TEST(QuotedOnWindows, APathShowsAsTypedAndOnlyWhatIsNotTextIsMarked) {
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {"C:\\Users\\J\xC3\xBCrgen\\Meine Spiele\\\xC3\xA4.txt",
         "'C:\\Users\\J\xC3\xBCrgen\\Meine Spiele\\\xC3\xA4.txt'"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\\\xF0\x9F\x98\x80.png",
         "'\xE6\x97\xA5\xE6\x9C\xAC\\\xF0\x9F\x98\x80.png'"},
        {"C:\\Spiele\\\xE4.txt", "'C:\\Spiele\\<xe4>.txt'"},  // Latin-1, not UTF-8
        {"\xC3", "'<xc3>'"},                                  // cut short
        {"\xC0\xAF", "'<xc0><xaf>'"},                         // overlong
        {"\xED\xA0\x80", "'<xed><xa0><x80>'"},                // a surrogate
        {"\xF4\x90\x80\x80", "'<xf4><x90><x80><x80>'"},       // past U+10FFFF
        {"a<b", "'a<x3c>b'"},                                 // never read as a mark
        {"tab\there", "'tab<U+0009>here'"},
        {std::string("a\0b", 3), "'a<U+0000>b'"},
        {"\xC2\x85", "'<U+0085>'"},                    // a C1 control
        {"txt.\xE2\x80\xAEgnp", "'txt.<U+202E>gnp'"},  // turns what follows around
        {"\xEF\xBB\xBF", "'<U+FEFF>'"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::in_quotes(c.text), c.shown) << c.text;
}

TEST(QuotedOnWindows, ALongTokenIsCutBetweenCharacters) {
    EXPECT_EQ(platform::in_quotes("\xC3\xA4\xC3\xA4\xC3\xA4", 3), "'\xC3\xA4\xC3\xA4...'");
    EXPECT_EQ(platform::in_quotes("\xC3\xA4\xC3\xA4", 3), "'\xC3\xA4\xC3\xA4'");
    EXPECT_EQ(platform::in_quotes("abcdef", 3), "'abc...'");
}

}  // namespace
}  // namespace platform
