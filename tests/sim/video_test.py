"""quorbinex-sim --video as its users meet it: every frame of the lossless video is the picture
--shot takes at that moment and its sound the samples --wav writes; each format as ffprobe reads
it; streams to pipes; the progress line on a terminal; the refusals.

    video_test.py SIM
"""

import json
import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import unittest

SIM = None
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "screens", "screens.keys")
FRAME_BYTES = 640 * 480 * 3
# From the menu into play, the debugging overlay, the grey background play sets, and the pause.
SPAN = (6900, 7500)


def run(args, **kwargs):
    return subprocess.run([SIM, *args], capture_output=True, **kwargs)


def decoded(path, rate=100, scale=""):
    """The video's frames as rgb24, `rate` a second, each repeat put back in as the frame shown
    at its moment."""
    return subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-vf", f"{scale}fps={rate}", "-pix_fmt", "rgb24",
                           "-f", "rawvideo", "-"], capture_output=True, check=True).stdout


def samples(path):
    """The sound as 16-bit mono at 44.1 kHz, as the WAV holds it."""
    return subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "s16le", "-ac", "1", "-"],
                          capture_output=True, check=True).stdout


def frames_in(path):
    """How many frames the video codes, read to its end."""
    out = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v",
                          "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", path],
                         capture_output=True, text=True, check=True).stdout
    return int(out)


def probe(path):
    """The file's streams and its format, as ffprobe reads them."""
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries",
                          "stream=codec_type,codec_name,width,height,r_frame_rate,sample_rate:format=format_name,duration",
                          "-of", "json", path], capture_output=True, text=True, check=True).stdout
    found = json.loads(out)
    return found["streams"], found["format"]


class VideoTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="video-test-")
        self.addCleanup(shutil.rmtree, self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)


class FramesAndSound(VideoTest):
    def test_each_frame_is_the_shot_of_its_moment_and_the_sound_the_wav(self):
        start, end = SPAN
        shots = []
        for at in range(start, end, 10):
            shots += ["--shot", f"{at}:{self.path(f'shot{len(shots) // 2:04}.png')}"]
        result = run(["--keys-file", SCRIPT, "--until", str(end), "--video-span", f"{start}:{end}", "--video",
                      self.path("v.mkv"), "--wav", self.path("s.wav"), *shots])
        self.assertEqual(result.returncode, 0, result.stderr)
        # The shots through ffmpeg too, so that both sides are the same bytes of RGB.
        expected = subprocess.run(["ffmpeg", "-v", "error", "-i", self.path("shot%04d.png"), "-pix_fmt", "rgb24",
                                   "-f", "rawvideo", "-"], capture_output=True, check=True).stdout
        frames = decoded(self.path("v.mkv"))
        count = (end - start) // 10
        self.assertEqual(len(expected), count * FRAME_BYTES)
        self.assertEqual(len(frames), count * FRAME_BYTES)
        different = [k for k in range(count)
                     if frames[k * FRAME_BYTES:(k + 1) * FRAME_BYTES] != expected[k * FRAME_BYTES:(k + 1) * FRAME_BYTES]]
        self.assertEqual(different, [], "frames unlike their shots")
        # Some frames differ from the one before, and some repeat it: both kinds are coded.
        changes = sum(frames[k * FRAME_BYTES:(k + 1) * FRAME_BYTES] != frames[(k - 1) * FRAME_BYTES:k * FRAME_BYTES]
                      for k in range(1, count))
        self.assertGreater(changes, 20)
        self.assertLess(changes, count - 5)

        with open(self.path("s.wav"), "rb") as wav:
            data = wav.read()[80:]  # this simulator's header is 80 bytes
        # Sample k lies at k / 44100 s: the span's are those from the first at or after its start.
        first, last = -(-start * 441 // 10), -(-end * 441 // 10)
        sound = samples(self.path("v.mkv"))
        self.assertEqual(len(sound), 2 * (last - first))
        self.assertEqual(sound, data[2 * first:2 * last])
        self.assertNotEqual(sound.count(b"\0"), len(sound), "the span has sound")

    def test_a_gif_shows_every_other_shot_in_its_sixteen_colours(self):
        start, end = 6900, 7700
        shots = []
        for at in range(start, end, 20):
            shots += ["--shot", f"{at}:{self.path(f'shot{len(shots) // 2:04}.png')}"]
        result = run(["--keys-file", SCRIPT, "--until", str(end), "--video-span", f"{start}:{end}", "--video",
                      self.path("v.gif"), *shots])
        self.assertEqual(result.returncode, 0, result.stderr)
        expected = subprocess.run(["ffmpeg", "-v", "error", "-i", self.path("shot%04d.png"), "-pix_fmt", "rgb24",
                                   "-f", "rawvideo", "-"], capture_output=True, check=True).stdout
        frames = decoded(self.path("v.gif"), rate=50)
        self.assertEqual(len(frames), len(expected))
        self.assertTrue(frames == expected, "GIF frames unlike their shots")
        # Twice the size, each pixel a block of 2 by 2: one pixel of each block is the shot's.
        result = run(["--keys-file", SCRIPT, "--until", str(end), "--video-span", f"{start}:{end}", "--video-scale",
                      "2", "--video", self.path("v2.gif")])
        self.assertEqual(result.returncode, 0, result.stderr)
        frames = decoded(self.path("v2.gif"), rate=50, scale="scale=640:480:flags=neighbor,")
        self.assertTrue(frames == expected, "scaled GIF frames unlike their shots")


class Formats(VideoTest):
    def test_each_format_as_ffprobe_reads_it(self):
        # extension, container, picture, sound and its rate, size, frames a second
        cases = [
            ("mp4", "mov,mp4,m4a,3gp,3g2,mj2", "h264", "aac", "44100", (1280, 960), "100/1", []),
            ("webm", "matroska,webm", "vp9", "opus", "48000", (1280, 960), "100/1", []),
            ("mkv", "matroska,webm", "ffv1", "flac", "44100", (640, 480), "100/1", []),
            ("gif", "gif", "gif", None, None, (640, 480), "50/1", []),
            ("MP4", "mov,mp4,m4a,3gp,3g2,mj2", "h264", "aac", "44100", (1920, 1440), "100/1", ["--video-scale", "3"]),
            ("gif", "gif", "gif", None, None, (1280, 960), "50/1", ["--video-scale", "2"]),
        ]
        for extension, container, picture, sound, rate, size, frame_rate, options in cases:
            with self.subTest(extension=extension, options=options):
                target = self.path("v." + extension)
                result = run(["--keys", "@1000 enter", "--until", "3000", "--video-span", "1000:3000",
                              "--video", target, *options])
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr, b"")
                streams, fields = probe(target)
                self.assertEqual(fields["format_name"], container)
                self.assertAlmostEqual(float(fields["duration"]), 2.0, delta=0.03)
                video = [s for s in streams if s["codec_type"] == "video"]
                audio = [s for s in streams if s["codec_type"] == "audio"]
                self.assertEqual(len(video), 1)
                self.assertEqual(video[0]["codec_name"], picture)
                self.assertEqual((int(video[0]["width"]), int(video[0]["height"])), size)
                self.assertEqual(video[0]["r_frame_rate"], frame_rate)
                self.assertEqual([s["codec_name"] for s in audio], [sound] if sound else [])
                if sound:
                    self.assertEqual(audio[0]["sample_rate"], rate)
                os.remove(target)

    def test_a_pipe_gets_a_format_that_streams(self):
        # Standard output: Matroska, the end line on standard error.
        out = subprocess.run(f"'{SIM}' --keys '@1000 enter' --until 2000 --video - | cat > '{self.path('out.mkv')}'",
                             shell=True, capture_output=True)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertEqual(out.stderr, b"end: time limit at 2000 ms\n")
        self.assertEqual(len(decoded(self.path("out.mkv"))), 200 * FRAME_BYTES)
        # A pipe named for MP4 gets an MP4 in fragments, which needs no going back; WebM streams.
        for name, container in (("p.mp4", "mov,mp4,m4a,3gp,3g2,mj2"), ("p.webm", "matroska,webm")):
            with self.subTest(name=name):
                fifo = self.path(name)
                os.mkfifo(fifo)
                with open(self.path("got"), "wb") as got:
                    reader = subprocess.Popen(["cat", fifo], stdout=got)
                    result = run(["--keys", "@1000 enter", "--until", "2000", "--video", fifo])
                    reader.wait()
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout, b"end: time limit at 2000 ms\n")
                _, fields = probe(self.path("got"))
                self.assertEqual(fields["format_name"], container)
                self.assertEqual(frames_in(self.path("got")), 200)
                os.remove(fifo)


class Progress(VideoTest):
    def test_a_line_on_a_terminal_and_nothing_elsewhere(self):
        args = [SIM, "--keys", "@1000 enter", "--until", "8000", "--video", self.path("v.mkv")]
        leader, follower = pty.openpty()
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=follower)
        os.close(follower)
        seen = b""
        while True:
            ready, _, _ = select.select([leader], [], [], 60)
            if not ready:
                break
            try:
                chunk = os.read(leader, 4096)
            except OSError:
                break
            if not chunk:
                break
            seen += chunk
        process.wait()
        os.close(leader)
        self.assertEqual(process.returncode, 0)
        text = seen.decode()
        self.assertIn("quorbinex-sim: video ", text)
        self.assertRegex(text, r"\rquorbinex-sim: video \d+\.\d s of 8\.0 s, \d+\.\dx real time, \d+\.\d s left\x1b\[K")
        self.assertTrue(text.endswith("\r\x1b[K"), repr(text[-40:]))
        # Standard output a terminal: no Matroska for it.
        leader, follower = pty.openpty()
        refused = subprocess.run([SIM, "--until", "100", "--video", "-"], stdout=follower, stderr=subprocess.PIPE)
        os.close(follower)
        os.close(leader)
        self.assertEqual(refused.returncode, 2)
        self.assertEqual(refused.stderr, b"quorbinex-sim: --video -: standard output is a terminal; "
                                         b"pipe it to a player (| mpv -) or name a file\n")
        quiet = run(["--keys", "@1000 enter", "--until", "8000", "--video", self.path("v.mkv")])
        self.assertEqual((quiet.returncode, quiet.stderr), (0, b""))


class Refusals(VideoTest):
    def test_each_mistake_is_refused_with_its_reason_and_the_target_left_alone(self):
        formats = ("end its name in .mp4 (H.264 and AAC), .webm (VP9 and Opus), .mkv (FFV1 and FLAC), .gif (GIF)")
        cases = [
            (["--video", "v.avi"], f"option --video: 'v.avi' names no video format; {formats}"),
            (["--video", "v"], f"option --video: 'v' names no video format; {formats}"),
            (["--video", "v.mkv", "--video-span", "2000:1000"], "option --video-span: '2000:1000' ends before it starts"),
            (["--video", "v.mkv", "--video-span", "1000:1000"], "option --video-span: '1000:1000' is empty"),
            (["--video", "v.mkv", "--video-span", "1000"],
             "option --video-span: '1000' is not FROM:TO (ms; either may be left out)"),
            (["--video", "v.mkv", "--video-span", "0:99999999"],
             "option --video-span: '0:99999999' is longer than the longest video, 24 hours"),
            (["--video", "v.mkv", "--video-span", "-5:100"],
             "option --video-span: bad time '-5' (0 to 1000000000000 ms)"),
            (["--video-span", "0:100"], "option --video-span needs --video"),
            (["--video", "v.mkv", "--video-scale", "5"], "option --video-scale: bad factor '5' (1 to 4)"),
            (["--video", "v.mkv", "--video", "w.mkv"], "option --video is given twice"),
            (["--until", "3000", "--video", "v.mkv", "--video-span", "4000:"],
             "the video span starts at 4000 ms, and the run ended at 3000 ms: give a span within the run"),
            (["--until", "3000", "--video", "v.mkv", "--video-span", "1000:5000"],
             "the video span ends at 5000 ms, after the run's end at 3000 ms: give a span within the run, or --until"),
            (["--until", "0", "--video", "v.mkv"],
             "the video span starts at 0 ms, and the run ended at 0 ms: give a span within the run"),
            (["--keys", "@1000000000000 a", "--video", "v.mkv"],
             "the run goes on past 24 hours of video, the longest --video writes: give --until or --video-span"),
            (["--until", "100", "--video", "v.mkv", "--wav", "./v.mkv"],
             "--wav './v.mkv' and --video 'v.mkv' are one file: give each its own"),
            (["--until", "100", "--video", "out.mkv"],
             "--video 'out.mkv' and standard output (the end line) are one file: give each its own"),
        ]
        os.symlink("/dev/stdout", self.path("out.mkv"))
        for args, message in cases:
            with self.subTest(args=args):
                with open(self.path("v.mkv"), "w") as old:
                    old.write("old\n")
                result = run(args, cwd=self.dir)
                self.assertEqual(result.returncode, 2)
                # A mistake in the options points at --help; one found in the run does not.
                pointer = " (see quorbinex-sim --help)" if message.startswith("option ") else ""
                self.assertEqual(result.stderr.decode(), f"quorbinex-sim: {message}{pointer}\n")
                with open(self.path("v.mkv")) as kept:
                    self.assertEqual(kept.read(), "old\n")
                self.assertEqual(sorted(os.listdir(self.dir)), ["out.mkv", "v.mkv"])

    def test_a_missing_encoder_is_refused_at_the_start_naming_another_format(self):
        shim = os.environ.get("QUORBINEX_NO_ENCODER_SHIM")
        if not shim:
            self.skipTest("no encoder shim given")
        cases = [
            ("libx264", "v.mp4", "--video: the FFmpeg at hand has no H.264 encoder for .mp4: write .webm instead"),
            ("libopus", "v.webm", "--video: the FFmpeg at hand has no Opus encoder for .webm: write .mp4 instead"),
            ("ffv1", "v.mkv", "--video: the FFmpeg at hand has no FFV1 encoder for .mkv: write .mp4 instead"),
        ]
        for missing, name, message in cases:
            with self.subTest(missing=missing):
                env = dict(os.environ, LD_PRELOAD=shim, QUORBINEX_MISSING_ENCODER=missing)
                with open(self.path(name), "w") as old:
                    old.write("old\n")
                result = run(["--keys", "@1000 enter", "--until", "60000", "--video", name], cwd=self.dir, env=env)
                self.assertEqual(result.returncode, 2)
                # A mistake in the options points at --help; one found in the run does not.
                pointer = " (see quorbinex-sim --help)" if message.startswith("option ") else ""
                self.assertEqual(result.stderr.decode(), f"quorbinex-sim: {message}{pointer}\n")
                with open(self.path(name)) as kept:
                    self.assertEqual(kept.read(), "old\n")
                os.remove(self.path(name))
                self.assertEqual(os.listdir(self.dir), [])


if __name__ == "__main__":
    SIM = sys.argv.pop(1)
    if not shutil.which("ffmpeg") or not shutil.which("ffprobe"):
        print("skipped: no ffmpeg and ffprobe (scripts/install-deps test installs them)")
        sys.exit(0)
    unittest.main()
