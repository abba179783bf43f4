/*
 * Turns each call into one JSON object and writes it as a single line, keeping nothing between
 * calls. Strings are widened to UTF-8 first, because the JSON library throws on invalid UTF-8 when
 * it dumps them.
 */
#include "platform/hosting/files/trace_writer.h"

#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>

namespace platform {

std::string latin1_to_utf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            text += byte;
        } else {
            // Two bytes are enough for codes up to 0xFF: 0xE9 becomes 0xC3 0xA9.
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

void TraceWriter::record(const TraceCall& call) {
    // Ordered, so that every line reads t, op, args, ret, text.
    nlohmann::ordered_json line;
    const std::int64_t at_us = call.at.time_since_epoch().count();
    // Whole multiples of 1000 stay integers: 2000 is written as 2, while 1500 becomes 1.5.
    if (at_us % 1000 == 0) {
        line["t"] = at_us / 1000;
    } else {
        line["t"] = static_cast<double>(at_us) / 1000.0;
    }
    line["op"] = latin1_to_utf8(call.op);
    if (!call.args.empty()) {
        auto& args = line["args"] = nlohmann::ordered_json::array();
        for (const TraceValue& value : call.args) {
            std::visit(
                [&args](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>) {
                        args.push_back(v);
                    } else {
                        args.push_back(latin1_to_utf8(v));
                    }
                },
                value);
        }
    }
    if (call.ret) line["ret"] = *call.ret;
    if (call.text) line["text"] = latin1_to_utf8(*call.text);
    out_.write(line.dump(-1, ' ', true) + '\n');
}

}  // namespace platform
