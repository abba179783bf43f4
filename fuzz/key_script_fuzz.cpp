// The key script parser on any bytes: it reads a script or refuses it with a message that is
// one line of printable text, and every key it reads writes back as a token that reads as it.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/checks.h"
#include "platform/hosting/replay/key_script.h"

using fuzz::check;
using fuzz::printable;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    try {
        const platform::KeyScript read = platform::parse_key_script(script);
        std::int64_t last_ms = 0;
        for (const platform::ScriptedKey& key : read.keys) {
            check(key.at_ms >= last_ms && key.presses >= 1);
            last_ms = key.at_ms;
            const auto again = platform::parse_key_script(platform::key_script_token(key)).keys;
            std::int64_t presses = 0;
            for (const platform::ScriptedKey& part : again) presses += part.presses;
            check(!again.empty() && again.front().at_ms == 0 && presses >= key.presses);
            if (again.size() == 1)
                check(again.front().key == key.key && again.front().presses == key.presses);
        }
    } catch (const platform::KeyScriptError& error) {
        // At most 40 bytes of the token, each as \xHH at worst, and the words around it.
        check(printable(error.what()) && std::string_view(error.what()).size() < 300);
    }
    return 0;
}
