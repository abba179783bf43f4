/*
 * Turns the command line into Options in two passes. A table of declared options gives the line
 * its form, then options_of converts the values one by one and last checks those that depend on
 * each other. A CommandLineError from either pass leaves parse_options as the simulator's own
 * Error. The help is a text kept by hand beside the table, so a new or changed option has to be
 * written in both.
 */
#include "sim/options.h"

#include <string>

#include "platform/hosting/command_line/command_line.h"
#include "platform/hosting/command_line/option_values.h"
#include "platform/hosting/files/quoted.h"
#include "platform/hosting/run/run_limits.h"
#include "sim/cpu_limit.h"
#include "sim/error.h"
#include "sim/stop_signals.h"
#include "sim/video_format.h"

namespace sim {

namespace {

using platform::furthest_epoch_seconds;
using platform::longest_run_ms;
using platform::quoted_token;
using platform::refuse_value;
using platform::whole_number;

// The help spells this name out itself, so a new name has to be put there as well.
constexpr const char* program = "quorbinex-sim";

// A day: any longer run is better split.
constexpr std::int64_t longest_cpu_limit_seconds = 86'400;

// The help is usage()'s text, which says more of each option than one entry would.
void declare(platform::CommandLine& line) {
    // The spellings are repeated as strings in options_of, where the values are fetched by name.
    // --shot is the one repeatable option and so is read there with values(), the others with
    // value() or has().
    line.option("--keys", "SCRIPT");
    line.option("--keys-file", "FILE");
    line.apart("--keys", "--keys-file");
    line.option("--trace", "FILE");
    line.option("--wav", "FILE");
    line.option("--video", "FILE");
    line.option("--video-span", "FROM:TO");
    line.option("--video-scale", "N");
    line.repeatable_option("--shot", "MS:FILE.png");
    line.option("--until", "MS");
    line.option("--epoch", "SECONDS");
    line.option("--cpu-limit", "SECONDS");
    line.flag("--no-display");
}

// Shared by --shot, --video-span and --until, so that all three take the same range of times; the
// option's name is passed along for the refusal.
std::int64_t milliseconds(std::string_view option, std::string_view text) {
    return whole_number(option, text, 0, longest_run_ms, "time", "ms");
}

// Splits at the first colon only, so the path may hold colons of its own: 1500:a:b.png gives 1500
// ms and the path a:b.png.
ShotRequest shot(std::string_view text) {
    const auto colon = text.find(':');
    // The second test catches an empty path, as in 1500: with nothing after it. The lines below
    // rely on refuse_value not returning: with no colon found, colon + 1 would wrap to 0 and the
    // whole text would pass for both time and path.
    if (colon == std::string_view::npos || colon + 1 == text.size())
        refuse_value("--shot", quoted_token(text) + " is not MS:FILE.png or end:FILE.png");
    const auto when = text.substr(0, colon);
    std::string path(text.substr(colon + 1));
    // No time stands for the end of the run, so the word has to be caught before the number is
    // read.
    if (when == "end") return {std::nullopt, std::move(path)};
    return {milliseconds("--shot", when), std::move(path)};
}

// Either side may be empty: 2000: sets the start alone, :5000 the end alone, and a lone colon
// leaves both as VideoSpan has them.
VideoSpan video_span(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos)
        refuse_value("--video-span", quoted_token(text) + " is not FROM:TO (ms; either may be left out)");
    VideoSpan span;
    if (colon > 0) span.from_ms = milliseconds("--video-span", text.substr(0, colon));
    if (colon + 1 < text.size()) span.to_ms = milliseconds("--video-span", text.substr(colon + 1));
    // Without an end there is nothing to compare, so all three checks ask for one first. Equal
    // times are told apart from reversed ones for the message's sake: 5000:5000 is empty,
    // 5000:2000 ends before it starts.
    if (span.to_ms && *span.to_ms == span.from_ms)
        refuse_value("--video-span", quoted_token(text) + " is empty");
    if (span.to_ms && *span.to_ms < span.from_ms)
        refuse_value("--video-span", quoted_token(text) + " ends before it starts");
    // The difference is positive by now. An hour is 3'600'000 ms, so a limit of 24 hours comes to
    // 86'400'000 ms, and a span of exactly that length still passes. The product is made in 64
    // bits so that a larger limit would not overflow an int.
    if (span.to_ms && *span.to_ms - span.from_ms > std::int64_t{longest_video_hours} * 3'600'000)
        refuse_value("--video-span", quoted_token(text) + " is longer than the longest video, " +
                                         std::to_string(longest_video_hours) + " hours");
    return span;
}

// The values, checked once the line is known to be of the right form.
Options options_of(const platform::GivenOptions& given) {
    Options options;
    options.help = given.help;
    options.version = given.version;
    options.key_script = given.value("--keys").value_or("");
    options.key_script_path = given.value("--keys-file");
    options.trace_path = given.value("--trace");
    options.wav_path = given.value("--wav");
    options.video_path = given.value("--video");
    if (const auto span = given.value("--video-span")) options.video_span = video_span(*span);
    // Stays unset when not given, which lets the check below notice a scale without a video; the
    // default depends on the format anyway, as the help says. The upper bound keeps the cast to
    // int lossless.
    if (const auto scale = given.value("--video-scale"))
        options.video_scale =
            static_cast<int>(whole_number("--video-scale", *scale, 1, largest_video_scale, "factor"));
    for (const std::string& text : given.values("--shot")) options.shots.push_back(shot(text));
    // From here on an option that is absent leaves its field as Options sets it up.
    if (const auto until = given.value("--until")) options.until_ms = milliseconds("--until", *until);
    if (const auto epoch = given.value("--epoch"))
        options.epoch_seconds = whole_number("--epoch", *epoch, -furthest_epoch_seconds,
                                             furthest_epoch_seconds, "number of seconds");
    // 0 is within the range on purpose: limit_cpu_time takes it as no bound of the run's own, and
    // a limit set by the shell still holds.
    if (const auto limit = given.value("--cpu-limit"))
        options.cpu_limit_seconds =
            whole_number("--cpu-limit", *limit, 0, longest_cpu_limit_seconds, "number of seconds");
    options.has_display = !given.has("--no-display");
    // These checks come after the conversions, so a malformed span or scale is refused for its own
    // form even where --video is missing too.
    if (!options.video_path && options.video_span)
        throw platform::CommandLineError("option --video-span needs --video");
    if (!options.video_path && options.video_scale)
        throw platform::CommandLineError("option --video-scale needs --video");
    // The name - gets no exemption here: it passes only because video_format_of gives a format for
    // it.
    if (options.video_path && !video_format_of(*options.video_path))
        refuse_value("--video", quoted_token(*options.video_path) +
                                    " names no video format; end its name in " + video_formats_named());
    return options;
}

}  // namespace

Options parse_options(std::span<const std::string_view> args) {
    platform::CommandLine line(program, "");
    declare(line);
    try {
        // Reading and converting both stand inside the try, since either can throw. For example,
        // --video-scale 2 alone becomes an Error built from "option --video-scale needs --video"
        // and the pointer to the help.
        return options_of(line.read(args));
    } catch (const platform::CommandLineError& error) {
        throw Error(platform::with_help_pointer(program, error.what()));
    }
}

std::string program_and_version() { return std::string(program) + " " + QUORBINEX_VERSION; }

// Stops the build when the constant changes, until the fixed wording under --cpu-limit is changed
// with it. The division in cpu_limit.cpp rounds down: 59'999 ms of game clock add nothing, 300'000
// ms add 5 seconds.
static_assert(cpu_second_per_game_seconds == 60, "the help says one second a minute");

std::string_view usage() {
    // Put together once, at the first call, because the closing part is joined on at run time.
    // Other figures in the text, such as the scale's 1 to 4, are typed in and must follow their
    // constants by hand.
    static const std::string text = std::string(R"(Usage: quorbinex-sim [OPTION]...
Runs QUORBINEX headless, as fast as the machine allows, on a virtual clock that moves only
while the game waits (delay, and getch with no key waiting). Drawing takes no virtual time,
so every run with the same options repeats exactly.

Options:
  --keys SCRIPT        the key script (see below)
  --keys-file FILE     the key script, read from FILE (at most 64 MiB); - reads standard input
  --trace FILE         write every call the game makes into the platform to FILE, one JSON
                       object a line: {"t": MS, "op": NAME, "args": [...], "ret": R}, and
                       "text" for what printf printed; bytes of strings as the characters of
                       the same code ("\u00dd" for 0xDD)
  --shot MS:FILE.png   write the 640x480 picture as it stands during the wait in which the
                       clock reaches MS ms; a run that ends sooner writes it at its end.
                       May be given many times
  --shot end:FILE.png  write the picture as it stands at the end of the run
  --wav FILE           write the speaker's sound for the whole run, in virtual time, as a
                       44.1 kHz mono 16-bit WAV file; a run that goes on past 24 hours is
                       refused (status 2)
  --video FILE         write the run as a video, frame for frame: each frame the picture as it
                       stands during each 10 ms of the game's clock (20 ms in a GIF), with the
                       sound --wav writes. The name's ending chooses the format: .mp4 (H.264
                       and AAC), .webm (VP9 and Opus), .mkv (lossless: FFV1 and FLAC), .gif
                       (the picture alone, its 16 colours exact). - writes Matroska (as .mkv)
                       to standard output, and the end line goes to standard error. At most
                       24 hours of the game's clock
  --video-span FROM:TO the video shows the clock from FROM ms until just before TO ms; either
                       may be left out (from the start, to the end of the run)
  --video-scale N      each pixel N by N pixels, 1 to 4; default 2 for .mp4 and .webm, 1 else
  --until MS           end the run when a wait would take the clock past MS ms
  --epoch SECONDS      what the wall clock (time) reads at the start of the run; default the
                       key script's epoch, or 0
  --no-display         the host has no display, so graphics fail to start (as in a window
                       host with no screen)
  --cpu-limit SECONDS  stop the run (status 2, every target as it was) once it has used
                       SECONDS of processor time, plus one for each minute of the game's
                       clock played up to the time of the script's last key (or --until), so
                       that a long game plays on while a few keys asking for days of work
                       are stopped, and ten for each second of video written; default 20,
                       0 for no bound (a lower ulimit -t holds too)
  -h, --help           show this text
  --version            show the version

Key script: tokens separated by white space; '#' starts a comment to the end of the line.
  @N        the script time becomes N ms from the start of the run
  +N        the script time moves N ms on
  KEY       one key pressed at the script time; KEY*N presses it N times; at most
            1000000 presses in all
  epoch:N   what the wall clock reads at the start, in seconds since 1970 (a replay recorded
            by quorbinex --record holds the one its run read); --epoch overrides it
Keys: enter (13), esc (27), space (32), tab (9), backspace (8); the extended keys, which give
0 and then their scan code: up (72), down (80), left (75), right (77), home (71), end (79),
pgup (73), pgdn (81), ins (82), del (83), f1 to f10 (59 to 68), f11 (133), f12 (134);
code:N for one raw code from 0 to 255; any other single printable character stands for itself
(d, p, H, and a lone @ or +; '#' is code:35).
A key pressed at script time T is in the queue for every call that begins at T or later. A
getch that finds no key waiting moves the clock on to the next key's time.
A UTF-8 byte-order mark at the start of a script is skipped.
Example: --keys 'enter @2000 down*2 enter +500 esc'

The run ends with one last line on standard output, and exit status 0:
  end: exit STATUS at T ms          the game ended with that status
  end: waiting for a key at T ms    the game waits for a key and the script has none left
  end: time limit at T ms           --until was reached
Files are written whole or not at all: a file beside the target, renamed over it when the
run has ended and every file is complete, all together; a pipe or a device is written as a
stream and never removed. No output but --video - may be standard output, which carries
the end line. A WAV past 4 GiB is RF64; a WAV to a pipe has the header of unknown sizes; a
video to a pipe streams (an .mp4 in fragments).
A bad option or key script token (named with its file and line), a file that cannot be read
or written, two options naming one file, or an end line that cannot be written ends the
simulator with status 2 and a message that names it; an internal error (out of memory) with
status 70. )") + stopped_from_outside;
    // The view points into the static string, so it stays valid after the return; a plain local
    // would leave it dangling.
    return text;
}

}  // namespace sim
