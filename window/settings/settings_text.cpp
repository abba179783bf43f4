#include "window/settings/settings_text.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace window {

namespace {

using nlohmann::json;

// Checks the text without building it: the library's parser keeps its nesting in a list of
// its own rather than on the stack, so that no depth of a newer version's value can overflow it.
class Checker final : public nlohmann::json_sax<json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

bool white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skip_white(std::string_view text, std::size_t at) {
    while (at < text.size() && white(text[at])) ++at;
    return at;
}

// Where the string that opens at `at` (its '"') ends, one past its closing '"'.
std::size_t string_end(std::string_view text, std::size_t at) {
    for (++at; text[at] != '"'; ++at)
        if (text[at] == '\\') ++at;
    return at + 1;
}

// Where the value that begins at `at` ends, in a text the library has found sound.
std::size_t value_end(std::string_view text, std::size_t at) {
    int depth = 0;
    std::size_t last = at;  // one past the value's last byte that is not white space
    while (at < text.size()) {
        const char c = text[at];
        if (c == '"') {
            at = last = string_end(text, at);
            continue;
        }
        if (depth == 0 && (c == ',' || c == '}' || c == ']')) break;
        if (c == '[' || c == '{') ++depth;
        if (c == ']' || c == '}') --depth;
        ++at;
        if (!white(c)) last = at;
    }
    return last;
}

}  // namespace

std::optional<SettingsText> split_settings(std::string text, std::string& why) {
    // The library reads the object alone, and what follows is looked at here: it would take
    // a NUL byte for the end of its input, and leave what follows unread.
    Checker checker;
    const std::size_t open = skip_white(text, 0);
    constexpr bool to_the_end = false;
    if (open == text.size() || text[open] != '{' ||
        !json::sax_parse(text, &checker, json::input_format_t::json, to_the_end)) {
        why = "not a JSON object";
        return std::nullopt;
    }
    SettingsText split{std::move(text), {}, open};
    const std::string_view all = split.text;
    std::size_t at = skip_white(all, open + 1);
    while (all[at] != '}') {
        const std::size_t key_end = string_end(all, at);
        std::string key = json::parse(all.substr(at, key_end - at)).get<std::string>();
        const std::size_t begin = skip_white(all, skip_white(all, key_end) + 1);  // past the ':'
        const std::size_t end = value_end(all, begin);
        split.members.push_back({std::move(key), begin, end});
        at = skip_white(all, end);
        if (all[at] == ',') at = skip_white(all, at + 1);
    }
    if (skip_white(all, at + 1) != all.size()) {
        why = "bytes after its JSON object";
        return std::nullopt;
    }
    return split;
}

std::optional<std::string_view> member_value(const SettingsText& settings, std::string_view key) {
    const auto last = std::find_if(settings.members.rbegin(), settings.members.rend(),
                                   [&](const SettingsMember& member) { return member.key == key; });
    if (last == settings.members.rend()) return std::nullopt;
    return std::string_view(settings.text).substr(last->value_begin, last->value_end - last->value_begin);
}

std::string with_values(const SettingsText& settings,
                        const std::vector<std::pair<std::string, std::string>>& values) {
    struct Edit {
        std::size_t begin, end;
        std::string bytes;
    };
    std::vector<Edit> edits;
    std::string added;
    for (const auto& wanted : values) {
        const std::string& key = wanted.first;  // a name of its own, for the lambda below
        const std::string& value = wanted.second;
        const auto last = std::find_if(settings.members.rbegin(), settings.members.rend(),
                                       [&](const SettingsMember& member) { return member.key == key; });
        if (last != settings.members.rend()) {
            edits.push_back({last->value_begin, last->value_end, value});
        } else {
            if (!added.empty() || !settings.members.empty()) added += ',';
            added += "\n  " + json(key).dump() + ": " + value;
        }
    }
    if (!added.empty()) {
        // After the last member, or inside the braces of an empty object.
        const std::size_t at =
            settings.members.empty() ? settings.open + 1 : settings.members.back().value_end;
        if (settings.members.empty()) added += '\n';
        edits.push_back({at, at, added});
    }
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin > b.begin; });
    std::string text = settings.text;
    for (const Edit& edit : edits) text.replace(edit.begin, edit.end - edit.begin, edit.bytes);
    return text;
}

}  // namespace window
