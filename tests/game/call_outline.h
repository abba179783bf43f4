// What a screen's calls must be, told the way a reader would check them: the calls it makes once,
// and for each loop how many rounds it takes and what its first and last rounds call. Rounds in
// between must call the same operations as the first; their values are the loop's business.
// The expected list never re-runs the screen's loops, so a fault written into both is still seen.
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace game_test {

struct Rounds {
    std::size_t count;
    std::vector<std::string> first;  // as GameRecord::drawing writes them
    std::vector<std::string> last;
};

using OutlinePart = std::variant<std::string, Rounds>;

// Empty when `drawn`, from its start, follows the outline; otherwise where and how it does not.
// Calls after the outline's end are not looked at.
std::string outline_mismatch(const std::vector<std::string>& drawn, const std::vector<OutlinePart>& outline);

}  // namespace game_test
