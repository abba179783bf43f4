// What the simulator's outputs come to when writing them goes wrong: the status, the message,
// and a target left as it was or written whole; never a temporary file left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/sim/sim_program.h"

namespace sim {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool built_with_sanitizers = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool built_with_sanitizers = true;
#else
constexpr bool built_with_sanitizers = false;
#endif
#else
constexpr bool built_with_sanitizers = false;
#endif

namespace fs = std::filesystem;
using testing_support::read_file;

class OutputFaults : public testing_support::SimProgram {};

// Run as root, the read-only folder would not stop the writer: the run drops to nobody. The
// cases of links and owners need root, to make a file or a link of another user's.
std::string as_an_ordinary_user() {
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

TEST_F(OutputFaults, EachFaultGivesItsStatusAndMessageAndLeavesTheTargetWholeOrAsItWas) {
    const auto untouched = [this](const std::string& name) {
        return [this, name] { EXPECT_EQ(read_file(path(name)), "old\n") << name; };
    };
    const auto whole_trace = [this] {
        const std::string trace = read_file(path("t.jsonl"));
        EXPECT_TRUE(trace.starts_with("{\"t\":0,")) << trace.substr(0, 80);
        EXPECT_TRUE(trace.ends_with("}\n"))
            << trace.substr(trace.size() - std::min<std::size_t>(trace.size(), 80));
        EXPECT_EQ(trace.find("end:"), std::string::npos);
    };
    const auto both = [](std::function<void()> first, std::function<void()> second) {
        return [first, second] {
            first();
            second();
        };
    };
    std::string many_shots;
    for (int shot = 1; shot <= 300; ++shot) many_shots += " --shot 9999999:s" + std::to_string(shot) + ".png";
    std::string forty_shots;
    for (int shot = 1; shot <= 40; ++shot) forty_shots += " --shot 9999999:s" + std::to_string(shot) + ".png";
    const std::string as_root = "[ \"$(id -u)\" = 0 ]";
    const std::string mounts = "mkdir probe && unshare -m mount -t tmpfs probe probe";
    const auto still_a_device = [this] { EXPECT_TRUE(fs::is_character_file(path("full"))); };
    // A node of the full device (1, 7) made here; where the test may not make one, a link to it.
    const std::string full_device = "mknod full c 1 7 2>/dev/null || ln -s /dev/full full";
    struct Case {
        std::string name;
        std::string setup;   // shell, in the test's folder
        std::string script;  // shell: the run
        int status;
        std::string message;  // the whole of standard error
        std::function<void()> check;
        std::string needs = "";  // shell: what the case needs of the system, skipped without it
    };
    const Case cases[] = {
        {"a shot into a device node", full_device, "exec \"$SIM\" --until 0 --shot end:full", 2,
         "quorbinex-sim: cannot write picture 'full': No space left on device\n", still_a_device},
        {"the sound into a device node", full_device, "exec \"$SIM\" --until 100 --wav full", 2,
         "quorbinex-sim: cannot write sound 'full': No space left on device\n", still_a_device},
        {"the trace into a device node", full_device, "exec \"$SIM\" --until 0 --trace full", 2,
         "quorbinex-sim: cannot write trace 'full': No space left on device\n", still_a_device},
        {"a video into a device node", "mknod full.mkv c 1 7 2>/dev/null || ln -s /dev/full full.mkv",
         "exec \"$SIM\" --until 100 --video full.mkv", 2,
         "quorbinex-sim: cannot write video 'full.mkv': No space left on device\n",
         [this] { EXPECT_TRUE(fs::is_character_file(path("full.mkv"))); }},
        {"a file size limit mid-video", "echo old > v.mkv",
         "ulimit -f 256; exec \"$SIM\" --keys \"@1000 enter\" --until 20000 --video v.mkv", 2,
         "quorbinex-sim: cannot write video 'v.mkv': File too large\n", untouched("v.mkv")},
        // The file size limit fails a write as a full disk does, without a disk to fill.
        {"a file size limit", "echo old > s.wav", "ulimit -f 16; exec \"$SIM\" --until 1000 --wav s.wav", 2,
         "quorbinex-sim: cannot write sound 's.wav': File too large\n", untouched("s.wav")},
        // A disk of 64 KiB, in a mount of the run's own; what it holds is copied out before
        // the mount goes.
        {"a small disk that fills", "mkdir small",
         "unshare -m sh -c 'mount -t tmpfs -o size=64k small small && echo old > small/t.jsonl && "
         "\"$SIM\" --keys \"@5400 enter\" --until 60000 --trace small/t.jsonl; s=$?; "
         "cp small/t.jsonl got; ls -a small > listing; exit $s'",
         2, "quorbinex-sim: cannot write trace 'small/t.jsonl': No space left on device\n",
         [this] {
             EXPECT_EQ(read_file(path("got")), "old\n");
             EXPECT_EQ(read_file(path("listing")), ".\n..\nt.jsonl\n");
         },
         mounts},
        // Neither the trace nor a message takes the place of a closed stream.
        {"standard output closed", "", "exec \"$SIM\" --until 100 --trace t.jsonl >&-", 0, "", whole_trace},
        {"standard error closed", "echo old > t.jsonl",
         "exec \"$SIM\" --until 100 --trace t.jsonl --wav /dev/full 2>&-", 2, "", untouched("t.jsonl")},
        {"a read-only folder", "mkdir ro && echo old > ro/t.jsonl && chmod 666 ro/t.jsonl && chmod 555 ro",
         "exec " + as_an_ordinary_user() + "\"$SIM\" --until 0 --trace ro/t.jsonl", 2,
         "quorbinex-sim: cannot write trace 'ro/t.jsonl': Permission denied\n", untouched("ro/t.jsonl")},
        {"a pipe read to its end", "mkfifo p",
         "cat p > got & \"$SIM\" --until 100 --wav p; s=$?; wait; exit $s", 0, "",
         [this] {
             // A stream's header: sizes unknown, then every sample of the 100 ms.
             const std::string got = read_file(path("got"));
             EXPECT_EQ(got.substr(0, 8), std::string("RIFF\xff\xff\xff\xff", 8));
             EXPECT_EQ(got.size(), 80u + 2 * 4410);
             EXPECT_TRUE(fs::is_fifo(path("p")));
         }},
        {"a pipe closed early", "mkfifo p",
         "head -c 10 p > got & \"$SIM\" --until 60000 --wav p; s=$?; wait; exit $s", 2,
         "quorbinex-sim: cannot write sound 'p': Broken pipe\n",
         [this] { EXPECT_TRUE(fs::is_fifo(path("p"))); }},
        {"the same path twice", "echo old > f", "exec \"$SIM\" --until 0 --trace f --wav ./f", 2,
         "quorbinex-sim: --trace 'f' and --wav './f' are one file: give each its own\n", untouched("f")},
        {"a link that points nowhere, onto another output", "ln -s target lnk",
         "exec \"$SIM\" --until 0 --trace lnk --wav target", 2,
         "quorbinex-sim: --trace 'lnk' and --wav 'target' are one file: give each its own\n",
         [this] {
             EXPECT_TRUE(fs::is_symlink(path("lnk")));
             EXPECT_FALSE(fs::exists(path("target")));
         }},
        {"a hard link to another output", "echo old > f && ln f g",
         "exec \"$SIM\" --until 0 --trace f --wav g", 2,
         "quorbinex-sim: --trace 'f' and --wav 'g' are one file: give each its own\n", untouched("g")},
        {"an output on the key script", "echo old > f", "exec \"$SIM\" --keys-file f --shot end:f", 2,
         "quorbinex-sim: --keys-file 'f' and --shot 'f' are one file: give each its own\n", untouched("f")},
        {"standard output full", "", "exec \"$SIM\" --until 0 >/dev/full", 2,
         "quorbinex-sim: cannot write the end line to standard output: No space left on device\n", [] {}},
        // Stopped while it waits on a pipe no one reads, with the sound half written and a shot
        // taken: the shot waits for the end of the run.
        {"SIGTERM mid-run", "mkfifo p && echo old > s.wav && echo old > a.png",
         "exec 3<>p; \"$SIM\" --keys \"@5400 enter\" --trace p --wav s.wav --shot 0:a.png & "
         "sleep 0.5; kill -TERM $!; { wait $!; } 2>/dev/null",
         128 + 15, "", both(untouched("s.wav"), untouched("a.png"))},
        {"SIGTERM mid-video", "mkfifo p && echo old > v.mp4",
         "exec 3<>p; \"$SIM\" --keys \"@5400 enter\" --trace p --video v.mp4 & "
         "sleep 0.5; kill -TERM $!; { wait $!; } 2>/dev/null",
         128 + 15, "", untouched("v.mp4")},
        // More outputs than any fixed table of them would hold.
        {"SIGQUIT with 300 outputs", "mkfifo p",
         "ulimit -c 0; exec 3<>p; \"$SIM\" --keys \"@5400 enter\" --trace p " + many_shots +
             " & "
             "sleep 0.5; kill -QUIT $!; { wait $!; } "
             "2>/dev/null",
         128 + 3, "", [this] { EXPECT_FALSE(fs::exists(path("s1.png"))); }},
        // Caught as the commit begins: the first shot is in place, so every one must be, and
        // the stop waits for the last of them.
        {"SIGTERM during the renames of 40 shots", "",
         "\"$SIM\" --until 0" + forty_shots +
             " & while [ ! -e s1.png ]; do :; done; kill -TERM $!; { wait $!; } 2>/dev/null; echo $? > "
             "status; "
             "ls | grep -c '^s[0-9]*\\.png$' > count",
         0, "",
         [this] {
             const std::string status = read_file(path("status"));
             EXPECT_TRUE(status == "0\n" || status == "143\n") << status;
             EXPECT_EQ(read_file(path("count")), "40\n");
         }},
        // The second rename fails (a sticky folder keeps an ordinary user from replacing
        // another's file, writable as it is): the shot already in place is put back, and the
        // one that was not there before is gone again.
        {"a rename that fails after the first",
         "mkdir -m 777 o && echo old > o/a.png && chmod 666 o/a.png && mkdir -m 1777 o/shared && "
         "echo old > o/shared/t.jsonl && chown 65533:65533 o/shared/t.jsonl && "
         "chmod 666 o/shared/t.jsonl",
         "exec " + as_an_ordinary_user() +
             "\"$SIM\" --until 0 --shot end:o/a.png --shot end:o/new.png --trace o/shared/t.jsonl",
         2, "quorbinex-sim: cannot write trace 'o/shared/t.jsonl': Operation not permitted\n",
         [this] {
             EXPECT_EQ(read_file(path("o/a.png")), "old\n");
             EXPECT_EQ(read_file(path("o/shared/t.jsonl")), "old\n");
             EXPECT_FALSE(fs::exists(path("o/new.png")));
         },
         as_root},
        {"a run that fails after a shot", "echo old > a.png",
         "ulimit -f 64; exec \"$SIM\" --keys \"@5400 enter\" --until 60000 --shot 0:a.png --trace t.jsonl", 2,
         "quorbinex-sim: cannot write trace 't.jsonl': File too large\n", untouched("a.png")},
        // As root, past the kernel's own rule where the system leaves it off.
        {"another user's link in a sticky folder",
         "mkdir -m 1777 shared && echo old > mine && ln -s ../mine shared/t.jsonl && "
         "chown -h 65534:65534 shared/t.jsonl",
         "exec \"$SIM\" --until 0 --trace shared/t.jsonl", 2,
         "quorbinex-sim: cannot write trace 'shared/t.jsonl': 'shared/t.jsonl' is a link of another user's "
         "in a folder others may write to: not followed\n",
         both(untouched("mine"), [this] { EXPECT_TRUE(fs::is_symlink(path("shared/t.jsonl"))); }), as_root},
        {"the folder owner's link in a sticky folder",
         "mkdir -m 1777 shared && echo old > mine && ln -s ../mine shared/t.jsonl && "
         "chown -h 65534:65534 shared shared/t.jsonl",
         "exec \"$SIM\" --until 0 --trace shared/t.jsonl", 0, "",
         [this] {
             EXPECT_TRUE(read_file(path("mine")).starts_with("{\"t\":0,"));
             EXPECT_TRUE(fs::is_symlink(path("shared/t.jsonl")));
         },
         as_root},
        {"a link that points nowhere", "ln -s made.jsonl t.jsonl", "exec \"$SIM\" --until 0 --trace t.jsonl",
         0, "",
         [this] {
             EXPECT_TRUE(read_file(path("made.jsonl")).starts_with("{\"t\":0,"));
             EXPECT_TRUE(fs::is_symlink(path("t.jsonl")));
         }},
        {"a user's file replaced by root",
         "echo old > t.jsonl && chown 65534:65534 t.jsonl && chmod 640 t.jsonl",
         "exec \"$SIM\" --until 0 --trace t.jsonl", 0, "",
         [this] {
             struct stat info = {};
             ASSERT_EQ(stat(path("t.jsonl").c_str(), &info), 0);
             EXPECT_EQ(info.st_uid, 65534u);
             EXPECT_EQ(info.st_gid, 65534u);
             EXPECT_EQ(info.st_mode & 07777, 0640u);
             EXPECT_TRUE(read_file(path("t.jsonl")).starts_with("{\"t\":0,"));
         },
         as_root},
        // Runs that would go on for hours in the game's own time or in none at all.
        {"a day of sound asked for by one key", "echo old > s.wav",
         "exec \"$SIM\" --keys \"@1000000000000 a\" --wav s.wav", 2,
         "quorbinex-sim: the run goes on past 24 hours, the longest sound --wav records: give --until\n",
         untouched("s.wav")},
        {"the credits over and over", "echo old > t.jsonl",
         "exec \"$SIM\" --cpu-limit 1 --keys \"@5400 down enter*100000\" --trace t.jsonl", 2,
         "quorbinex-sim: the run used all the processor time --cpu-limit gives it\n", untouched("t.jsonl")},
        // The shell's bound is lower than the run's: it holds, and ends the run as the run's would.
        {"a lower processor-time limit set by the shell", "echo old > t.jsonl",
         "ulimit -S -t 1; exec \"$SIM\" --cpu-limit 5 --keys \"@5400 down enter*100000\" --trace t.jsonl", 2,
         "quorbinex-sim: the run used all the processor time its limit (ulimit -t) gives it\n",
         untouched("t.jsonl")},
        // Ten minutes of a key every 20 ms take more than a second of processor time, and the
        // bound grows with the game's clock. Under the sanitizers the trace alone takes more than
        // the bound grows by, a second and more for each minute of the game (AddressSanitizer's
        // allocator keeps a stack for each of its JSON values): there the game plays untraced,
        // in some five seconds, still far past the first.
        {"a long game past --cpu-limit 1",
         "awk 'BEGIN { print \"@5400 enter\"; for (i = 0; i < 30000; i++) print (i % 2 ? \"+20 up\" : \"+20 "
         "down\") }' > long.txt",
         std::string("exec \"$SIM\" --cpu-limit 1 --keys-file long.txt") +
             (built_with_sanitizers ? "" : " --trace /dev/null"),
         0, "", [this] { EXPECT_EQ(read_file(path("out")), "end: waiting for a key at 605400 ms\n"); }},
        // The longest name a folder takes, with no room left for a temporary one's additions.
        {"a name of 255 bytes", "", "exec \"$SIM\" --until 0 --trace " + std::string(255, 'n'), 0, "",
         [this] { EXPECT_TRUE(read_file(path(std::string(255, 'n'))).starts_with("{\"t\":0,")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (!c.needs.empty() && run_shell(c.needs).status != 0) {
            std::printf("skipped, the system does not allow it: %s\n", c.name.c_str());
            continue;
        }
        ASSERT_EQ(run_shell(c.setup).status, 0);
        const auto r = run_shell(c.script);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.message);
        c.check();
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        if (fs::exists(path("ro"))) fs::permissions(path("ro"), fs::perms::owner_all);
    }
}

}  // namespace
}  // namespace sim
