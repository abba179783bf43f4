/*
 * Turns a key script's bytes into key presses in time order, and one such entry back into script
 * text. The bytes first become UTF-8, then are cut into lines that go one by one, in order, to a
 * single Parser, which carries the script time, the press total and the epoch from line to line.
 * The first mistake is kept as a message and stops both the token loop and the line loop. One
 * table of key names serves reading and writing, so the two directions agree on them.
 */
#include "platform/hosting/replay/key_script.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "platform/hosting/files/quoted.h"
#include "platform/hosting/files/utf16_text.h"
#include "platform/hosting/replay/number.h"
#include "platform/hosting/run/run_limits.h"
#include "platform/scan_codes.h"

namespace platform {

namespace {

struct NamedKey {
    std::string_view name;
    Key key;
};

// Searched by name when reading and by key when writing, so a new row takes effect in both
// directions; the array's size has to grow with it.
constexpr std::array<NamedKey, 27> named_keys = {{
    {"enter", plain_key(13)},
    {"esc", plain_key(27)},
    {"space", plain_key(32)},
    {"tab", plain_key(9)},
    {"backspace", plain_key(8)},
    {"up", extended_key(scan::up)},
    {"down", extended_key(scan::down)},
    {"left", extended_key(scan::left)},
    {"right", extended_key(scan::right)},
    {"home", extended_key(scan::home)},
    {"end", extended_key(scan::end)},
    {"pgup", extended_key(scan::page_up)},
    {"pgdn", extended_key(scan::page_down)},
    {"ins", extended_key(scan::insert)},
    {"del", extended_key(scan::del)},
    {"f1", extended_key(scan::f1)},
    {"f2", extended_key(scan::f2)},
    {"f3", extended_key(scan::f3)},
    {"f4", extended_key(scan::f4)},
    {"f5", extended_key(scan::f5)},
    {"f6", extended_key(scan::f6)},
    {"f7", extended_key(scan::f7)},
    {"f8", extended_key(scan::f8)},
    {"f9", extended_key(scan::f9)},
    {"f10", extended_key(scan::f10)},
    {"f11", extended_key(scan::f11)},
    {"f12", extended_key(scan::f12)},
}};

std::optional<Key> parse_key(std::string_view name) {
    for (const NamedKey& named : named_keys) {
        if (named.name == name) return named.key;
    }
    // Both bounds matter for bytes from 128 up: they are negative where char is signed and fail
    // the first test, and fail the second where it is unsigned. Space and control codes need a
    // name or code:N.
    if (name.size() == 1 && name[0] > ' ' && name[0] < 127)
        return plain_key(static_cast<std::uint8_t>(name[0]));
    constexpr std::string_view code_prefix = "code:";
    if (name.starts_with(code_prefix)) {
        // The result is the same Key a name would give: code:13 equals enter, and code:97 equals
        // a.
        if (auto code = parse_integer(name.substr(code_prefix.size()), 0, 255)) {
            return plain_key(static_cast<std::uint8_t>(*code));
        }
    }
    return std::nullopt;
}

class Parser {
public:
    void line(std::string_view text, std::int64_t number) {
        // The comment goes before any splitting, so "a#b" presses a, and '#' itself can only be
        // written as code:35.
        text = text.substr(0, text.find('#'));
        // The carriage return counts as a blank, so lines ending in CR LF read like those ending
        // in LF alone.
        constexpr std::string_view blanks = " \t\r\v\f";
        // Tested before each token, so that a later mistake on the same line cannot replace the
        // message of the first.
        while (!error_) {
            const auto begin = text.find_first_not_of(blanks);
            if (begin == std::string_view::npos) return;
            text.remove_prefix(begin);
            const auto token = text.substr(0, text.find_first_of(blanks));
            this->token(token, number);
            text.remove_prefix(token.size());
        }
    }

    bool failed() const { return error_.has_value(); }

    CheckedKeyScript script() {
        // An @N may go back in time, so entries can be out of order here. The sort has to be
        // stable to keep keys of one time in script order: "@5 a @0 b @5 c" gives b, a, c. The
        // members are moved out below, so this is called once, at the end.
        std::stable_sort(keys_.begin(), keys_.end(),
                         [](const ScriptedKey& a, const ScriptedKey& b) { return a.at_ms < b.at_ms; });
        return {{std::move(keys_), epoch_seconds_, furthest_ms_}, std::move(error_)};
    }

private:
    void token(std::string_view token, std::int64_t line) {
        // A lone "@" or "+" has no number after it and falls through to press() as an ordinary
        // character.
        if (token.size() > 1 && token[0] == '@') {
            const auto ms = parse_integer(token.substr(1), 0, longest_run_ms);
            if (!ms) return fail("bad time in key script token", token, line);
            time_ms_ = *ms;
            // Kept apart from the current time, which can go back: after "@500 @100" the next key
            // is at 100, but the script's end stays 500.
            furthest_ms_ = std::max(furthest_ms_, time_ms_);
        } else if (token.size() > 1 && token[0] == '+') {
            // The upper bound is what is left of the longest run, so the sum can neither pass that
            // limit nor overflow, however many steps are added.
            const auto step = parse_integer(token.substr(1), 0, longest_run_ms - time_ms_);
            if (!step) return fail("bad time in key script token", token, line);
            time_ms_ += *step;
            furthest_ms_ = std::max(furthest_ms_, time_ms_);
        } else if (token.starts_with(epoch_prefix)) {
            epoch(token, line);
        } else {
            press(token, line);
        }
    }

    void epoch(std::string_view token, std::int64_t line) {
        if (epoch_seconds_) return fail("second epoch in key script token", token, line);
        epoch_seconds_ =
            parse_integer(token.substr(epoch_prefix.size()), -furthest_epoch_seconds, furthest_epoch_seconds);
        if (!epoch_seconds_) fail("bad number of seconds in key script token", token, line);
    }

    void press(std::string_view token, std::int64_t line) {
        std::string_view name = token;
        std::int64_t presses = 1;
        const auto star = token.rfind('*');
        // The last star parts key from count, and only with something on both sides. "*" is thus
        // the star key, "**3" presses it three times, and "a*" stays whole and is refused as an
        // unknown key.
        if (star != std::string_view::npos && star > 0 && star + 1 < token.size()) {
            const auto count = parse_integer(token.substr(star + 1), 1, most_key_presses);
            if (!count) return fail("bad repeat count in key script token", token, line);
            name = token.substr(0, star);
            presses = *count;
        }
        const auto key = parse_key(name);
        if (!key) return fail("unknown key in key script token", token, line);
        // Compared with what remains, before adding: after 999,998 presses "a*3" fails, as 3 is
        // more than 2. As the total stays within most_key_presses, the narrowing to 32 bits below
        // loses nothing, even for merged runs.
        if (presses > most_key_presses - presses_)
            return fail("more than " + std::to_string(most_key_presses) +
                            " key presses (the most a script may hold) by key script token",
                        token, line);
        presses_ += presses;
        // A run of one key at one time is one entry, so that a script's memory follows its keys
        // and not its length: "a a a" costs what "a*3" does.
        if (!keys_.empty() && keys_.back().at_ms == time_ms_ && keys_.back().key == *key) {
            keys_.back().presses += static_cast<std::int32_t>(presses);
        } else {
            keys_.push_back({time_ms_, *key, static_cast<std::int32_t>(presses)});
        }
    }

    // The first mistake ends the reading.
    void fail(std::string_view what, std::string_view token, std::int64_t line) {
        error_ = std::string(what) + " " + quoted_token(token) + " (line " + std::to_string(line) + ")";
    }

    static constexpr std::string_view epoch_prefix = "epoch:";

    // Carries over from line to line, so a +N counts from wherever the line before left off.
    std::int64_t time_ms_ = 0;
    std::int64_t furthest_ms_ = 0;
    // Counts presses and not entries of keys_, since one entry may stand for many.
    std::int64_t presses_ = 0;
    std::vector<ScriptedKey> keys_;
    std::optional<std::int64_t> epoch_seconds_;
    std::optional<std::string> error_;
};

}  // namespace

// Both alternatives are the same type, so they must be built and read by index: 0 is the text, 1
// the reason it cannot be read.
std::variant<std::string, std::string> key_script_text(std::string_view bytes) {
    // Saved as UTF-16 with its byte-order mark, in either order, the script is the same text.
    for (const auto& [mark, order] : {std::pair{std::string_view("\xFF\xFE"), ByteOrder::little_endian},
                                      std::pair{std::string_view("\xFE\xFF"), ByteOrder::big_endian}}) {
        if (!bytes.starts_with(mark)) continue;
        auto text = utf8_of_utf16(bytes.substr(mark.size()), order);
        // The offset counts from 0 after the two-byte mark, while the message counts from 1 in the
        // whole file: offset 0 is reported as byte 3.
        if (const auto* broken = std::get_if<BrokenUtf16>(&text))
            return std::variant<std::string, std::string>(
                std::in_place_index<1>, "the file is UTF-16 by its byte-order mark, but its byte " +
                                            std::to_string(broken->at + 3) +
                                            " is not part of a whole UTF-16 character");
        return std::variant<std::string, std::string>(std::in_place_index<0>,
                                                      std::move(std::get<std::string>(text)));
    }
    return std::variant<std::string, std::string>(std::in_place_index<0>, std::string(bytes));
}

CheckedKeyScript check_key_script(std::string_view bytes) {
    // Owns the characters that the views below point into, so it has to outlive the parsing.
    const auto text = key_script_text(bytes);
    if (text.index() == 1) return {{}, std::get<1>(text)};
    std::string_view script = std::get<0>(text);
    Parser parser;
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (script.starts_with(byte_order_mark)) script.remove_prefix(byte_order_mark.size());
    std::int64_t number = 1;
    while (!parser.failed()) {
        const auto end = script.find('\n');
        parser.line(script.substr(0, end), number);
        // The last line needs no line break; it has been parsed by now, and an empty one adds
        // nothing.
        if (end == std::string_view::npos) break;
        script.remove_prefix(end + 1);
        ++number;
    }
    return parser.script();
}

KeyScript parse_key_script(std::string_view script) {
    CheckedKeyScript checked = check_key_script(script);
    if (checked.error) throw KeyScriptError(*checked.error);
    // Moved explicitly, because returning a member of a local object would otherwise copy the
    // whole key list.
    return std::move(checked.script);
}

std::string key_script_token(const ScriptedKey& key) {
    std::string token;
    for (const NamedKey& named : named_keys) {
        // A name wins over the other spellings, so a key written in the script as code:27 comes
        // out as esc.
        if (named.key == key.key) token = named.name;
    }
    if (token.empty() && !key.key.extended) {
        // '#' opens a comment, and '@' and '+' with a repeat count would read as times.
        constexpr std::string_view read_otherwise = "#@+";
        // The same range parse_key takes for a single character; a code outside it is written as a
        // number.
        const bool reads_as_itself =
            key.key.code > ' ' && key.key.code < 127 &&
            read_otherwise.find(static_cast<char>(key.key.code)) == std::string_view::npos;
        if (reads_as_itself)
            token = std::string(1, static_cast<char>(key.key.code));
        else
            token = "code:" + std::to_string(key.key.code);
    }
    if (token.empty()) {
        // No keyboard types an extended key the names lack; were one to, its codes go apart.
        const std::string pair = "code:0 code:" + std::to_string(key.key.code);
        token = pair;
        // The pair is written out for each press, because a repeat count applies to one token
        // only: "code:0 code:N*2" would press code 0 once and N twice.
        for (std::int64_t press = 1; press < key.presses; ++press) token += " " + pair;
        return token;
    }
    if (key.presses != 1) {
        token += '*';
        token += std::to_string(key.presses);
    }
    return token;
}

}  // namespace platform
