// The simulator as a program: its exit statuses and messages.
#include "tests/sim/sim_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <sstream>
#include <string>

namespace sim {
namespace {

using testing_support::Result;
using testing_support::SimProgram;

// Taken by value because the trailing newlines are stripped in place: "a\nend: x\n" gives "end:
// x", and empty text gives an empty string.
std::string last_line(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);  // from the start when there is one line
}

TEST_F(SimProgram, HelpDocumentsTheOptions) {
    const Result r = run_sim("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--keys", "--keys-file", "--trace", "--shot", "--wav", "--until", "--epoch"}) {
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
}

TEST_F(SimProgram, VersionIsTheProjectsAndStatusZero) {
    const Result r = run_sim("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("quorbinex-sim ") + QUORBINEX_VERSION + "\n");
}

TEST_F(SimProgram, AKeyScriptOfMinusIsReadFromStandardInput) {
    // Goes through run_shell because run_sim takes standard input from /dev/null. The pipeline's
    // status is that of its last command, the simulator.
    const Result r = run_shell("echo \"@5400 down down enter\" | exec \"$SIM\" --keys-file -");
    EXPECT_EQ(r.status, 0) << r.err;
    // The 1 is the game's own exit status, reported in the text; the simulator itself still ends
    // with 0.
    EXPECT_EQ(last_line(r.out), "end: exit 1 at 5400 ms");
}

TEST_F(SimProgram, ARunEndsWithOneLastLineAndStatusZero) {
    const Result r = run_sim("--until 300");
    EXPECT_EQ(r.status, 0) << r.err;
    // rfind with position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(last_line(r.out).rfind("end: ", 0), 0u) << r.out;
    EXPECT_EQ(r.out.back(), '\n');
}

TEST_F(SimProgram, WritesTheFilesItIsAskedFor) {
    // The paths are in single quotes because the arguments pass through a shell. Names "out" and
    // "err" are taken: run_shell puts the captured output there, in the same folder.
    const Result r = run_sim("--until 500 --trace '" + path("t.jsonl") + "' --wav '" + path("s.wav") +
                             "' --shot 'end:" + path("end.png") + "' --shot '100:" + path("at100.png") + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(last_line(r.out), "end: time limit at 500 ms");
    EXPECT_EQ(testing_support::read_file(path("t.jsonl")).rfind("{\"t\":0,\"op\":", 0), 0u);
    EXPECT_EQ(testing_support::read_file(path("s.wav")).size(), 80u + 2u * 22050u);
    // A PNG file begins with one non-text byte followed by the letters "PNG", hence the offset of
    // 1.
    EXPECT_EQ(testing_support::read_file(path("end.png")).substr(1, 3), "PNG");
    EXPECT_EQ(testing_support::read_file(path("at100.png")).substr(1, 3), "PNG");
}

TEST_F(SimProgram, WithoutADisplayTheGameEndsWithStatus255) {
    const Result r = run_sim("--no-display");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(last_line(r.out), "end: exit 255 at 0 ms");
}

TEST_F(SimProgram, MistakesExitWithStatusTwoAndAreNamed) {
    {
        // The inner block closes the stream, so the script is on disk before the simulator reads
        // it.
        std::ofstream script(path("bad-script"));
        script << "enter\n@100 nokey\n";
    }
    std::ofstream(path("good-script")) << "enter\n";
    struct Case {
        std::string args;
        std::string named;
    };
    // Each entry pairs arguments with text that standard error must contain. path("") is the
    // test's folder itself, given where a script file is expected, and "no/dir" does not exist, so
    // outputs below it cannot be created.
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--host window", "unknown option '--host'"},
        {"--until", "--until"},
        {"--until 12ms", "12ms"},
        {"--keys 'enter nokey'", "nokey"},
        {"--keys-file '" + path("bad-script") + "'",
         "'" + path("bad-script") + "': unknown key in key script token 'nokey' (line 2)"},
        {"--keys-file '" + path("missing-script") + "'", path("missing-script")},
        {"--keys-file '" + path("") + "'", path("")},
        {"--trace '" + path("no/dir/t.jsonl") + "'", path("no/dir/t.jsonl")},
        {"--wav '" + path("no/dir/s.wav") + "'", path("no/dir/s.wav")},
        {"--until 10 --shot 'end:" + path("no/dir/p.png") + "'", path("no/dir/p.png")},
    };
    for (const Case& c : cases) {
        const Result r = run_sim(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.args << " gave: " << r.err;
        // A run that ends in a mistake prints no "end: " line, even when only the shot at the end
        // cannot be written.
        EXPECT_EQ(r.out.find("end: "), std::string::npos) << c.args;
    }
}

// Compares the whole of standard error, so an extra line or an unescaped byte fails the test. Bad
// bytes appear as \x and two hex digits, and long tokens are cut to 40 characters and "...".
TEST_F(SimProgram, InputsAreBoundedAndMessagesShowBadBytesEscaped) {
    const std::string long_token(100'000, 'x');
    struct Case {
        std::string setup;  // shell, in the test's folder
        std::string args;
        std::string message;  // the whole of standard error, one line
    };
    const Case cases[] = {
        {"", "--keys-file /dev/zero",
         "quorbinex-sim: '/dev/zero': the file is longer than 64 MiB, the most a script may hold"},
        {"printf \"enter\\n\\nab\\000cd\" > s", "--keys-file s",
         "quorbinex-sim: 's': unknown key in key script token 'ab\\x00cd' (line 3)"},
        {"printf \"@100 \\033[2J\\377\" > s", "--keys-file s",
         "quorbinex-sim: 's': unknown key in key script token '\\x1b[2J\\xff' (line 1)"},
        {"printf \"a\\n" + long_token + "\\n\" > s", "--keys-file s",
         "quorbinex-sim: 's': unknown key in key script token '" + long_token.substr(0, 40) +
             "...' (line 2)"},
        // Scripts that would make the game work for hours, or fill the memory, in a few bytes.
        {"printf \"@5400\\n\" > s; for i in $(seq 64); do echo \"x*1000000000 +1\"; done >> s",
         "--keys-file s", "quorbinex-sim: 's': bad repeat count in key script token 'x*1000000000' (line 2)"},
        {"yes \"a b\" | head -c 67108864 > s", "--keys-file s",
         "quorbinex-sim: 's': more than 1000000 key presses (the most a script may hold) by key script token "
         "'a' "
         "(line 500001)"},
        {"", "--until -0",
         "quorbinex-sim: option --until: bad time '-0' (0 to 1000000000000 ms) (see quorbinex-sim --help)"},
        {"", "--cpu-limit -1",
         "quorbinex-sim: option --cpu-limit: bad number of seconds '-1' (0 to 86400) (see quorbinex-sim "
         "--help)"},
        {"", "--epoch 1 --epoch 2",
         "quorbinex-sim: option --epoch is given twice (see quorbinex-sim --help)"},
        {"", "\"$(printf \"\\055-\\377\\001\")\"",
         "quorbinex-sim: unknown option '--\\xff\\x01' (see quorbinex-sim --help)"},
    };
    for (const Case& c : cases) {
        // An empty setup is an empty shell script and succeeds. A failed one stops the test, since
        // the simulator would then read a missing script or the one left by an earlier case.
        ASSERT_EQ(run_shell(c.setup).status, 0) << c.setup;
        const Result r = run_sim(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err, c.message + "\n") << c.args;
    }
}

// Calls run_program in this process, so that the game can be a function that throws. Status 70
// keeps a failure inside the simulator apart from the 2 given for mistakes in the arguments, and
// no "end: " line is written.
TEST(SimInternalError, HasAStatusOfItsOwnAndSaysWhatWasBeingDone) {
    std::ostringstream out, err;
    const std::string_view args[] = {"--until", "100"};
    const auto out_of_memory = [] { throw std::bad_alloc(); };
    const int status = run_program(args, out_of_memory, out, err);
    EXPECT_EQ(status, 70);
    EXPECT_EQ(err.str(), "quorbinex-sim: internal error while running the game: std::bad_alloc\n");
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace sim
