// The settings kept between runs, in $XDG_CONFIG_HOME/quorbinex/settings.json (by default
// ~/.config/quorbinex/; on Windows %APPDATA%\quorbinex\). A file that cannot be used costs a warning and
// gives the defaults; it is left as it is until the player changes something, and one that is not a settings
// file at all (not a JSON object, bytes after it, a pipe, a device) is never replaced. Keys this version
// does not know, a newer one's, are passed over when reading and kept when saving, byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "window/settings/settings.h"

namespace window {

// The settings as the file holds them, as JSON.
std::string format_settings(const Settings& settings);

// What `text` holds; nullopt with `why` set when it is not a settings file this version
// understands. Keys it leaves out keep their defaults; keys it does not know are passed over.
// Own keys that cannot be used are left out, and `keys_why`, where given, says why.
std::optional<Settings> parse_settings(std::string_view text, std::string& why,
                                       std::string* keys_why = nullptr);

struct LoadedSettings {
    Settings settings;
    std::string warning;  // empty when the file was read, or there was none
};

LoadedSettings load_settings(const std::string& path);

// Writes the file whole (the folder is made if need be): what it holds at this moment, with
// the values in which `now` differs from `before` put in, every other byte as it was, so that
// two programs never undo each other's change. A file whose values this version cannot use
// takes all of `now`. Throws platform::OutputError, and leaves the file, when what is there is
// not a settings file.
void save_settings(const std::string& path, const Settings& before, const Settings& now);

// At the end of a run: saves `now` when it differs from `saved`, what the file held (or the
// defaults), so that an unusable file stays as it was unless the player changed something. A
// failure is one line on standard error; the program ends as it would have.
void remember_settings(const std::optional<std::string>& path, const Settings& saved,
                       const Settings& now) noexcept;

}  // namespace window
