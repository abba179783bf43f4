#include "window/settings/settings_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/drawing/picture.h"
#include "platform/hosting/files/file_system.h"
#include "platform/hosting/files/output_file.h"
#include "platform/hosting/files/utf8_path.h"
#include "window/settings/settings_text.h"

namespace window {

namespace {

using nlohmann::json;

// Far more than any settings file; a bigger one is not ours.
constexpr std::uintmax_t largest_file = 1024 * 1024;
constexpr int largest_window_side = 16384;

std::string name_of(Renderer renderer) {
    for (const auto& [name, named] : renderer_names)
        if (named == renderer) return name;
    return "auto";
}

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
        if (!value.is_number_integer() || value.get<long long>() < low || value.get<long long>() > high)
            return fail(key, "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        out = value.get<int>();
        return true;
    }

    bool fit(Fit& out) {
        if (!object.contains("fit")) return true;
        const json& value = object["fit"];
        if (value == "whole" || value == "sharp") {
            out = value == "whole" ? Fit::whole : Fit::sharp;
            return true;
        }
        return fail("fit", "\"whole\" or \"sharp\"");
    }

    bool renderer(Renderer& out) {
        if (!object.contains("renderer")) return true;
        const json& value = object["renderer"];
        if (value.is_string())
            if (const auto named = renderer_names.find(value.get<std::string>());
                named != renderer_names.end()) {
                out = named->second;
                return true;
            }
        return fail("renderer", "\"auto\", \"gpu\" or \"cpu\"");
    }

    // The own keys (own_keys.h): a mistake in them costs only them, said in `keys_why`.
    void own_keys(std::vector<OwnKey>& out, std::string& keys_why) {
        if (!object.contains("keys")) return;
        const json& value = object["keys"];
        const char* shape = "\"keys\" is not an object of lists of key names";
        if (!value.is_object()) {
            keys_why = shape;
            return;
        }
        NamedOwnKeys named;
        for (const auto& [use, names] : value.items()) {
            if (!names.is_array()) {
                keys_why = shape;
                return;
            }
            named.push_back({use, {}});
            for (const json& name : names) {
                if (!name.is_string()) {
                    keys_why = shape;
                    return;
                }
                named.back().second.push_back(name.get<std::string>());
            }
        }
        if (auto keys = own_keys_from(named, keys_why)) out = std::move(*keys);
    }

    bool fail(const char* key, const std::string& expected) {
        why = std::string("\"") + key + "\" is not " + expected;
        return false;
    }
};

}  // namespace

namespace {

// Each key the file holds, with its value as JSON, in the order a new file has them.
std::vector<std::pair<std::string, std::string>> members_of(const Settings& settings) {
    const auto text = [](const json& value) { return value.dump(); };
    return {
        {"fullscreen", text(settings.fullscreen)},
        {"window_width", text(settings.window_width)},
        {"window_height", text(settings.window_height)},
        {"fit", text(settings.fit == Fit::whole ? "whole" : "sharp")},
        {"renderer", text(name_of(settings.renderer))},
        {"volume", text(settings.volume)},
        {"mute", text(settings.mute)},
        {"freeze_when_away", text(settings.freeze_when_away)},
    };
}

bool window_side(const std::string& key) { return key == "window_width" || key == "window_height"; }

// The members of `now` that differ from `before`, both sides of the window where either does.
std::vector<std::pair<std::string, std::string>> changes(const Settings& before, const Settings& now) {
    const auto was = members_of(before);
    auto is = members_of(now);
    const bool resized = before.window_width != now.window_width || before.window_height != now.window_height;
    std::vector<std::pair<std::string, std::string>> changed;
    for (std::size_t i = 0; i < is.size(); ++i)
        if (is[i] != was[i] || (resized && window_side(is[i].first))) changed.push_back(std::move(is[i]));
    return changed;
}

// How deep arrays and objects nest in the JSON `value`.
int nesting_of(std::string_view value) {
    int depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (const char c : value) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The known keys' values as JSON, for Reader. A value that opens an array or an object is
// none of theirs, and is not built: it stands as null, which every one of them refuses.
json known_values(const SettingsText& text) {
    json object = json::object();
    for (const auto& [key, unused] : members_of(Settings{})) {
        const auto value = member_value(text, key);
        if (!value) continue;
        object[key] =
            value->starts_with('[') || value->starts_with('{') ? json(nullptr) : json::parse(*value);
    }
    // The player's own keys are an object of lists of names: built only when no deeper, so
    // that no nesting in the file can take the parser's stack.
    if (const auto keys = member_value(text, "keys"); keys && nesting_of(*keys) <= 2)
        object["keys"] = json::parse(*keys, nullptr, false);
    return object;
}

}  // namespace

std::string format_settings(const Settings& settings) {
    std::string why;
    return with_values(*split_settings("{}", why), members_of(settings)) + "\n";
}

std::optional<Settings> parse_settings(std::string_view text, std::string& why, std::string* keys_why) {
    const auto split = split_settings(std::string(text), why);
    if (!split) return std::nullopt;
    const json object = known_values(*split);
    // Keys this version does not know (a newer one's) are left for it: read past here, and
    // kept in the file, byte for byte, by save_settings.
    Settings settings;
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
        why = "the window size is not one the window can have";
        return std::nullopt;
    }
    std::string own_keys_why;
    read.own_keys(settings.own_keys, own_keys_why);
    if (keys_why) *keys_why = own_keys_why;
    return settings;
}

namespace {

// What the file at `path` holds: its text, nothing when there is no file, or why it cannot be
// a settings file. Opened without waiting, so that a pipe or a device there never blocks.
struct FileText {
    std::optional<std::string> text;
    std::string why;
};

class OpenFile {
public:
    explicit OpenFile(const std::string& path) : fd_(platform::open_to_read_at_once(path.c_str())) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd_ >= 0) close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

FileText read_settings_text(const std::string& path) {
    const OpenFile file(path);
    const int fd = file.fd();
    if (fd < 0) return {std::nullopt, errno == ENOENT ? "" : std::strerror(errno)};
    struct stat status = {};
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
        if (text.size() > largest_file) return {std::nullopt, "larger than 1 MB"};
    }
    return {std::move(text), ""};
}

}  // namespace

LoadedSettings load_settings(const std::string& path) {
    const auto unusable = [&](const std::string& why) {
        return LoadedSettings{{}, "settings '" + path + "' not used (" + why + "): the defaults hold"};
    };
    const FileText read = read_settings_text(path);
    if (!read.text) return read.why.empty() ? LoadedSettings{} : unusable(read.why);
    std::string why, keys_why;
    const auto settings = parse_settings(*read.text, why, &keys_why);
    if (!settings) return unusable(why);
    if (!keys_why.empty())
        return {*settings,
                "settings '" + path + "': " + keys_why + ": the game's own keys hold, and no others"};
    return {*settings, ""};
}

void save_settings(const std::string& path, const Settings& before, const Settings& now) {
    // What is there now is the ground, another program's save since this run began included;
    // what is not a settings file (another program's, a pipe) is not replaced at all.
    const FileText there = read_settings_text(path);
    if (!there.why.empty())
        throw platform::OutputError("'" + path + "' is not a settings file (" + there.why +
                                    "): left as it is");
    std::string why;
    const auto split = split_settings(there.text.value_or("{}"), why);
    if (!split)
        throw platform::OutputError("'" + path + "' is not a settings file (" + why + "): left as it is");
    // A file this version cannot use (a value out of range) takes every key of the run's, so
    // that the next run can use it; a usable one only what the run changed.
    const bool usable = parse_settings(split->text, why).has_value();
    const std::string text = with_values(*split, usable ? changes(before, now) : members_of(now));
    // ~/.config itself may not be there yet on a fresh account; a failure shows when writing.
    std::error_code ignored;
    std::filesystem::create_directories(platform::utf8_path(path).parent_path(), ignored);
    platform::OutputFile file(path, "settings");
    file.write(there.text ? text : text + "\n");
    file.finish();
}

void remember_settings(const std::optional<std::string>& path, const Settings& saved,
                       const Settings& now) noexcept {
    if (!path || now == saved) return;
    try {
        save_settings(*path, saved, now);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "quorbinex: settings not saved: %s\n", failure.what());
    }
}

}  // namespace window
