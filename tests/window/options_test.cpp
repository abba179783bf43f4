/*
 * Checks the command line from raw arguments to their effect. parse_options gives either Options,
 * where a setting stays empty unless the line sets it, or an EarlyExit with a text and a status: 0
 * for help and version, 2 for a bad line. with_options lays Options over the saved Settings, and
 * end_early writes an EarlyExit out and turns a failed write into status 2. Some lines also go
 * through the simulator's parser, to hold both programs to one wording.
 */
#include "window/program/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "sim/error.h"
#include "sim/options.h"
#include "window/settings/settings.h"

namespace window {
namespace {

// Puts the program's name in front, as main's argv has it. The vector is a copy, so the insertion
// leaves the caller's table row alone. No null follows the last argument, so the parser has to go
// by the count.
ParsedCommandLine parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "quorbinex");
    return parse_options(static_cast<int>(arguments.size()), arguments.data());
}

// The fields are optionals, so EXPECT_FALSE asks whether a value is absent, not whether it is
// false. The two differ: --window gives a fullscreen that is present and false, which overrides
// the saved one.
TEST(Options, NoneGivenLeavesEverySettingAsSaved) {
    const auto parsed = parse({});
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    const Options& options = std::get<Options>(parsed);
    EXPECT_FALSE(options.fullscreen);
    EXPECT_FALSE(options.scale);
    EXPECT_FALSE(options.fit);
    EXPECT_FALSE(options.renderer);
    EXPECT_FALSE(options.mute);
    EXPECT_FALSE(options.volume);
    EXPECT_FALSE(options.freeze_when_away);
}

TEST(Options, EachOptionSetsItsSetting) {
    const auto parsed =
        parse({"--fullscreen", "--scale", "3", "--fit", "whole", "--mute", "--volume=40", "--no-freeze"});
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    const Options& options = std::get<Options>(parsed);
    // Comparing an optional with a value also fails when it is empty, so each line here proves the
    // setting was given.
    EXPECT_EQ(options.fullscreen, true);
    EXPECT_EQ(options.scale, 3);
    EXPECT_EQ(options.fit, Fit::whole);
    EXPECT_EQ(options.mute, true);
    EXPECT_EQ(options.volume, 40);
    EXPECT_EQ(options.freeze_when_away, false);
    EXPECT_EQ(std::get<Options>(parse({"--fit=sharp"})).fit, Fit::sharp);
    EXPECT_EQ(std::get<Options>(parse({"--renderer", "auto"})).renderer, Renderer::automatic);
    EXPECT_EQ(std::get<Options>(parse({"--renderer", "gpu"})).renderer, Renderer::gpu);
    EXPECT_EQ(std::get<Options>(parse({"--renderer=cpu"})).renderer, Renderer::cpu);
    EXPECT_EQ(std::get<Options>(parse({"--window"})).fullscreen, false);
    // The two ends of the range; 0 must count as a volume given, not as none.
    EXPECT_EQ(std::get<Options>(parse({"--volume", "0"})).volume, 0);
    EXPECT_EQ(std::get<Options>(parse({"--volume", "100"})).volume, 100);
}

struct SoundCase {
    std::vector<const char*> arguments;
    bool saved_mute;
    int saved_volume;
    bool mute;  // what the run, and so the settings file, ends with
    int volume;
};

// After one --mute the player gets the sound back with --volume or --unmute, and a run without
// either keeps what the file says.
const SoundCase sound_cases[] = {
    {{"--mute"}, false, 100, true, 100},
    {{}, true, 60, true, 60},
    {{"--volume", "80"}, true, 100, false, 80},
    {{"--volume=0"}, true, 100, false, 0},
    {{"--unmute"}, true, 60, false, 60},
    {{"--unmute"}, false, 60, false, 60},
    {{"--mute", "--volume", "40"}, false, 100, true, 40},
    {{"--volume", "40", "--mute"}, false, 100, true, 40},
    {{"--fullscreen"}, true, 100, true, 100},
};

// A volume given without --mute also clears a saved mute: muted at 100 with --volume 80 ends
// unmuted at 80, and --volume=0 ends unmuted at 0. With --mute in the line the sound stays off in
// either order, but the volume is still taken, so --mute --volume 40 ends muted at 40.
TEST(Options, VolumeOrUnmuteBringsTheSoundBackAfterMute) {
    for (const SoundCase& c : sound_cases) {
        std::string line = c.saved_mute ? "muted: " : "not muted: ";
        for (const char* argument : c.arguments) line += std::string(argument) + " ";
        SCOPED_TRACE(line);
        const auto parsed = parse(c.arguments);
        ASSERT_TRUE(std::holds_alternative<Options>(parsed));
        Settings saved;
        saved.mute = c.saved_mute;
        saved.volume = c.saved_volume;
        const Settings now = with_options(saved, std::get<Options>(parsed));
        EXPECT_EQ(now.mute, c.mute);
        EXPECT_EQ(now.volume, c.volume);
    }
}

TEST(Options, HelpAndVersionEndTheProgramWithStatusZero) {
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const auto parsed = parse({help});
        ASSERT_TRUE(std::holds_alternative<EarlyExit>(parsed));
        const EarlyExit& exit = std::get<EarlyExit>(parsed);
        EXPECT_EQ(exit.status, 0);
        EXPECT_NE(exit.text.find("Usage: quorbinex [OPTIONS]"), std::string::npos);
        EXPECT_NE(exit.text.find("--volume"), std::string::npos);
    }
    const auto version = parse({"--version"});
    ASSERT_TRUE(std::holds_alternative<EarlyExit>(version));
    EXPECT_EQ(std::get<EarlyExit>(version).status, 0);
    EXPECT_EQ(std::get<EarlyExit>(version).text, std::string("quorbinex ") + QUORBINEX_VERSION + "\n");
}

TEST(Options, HelpFitsEightyColumnsAndNamesTheWindowsKeysInWords) {
    const std::string help = std::get<EarlyExit>(parse({"--help"})).text;
    std::istringstream lines(help);
    // getline drops the newline, so the limit of 79 leaves the last of the eighty columns empty.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
    // The words as a reader takes them, whichever line breaks the wrapping put between them.
    std::string words;
    // Reading by words and joining them with one space finds "not with --replay" even where the
    // help breaks it over two indented lines.
    std::istringstream tokens(help);
    for (std::string word; tokens >> word;) words += word + ' ';
    EXPECT_EQ(words.find("Excludes"), std::string::npos);
    EXPECT_NE(words.find("not with --replay"), std::string::npos);
    EXPECT_NE(words.find("not with --record"), std::string::npos);
    EXPECT_NE(words.find("F12"), std::string::npos);
    EXPECT_NE(words.find("Print Screen"), std::string::npos);
}

TEST(Options, HelpListsTheGamesKeysOneALineInTheOptionsColumns) {
    const std::string help = std::get<EarlyExit>(parse({"--help"})).text;
    const std::size_t table = help.find("The game's keys:\n");
    ASSERT_NE(table, std::string::npos);
    const char* const rows[] = {
        "  Up or H                   the box up; in the menu, the choice\n",
        "  Down or P                 the box down; in the menu, the choice\n",
        "  Enter                     takes the menu's choice\n",
        "  Esc                       leaves play for the menu\n",
        "  p                         pauses play; any key plays on\n",
        "  d                         the debugging overlay on and off\n",
    };
    // Each search starts where the last row was found, so the rows must come in this order after
    // the heading. Keeping the start of the found row is enough, because no two rows are alike.
    std::size_t at = table;
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        const std::size_t found = help.find(row, at);
        ASSERT_NE(found, std::string::npos);
        at = found;
    }
    // The options' descriptions begin in the same column as the keys' words.
    EXPECT_NE(help.find("\n  --mute                    no sound"), std::string::npos);
}

struct BadCase {
    std::vector<const char*> arguments;
    const char* named;  // what the message must name
};

// The numbers lie outside what is taken: 0 and 9 for the scale, -1 and 101 for the volume, and one
// of twenty digits that no int can hold. Of two options that exclude each other, the message must
// name the second. A --help later in the line does not excuse an unknown option before it.
const BadCase bad_cases[] = {
    {{"--bogus"}, "--bogus"},
    {{"stray"}, "stray"},
    {{"--scale"}, "--scale"},
    {{"--scale", ""}, "--scale"},
    {{"--scale", "0"}, "--scale"},
    {{"--scale", "-2"}, "--scale"},
    {{"--scale", "9"}, "--scale"},
    {{"--scale", "two"}, "--scale"},
    {{"--scale", "99999999999999999999"}, "--scale"},
    {{"--fit", "stretch"}, "--fit"},
    {{"--fit", ""}, "--fit"},
    {{"--fit", "1"}, "--fit"},
    {{"--renderer"}, "--renderer"},
    {{"--renderer", ""}, "--renderer"},
    {{"--renderer", "opengl"}, "--renderer"},
    {{"--renderer", "GPU"}, "--renderer"},
    {{"--renderer", "2"}, "--renderer"},
    {{"--volume", "-1"}, "--volume"},
    {{"--volume", "101"}, "--volume"},
    {{"--volume", "1.5"}, "--volume"},
    {{"--volume", "loud"}, "--volume"},
    {{"--mute", "--unmute"}, "--unmute"},
    {{"--fullscreen", "--window"}, "--window"},
    {{"--fullscreen", "--fullscreen"}, "--fullscreen is given twice"},
    {{"--scale", "3", "--scale", "3"}, "--scale is given twice"},
    {{"--mute=0"}, "--mute takes no value"},
    {{"--trace-clock", "wall"}, "--trace-clock"},
    {{"--bogus", "--help"}, "--bogus"},
    {{"--volume", "50", "stray"}, "stray"},
};

TEST(Options, ABadOptionOrValueGivesOneLineNamingItAndWhereTheUsageIsWithStatusTwo) {
    for (const BadCase& c : bad_cases) {
        std::string line;
        for (const char* argument : c.arguments) line += std::string(argument) + " ";
        SCOPED_TRACE(line);
        const auto parsed = parse(c.arguments);
        ASSERT_TRUE(std::holds_alternative<EarlyExit>(parsed));
        const EarlyExit& exit = std::get<EarlyExit>(parsed);
        EXPECT_EQ(exit.status, 2);
        // An empty text would pass the next check: find gives npos, and size() - 1 wraps round to
        // the same value.
        ASSERT_FALSE(exit.text.empty());
        EXPECT_EQ(exit.text.find('\n'), exit.text.size() - 1) << exit.text;
        EXPECT_EQ(exit.text.rfind("quorbinex: ", 0), 0u) << exit.text;
        EXPECT_NE(exit.text.find(c.named), std::string::npos) << exit.text;
        const std::string pointer = " (see quorbinex --help)\n";
        // With a shorter text the subtraction below would wrap round and substr would throw.
        ASSERT_GE(exit.text.size(), pointer.size());
        EXPECT_EQ(exit.text.substr(exit.text.size() - pointer.size()), pointer);
    }
}

// One reading for both programs: a line of the same form is taken, or refused in the same words
// with only the program's name changed.
TEST(Options, TheSimulatorTakesAndRefusesTheSameLinesInTheSameWords) {
    struct Case {
        std::vector<const char*> arguments;
        const char* message;  // none: taken
    };
    // A value may begin with a dash when it follows its option, as "-t.jsonl" does. A stray
    // argument is refused whether it comes before a good option or after one.
    const Case cases[] = {
        {{"--trace=t.jsonl"}, nullptr},
        {{"--trace", "-t.jsonl"}, nullptr},
        {{"-h"}, nullptr},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"stray", "--trace", "t"}, "unexpected argument 'stray'"},
        {{"--trace"}, "option --trace needs a value"},
        {{"--trace", "a", "--trace", "b"}, "option --trace is given twice"},
        {{"--version", "--version"}, "option --version is given twice"},
        {{"--help=1"}, "option --help takes no value"},
        {{"--trace", "a", "b"}, "unexpected argument 'b'"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* argument : c.arguments) line += std::string(argument) + " ";
        SCOPED_TRACE(line);
        const auto window = parse(c.arguments);
        // The simulator's parser takes the arguments without a program name. The views point at
        // string literals, so they stay valid.
        const std::vector<std::string_view> args(c.arguments.begin(), c.arguments.end());
        if (!c.message) {
            EXPECT_NO_THROW(sim::parse_options(args));
            // A line that is taken may still end early, as -h does to show the help, so the status
            // is checked and not the kind of result.
            if (const auto* exit = std::get_if<EarlyExit>(&window)) EXPECT_EQ(exit->status, 0) << exit->text;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<EarlyExit>(window));
        EXPECT_EQ(std::get<EarlyExit>(window).text,
                  std::string("quorbinex: ") + c.message + " (see quorbinex --help)\n");
        try {
            sim::parse_options(args);
            ADD_FAILURE() << "the simulator took it";
        } catch (const sim::Error& error) {
            // Unlike the window's text, this one has no program name in front and no newline at
            // the end.
            EXPECT_EQ(error.what(), std::string(c.message) + " (see quorbinex-sim --help)");
        }
    }
}

// The help or the version where it cannot go: the status says so, as the simulator's does.
TEST(Options, AnEarlyExitThatCannotBeWrittenEndsWithTheUsageStatus) {
    struct Case {
        const char* name;
        const char* option;
        const char* out_path;
        int status;
        const char* said;  // on standard error
    };
    // On Linux /dev/full opens like any file but fails each write for lack of space, while
    // /dev/null accepts everything. Help and version parse to status 0, so the 2 here can come
    // only from the failed write.
    const Case cases[] = {
        {"the version to a full device", "--version", "/dev/full", 2,
         "quorbinex: cannot write to standard output: No space left on device\n"},
        {"the help to a full device", "--help", "/dev/full", 2,
         "quorbinex: cannot write to standard output: No space left on device\n"},
        {"the version to /dev/null", "--version", "/dev/null", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* out = std::fopen(c.out_path, "w");
        ASSERT_TRUE(out);
        std::FILE* err = std::tmpfile();
        ASSERT_TRUE(err);
        const auto parsed = parse({c.option});
        // The version text is short enough to sit in the stream's buffer, where no error shows
        // yet. end_early has to flush it before settling the status; leaving that to the fclose
        // below would be too late.
        EXPECT_EQ(end_early(std::get<EarlyExit>(parsed), out, err), c.status);
        // C requires a repositioning between writing and reading on one stream; this one also goes
        // back to the start.
        std::rewind(err);
        char said[200] = "";
        // fread adds no terminator, so the string is built from the count it returns.
        const std::size_t size = std::fread(said, 1, sizeof said - 1, err);
        EXPECT_EQ(std::string(said, size), c.said);
        std::fclose(out);
        std::fclose(err);
    }
}

}  // namespace
}  // namespace window
