#include "window/settings_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/hosting/output_file.h"
#include "platform/drawing/picture.h"
#ifdef _WIN32
#include "window/windows_folders.h"
#endif

namespace window {

namespace {

using nlohmann::json;

// Far more than any settings file; a bigger one is not ours.
constexpr std::uintmax_t largest_file = 1024 * 1024;
constexpr int largest_window_side = 16384;

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return value;
}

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
            if (const auto named = renderer_names.find(value.get<std::string>()); named != renderer_names.end()) {
                out = named->second;
                return true;
            }
        return fail("renderer", "\"auto\", \"gpu\" or \"cpu\"");
    }

    bool fail(const char* key, const std::string& expected) {
        why = std::string("\"") + key + "\" is not " + expected;
        return false;
    }
};

}  // namespace

std::optional<std::string> settings_path() {
#ifdef _WIN32
    if (const auto app_data = application_data_folder()) return *app_data + "\\quorbinex\\settings.json";
    return std::nullopt;
#endif
    if (const auto config = variable("XDG_CONFIG_HOME")) return *config + "/quorbinex/settings.json";
    if (const auto home = variable("HOME")) return *home + "/.config/quorbinex/settings.json";
    return std::nullopt;
}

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
    const json object = json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    static const std::set<std::string> known{"fullscreen", "window_width", "window_height", "fit", "renderer", "volume",
                                              "mute", "freeze_when_away"};
    for (const auto& item : object.items())
        if (!known.contains(item.key())) {
            why = "unknown setting \"" + item.key() + "\" (from a newer version?)";
            return std::nullopt;
        }
    Settings settings;
    Reader read{object, why};
    if (!read.boolean("fullscreen", settings.fullscreen) ||
        !read.integer("window_width", 0, largest_window_side, settings.window_width) ||
        !read.integer("window_height", 0, largest_window_side, settings.window_height) ||
        !read.fit(settings.fit) || !read.renderer(settings.renderer) || !read.integer("volume", 0, 100, settings.volume) || !read.boolean("mute", settings.mute) ||
        !read.boolean("freeze_when_away", settings.freeze_when_away))
        return std::nullopt;
    // A size is both sides or neither, and never smaller than the picture.
    if ((settings.window_width == 0) != (settings.window_height == 0) ||
        (settings.window_width != 0 &&
         (settings.window_width < platform::screen_width || settings.window_height < platform::screen_height))) {
        why = "the window size is not one the window can have";
        return std::nullopt;
    }
    return settings;
}

LoadedSettings load_settings(const std::string& path) {
    const auto unusable = [&](const std::string& why) {
        return LoadedSettings{{}, "settings '" + path + "' not used (" + why + "): the defaults hold"};
    };
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return {};
        return unusable(std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) return unusable("not a regular file");
    if (static_cast<std::uintmax_t>(status.st_size) > largest_file) return unusable("larger than 1 MB");
    std::ifstream file(path, std::ios::binary);
    if (!file) return unusable(std::strerror(errno));
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    if (file.bad()) return unusable("cannot be read");
    std::string why;
    const auto settings = parse_settings(text, why);
    if (!settings) return unusable(why);
    return {*settings, ""};
}

void save_settings(const std::string& path, const Settings& settings) {
    // ~/.config itself may not be there yet on a fresh account; a failure shows when writing.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    platform::OutputFile file(path, "settings");
    file.write(format_settings(settings));
    file.finish();
}

void remember_settings(const std::optional<std::string>& path, const Settings& saved, const Settings& now) noexcept {
    if (!path || now == saved) return;
    try {
        save_settings(*path, now);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "quorbinex: settings not saved: %s\n", failure.what());
    }
}

}  // namespace window
