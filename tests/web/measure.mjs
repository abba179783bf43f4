// The web page's figures, printed for bench/README.md: the size of its files, how soon the first
// picture comes on localhost (cold, and offline from the service worker's cache), how long the
// loading screen lasts against its 5.3 s of waits and how long play's frames take (also with the
// processor slowed four and six times, phone-class ones), how exactly the waits keep their length, and
// what the page costs while the menu waits.
// Not a test: it prints what it measures and judges nothing.
//
//   node tests/web/measure.mjs [--runs N] [--idle-seconds S]
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import {
  colours, launchChromium, loadingMs, median, missingPrerequisite, openPage, playFramePeriods, press,
  selectionFrame, serveSite, siteDir, startedProcessesSum, throttleCpu, waitForColours,
} from './browser.mjs';

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
}
const runs = option('--runs', 3);
const idleSeconds = option('--idle-seconds', 10);

const missing = missingPrerequisite();
if (missing) {
  console.error(`cannot measure: ${missing}`);
  process.exit(2);
}

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

// Save video's files, which the page fetches only when a video is asked for: the service
// worker's list of them.
const lateFiles = JSON.parse(readFileSync(join(siteDir, 'service-worker.js'), 'utf8')
  .match(/const lateFiles = (\[.*\]);/)[1].replaceAll("'", '"'));

// What each file is for: the game's code, what installing and offline play add, the page, and
// Save video's, outside the first load.
function kindOf(name) {
  if (lateFiles.includes(name)) return 'video';
  if (name === 'service-worker.js' || /\.(png|webmanifest)$/.test(name)) return 'offline';
  if (/\.(js|wasm)$/.test(name)) return 'code';
  return 'page';
}

function fileSizes() {
  console.log(`## Files of ${siteDir}\n`);
  console.log('| file | plain | gzip -9 |');
  console.log('|---|---:|---:|');
  const totals = {};
  const add = (kind, plain, gzip) => {
    totals[kind] ??= { plain: 0, gzip: 0 };
    totals[kind].plain += plain;
    totals[kind].gzip += gzip;
  };
  for (const name of readdirSync(siteDir).sort()) {
    const content = readFileSync(join(siteDir, name));
    const gzip = gzipSync(content, { level: 9 }).length;
    console.log(`| ${name} | ${kb(content.length)} | ${kb(gzip)} |`);
    add(kindOf(name), content.length, gzip);
    if (kindOf(name) !== 'video') add('all', content.length, gzip);
  }
  const labels = {
    code: 'wasm and JavaScript', offline: 'manifest, service worker and icons', page: 'HTML and CSS',
    all: 'all but Save video\'s', video: 'Save video\'s, fetched when asked for',
  };
  for (const [kind, label] of Object.entries(labels)) {
    console.log(`| ${label} | ${kb(totals[kind].plain)} | ${kb(totals[kind].gzip)} |`);
  }
  console.log('');
}

// CPU time of every process this one started (the browser and all its helpers), in seconds:
// utime and stime from /proc.
function browserCpuSeconds() {
  const ticksPerSecond = 100;  // Linux's USER_HZ
  return startedProcessesSum((fields) => Number(fields[11]) + Number(fields[12])) / ticksPerSecond;
}

async function mainThreadSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((metric) => metric.name === 'TaskDuration').value;
}

async function cpuShare(cdp, seconds = idleSeconds) {
  const wallStart = performance.now();
  const treeStart = browserCpuSeconds();
  const mainStart = await mainThreadSeconds(cdp);
  await new Promise((later) => setTimeout(later, seconds * 1000));
  const wall = (performance.now() - wallStart) / 1000;
  return {
    main: (100 * ((await mainThreadSeconds(cdp)) - mainStart)) / wall,
    tree: (100 * (browserCpuSeconds() - treeStart)) / wall,
  };
}

const marks = (page) => page.evaluate(() => Object.fromEntries(
  performance.getEntriesByType('mark').map((mark) => [mark.name, mark.startTime])));

async function pageFigures() {
  const site = await serveSite();
  const browser = await launchChromium();
  const firstPictures = [];
  const loadings = [];
  const late = [];
  try {
    for (let run = 0; run < runs; run += 1) {
      const { page, errors } = await openPage(browser);
      await page.goto(site.url);
      await waitForColours(page, selectionFrame(0, colours.cyan), 30000);
      await page.waitForFunction(() => performance.getEntriesByName('quorbinex:first-key-wait').length > 0);
      const seen = await marks(page);
      firstPictures.push(seen['quorbinex:first-picture']);
      loadings.push(seen['quorbinex:first-key-wait'] - seen['quorbinex:first-sleep']);
      late.push(await page.evaluate(() => ({ ...Module.page.timing })));
      if (errors.length > 0) console.log(`console errors: ${errors.join('; ')}`);
      await page.close();
    }

    console.log(`## The page on localhost (median of ${runs} loads)\n`);
    console.log(`- first picture (the loading screen) after navigation: ${median(firstPictures).toFixed(0)} ms` +
                ` (each load: ${firstPictures.map((ms) => ms.toFixed(0)).join(', ')})`);
    const loading = median(loadings);
    console.log(`- loading screen: ${(loading / 1000).toFixed(3)} s against its 5.3 s of waits ` +
                `(${((100 * (loading - 5300)) / 5300).toFixed(2)} %)`);
    const sleeps = late.reduce((sum, t) => sum + t.sleeps, 0);
    const lateMs = late.reduce((sum, t) => sum + t.lateMs, 0);
    console.log(`- timers woke the game ${(lateMs / sleeps).toFixed(2)} ms late on average, ` +
                `${Math.max(...late.map((t) => t.maxLateMs)).toFixed(2)} ms at most (${sleeps} waits)`);

    // Offline: one visit installs the service worker, then each reload comes from its cache.
    const offline = (await openPage(browser)).page;
    await offline.goto(site.url);
    await offline.evaluate(() => navigator.serviceWorker.ready);
    await offline.context().setOffline(true);
    const offlinePictures = [];
    for (let run = 0; run < runs; run += 1) {
      await offline.reload();
      await offline.waitForFunction(() => performance.getEntriesByName('quorbinex:first-picture').length > 0);
      offlinePictures.push((await marks(offline))['quorbinex:first-picture']);
    }
    await offline.close();
    console.log(`- first picture with the network off, from the service worker's cache: ` +
                `${median(offlinePictures).toFixed(0)} ms (each load: ${offlinePictures.map((ms) => ms.toFixed(0)).join(', ')})`);

    // A phone-class processor: Chromium's CPU slowed four times.
    for (const rate of [4, 6]) {
      const throttledLoadings = [];
      const throttledFrames = [];
      for (let run = 0; run < runs; run += 1) {
        const { page } = await openPage(browser);
        await throttleCpu(page, rate);
        await page.goto(site.url);
        throttledLoadings.push(await loadingMs(page));
        await waitForColours(page, selectionFrame(0, colours.cyan), 30000);
        throttledFrames.push(median(await playFramePeriods(page, 3000)));
        await page.close();
      }
      const throttledLoading = median(throttledLoadings);
      console.log(`- with the CPU slowed ${rate} times: loading screen ${(throttledLoading / 1000).toFixed(3)} s ` +
                  `(${((100 * (throttledLoading - 5300)) / 5300).toFixed(2)} %; each load: ` +
                  `${throttledLoadings.map((ms) => (ms / 1000).toFixed(3)).join(', ')}), median frame of play ` +
                  `${median(throttledFrames).toFixed(2)} ms (each: ${throttledFrames.map((ms) => ms.toFixed(2)).join(', ')})`);
    }

    // The menu waiting for a key: before any key (no audio yet), and once a key started audio.
    const { page } = await openPage(browser);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.goto(site.url);
    await waitForColours(page, selectionFrame(0, colours.cyan), 30000);
    await new Promise((later) => setTimeout(later, 500));
    const silent = await cpuShare(cdp);
    await press(page, 'x');  // only redraws the menu; the key press lets the audio start
    await new Promise((later) => setTimeout(later, 500));
    const audible = await cpuShare(cdp);
    const audioStarted = await page.evaluate(() => document.getElementById('notice').hidden);
    console.log(`- CPU while the menu waits (${idleSeconds} s), in % of one core: page's main thread ` +
                `${silent.main.toFixed(2)} %, all of Chromium ${silent.tree.toFixed(2)} %; after a key ` +
                `${audioStarted ? 'started the audio (suspended while silent)' : '(audio did not start)'}: ` +
                `main thread ${audible.main.toFixed(2)} %, all of Chromium ${audible.tree.toFixed(2)} %`);

    // Play: frames, each a drawing step and delay(10). With the box five steps up the first ball
    // comes back, and the game goes on well past the seconds measured.
    const before = await page.evaluate(() => ({ ...Module.page.timing, wakes: null }));
    const periods = await playFramePeriods(page, 3000);
    const after = await page.evaluate(() => ({ ...Module.page.timing, wakes: null }));
    const frameMs = periods.reduce((sum, ms) => sum + ms, 0) / periods.length;
    const frameLateMs = (after.lateMs - before.lateMs) / (after.sleeps - before.sleeps);
    const play = await cpuShare(cdp, 3);
    console.log(`- play: median frame ${median(periods).toFixed(2)} ms, on average ${frameMs.toFixed(2)} ms (${(1000 / frameMs).toFixed(1)} frames/s; ` +
                `delay(10), its timer ${frameLateMs.toFixed(2)} ms late on average, and the drawing), CPU main thread ${play.main.toFixed(2)} %, ` +
                `all of Chromium ${play.tree.toFixed(2)} %`);
    await page.close();

    // For comparison: a bare canvas of the same size and scale, repainted at every display frame.
    const bare = (await openPage(browser)).page;
    const bareCdp = await bare.context().newCDPSession(bare);
    await bareCdp.send('Performance.enable');
    await bare.setContent(`<canvas width="640" height="480" style="width: 1280px; height: 960px;
      image-rendering: pixelated"></canvas><script>
      const context = document.querySelector('canvas').getContext('2d');
      const image = context.createImageData(640, 480);
      let frame = 0;
      const paint = () => {
        image.data[(frame++ % 307200) * 4] = 255;
        context.putImageData(image, 0, 0);
        requestAnimationFrame(paint);
      };
      requestAnimationFrame(paint);
    </script>`);
    await new Promise((later) => setTimeout(later, 500));
    const baseline = await cpuShare(bareCdp, 3);
    console.log(`- for comparison, a bare 640x480 canvas at the same scale repainted every display frame: ` +
                `main thread ${baseline.main.toFixed(2)} %, all of Chromium ${baseline.tree.toFixed(2)} %`);
    await bare.close();
  } finally {
    await browser.close();
    await site.close();
  }
}

fileSizes();
await pageFigures();
