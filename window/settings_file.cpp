/*
 * Turns the player's settings into JSON text and back, and moves them between memory and one file
 * on disk. Loading reads the file through read_settings_text, which takes only a regular file of
 * limited size, and checks it key by key in parse_settings; one wrong value rejects the whole
 * file, and the defaults hold. Saving reads the same file first and merges the known keys into it,
 * and throws rather than replace something that is not a JSON object. remember_settings wraps
 * saving for a caller that goes on when it fails, and reports on standard error.
 */
#include "window/settings_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/drawing/picture.h"
#include "platform/hosting/file_system.h"
#include "platform/hosting/output_file.h"
#include "platform/hosting/utf8_path.h"
#include "window/config_home.h"
#ifdef _WIN32
#include "window/windows_folders.h"
#endif

namespace window {

namespace {

using nlohmann::json;

// Far more than any settings file; a bigger one is not ours.
constexpr std::uintmax_t largest_file = 1024 * 1024;
constexpr int largest_window_side = 16384;

// Searches renderer_names from value to name, the same table that Reader::renderer searches from
// name to value, so both directions agree. A value the table lacks is written as "auto".
std::string name_of(Renderer renderer) {
    for (const auto& [name, named] : renderer_names)
        if (named == renderer) return name;
    return "auto";
}

// Checks and copies one key at a time out of `object`. A missing key counts as success and leaves
// `out` as it was, which keeps the default; a wrong one returns false with the reason in `why`.
// Both members are references, so what they name must outlive the reader.
struct Reader {
    const json& object;
    std::string& why;

    bool boolean(const char* key, bool& out) {
        if (!object.contains(key)) return true;
        if (!object[key].is_boolean()) return fail(key, "true or false");
        out = object[key].get<bool>();
        return true;
    }

    bool integer(const char* key, int low, int high, int& out) {
        if (!object.contains(key)) return true;
        const json& value = object[key];
        // The type is tested first, so 50.0 and "50" are refused. The range is compared as long
        // long, because narrowing to int beforehand could turn a huge number into one that looks
        // valid.
        if (!value.is_number_integer() || value.get<long long>() < low || value.get<long long>() > high)
            return fail(key, "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        out = value.get<int>();
        return true;
    }

    bool fit(Fit& out) {
        if (!object.contains("fit")) return true;
        const json& value = object["fit"];
        // A json value that is not a string compares unequal to both names, so no type test is
        // needed before.
        if (value == "whole" || value == "sharp") {
            out = value == "whole" ? Fit::whole : Fit::sharp;
            return true;
        }
        return fail("fit", "\"whole\" or \"sharp\"");
    }

    bool renderer(Renderer& out) {
        if (!object.contains("renderer")) return true;
        const json& value = object["renderer"];
        // get<std::string> throws for any other type, hence the test. An unknown name falls
        // through to the same failure as a number does.
        if (value.is_string())
            if (const auto named = renderer_names.find(value.get<std::string>());
                named != renderer_names.end()) {
                out = named->second;
                return true;
            }
        return fail("renderer", "\"auto\", \"gpu\" or \"cpu\"");
    }

    bool fail(const char* key, const std::string& expected) {
        // A volume of 120 gives: "volume" is not a whole number from 0 to 100.
        why = std::string("\"") + key + "\" is not " + expected;
        return false;
    }
};

}  // namespace

std::optional<std::string> settings_path() {
#ifdef _WIN32
    if (const auto folder = settings_folder()) return *folder + "\\settings.json";
#else
    if (const auto config = config_home()) return *config + "/quorbinex/settings.json";
#endif
    return std::nullopt;
}

// The keys come out sorted by name, as the library's default object keeps them. save_settings
// parses this text to learn which keys to overwrite, so a setting added here has to be read in
// parse_settings too.
std::string format_settings(const Settings& settings) {
    const json object = {
        {"fullscreen", settings.fullscreen},
        {"window_width", settings.window_width},
        {"window_height", settings.window_height},
        {"fit", settings.fit == Fit::whole ? "whole" : "sharp"},
        {"renderer", name_of(settings.renderer)},
        {"volume", settings.volume},
        {"mute", settings.mute},
        {"freeze_when_away", settings.freeze_when_away},
    };
    return object.dump(2) + "\n";
}

std::optional<Settings> parse_settings(std::string_view text, std::string& why) {
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // catches.
    const json object = json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    // Keys this version does not know (a newer one's) are left for it: read past here, and
    // kept in the file by save_settings.
    Settings settings;
    // The chain below stops at the first key that fails, so `why` tells of that one alone, and the
    // values already copied are dropped with `settings`.
    Reader read{object, why};
    if (!read.boolean("fullscreen", settings.fullscreen) ||
        !read.integer("window_width", 0, largest_window_side, settings.window_width) ||
        !read.integer("window_height", 0, largest_window_side, settings.window_height) ||
        !read.fit(settings.fit) || !read.renderer(settings.renderer) ||
        !read.integer("volume", 0, 100, settings.volume) || !read.boolean("mute", settings.mute) ||
        !read.boolean("freeze_when_away", settings.freeze_when_away))
        return std::nullopt;
    // A size is both sides or neither, and never smaller than the picture.
    if ((settings.window_width == 0) != (settings.window_height == 0) ||
        (settings.window_width != 0 && (settings.window_width < platform::screen_width ||
                                        settings.window_height < platform::screen_height))) {
        // For a picture of 640 by 480, 0 by 0 passes and so does 800 by 600, but 800 by 0 and 320
        // by 200 end here.
        why = "the window size is not one the window can have";
        return std::nullopt;
    }
    return settings;
}

namespace {

// What the file at `path` holds: its text, nothing when there is no file, or why it cannot be
// a settings file. Opened without waiting, so that a pipe or a device there never blocks.
struct SettingsText {
    std::optional<std::string> text;
    std::string why;
};

#ifdef _WIN32  // POSIX's flags, which Windows lacks, as the hosting library gives them
using platform::O_CLOEXEC;
using platform::O_NOCTTY;
using platform::O_NONBLOCK;
#endif

// Owns the descriptor for one scope, so that every early return in read_settings_text closes it.
// It cannot be copied, since two owners would close the same number twice.
class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd_ >= 0) close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

SettingsText read_settings_text(const std::string& path) {
    const OpenFile file(path);
    const int fd = file.fd();
    // A missing file leaves `why` empty, and that is how the callers tell a first start from a
    // file that cannot be used.
    if (fd < 0) return {std::nullopt, errno == ENOENT ? "" : std::strerror(errno)};
    struct stat status = {};
    // Asks about the open descriptor, not the path, so the answer holds for the very file read
    // below even if the path is replaced meanwhile.
    if (fstat(fd, &status) != 0) return {std::nullopt, std::strerror(errno)};
    if (!S_ISREG(status.st_mode)) return {std::nullopt, "not a regular file"};
    if (static_cast<std::uintmax_t>(status.st_size) > largest_file) return {std::nullopt, "larger than 1 MB"};
    std::string text;
    std::array<char, 4096> chunk;
    for (;;) {
        const ssize_t count = read(fd, chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return {std::nullopt, "cannot be read"};
        if (count == 0) break;
        text.append(chunk.data(), static_cast<std::size_t>(count));
        // Tested again while reading, since the file can grow after fstat gave its size.
        if (text.size() > largest_file) return {std::nullopt, "larger than 1 MB"};
    }
    return {std::move(text), ""};
}

}  // namespace

LoadedSettings load_settings(const std::string& path) {
    const auto unusable = [&](const std::string& why) {
        return LoadedSettings{{}, "settings '" + path + "' not used (" + why + "): the defaults hold"};
    };
    const SettingsText read = read_settings_text(path);
    // No file gives the defaults without a message; a file that is there but unusable gives them
    // with one.
    if (!read.text) return read.why.empty() ? LoadedSettings{} : unusable(read.why);
    std::string why;
    const auto settings = parse_settings(*read.text, why);
    if (!settings) return unusable(why);
    return {*settings, ""};
}

void save_settings(const std::string& path, const Settings& settings) {
    // What is there is kept, but for what this version knows; what is not a settings file
    // (another program's, a pipe) is not replaced at all.
    const SettingsText there = read_settings_text(path);
    json object = json::object();
    // Without a file the object stays empty and ends up with the known keys alone. An empty file
    // is different: its text does not parse, so it is refused below.
    if (there.text) object = json::parse(*there.text, nullptr, false);
    if (!there.why.empty() || object.is_discarded() || !object.is_object())
        throw platform::OutputError("'" + path + "' is not a settings file (" +
                                    (there.why.empty() ? "not a JSON object" : there.why) +
                                    "): left as it is");
    const json known = json::parse(format_settings(settings));
    for (const auto& item : known.items()) object[item.key()] = item.value();
    // ~/.config itself may not be there yet on a fresh account; a failure shows when writing.
    std::error_code ignored;
    std::filesystem::create_directories(platform::utf8_path(path).parent_path(), ignored);
    platform::OutputFile file(path, "settings");
    file.write(object.dump(2) + "\n");
    file.finish();
}

void remember_settings(const std::optional<std::string>& path, const Settings& saved,
                       const Settings& now) noexcept {
    // Unchanged settings leave the file untouched. Since the function is noexcept, a failure has
    // to be caught here, or it would end the program.
    if (!path || now == saved) return;
    try {
        save_settings(*path, now);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "quorbinex: settings not saved: %s\n", failure.what());
    }
}

}  // namespace window
