/*
 * Checks a list of recorded calls against an outline and words the first difference.
 * outline_mismatch walks the parts in order and hands each to one Reader, whose position carries
 * over, so a part begins where the one before it ended. An empty string means a match; the first
 * other result ends the walk.
 */
#include "tests/game/call_outline.h"

#include <algorithm>
#include <string_view>

namespace game_test {

namespace {

// Cuts at the first parenthesis or colon: delay(10) gives delay, printf:SCORE gives printf. A
// brief with neither is kept whole.
std::string_view operation(std::string_view brief) { return brief.substr(0, brief.find_first_of("(:")); }

std::string described(const std::vector<std::string>& calls) {
    std::string text;
    for (const std::string& call : calls) text += (text.empty() ? "" : " ") + call;
    return text;
}

class Reader {
public:
    explicit Reader(const std::vector<std::string>& drawn) : drawn_(drawn) {}

    std::string once(const std::string& expected) {
        if (at_ >= drawn_.size()) return where() + "the calls end before " + expected;
        if (drawn_[at_] != expected) return where() + drawn_[at_] + " instead of " + expected;
        ++at_;
        return {};
    }

    std::string rounds(const Rounds& loop) {
        const std::size_t size = loop.first.size();
        for (std::size_t round = 0; round < loop.count; ++round) {
            const std::size_t begin = at_;
            // Checked before the copy, which would otherwise run past the end of the list.
            if (drawn_.size() - begin < size)
                return where() + "the calls end in round " + std::to_string(round + 1) + " of " +
                       std::to_string(loop.count);
            const std::vector<std::string> got(drawn_.begin() + static_cast<long>(begin),
                                               drawn_.begin() + static_cast<long>(begin + size));
            const bool first = round == 0, last = round + 1 == loop.count;
            // A single round is both first and last and must match both lists. As a round is cut
            // to the length of first, last needs as many calls to match.
            if ((first && got != loop.first) || (last && got != loop.last))
                return where() + "round " + std::to_string(round + 1) + " of " + std::to_string(loop.count) +
                       " is " + described(got) + " instead of " + described(first ? loop.first : loop.last);
            // got has exactly as many calls as loop.first here, which this form of std::equal
            // needs, as it checks no second end.
            const bool same_operations = std::equal(
                got.begin(), got.end(), loop.first.begin(),
                [](const std::string& a, const std::string& b) { return operation(a) == operation(b); });
            if (!same_operations)
                return where() + "round " + std::to_string(round + 1) + " of " + std::to_string(loop.count) +
                       " is " + described(got) + ", not the operations of " + described(loop.first);
            at_ += size;
        }
        return {};
    }

private:
    std::string where() const { return "at call " + std::to_string(at_) + ": "; }

    const std::vector<std::string>& drawn_;
    std::size_t at_ = 0;
};

}  // namespace

std::string outline_mismatch(const std::vector<std::string>& drawn, const std::vector<OutlinePart>& outline) {
    Reader reader(drawn);
    for (const OutlinePart& part : outline) {
        const std::string fault = std::holds_alternative<std::string>(part)
                                      ? reader.once(std::get<std::string>(part))
                                      : reader.rounds(std::get<Rounds>(part));
        if (!fault.empty()) return fault;
    }
    return {};
}

}  // namespace game_test
