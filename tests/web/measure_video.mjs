// The page's Save video, printed for bench/README.md: how much faster than the game's real time
// the page makes the video of a watched replay, from the click to the download and within its
// worker alone, how large the file is, and the browser's memory (all its processes' resident
// pages) before and at its peak meanwhile: for the credits (37 s of moving picture, the median
// of N runs) and, where the benchmarks' recorded player is built, for ten minutes of play.
// Not a test: it prints what it measures and judges nothing.
//
//   node tests/web/measure_video.mjs [--runs N] [--recorded-game PROGRAM] [--minutes M]
// PROGRAM writes the long replay (bench/recorded_game_tool.cpp; default the bench build's).
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchChromium, median, missingPrerequisite, openPage, serveSite, startedProcessesSum } from './browser.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
}
const runs = Number(option('--runs', 3));
const minutes = Number(option('--minutes', 10));
const recordedGame = option('--recorded-game', join(here, '..', '..', 'build', 'bench', 'bench', 'quorbinex-recorded-game'));
const missing = missingPrerequisite();
if (missing) {
  console.error(`cannot measure: ${missing}`);
  process.exit(2);
}

// START; the ball is missed; CREDITS, then EXIT at 37.39 s, where the replay ends.
const credits = 'epoch:1700000000\n@6000 enter\n@13500 down\n@14000 enter\n@16000 space\n@16500 down\n@17000 enter\n@37400\n';
const pageBytes = 4096;
const residentMb = () => (startedProcessesSum((fields) => Number(fields[21])) * pageBytes) / (1024 * 1024);

async function made(browser, site, replay) {
  const { page } = await openPage(browser);
  // Served by the test rather than as a data: address, which an hour's replay would make too long.
  await page.route('**/measured-replay.txt', (route) => route.fulfill({ body: replay, contentType: 'text/plain' }));
  await page.goto(`${site.url}?replay=measured-replay.txt`);
  await page.locator('#watch').waitFor({ state: 'visible', timeout: 60000 });
  const before = residentMb();
  let peak = before;
  const sampler = setInterval(() => { peak = Math.max(peak, residentMb()); }, 250);
  const downloaded = page.waitForEvent('download', { timeout: 3600000 });
  const clicked = performance.now();
  await page.click('#save-video');
  const download = await downloaded;
  const wholeSeconds = (performance.now() - clicked) / 1000;
  clearInterval(sampler);
  const { videoMs, seconds } = await page.evaluate(() => performance.getEntriesByName('quorbinex:video')[0].detail);
  const bytes = readFileSync(await download.path()).length;
  await page.close();
  return { name: download.suggestedFilename(), videoSeconds: videoMs / 1000, wholeSeconds, seconds, bytes, before, peak };
}

function row(what, r) {
  const times = (s) => (r.videoSeconds / s).toFixed(1);
  console.log(`| ${what}, ${r.videoSeconds.toFixed(2)} s | ${r.wholeSeconds.toFixed(2)} s, ${times(r.wholeSeconds)}x `
    + `| ${r.seconds.toFixed(2)} s, ${times(r.seconds)}x | ${(r.bytes / 1048576).toFixed(1)} MB `
    + `| ${r.before.toFixed(0)} MB, ${r.peak.toFixed(0)} MB |`);
}

const site = await serveSite();
const browser = await launchChromium();
try {
  const results = [];
  for (let run = 0; run < runs; run += 1) results.push(await made(browser, site, credits));
  const middle = (key) => median(results.map((r) => r[key]));
  console.log(`## Save video (${results[0].name})\n`);
  console.log('| the replay | click to download (times real time) | in the worker | the file | the browser\'s memory before, at its peak |');
  console.log('|---|---:|---:|---:|---:|');
  row(`the credits, median of ${runs}`, { ...results[0], wholeSeconds: middle('wholeSeconds'), seconds: middle('seconds'), peak: middle('peak') });
  if (existsSync(recordedGame)) {
    const replay = execFileSync(recordedGame, [String(minutes)], { encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 });
    row(`${minutes} minutes of play`, await made(browser, site, replay));
  } else {
    console.log(`\n(no ${recordedGame} for ${minutes} minutes of play: cmake --preset bench && cmake --build build/bench --target quorbinex-recorded-game)`);
  }
} finally {
  await browser.close();
  await site.close();
}
