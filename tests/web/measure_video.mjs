// The page's Save video, printed for bench/README.md: how much faster than the game's real time
// the page makes the video of a watched replay (the credits, 37 s of moving picture), from the
// click to the download and within its worker alone, and how large the file is.
// Not a test: it prints what it measures and judges nothing.
//
//   node tests/web/measure_video.mjs [--runs N]
import { readFileSync } from 'node:fs';

import { launchChromium, median, missingPrerequisite, openPage, replayAddress, serveSite } from './browser.mjs';

const at = process.argv.indexOf('--runs');
const runs = at > 0 ? Number(process.argv[at + 1]) : 3;
const missing = missingPrerequisite();
if (missing) {
  console.error(`cannot measure: ${missing}`);
  process.exit(2);
}

// START; the ball is missed; CREDITS, then EXIT at 37.39 s, where the replay ends.
const credits = 'epoch:1700000000\n@6000 enter\n@13500 down\n@14000 enter\n@16000 space\n@16500 down\n@17000 enter\n@37400\n';

const site = await serveSite();
const browser = await launchChromium();
const results = [];
try {
  for (let run = 0; run < runs; run += 1) {
    const { page } = await openPage(browser);
    await page.goto(`${site.url}${replayAddress(credits)}`);
    await page.locator('#watch').waitFor({ state: 'visible', timeout: 30000 });
    const downloaded = page.waitForEvent('download', { timeout: 300000 });
    const clicked = performance.now();
    await page.click('#save-video');
    const download = await downloaded;
    const wholeSeconds = (performance.now() - clicked) / 1000;
    const { videoMs, seconds } = await page.evaluate(() => performance.getEntriesByName('quorbinex:video')[0].detail);
    const bytes = readFileSync(await download.path()).length;
    results.push({ name: download.suggestedFilename(), videoMs, wholeSeconds, seconds, bytes });
    await page.close();
  }
} finally {
  await browser.close();
  await site.close();
}

const videoSeconds = results[0].videoMs / 1000;
const whole = median(results.map((r) => r.wholeSeconds));
const worker = median(results.map((r) => r.seconds));
console.log(`## Save video (${results[0].name}, ${videoSeconds.toFixed(2)} s of the game, median of ${runs})\n`);
console.log('| | seconds | times real time |');
console.log('|---|---:|---:|');
console.log(`| click to download | ${whole.toFixed(2)} | ${(videoSeconds / whole).toFixed(1)} |`);
console.log(`| in the worker | ${worker.toFixed(2)} | ${(videoSeconds / worker).toFixed(1)} |`);
console.log(`\nThe file: ${(results[0].bytes / 1024).toFixed(0)} KB, ${((results[0].bytes * 8) / videoSeconds / 1000).toFixed(0)} kbit/s.`);
