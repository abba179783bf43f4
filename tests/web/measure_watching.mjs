// The page's figures for watching and resuming, printed for bench/README.md: how long a seek
// takes in a replay of ten minutes and of an hour with a key nearly every frame (forward to the
// end, and back to a second before it, which runs the game again from power-on), how long
// resuming an hour's game takes from the player's choice to the moment it stands at, what two
// hundred seeks back leave in the game's heap, and what the page transfers when it loads.
// Not a test: it prints what it measures and judges nothing.
//
//   node tests/web/measure_watching.mjs [--recorded-game PROGRAM]
// PROGRAM writes the replays (bench/recorded_game_tool.cpp; default the bench build's).
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchChromium, missingPrerequisite, press, serveSite } from './browser.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const at = process.argv.indexOf('--recorded-game');
const recordedGame = at > 0 ? process.argv[at + 1]
  : join(here, '..', '..', 'build', 'bench', 'bench', 'quorbinex-recorded-game');
const missing = missingPrerequisite() ?? (existsSync(recordedGame) ? null
  : `no ${recordedGame} (build it: cmake --preset bench && cmake --build build/bench --target quorbinex-recorded-game)`);
if (missing) {
  console.error(`cannot measure: ${missing}`);
  process.exit(2);
}

const replays = Object.fromEntries([10, 60].map((minutes) => [minutes, execFileSync(recordedGame, [String(minutes)], {
  encoding: 'utf8', maxBuffer: 64 * 1024 * 1024,
})]));
const length = (replay) => {
  let ms = 0;
  for (const line of replay.split('\n')) {
    const time = line.match(/^\+(\d+)/);
    if (time) ms += Number(time[1]);
  }
  return ms;
};

const site = await serveSite();
const browser = await launchChromium();

async function pageWith(replay) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.route('**/measured.txt', (route) => route.fulfill({ body: replay, contentType: 'text/plain' }));
  return page;
}

// Asks the timeline for `ms` and waits in the page until it stands there, paused: the time
// taken, in ms.
function seek(page, ms) {
  return page.evaluate((wanted) => new Promise((landed) => {
    const where = document.getElementById('watch-where');
    const timeline = document.getElementById('timeline');
    const started = performance.now();
    const look = () => {
      if (Number(timeline.value) === wanted && where.textContent.endsWith(', paused') && !where.dataset.measuredWas) {
        watcher.disconnect();
        landed(performance.now() - started);
      }
    };
    const watcher = new MutationObserver(() => {
      delete where.dataset.measuredWas;
      look();
    });
    where.dataset.measuredWas = where.textContent;
    watcher.observe(where, { childList: true, characterData: true, subtree: true });
    timeline.value = String(wanted);
    timeline.dispatchEvent(new Event('input'));
  }), ms);
}

console.log('## Watching and resuming on the page\n');
console.log('| what | figure |');
console.log('|---|---:|');
for (const [minutes, replay] of Object.entries(replays)) {
  const page = await pageWith(replay);
  await page.goto(`${site.url}?replay=measured.txt`);
  await page.locator('#watch').waitFor({ state: 'visible', timeout: 60000 });
  await press(page, ' ');
  await page.waitForFunction(() => document.getElementById('watch-where').textContent.endsWith(', paused'));
  const end = length(replay);
  const forward = await seek(page, end);
  const back = await seek(page, end - 1000);
  const middle = await seek(page, Math.round(end / 2));
  const label = `${minutes} minutes, ${(replay.length / 1024).toFixed(0)} KB of replay`;
  console.log(`| seek in ${label}: forward to its end | ${forward.toFixed(0)} ms |`);
  console.log(`| seek in ${label}: back to a second before its end | ${back.toFixed(0)} ms |`);
  console.log(`| seek in ${label}: back to its middle | ${middle.toFixed(0)} ms |`);
  if (minutes === '10') {
    const heap = () => page.evaluate(() => QuorbinexPage.heapInUse());
    const before = await heap();
    for (let k = 0; k < 100; k += 1) {
      await seek(page, 60000 + k);
      await seek(page, 30000 + k);
    }
    console.log(`| the game's heap in use before and after 200 seeks (100 back) | ${before} / ${await heap()} bytes |`);
  }
  await page.context().close();
}

// Resuming the hour's game: kept as the page keeps it, with the page's own first line, planted
// from a page of the site's origin that runs no game.
{
  const reader = await browser.newContext();
  const readerPage = await reader.newPage();
  await readerPage.goto(site.url);
  const opening = await readerPage.evaluate(async () => {
    const link = document.getElementById('save-replay');
    for (;;) {
      link.dispatchEvent(new MouseEvent('click', { cancelable: true }));
      const text = link.href.startsWith('blob:') ? await (await fetch(link.href)).text() : '';
      if (text.includes('\n')) return text.slice(0, text.indexOf('\n') + 1);
      await new Promise((later) => setTimeout(later, 50));
    }
  });
  await reader.close();
  const hour = opening + replays[60].slice(replays[60].indexOf('\n') + 1);
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.route('**/no-game-here', (route) => route.fulfill({ body: '<!doctype html><title>-</title>', contentType: 'text/html' }));
  await page.goto(`${site.url}no-game-here`);
  await page.evaluate((text) => new Promise((resolve, reject) => {
    const opened = indexedDB.open('quorbinex-resume', 1);
    opened.onupgradeneeded = () => {
      opened.result.createObjectStore('games');
      opened.result.createObjectStore('parts');
    };
    opened.onsuccess = () => {
      const write = opened.result.transaction(['games', 'parts'], 'readwrite');
      write.objectStore('games').put({ format: 1, updated: Date.now(), parts: 1 }, 'measured/1');
      write.objectStore('parts').put(new TextEncoder().encode(text), ['measured/1', 0]);
      write.oncomplete = () => resolve();
      write.onerror = () => reject(write.error);
    };
  }), hour);
  await page.close();
  const resumed = await context.newPage();
  const loaded = Date.now();
  await resumed.goto(site.url);
  const button = resumed.locator('#resume');
  await button.waitFor({ timeout: 60000 });
  const offeredAfter = Date.now() - loaded;
  await button.click();
  await resumed.waitForFunction(() => performance.getEntriesByName('quorbinex:standing').length > 0, null, { timeout: 60000 });
  const took = await resumed.evaluate(() => performance.getEntriesByName('quorbinex:standing')[0].startTime -
                                           performance.getEntriesByName('quorbinex:resume-chosen')[0].startTime);
  console.log(`| resuming an hour's game (${(hour.length / 1024).toFixed(0)} KB): offered after loading | ${offeredAfter} ms |`);
  console.log(`| resuming an hour's game: from "Resume" to standing at its moment | ${took.toFixed(0)} ms |`);
  await context.close();
}

// What a first visit transfers: every response's body, the service worker's own fetches aside.
{
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  const bodies = [];
  page.on('response', (response) => bodies.push(response.body().then((body) => [new URL(response.url()).pathname, body.length])));
  await page.goto(site.url);
  await page.waitForFunction(() => performance.getEntriesByName('quorbinex:first-sleep').length > 0);
  await page.waitForLoadState('networkidle');
  const sizes = await Promise.all(bodies);
  const total = sizes.reduce((sum, [, size]) => sum + size, 0);
  console.log(`| what a first visit loads (${sizes.length} files, the service worker's aside) | ${(total / 1024).toFixed(1)} KB |`);
  await context.close();
}
console.log('');

await browser.close();
await site.close();
