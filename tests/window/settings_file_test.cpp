/*
 * Checks how settings are read from JSON text, how a player's own keys become the game's keys, and
 * how changes are saved back. The first tests work on strings through parse_settings() and
 * format_settings(); the later ones work on files in a temporary folder. Loading never fails
 * outright there: it gives usable settings and a warning. Saving takes the settings before and
 * after a run, and the difference between the two decides what is written, so callers must keep
 * the settings they loaded.
 */
#include "window/settings/settings_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/hosting/files/output_file.h"
#include "tests/support/temp_dir.h"

namespace window {
namespace {

using testing_support::read_file;

// Takes a std::string and opens in binary mode because some texts hold NUL bytes, which must reach
// the disk with everything after them. An existing file is truncated.
void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Each value but own_keys differs from its default, so one that is lost on the way to the file and
// back shows up as a difference. A new setting should get a value here that is not its default.
const Settings changed{.fullscreen = true,
                       .window_width = 1366,
                       .window_height = 700,
                       .fit = Fit::whole,
                       .renderer = Renderer::cpu,
                       .volume = 35,
                       .mute = true,
                       .freeze_when_away = false,
                       .own_keys = {}};

TEST(SettingsFile, HoldsWhatWasSavedAndLeftOutKeysKeepTheirDefaults) {
    std::string why;
    EXPECT_EQ(parse_settings(format_settings(changed), why), changed);
    EXPECT_EQ(parse_settings("{}", why), Settings{});
    const auto some = parse_settings(R"({"volume": 20})", why);
    // Stops the test here if the text was refused, since the result is dereferenced below.
    ASSERT_TRUE(some);
    EXPECT_EQ(some->volume, 20);
    EXPECT_FALSE(some->fullscreen);
    EXPECT_EQ(parse_settings(R"({"renderer": "gpu"})", why)->renderer, Renderer::gpu);
    // A newer version's keys are passed over; the ones this version knows still count.
    EXPECT_EQ(parse_settings(R"({"volume": 50, "shader": "crt"})", why)->volume, 50);
}

// The text is a std::string with its length, not a char pointer, because a pointer would end the
// text at its first NUL.
struct BadText {
    const char* name;
    std::string text;
    const char* why;  // part of the reason given
};

// The reason expected tells which check must refuse the text: one for text that is no whole JSON
// object, one naming the key whose value is wrong, one for the two window sides together, one for
// bytes left over. The huge width comes with a height so that the missing side is not what is
// refused. Byte counts include the literal's own ending NUL where they reach it: 17 is 14 for the
// object, then the newline, the written NUL and the ending one. The deep volume would exhaust the
// stack of a reader that recursed once per bracket.
const BadText bad_texts[] = {
    {"empty", "", "not a JSON object"},
    {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not a JSON object"},
    {"cut short", R"({"volume": 2)", "not a JSON object"},
    {"an array", "[1, 2]", "not a JSON object"},
    {"a string for a flag", R"({"fullscreen": "yes"})", "\"fullscreen\""},
    {"a fit there is not", R"({"fit": "stretch"})", "\"fit\""},
    {"a renderer there is not", R"({"renderer": "vulkan"})", "\"renderer\""},
    {"a renderer by number", R"({"renderer": 1})", "\"renderer\""},
    {"a volume too loud", R"({"volume": 101})", "\"volume\""},
    {"a negative volume", R"({"volume": -1})", "\"volume\""},
    {"a fractional volume", R"({"volume": 5.5})", "\"volume\""},
    {"a huge width", R"({"window_width": 99999999999, "window_height": 480})", "\"window_width\""},
    {"one side only", R"({"window_width": 800})", "window size"},
    {"smaller than the picture", R"({"window_width": 320, "window_height": 200})", "window size"},
    // The JSON library stops at a NUL byte as at the end: what follows must still be read.
    {"garbage after a NUL", std::string("{\"volume\": 50}\0\0\0garbage", 23), "bytes after"},
    {"a NUL after the object", std::string("{\"volume\": 50}\n\0", 17), "bytes after"},
    {"a word after the object", "{\"volume\": 50} x", "bytes after"},
    {"a second object", "{} {}", "bytes after"},
    {"a NUL inside", std::string("{\"volume\": 5\0}", 15), "not a JSON object"},
    {"a volume nested deep", "{\"volume\": " + std::string(250000, '[') + std::string(250000, ']') + "}",
     "\"volume\""},
};

TEST(SettingsFile, AnythingElseIsRefusedWithAReason) {
    for (const BadText& bad : bad_texts) {
        SCOPED_TRACE(bad.name);
        // A fresh string for each case, so a reason left by the case before cannot satisfy the
        // search below.
        std::string why;
        EXPECT_FALSE(parse_settings(bad.text, why));
        EXPECT_NE(why.find(bad.why), std::string::npos) << why;
    }
}

// The codes 72 and 80 are also the characters 'H' and 'P', so the flag is what tells up and down
// from typed letters.
constexpr platform::Key up{true, 72}, down{true, 80}, enter{false, 13}, esc{false, 27}, pause{false, 'p'},
    overlay{false, 'd'};

// The keys are pairs of an SDL keycode and the game key it stands for. One game key may have
// several: "Keypad 8" and "I" both give up. A name listed twice for the same use, as "W" is, gives
// one pair, and an empty list gives none.
struct OwnKeysCase {
    const char* text;
    std::vector<OwnKey> keys;
};

// SDL's names of layout keys: a character for the keys that type one, else the cap's name.
const OwnKeysCase own_keys_cases[] = {
    {R"({"keys": {"up": ["W"], "down": ["s"]}})", {{SDLK_w, up}, {SDLK_s, down}}},
    {R"({"keys": {"up": ["Keypad 8", "I"], "down": ["keypad 2"]}})",
     {{SDLK_KP_8, up}, {SDLK_i, up}, {SDLK_KP_2, down}}},
    {R"({"keys": {"enter": ["Space"], "esc": ["Backspace"], "pause": ["Left Ctrl"], "overlay": ["Tab"]}})",
     {{SDLK_SPACE, enter}, {SDLK_BACKSPACE, esc}, {SDLK_LCTRL, pause}, {SDLK_TAB, overlay}}},
    {R"({"keys": {"up": ["W", "W"]}})", {{SDLK_w, up}}},
    {R"({"keys": {}})", {}},
    {R"({"keys": {"up": []}})", {}},
    {R"({})", {}},
};

// Names match whatever their case: "W" and "s" give SDLK_w and SDLK_s, and "keypad 2" gives
// SDLK_KP_2. The second string is for complaints about keys alone and must stay empty here.
TEST(SettingsFile, OwnKeysGiveTheCodesOfTheirUsesDefaultKey) {
    for (const OwnKeysCase& c : own_keys_cases) {
        SCOPED_TRACE(c.text);
        std::string why, keys_why;
        const auto settings = parse_settings(c.text, why, &keys_why);
        ASSERT_TRUE(settings) << why;
        EXPECT_EQ(keys_why, "");
        // In no order: each key is one key's.
        std::vector<OwnKey> keys = settings->own_keys, expected = c.keys;
        // Sorted by keycode on both sides, as comparing vectors depends on order.
        for (auto* list : {&keys, &expected})
            std::sort(list->begin(), list->end(),
                      [](const OwnKey& a, const OwnKey& b) { return a.key < b.key; });
        EXPECT_EQ(keys, expected);
    }
}

struct BadOwnKeys {
    const char* text;
    const char* why;  // part of the reason given
};

const BadOwnKeys bad_own_keys[] = {
    {R"({"volume": 30, "keys": {"up": ["Wobble"]}})", "'Wobble' for 'up' is not one of SDL's key names"},
    {R"({"volume": 30, "keys": {"up": [""]}})", "'' for 'up' is not one of SDL's key names"},
    {R"({"volume": 30, "keys": {"jump": ["J"]}})", "the game has no key 'jump'"},
    {R"({"volume": 30, "keys": {"up": ["W"], "down": ["W"]}})", "'W' for 'up' is given to another key too"},
    {R"({"volume": 30, "keys": {"pause": ["F11"]}})", "the window's own key"},
    {R"({"volume": 30, "keys": {"pause": ["F12"]}})", "the window's own key"},
    {R"({"volume": 30, "keys": {"pause": ["PrintScreen"]}})", "the window's own key"},
    {R"({"volume": 30, "keys": ["W"]})", "\"keys\" is not an object of lists of key names"},
    {R"({"volume": 30, "keys": {"up": "W"}})", "\"keys\" is not an object of lists of key names"},
    {R"({"volume": 30, "keys": {"up": [87]}})", "\"keys\" is not an object of lists of key names"},
    {R"({"volume": 30, "keys": {"up": ["\u001b[2J"]}})", "'\\x1b[2J' for 'up'"},
};

// A bad entry drops the whole list, not just itself: with "W" for both up and down, neither is
// kept. The settings are still returned, and the reason goes to keys_why.
TEST(SettingsFile, BadOwnKeysCostOnlyThemselvesAndSayWhy) {
    for (const BadOwnKeys& bad : bad_own_keys) {
        SCOPED_TRACE(bad.text);
        std::string why, keys_why;
        const auto settings = parse_settings(bad.text, why, &keys_why);
        ASSERT_TRUE(settings) << why;
        EXPECT_EQ(settings->volume, 30);
        EXPECT_EQ(settings->own_keys, std::vector<OwnKey>{});
        EXPECT_NE(keys_why.find(bad.why), std::string::npos) << keys_why;
    }
}

// The calls depend on their order. key_down() notes whether the key was one of the player's own,
// and text_is_its() answers from that note and uses it up, which is why the second call in a row
// is false. The next key_down() replaces a note nobody used: without that, the text of 'a' would
// be swallowed on account of Left Ctrl.
TEST(OwnKeyboard, AnOwnKeyGivesItsUseAndItsTextGoesNowhere) {
    OwnKeyboard keyboard({{SDLK_w, up}, {SDLK_SPACE, enter}, {SDLK_LCTRL, pause}});
    EXPECT_EQ(keyboard.key_down(SDLK_w), up);
    EXPECT_TRUE(keyboard.text_is_its());   // the "w" it types
    EXPECT_FALSE(keyboard.text_is_its());  // a text of no key-down, an input method's
    EXPECT_EQ(keyboard.key_down(SDLK_SPACE), enter);
    EXPECT_TRUE(keyboard.text_is_its());
    // A key that types nothing, then another key: that key's text is the game's.
    EXPECT_EQ(keyboard.key_down(SDLK_LCTRL), pause);
    EXPECT_EQ(keyboard.key_down(SDLK_a), std::nullopt);
    EXPECT_FALSE(keyboard.text_is_its());
    // The default keys are not the keyboard's to give.
    EXPECT_EQ(keyboard.key_down(SDLK_UP), std::nullopt);
    EXPECT_EQ(OwnKeyboard({}).key_down(SDLK_w), std::nullopt);
}

// A suite name of its own, because GoogleTest does not allow TEST and TEST_F to share one. The
// base class gives each test its temporary folder and path() for names inside it.
class SettingsFileOnDisk : public testing_support::TempDirTest {};

TEST_F(SettingsFileOnDisk, BadOwnKeysAreOneWarningAndAreKeptInTheFile) {
    const std::string text = R"({"volume": 30, "keys": {"up": ["Wobble"]}})";
    write_file(path("settings.json"), text);
    const LoadedSettings loaded = load_settings(path("settings.json"));
    EXPECT_EQ(loaded.settings.volume, 30);
    EXPECT_EQ(loaded.warning, "settings '" + path("settings.json") +
                                  "': 'Wobble' for 'up' is not one of SDL's key names: the game's own keys "
                                  "hold, and no others");
    Settings louder = loaded.settings;
    louder.volume = 40;
    // own_keys is empty both before and after, so the keys are no change and the save leaves their
    // text alone. Only the volume goes from 30 to 40. If the dropped keys counted as a change, a
    // typing mistake would cost the player the whole list.
    save_settings(path("settings.json"), loaded.settings, louder);
    const auto saved = nlohmann::json::parse(read_file(path("settings.json")));
    EXPECT_EQ(saved["volume"], 40);
    EXPECT_EQ(saved["keys"], nlohmann::json::parse(R"({"up": ["Wobble"]})"));
}

TEST_F(SettingsFileOnDisk, NoFileGivesTheDefaultsWithoutAWord) {
    const LoadedSettings loaded = load_settings(path("none.json"));
    EXPECT_EQ(loaded.settings, Settings{});
    EXPECT_EQ(loaded.warning, "");
}

TEST_F(SettingsFileOnDisk, AnUnusableFileGivesTheDefaultsAndOneWarningNamingIt) {
    write_file(path("corrupt.json"), "{\"volume\":");
    // One byte over 1 MB: 1,048,577 bytes.
    write_file(path("huge.json"), std::string(1024 * 1024 + 1, ' '));
    std::filesystem::create_directory(path("folder.json"));
    for (const char* name : {"corrupt.json", "huge.json", "folder.json"}) {
        SCOPED_TRACE(name);
        const LoadedSettings loaded = load_settings(path(name));
        EXPECT_EQ(loaded.settings, Settings{});
        EXPECT_NE(loaded.warning.find(path(name)), std::string::npos) << loaded.warning;
        // The warning is to stay on one line, whatever went wrong.
        EXPECT_EQ(loaded.warning.find('\n'), std::string::npos);
    }
}

// Root reads any file, so a run as root (as CI runs) reads it as nobody.
void give_up_root() {
    // The user and group number that Linux systems commonly give to nobody.
    constexpr uid_t nobody = 65534;
    if (geteuid() != 0) return;
    // The order matters: once the user is no longer root, the process may not change its groups.
    // Setting the real, effective and saved ids together leaves no way back to root. Status 2
    // differs from the 0 and 1 of the test below, so a failure here is not taken for a result of
    // loading.
    if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
        setresuid(nobody, nobody, nobody) != 0)
        std::_Exit(2);
}

TEST_F(SettingsFileOnDisk, AnUnreadableFileGivesTheDefaultsAndAWarning) {
    // The file holds valid settings that differ from the defaults, so if it were read after all,
    // the child would exit with 1. The child reports its warning on stderr, where the pattern
    // looks for the file's name.
    write_file(path("locked.json"), format_settings(changed));
    chmod(path("locked.json").c_str(), 0);
    // In a child process of its own, since it may give up root.
    EXPECT_EXIT(
        {
            give_up_root();
            const LoadedSettings loaded = load_settings(path("locked.json"));
            std::fprintf(stderr, "%s\n", loaded.warning.c_str());
            std::_Exit(loaded.settings == Settings{} ? 0 : 1);
        },
        testing::ExitedWithCode(0), "locked\\.json");
}

TEST_F(SettingsFileOnDisk, ChangesAreSavedIntoFoldersMadeForThem) {
    const std::string file = path("config/quorbinex/settings.json");
    // Neither of the two folders exists yet, so the save has to make both.
    remember_settings(file, Settings{}, changed);
    EXPECT_EQ(load_settings(file).settings, changed);
    EXPECT_EQ(load_settings(file).warning, "");
}

// What is at the settings path, and what it is after a run that changed the settings: a
// settings file takes the changes and keeps the keys it does not know; anything else is left.
TEST_F(SettingsFileOnDisk, ChangesReplaceOnlyASettingsFileAndKeepWhatTheyDoNotKnow) {
    const std::string settings = path("settings.json");
    const std::string newer = R"({"volume": 50, "shader": "crt"})";
    struct Case {
        const char* name;
        std::function<void()> setup;
        const char* warning;  // part of the warning at the start; "" for none
        const char* refusal;  // part of the reason the changes are not saved; "" when they are
        std::function<void()> check;
    };
    // The returned check runs only after the save, so it holds copies of the path and the text;
    // references to these parameters would dangle by then.
    const auto unchanged = [](const std::string& file, const std::string& text) {
        return [file, text] { EXPECT_EQ(read_file(file), text); };
    };
    // The link's target is relative, so it resolves beside the link, and the check reads notes.txt
    // itself to see that nothing was written through the link. The checks on the pipe only ask for
    // its type, as reading it would block.
    const Case cases[] = {
        {"a newer version's file", [&] { write_file(settings, newer); }, "", "",
         [&] {
             EXPECT_EQ(load_settings(settings).settings, changed);
             EXPECT_NE(read_file(settings).find(R"("shader": "crt")"), std::string::npos)
                 << read_file(settings);
         }},
        {"another program's file", [&] { write_file(settings, "not settings\n"); }, "not a JSON object",
         "not a JSON object", unchanged(settings, "not settings\n")},
        {"a link to another program's file",
         [&] {
             write_file(path("notes.txt"), "[1, 2]\n");
             std::filesystem::create_symlink("notes.txt", settings);
         },
         "not a JSON object", "not a JSON object", unchanged(path("notes.txt"), "[1, 2]\n")},
        {"bytes after a NUL", [&] { write_file(settings, std::string("{\"volume\": 50}\0\0\0garbage", 23)); },
         "bytes after", "bytes after", unchanged(settings, std::string("{\"volume\": 50}\0\0\0garbage", 23))},
        // Opened for reading or writing, a pipe with no one at its other end would wait forever.
        {"a pipe", [&] { ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0); }, "not a regular file",
         "not a regular file", [&] { EXPECT_TRUE(std::filesystem::is_fifo(settings)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder. With the link of an earlier case still in place,
        // write_file() would write through it into notes.txt instead of making a settings file.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        c.setup();
        const LoadedSettings loaded = load_settings(settings);
        EXPECT_NE(loaded.warning.find(c.warning), std::string::npos) << loaded.warning;
        // Searching for "" always succeeds, so the search above proves nothing when no warning is
        // expected.
        if (!*c.warning) {
            EXPECT_EQ(loaded.warning, "");
        }
        // Both ways out are checked: a save that returns must have had no refusal expected, and
        // one that throws must have had one, with the reason in its message.
        try {
            save_settings(settings, Settings{}, changed);
            EXPECT_STREQ(c.refusal, "");
        } catch (const platform::OutputError& error) {
            EXPECT_NE(*c.refusal, '\0') << error.what();
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("left as it is"), std::string::npos) << error.what();
        }
        c.check();
    }
}

TEST_F(SettingsFileOnDisk, AFileIsLeftAsItWasUnlessSomethingChanged) {
    const std::string newer = R"({"volume": 50, "shader": "crt"})";
    write_file(path("settings.json"), newer);
    const Settings saved = load_settings(path("settings.json")).settings;
    // The same settings before and after mean no write at all, so even the key this version does
    // not know and the spacing stay.
    remember_settings(path("settings.json"), saved, saved);
    EXPECT_EQ(read_file(path("settings.json")), newer);
    remember_settings(path("settings.json"), saved, changed);
    EXPECT_EQ(load_settings(path("settings.json")).settings, changed);
}

// What a save leaves of what the file held: every byte as it was but the values the run
// changed, however deep a newer version's keys nest and however its numbers are written.
TEST_F(SettingsFileOnDisk, ASaveChangesOnlyTheValuesTheRunChanged) {
    const std::string deep = std::string(3000, '[') + std::string(3000, ']');
    // 500,000 brackets, about half of the size bound.
    const std::string deepest = std::string(250000, '[') + std::string(250000, ']');
    // Only the volume differs from the defaults, so against a default "before" the save has one
    // value to write.
    const Settings louder{.volume = 35};
    struct Case {
        const char* name;
        std::optional<std::string> there;  // none: no file
        Settings before, now;
        std::string after;
    };
    // A value that is there is replaced where it stands, and a key that is missing is added after
    // the last one on a line of its own, as in the layout of another's. In the last case the
    // volume of 101 makes the whole file unusable, so every setting counts as unsaved: the volume
    // is replaced in place, seven keys are added with their defaults, and "shader" stays.
    const Case cases[] = {
        {"3,000 levels of a newer version's key",
         "{\"shader\": " + deep + ", \"volume\": 50}\n",
         {},
         louder,
         "{\"shader\": " + deep + ", \"volume\": 35}\n"},
        // Under the 1 MB bound, and deeper than any recursion would go.
        {"250,000 levels",
         "{\"volume\": 50, \"shader\": " + deepest + "}",
         {},
         louder,
         "{\"volume\": 35, \"shader\": " + deepest + "}"},
        {"a number past 64 bits",
         "{\"seed\": 12345678901234567890123, \"x\": 1.50, \"volume\": 50}",
         {},
         louder,
         "{\"seed\": 12345678901234567890123, \"x\": 1.50, \"volume\": 35}"},
        {"a layout of another's",
         "{\"shader\":\"crt\"}",
         {},
         louder,
         "{\"shader\":\"crt\",\n  \"volume\": 35}"},
        {"an empty object", "{ }", {}, louder, "{\n  \"volume\": 35\n }"},
        {"a key written with an escape", R"({"vol\u0075me": 50})", {}, louder, R"({"vol\u0075me": 35})"},
        {"a key twice: the last counts",
         R"({"volume": 10, "volume": 50})",
         {},
         louder,
         R"({"volume": 10, "volume": 35})"},
        {"no file", std::nullopt, {}, louder, "{\n  \"volume\": 35\n}\n"},
        {"a size of one side changed",
         R"({"window_width": 800, "window_height": 600})",
         {.window_width = 800, .window_height = 600},
         {.window_width = 1000, .window_height = 600},
         R"({"window_width": 1000, "window_height": 600})"},
        {"nothing this version can use",
         R"({"volume": 101, "shader": "crt"})",
         {},
         louder,
         "{\"volume\": 35, \"shader\": \"crt\",\n  \"fullscreen\": false,\n  \"window_width\": 0,\n"
         "  \"window_height\": 0,\n  \"fit\": \"sharp\",\n  \"renderer\": \"auto\",\n  \"mute\": false,\n"
         "  \"freeze_when_away\": true}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path("settings.json");
        // The case without a file must not find the one the case before it left.
        std::filesystem::remove_all(file);
        if (c.there) write_file(file, *c.there);
        save_settings(file, c.before, c.now);
        const std::string after = read_file(file);
        // The size is compared apart, and the text by EXPECT_TRUE, so that a failure prints 200
        // characters and not half a million.
        EXPECT_EQ(after.size(), c.after.size());
        EXPECT_TRUE(after == c.after) << after.substr(0, 200);
        // What was written must also load again as the settings the run ended with, including the
        // file nested 250,000 levels deep.
        EXPECT_EQ(load_settings(file).settings, c.now);
    }
}

// Two programs at once, each saving what it changed: neither undoes the other's change.
TEST_F(SettingsFileOnDisk, TwoProgramsKeepEachOthersChanges) {
    const std::string file = path("settings.json");
    write_file(file, R"({"volume": 50, "mute": false})");
    const Settings first = load_settings(file).settings;
    const Settings second = load_settings(file).settings;
    Settings quieter = first;
    quieter.volume = 20;
    Settings muted = second;
    muted.mute = true;
    remember_settings(file, first, quieter);
    // The second program's settings still say volume 50, but they said so before its change too,
    // so only mute is written, into the file as the first program left it with volume 20. Writing
    // all its settings would put the volume back to 50.
    remember_settings(file, second, muted);
    EXPECT_EQ(read_file(file), R"({"volume": 20, "mute": true})");
}

}  // namespace
}  // namespace window
