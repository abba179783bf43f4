/*
 * Checks the JSON lines that record a game's platform calls. The TraceFile tests run whole games
 * with a trace option and compare the file line by line, which covers call order, timestamps and a
 * run cut short. The TraceWriter tests pass single hand-made calls through traced() to pin down
 * how values, text bytes and times are written.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/hosting/files/trace_writer.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/speaker.h"
#include "tests/sim/sim_test_support.h"
#include "tests/support/memory_output.h"

namespace sim {
namespace {

// getline drops the newlines, and a final newline adds no empty entry: "a\nb\n" gives "a" and "b".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string traced(const platform::TraceCall& call) {
    ::testing_support::MemoryOutput out(false);
    // The writer is a temporary, gone by the end of this statement, so the bytes are read after it
    // has finished with the output.
    platform::TraceWriter(out).record(call);
    return out.bytes();
}

class TraceFile : public testing_support::TempDirTest {};

// Each line carries the time at which its call began. getch is called at 0 and returns 100, the
// code of 'd', when the key arrives at 50, so its own line says 0 and the next one 50. kbhit gives
// 0 because no key has arrived yet.
TEST_F(TraceFile, OneLinePerCallInCallOrder) {
    const auto trace = path("trace.jsonl");
    testing_support::run_with({"--keys", "@50 d", "--trace", trace}, [] {
        platform::srand(1);
        platform::rand();
        platform::kbhit();
        platform::getch();
        platform::sound(600);
        platform::sound(18);
        platform::delay(10);
        platform::nosound();
        // A pointer argument is traced as 0 for null and 1 otherwise, not as an address, which
        // would differ from run to run.
        long stored = 0;
        platform::time(nullptr);
        platform::time(&stored);
        platform::exit(1);
    });
    EXPECT_EQ(lines_of(testing_support::read_file(trace)), (std::vector<std::string>{
                                                               R"({"t":0,"op":"srand","args":[1]})",
                                                               R"({"t":0,"op":"rand","ret":346})",
                                                               R"({"t":0,"op":"kbhit","ret":0})",
                                                               R"({"t":0,"op":"getch","ret":100})",
                                                               R"({"t":50,"op":"sound","args":[600]})",
                                                               R"({"t":50,"op":"sound","args":[18]})",
                                                               R"({"t":50,"op":"delay","args":[10]})",
                                                               R"({"t":60,"op":"nosound"})",
                                                               R"({"t":60,"op":"time","args":[0],"ret":0})",
                                                               R"({"t":60,"op":"time","args":[1],"ret":0})",
                                                               R"({"t":60,"op":"exit","args":[1]})",
                                                           }));
}

// The third delay starts at 20 and would last until 30, but the limit of 25 falls inside it. Its
// line must be there all the same, and the endless loop must not keep run_with from returning.
TEST_F(TraceFile, ADelayThatEndsTheRunIsStillTraced) {
    const auto trace = path("trace.jsonl");
    testing_support::run_with({"--until", "25", "--trace", trace}, [] {
        for (;;) platform::delay(10);
    });
    EXPECT_EQ(lines_of(testing_support::read_file(trace)), (std::vector<std::string>{
                                                               R"({"t":0,"op":"delay","args":[10]})",
                                                               R"({"t":10,"op":"delay","args":[10]})",
                                                               R"({"t":20,"op":"delay","args":[10]})",
                                                           }));
}

TEST(TraceWriter, PrintfCarriesItsFormatValuesAndText) {
    // The format and the values go into "args" and the finished output into "text". Having no
    // return value leaves "ret" out of the line, and 2000 microseconds are written as 2.
    const platform::TraceValue args[] = {std::string_view("%3d % Complete"), 0};
    EXPECT_EQ(traced({platform::TraceTime{platform::microseconds{2000}}, "printf", args, std::nullopt,
                      std::string_view("  0 % Complete")}),
              R"({"t":2,"op":"printf","args":["%3d % Complete",0],"text":"  0 % Complete"})"
              "\n");
}

TEST(TraceWriter, StringBytesAreCharactersOfTheSameCode) {
    const std::string_view bytes("\xdd\x01\n\"\\\x80\xff", 7);
    const platform::TraceValue args[] = {10, -20, bytes};
    EXPECT_EQ(traced({platform::TraceTime{}, "outtextxy", args, std::nullopt, std::nullopt}),
              R"({"t":0,"op":"outtextxy","args":[10,-20,"\u00dd\u0001\n\"\\\u0080\u00ff"]})"
              "\n");
    // Character U+00DD takes two bytes in UTF-8, c3 9d, while the ASCII letter stays as it is.
    EXPECT_EQ(platform::latin1_to_utf8("a\xdd"), "a\xc3\x9d");
}

TEST(TraceWriter, TimesOffTheMillisecondAreFractions) {
    // 1500 microseconds are 1.5 ms. An empty argument list leaves out "args" altogether.
    EXPECT_EQ(traced({platform::TraceTime{platform::microseconds{1500}}, "kbhit", {}, 1, std::nullopt}),
              R"({"t":1.5,"op":"kbhit","ret":1})"
              "\n");
}

}  // namespace
}  // namespace sim
