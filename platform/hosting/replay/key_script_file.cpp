#include "platform/hosting/replay/key_script_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/hosting/files/file_system.h"
#include "platform/hosting/files/quoted.h"
#include "platform/hosting/replay/replay_recording.h"

namespace platform {

namespace {

int close_unless_standard_input(std::FILE* file) { return file == stdin ? 0 : std::fclose(file); }

std::string read_whole(const std::string& path) {
    // C streams, because they tell a read that failed (a folder, say) from the end of the file.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        path == standard_input ? stdin : fopen_to_read(path.c_str()), close_unless_standard_input);
    std::string text;
    if (file) {
        // The whole file at once where its size is known, so that reading it costs its size and
        // not the double a growing string would take at its last step.
        struct stat info = {};
        if (fstat(fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode))
            text.reserve(
                std::min<std::size_t>(static_cast<std::size_t>(info.st_size), longest_key_script_bytes + 1));
        std::array<char, 4096> chunk;
        while (const std::size_t count = std::fread(chunk.data(), 1, chunk.size(), file.get())) {
            text.append(chunk.data(), count);
            if (text.size() > longest_key_script_bytes)
                throw KeyScriptError(in_quotes(path) + ": " + *key_script_length_fault(text.size()));
        }
    }
    if (!file || std::ferror(file.get())) {
        throw KeyScriptError("cannot read key script " + in_quotes(path) + ": " + error_words(errno));
    }
    return text;
}

}  // namespace

std::optional<std::string> key_script_length_fault(std::uint64_t bytes) {
    // Most likely a recording that never got its first line; a script of no keys has a line.
    if (bytes == 0) return "the file is empty (line 1); a script of no keys needs at least a line break";
    if (bytes > longest_key_script_bytes)
        return "the file is longer than " + std::to_string(longest_key_script_bytes / (1024 * 1024)) +
               " MiB, the most a script may hold";
    return std::nullopt;
}

std::optional<std::string> key_script_cut_fault(std::string_view text) {
    if (text.empty() || text.ends_with('\n')) return std::nullopt;
    const auto line = std::count(text.begin(), text.end(), '\n') + 1;
    return "the file ends inside line " + std::to_string(line) +
           ", which has no line break: it was cut short";
}

std::optional<std::string> key_script_end_missing(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.starts_with(bom)) text.remove_prefix(bom.size());
    if (!text.starts_with(replay_first_words)) return std::nullopt;
    for (std::size_t at = 0; at != std::string_view::npos;) {
        if (text.substr(at).starts_with(replay_end_words)) return std::nullopt;
        at = text.find('\n', at);
        if (at != std::string_view::npos) ++at;
    }
    const auto lines = std::count(text.begin(), text.end(), '\n');
    return "the replay has no \"" + std::string(replay_end_words.substr(0, replay_end_words.size() - 1)) +
           "\" line: it was cut short after line " + std::to_string(lines) + ", and plays as far as it goes";
}

KeyScriptFile read_key_script_file(const std::string& path) {
    const std::string text = read_whole(path);
    if (text.empty()) throw KeyScriptError(in_quotes(path) + ": " + *key_script_length_fault(0));
    KeyScriptFile file;
    try {
        file.script = parse_key_script(text);
    } catch (const KeyScriptError& error) {
        throw KeyScriptError(in_quotes(path) + ": " + error.what());
    }
    // A bad token, cut or not, is named as such; a cut that reads as good tokens is refused here,
    // in the text as the parser read it (UTF-16 made UTF-8).
    const std::string read = std::get<0>(key_script_text(text));
    if (const auto cut = key_script_cut_fault(read)) throw KeyScriptError(in_quotes(path) + ": " + *cut);
    if (const auto missing = key_script_end_missing(read)) file.notice = in_quotes(path) + ": " + *missing;
    return file;
}

}  // namespace platform
