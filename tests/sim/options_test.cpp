#include "sim/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/hosting/replay/key_script_file.h"
#include "sim/error.h"

namespace sim {
namespace {

Options parsed(std::vector<std::string_view> args) { return parse_options(args); }

TEST(Options, EveryOptionTakesItsValue) {
    const Options o = parsed({"--keys", "enter esc", "--trace", "t.jsonl", "--shot", "150:a.png", "--shot",
                              "end:b.png", "--shot", "0:c:d.png", "--wav", "s.wav", "--until", "9000",
                              "--epoch", "-86400", "--no-display"});
    EXPECT_EQ(o.key_script, "enter esc");
    EXPECT_FALSE(o.key_script_path);
    EXPECT_EQ(o.trace_path, "t.jsonl");
    ASSERT_EQ(o.shots.size(), 3u);
    EXPECT_EQ(o.shots[0].at_ms, 150);
    EXPECT_EQ(o.shots[0].path, "a.png");
    // The word end leaves the time empty, which keeps it apart from a shot at 0 ms, where the time
    // is present and zero.
    EXPECT_FALSE(o.shots[1].at_ms);
    EXPECT_EQ(o.shots[1].path, "b.png");
    EXPECT_EQ(o.shots[2].at_ms, 0);
    // Only the first colon splits the value, so a path may hold colons of its own: 0:c:d.png gives
    // time 0 and path c:d.png.
    EXPECT_EQ(o.shots[2].path, "c:d.png");
    EXPECT_EQ(o.wav_path, "s.wav");
    EXPECT_EQ(o.until_ms, 9000);
    // --epoch accepts a negative number, while --until and the time in --shot refuse one.
    EXPECT_EQ(o.epoch_seconds, -86400);
    EXPECT_FALSE(o.has_display);
    EXPECT_FALSE(o.help);
}

// As the window's options are given: a value after '=' too, and whatever the next word is.
TEST(Options, AValueFollowsAnEqualsSignOrIsTheNextWordWhateverItIs) {
    EXPECT_EQ(parsed({"--keys=enter"}).key_script, "enter");
    EXPECT_EQ(parsed({"--keys", "-*3"}).key_script, "-*3");
    EXPECT_EQ(parsed({"--keys", "--until"}).key_script, "--until");
    EXPECT_EQ(parsed({"--keys-file", "-"}).key_script_path, "-");
    EXPECT_EQ(parsed({"--until=5"}).until_ms, 5);
    EXPECT_EQ(parsed({"--epoch=-5"}).epoch_seconds, -5);
    ASSERT_EQ(parsed({"--shot=end:a.png"}).shots.size(), 1u);
    EXPECT_EQ(parsed({"--cpu-limit=0"}).cpu_limit_seconds, 0);
    EXPECT_TRUE(parsed({"-h"}).help);
}

TEST(Options, TheVideoTakesItsSpanAndScale) {
    struct Case {
        std::vector<std::string_view> args;
        std::int64_t from_ms;
        std::optional<std::int64_t> to_ms;
    };
    const Case cases[] = {
        {{"--video-span", "1000:2500"}, 1000, 2500},
        {{"--video-span", "1000:"}, 1000, std::nullopt},
        {{"--video-span", ":2500"}, 0, 2500},
        {{"--video-span", ":"}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> args = {"--video", "a.MKV"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Options o = parsed(args);
        EXPECT_EQ(o.video_path, "a.MKV");
        ASSERT_TRUE(o.video_span) << c.args[1];
        EXPECT_EQ(o.video_span->from_ms, c.from_ms) << c.args[1];
        EXPECT_EQ(o.video_span->to_ms, c.to_ms) << c.args[1];
    }
    EXPECT_EQ(parsed({"--video", "-", "--video-scale", "3"}).video_scale, 3);
    EXPECT_FALSE(parsed({"--video", "a.gif"}).video_scale);
    EXPECT_FALSE(parsed({"--video", "a.gif"}).video_span);
}

TEST(Options, Defaults) {
    const Options o = parsed({});
    EXPECT_EQ(o.key_script, "");
    // One member with a value would make the whole expression true, so this checks that all four
    // are unset.
    EXPECT_FALSE(o.key_script_path || o.trace_path || o.wav_path || o.until_ms);
    EXPECT_TRUE(o.shots.empty());
    EXPECT_FALSE(o.epoch_seconds);
    EXPECT_TRUE(o.has_display);
    EXPECT_TRUE(parsed({"--keys-file", "k.txt", "--help"}).help);
    EXPECT_EQ(parsed({"--keys-file", "k.txt"}).key_script_path, "k.txt");
}

TEST(Options, AMistakeIsNamed) {
    struct Case {
        std::vector<std::string_view> args;
        std::string_view named;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "'--frobnicate'"},
        {{"-k"}, "'-k'"},
        {{"stray"}, "'stray'"},
        {{"--keys"}, "--keys needs a value"},
        {{"--trace"}, "--trace needs a value"},
        {{"--shot"}, "--shot needs a value"},
        {{"--host", "window"}, "unknown option '--host'"},
        {{"--until", "soon"}, "'soon'"},
        {{"--until", "-1"}, "'-1'"},
        {{"--until", "1000000000001"}, "'1000000000001'"},
        {{"--epoch", "1e9"}, "'1e9'"},
        {{"--epoch", "-0"}, "'-0'"},
        {{"--until", "-0"}, "'-0'"},
        {{"--shot", "-0:a.png"}, "'-0'"},
#ifdef _WIN32
        {{"--frob\x1b[2J"}, "'--frob<U+001B>[2J'"},
#else
        {{"--frob\x1b[2J"}, "'--frob\\x1b[2J'"},
#endif
        {{"--shot", "a.png"}, "'a.png'"},
        {{"--shot", "100:"}, "'100:'"},
        {{"--shot", "later:a.png"}, "'later'"},
        {{"--shot", "-5:a.png"}, "'-5'"},
        {{"--trace", "a", "--trace", "b"}, "--trace is given twice"},
        {{"--until", "1", "--until", "2"}, "--until is given twice"},
        {{"--epoch", "1", "--epoch", "1"}, "--epoch is given twice"},
        {{"--keys", "a", "--keys-file", "f"}, "--keys and --keys-file"},
        {{"--no-display", "--no-display"}, "--no-display is given twice"},
        {{"--cpu-limit", "1", "--cpu-limit", "2"}, "--cpu-limit is given twice"},
        {{"--no-display=0"}, "--no-display takes no value"},
        {{"--keys", "a", "b"}, "unexpected argument 'b'"},
        {{"--help", "--bogus"}, "unknown option '--bogus'"},
        {{"--until", "soon", "--help"}, "'soon'"},
    };
    for (const Case& c : cases) {
        try {
            parse_options(c.args);
            ADD_FAILURE() << "accepted: " << c.args.front();
        } catch (const Error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.named), std::string::npos) << c.args.front() << " gave: " << message;
            // One line, which says where the right forms are.
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            EXPECT_TRUE(message.ends_with(" (see quorbinex-sim --help)")) << message;
        }
    }
}

TEST(Options, HelpDocumentsEveryOption) {
    const std::string text(usage());
    for (const char* option : {"--keys SCRIPT",
                               "--keys-file FILE",
                               "--trace FILE",
                               "--shot MS:FILE.png",
                               "--shot end:FILE.png",
                               "--wav FILE",
                               "--until MS",
                               "--epoch SECONDS",
                               "--no-display",
                               "epoch:N",
                               "--help",
                               "end: exit STATUS at T ms",
                               "end: waiting for a key at T ms",
                               "end: time limit at T ms",
                               "code:N",
                               "--cpu-limit SECONDS",
                               "--version",
                               "past 24 hours",
                               "--video FILE",
                               "--video-span FROM:TO",
                               "--video-scale N",
                               "24 hours of the game's clock"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
    const std::string bound = "at most " + std::to_string(platform::longest_key_script_bytes >> 20) + " MiB";
    EXPECT_NE(text.find(bound), std::string::npos) << bound;
    const std::string presses = std::to_string(platform::most_key_presses) + " presses in all";
    EXPECT_NE(text.find(presses), std::string::npos) << presses;
}

}  // namespace
}  // namespace sim
