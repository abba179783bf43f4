/*
 * Cuts the flat list of recorded calls into games and frames by recognising the calls that open
 * and close them. games() finds the start of each game and gives it to a new FrameReader, whose
 * single cursor moves forward through the calls. For each frame the reader takes the sounds and
 * delays before the ball, then everything up to the rectangle that erases the box. The cursor's
 * final position becomes the game's next call, so the steps must run in this order.
 */
#include "tests/game/play_frames.h"

#include <stdexcept>

namespace game_test {

namespace {

class FrameReader {
public:
    explicit FrameReader(const GameRecord& run) : calls_(run.calls) {}

    Game read(std::size_t start) {
        Game game;
        game.first = start;
        at_ = start;
        // setbkcolor, cleardevice, setcolor(1) and the border
        while (at_ < calls_.size() && calls_[at_].op != "rectangle") ++at_;
        ++at_;
        while (true) {
            Frame frame;
            frame.first = at_;
            while (at_ < calls_.size() && is_before_ball(calls_[at_])) take_before_ball(frame);
            if (at_ >= calls_.size()) {
                game.end = PlayEnd::run_ended;
                break;
            }
            // A frame that draws a ball goes on with setcolor(1), the ball's outline. Any other
            // call here belongs to the next screen, and the frame just begun is dropped.
            if (!calls_[at_].is("setcolor", {1})) {
                game.end = PlayEnd::missed_ball;
                break;
            }
            if (read_rest(frame)) {
                frame.last = at_;
                game.frames.push_back(frame);
                continue;
            }
            frame.last = at_;
            game.frames.push_back(frame);
            // The frame cut short is kept. Esc as the very last call of the record counts as
            // run_ended, since no call follows it.
            game.end = at_ < calls_.size() ? PlayEnd::escape : PlayEnd::run_ended;
            break;
        }
        game.next = at_;
        return game;
    }

private:
    static bool is_before_ball(const Call& call) {
        return call.op == "sound" || call.op == "nosound" || call.op == "delay";
    }

    void take_before_ball(Frame& frame) {
        const Call& call = calls_[at_++];
        if (call.op == "sound") frame.tones.push_back(call.num(0));
        // The frame's ordinary wait is 10 ms, so a delay of 100 marks the speed-up.
        if (call.is("delay", {100})) frame.speed_up = true;
    }

    // From the ball's drawing to the frame's erase. False when the frame ended the game (Esc) or
    // the run ended inside it.
    bool read_rest(Frame& frame) {
        int colour = 0;
        bool drawn = false, waited = false;
        for (; at_ < calls_.size(); ++at_) {
            const Call& call = calls_[at_];
            if (call.op == "setcolor") colour = call.num(0);
            // The second fillellipse of a frame is the erase, so the first one gives the position.
            if (call.op == "fillellipse" && !drawn) {
                frame.x = call.num(0);
                frame.y = call.num(1);
                drawn = true;
            }
            if (call.op == "printf") frame.prints.push_back(call.text.value_or(""));
            if (call.is("gotoxy", {579, 1})) frame.overlay = true;
            if (call.op == "getch") {
                frame.keys.push_back(*call.ret);
                // As a second key, 27 has ended a pause and the game goes on.
                if (*call.ret == 27 && frame.keys.size() == 1) {
                    ++at_;
                    return false;
                }
            }
            // Later rectangles overwrite earlier ones until the wait. After a pause this leaves
            // the box, drawn last, and not the burst or the border.
            if (call.op == "rectangle" && !waited) {
                frame.box_top = call.num(1);
                frame.box_colour = colour;
            }
            if (call.is("delay", {10})) waited = true;
            // The first rectangle after the wait erases the box and closes the frame; stepping
            // past it makes last exclusive.
            if (call.op == "rectangle" && waited) {
                ++at_;
                return true;
            }
        }
        return false;
    }

    const std::vector<Call>& calls_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<Game> games(const GameRecord& run) {
    std::vector<Game> found;
    // A game begins by setting the background and clearing the screen; start-up only sets it.
    for (std::size_t k : run.find("setbkcolor")) {
        if (k + 1 < run.calls.size() && run.calls[k + 1].op == "cleardevice")
            found.push_back(FrameReader(run).read(k));
    }
    return found;
}

}  // namespace game_test
