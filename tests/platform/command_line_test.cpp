#include "platform/hosting/command_line/command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/hosting/command_line/option_values.h"

namespace platform {
namespace {

// A program's options of every kind: flags, two that do not go together, values, one given
// many times.
void declare(CommandLine& line) {
    line.flag("--mute", "no sound");
    line.flag("--unmute", "the sound back");
    line.apart("--mute", "--unmute");
    line.option("--scale", "N", "the size");
    line.option("--keys", "SCRIPT", "the keys");
    line.repeatable_option("--shot", "MS:FILE", "a picture");
}

GivenOptions read(std::vector<std::string_view> args) {
    CommandLine line("prog", "About prog.");
    declare(line);
    return line.read(args);
}

TEST(CommandLine, AValueIsTheNextWordWhateverItIsOrWhatFollowsTheEqualsSign) {
    struct Case {
        std::vector<std::string_view> args;
        std::string_view option;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {{"--scale", "3"}, "--scale", {"3"}},
        {{"--scale=3"}, "--scale", {"3"}},
        {{"--scale", "-3"}, "--scale", {"-3"}},
        {{"--scale=-3"}, "--scale", {"-3"}},
        {{"--keys", "--mute"}, "--keys", {"--mute"}},
        {{"--keys", "-*3"}, "--keys", {"-*3"}},
        {{"--keys", "-"}, "--keys", {"-"}},
        {{"--keys", "--"}, "--keys", {"--"}},
        {{"--keys", ""}, "--keys", {""}},
        {{"--keys=a=b c"}, "--keys", {"a=b c"}},
        {{"--keys", "/x"}, "--keys", {"/x"}},
        {{"--shot", "1:a", "--shot=2:b", "--mute", "--shot", "end:c"}, "--shot", {"1:a", "2:b", "end:c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const GivenOptions given = read(c.args);
        EXPECT_EQ(given.values(c.option), c.values);
        EXPECT_EQ(given.value(c.option), c.values.front());
        EXPECT_FALSE(given.help || given.version);
    }
}

TEST(CommandLine, NothingGivenGivesNothing) {
    const GivenOptions given = read({});
    for (const char* option : {"--mute", "--unmute", "--scale", "--keys", "--shot", "--help", "--version"}) {
        EXPECT_FALSE(given.has(option)) << option;
        EXPECT_FALSE(given.value(option)) << option;
        EXPECT_TRUE(given.values(option).empty()) << option;
    }
    EXPECT_FALSE(given.help || given.version);
}

TEST(CommandLine, EveryProgramTakesHelpAndVersion) {
    EXPECT_TRUE(read({"--help"}).help);
    EXPECT_TRUE(read({"-h"}).help);
    EXPECT_TRUE(read({"--mute", "-h", "--scale", "x"}).help);  // the value is the program's to check
    EXPECT_FALSE(read({"--help"}).version);
    EXPECT_TRUE(read({"--version"}).version);
    EXPECT_TRUE(read({"--mute"}).has("--mute"));
}

TEST(CommandLine, ALineOfAWrongFormIsRefusedNamingItsFirstMistake) {
    struct Case {
        std::vector<std::string_view> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-hx"}, "unknown option '-x'"},
        {{"--sca", "3"}, "unknown option '--sca'"},  // no abbreviation
        {{"--MUTE"}, "unknown option '--MUTE'"},
        {{"--", "--mute"}, "unknown option '--'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"/mute"}, "unexpected argument '/mute'"},  // on Windows too
        {{"--scale", "3", "4"}, "unexpected argument '4'"},
        {{"--mute", "a", "b"}, "unexpected argument 'a'"},
        {{"--bogus", "--help"}, "unknown option '--bogus'"},  // no help for a wrong line
        {{"--help", "stray"}, "unexpected argument 'stray'"},
        {{"--scale"}, "option --scale needs a value"},
        {{"--scale="}, "option --scale needs a value"},
        {{"--mute", "--keys"}, "option --keys needs a value"},
        {{"stray", "--scale"}, "unexpected argument 'stray'"},
        {{"--mute=1"}, "option --mute takes no value"},
        {{"--mute=0"}, "option --mute takes no value"},
        {{"--help=yes"}, "option --help takes no value"},
        {{"--scale", "1", "--scale", "1"}, "option --scale is given twice"},
        {{"--scale=1", "--scale", "2"}, "option --scale is given twice"},
        {{"--keys", "a", "--keys=b"}, "option --keys is given twice"},
        {{"--mute", "--mute"}, "option --mute is given twice"},
        {{"-h", "--help"}, "option --help is given twice"},
        {{"--version", "--version"}, "option --version is given twice"},
        {{"--mute", "--unmute"}, "options --mute and --unmute: give one of them"},
        {{"--unmute", "--mute"}, "options --mute and --unmute: give one of them"},
        {{"--frob\x1b[2J"},
#ifdef _WIN32
         "unknown option '--frob<U+001B>[2J'"},
#else
         "unknown option '--frob\\x1b[2J'"},
#endif
        {{std::string_view("--\xff\x01")},
#ifdef _WIN32
         "unknown option '--<xff><U+0001>'"},
#else
         "unknown option '--\\xff\\x01'"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            read(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const CommandLineError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(CommandLine, TheMessageSaysWhereTheRightFormsAre) {
    EXPECT_EQ(with_help_pointer("prog", "unknown option '-x'"), "unknown option '-x' (see prog --help)");
}

TEST(CommandLine, HelpListsEachOptionWithItsValueAndWhatItDoesNotGoWith) {
    CommandLine line("prog", "About prog.");
    declare(line);
    line.footer("The end.");
    const std::string help = line.help();
    for (const char* part :
         {"About prog.\n", "Usage: prog [OPTIONS]\n", "  --version                 show the version\n",
          "  -h,--help                 show this text\n",
          "  --mute                    no sound; not with --unmute\n",
          "  --unmute                  the sound back; not with --mute\n",
          "  --scale N                 the size\n", "  --shot MS:FILE            a picture\n", "The end."}) {
        EXPECT_NE(help.find(part), std::string::npos) << part << " in:\n" << help;
    }
}

TEST(OptionValues, ABadValueIsRefusedNamingTheOptionTheValueAndTheRightOnes) {
    EXPECT_EQ(whole_number("--scale", "8", 1, 8, "size"), 8);
    EXPECT_EQ(whole_number("--epoch", "-5", -9, 9, "number of seconds"), -5);
    const std::map<std::string, int> fits{{"whole", 1}, {"sharp", 2}};
    EXPECT_EQ(one_of("--fit", "sharp", "fit", fits), 2);
    struct Case {
        void (*check)();
        std::string message;
    };
    const Case cases[] = {
        {[] { whole_number("--scale", "9", 1, 8, "size"); }, "option --scale: bad size '9' (1 to 8)"},
        {[] { whole_number("--scale", "", 1, 8, "size"); }, "option --scale: bad size '' (1 to 8)"},
        {[] { whole_number("--until", "-0", 0, 100, "time", "ms"); },
         "option --until: bad time '-0' (0 to 100 ms)"},
        {[] { whole_number("--until", "1e3", 0, 9999, "time", "ms"); },
         "option --until: bad time '1e3' (0 to 9999 ms)"},
        {[] { whole_number("--volume", "99999999999999999999", 0, 100, "volume"); },
         "option --volume: bad volume '99999999999999999999' (0 to 100)"},
        {[] {
             one_of("--fit", "Sharp", "fit", std::map<std::string, int>{{"whole", 1}, {"sharp", 2}});
         },
         "option --fit: bad fit 'Sharp' (sharp or whole)"},
        {[] {
             one_of("--r", "x", "renderer", std::map<std::string, int>{{"a", 1}, {"b", 2}, {"c", 3}});
         },
         "option --r: bad renderer 'x' (a, b or c)"},
        {[] { refuse_value("--shot", "'a' is not MS:FILE"); }, "option --shot: 'a' is not MS:FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            c.check();
            ADD_FAILURE() << "accepted";
        } catch (const CommandLineError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace platform
