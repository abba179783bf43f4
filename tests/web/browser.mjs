// What the page test and the measurements share: the site served on localhost, the system's
// Chromium driven by playwright-core, and reading the game's canvas.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { inflateSync } from 'node:zlib';
import { delimiter, extname, join, resolve, sep } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));

export const siteDir = resolve(process.env.QUORBINEX_SITE ?? join(here, '..', '..', 'build', 'web', 'site'));

// Why the page cannot be driven here, or null when it can.
export function missingPrerequisite() {
  if (!existsSync(join(siteDir, 'index.html')) || !existsSync(join(siteDir, 'quorbinex.wasm'))) {
    return `no web build in ${siteDir} (build it with web/build)`;
  }
  const { devDependencies } = JSON.parse(readFileSync(join(here, 'package.json'), 'utf8'));
  const absent = Object.keys(devDependencies).find((name) => !existsSync(join(here, 'node_modules', name)));
  if (absent) return `no ${absent} in ${here}node_modules (run npm ci there)`;
  if (!findChromium()) return 'no chromium on PATH';
  return null;
}

// Ends a page test as skipped (CTest's SKIP_RETURN_CODE) where it cannot run here: no web build,
// npm packages or Chromium, or, for a test that asks for it, no simulator in QUORBINEX_SIM.
export function skipUnlessReady({ needsSimulator = false } = {}) {
  const missing = missingPrerequisite()
    ?? (needsSimulator && !process.env.QUORBINEX_SIM ? 'QUORBINEX_SIM not set' : null);
  if (!missing) return;
  console.log(`skipped: ${missing}`);
  process.exit(77);
}

export function findChromium() {
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(dir, name);
      if (existsSync(candidate) && statSync(candidate).isFile()) return candidate;
    }
  }
  return null;
}

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// A static server for the site (or a copy of it in `dir`) on 127.0.0.1, on a free port. Resolves
// to { url, close }. Each file it sends is pushed to `sent` as [its name in the site, bytes];
// `types` gives other Content-Types by extension.
export function serveSite(dir = siteDir, { sent = null, types = {} } = {}) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = resolve(dir, `.${path.endsWith('/') ? `${path}index.html` : path}`);
    if (!file.startsWith(dir + sep) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const contents = readFileSync(file);
    response.writeHead(200, {
      'Content-Type': types[extname(file)] ?? contentTypes[extname(file)] ?? 'application/octet-stream',
      'Content-Length': contents.length,
    });
    response.end(contents);
    sent?.push([file.slice(dir.length + 1), contents.length]);
  });
  return new Promise((done) => {
    server.listen(0, '127.0.0.1', () => {
      done({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((closed) => server.close(closed)),
      });
    });
  });
}

// For a suite of tests in one browser: the site served, the browser and a scratch folder named
// from `prefix`, there from the suite's first test to its last, then closed and removed (kept,
// for a look at what a failed test left, when QUORBINEX_KEEP_WORK is set).
export function browserSuite(prefix) {
  const suite = {};
  before(async () => {
    suite.site = await serveSite();
    suite.browser = await launchChromium();
    suite.work = mkdtempSync(join(tmpdir(), prefix));
  });
  after(async () => {
    await suite.browser?.close();
    await suite.site?.close();
    if (suite.work && !process.env.QUORBINEX_KEEP_WORK) rmSync(suite.work, { recursive: true, force: true });
  });
  return suite;
}

export async function launchChromium() {
  const { chromium } = await import('playwright-core');
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: !asRoot,
    args: [
      '--headless',
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

// The devices the page is tried on: a phone upright and turned, and a small desktop window.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const phoneTurned = { ...phone, viewport: { width: 844, height: 390 } };
export const smallWindow = { viewport: { width: 500, height: 400 } };
export const desktop = { viewport: { width: 1280, height: 1024 } };

// A new page, in a browser context of its own (its own service worker and caches), that records
// what the console and uncaught errors say.
export async function openPage(browser, device = desktop) {
  const page = await browser.newPage(device);
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  return { page, errors };
}

// Defines shownPixels(x, y, w, h) in the page: the RGBA of the game's pixels in that rectangle as
// the page's canvas shows them, row by row. The canvas holds the game's pixels as they are (a
// factor of 1); drawn at a whole factor, each game pixel would be a square of that side, of which
// one pixel is read. Read through a scratch canvas: the page may have handed its canvas over to a
// worker (web/picture.js), which leaves no context to read here, but the element draws the frame
// it shows. One scratch canvas for every read, so that reading often costs the page little.
export const definePixelReader = `globalThis.shownPixels ??= (() => {
  const canvas = document.getElementById('screen');
  const scratch = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
  return (x, y, w, h) => {
    const factor = canvas.width / 640;
    if (scratch.canvas.width !== w || scratch.canvas.height !== h) Object.assign(scratch.canvas, { width: w, height: h });
    scratch.imageSmoothingEnabled = false;
    scratch.globalCompositeOperation = 'copy';
    scratch.drawImage(canvas, x * factor, y * factor, w * factor, h * factor, 0, 0, w, h);
    return scratch.getImageData(0, 0, w, h).data;
  };
})()`;

// The game's pixels in the rectangle [left, top]-[right, bottom] as the page shows them,
// 0xRRGGBB row by row.
export function pictureArea(page, [left, top, right, bottom]) {
  return page.evaluate(([reader, x, y, w, h]) => {
    (0, eval)(reader);
    const data = shownPixels(x, y, w, h);
    const colours = [];
    for (let at = 0; at < data.length; at += 4) colours.push((data[at] << 16) | (data[at + 1] << 8) | data[at + 2]);
    return colours;
  }, [definePixelReader, left, top, right - left + 1, bottom - top + 1]);
}

// The picture's colours, 0xRRGGBB, at each [x, y].
export function coloursAt(page, points) {
  return page.evaluate(([reader, wanted]) => {
    (0, eval)(reader);
    return wanted.map(([x, y]) => {
      const [red, green, blue] = shownPixels(x, y, 1, 1);
      return (red << 16) | (green << 8) | blue;
    });
  }, [definePixelReader, points]);
}

// How many pixels of each colour the rectangle [left, top]-[right, bottom] holds.
export async function colourCounts(page, rectangle) {
  const counts = {};
  for (const colour of await pictureArea(page, rectangle)) counts[colour] = (counts[colour] ?? 0) + 1;
  return counts;
}

// Polls until every point shows its colour; the last colours seen otherwise, in the error.
export async function waitForColours(page, expected, timeoutMs) {
  const points = expected.map(([x, y]) => [x, y]);
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const seen = await coloursAt(page, points);
    if (seen.every((colour, k) => colour === expected[k][2])) return;
    if (Date.now() > deadline) {
      const report = expected.map(([x, y, want], k) => `(${x},${y}) ${hex(seen[k])} not ${hex(want)}`);
      throw new Error(`the picture did not come: ${report.filter((_, k) => seen[k] !== expected[k][2]).join('; ')}`);
    }
    await new Promise((later) => setTimeout(later, 50));
  }
}

export function hex(colour) {
  return `0x${colour.toString(16).toUpperCase().padStart(6, '0')}`;
}

export const colours = {
  blue: 0x0000aa,
  cyan: 0x00aaaa,  // palette entry 3; 0x55FFFF is light cyan, 11
  lightGrey: 0xaaaaaa,
  darkGrey: 0x555555,
};

// The corners of the menu's selection frame around an item, 0 START, 1 CREDITS, 2 EXIT.
export function selectionFrame(item, colour) {
  const top = 249 + 40 * item;
  return [[269, top, colour], [369, top, colour], [269, top + 25, colour], [369, top + 25, colour]];
}

// Sends a key to the page, as a press and a release.
export async function press(page, key, times = 1) {
  for (let k = 0; k < times; k += 1) await page.keyboard.press(key);
}

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Slows the page's processor by `rate` (4: a phone-class processor), through DevTools.
export async function throttleCpu(page, rate) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  return cdp;
}

// The loading screen's length in ms: from the game's first wait to the menu's wait for a key.
export async function loadingMs(page) {
  await page.waitForFunction(() => performance.getEntriesByName('quorbinex:first-key-wait').length > 0,
                             null, { timeout: 60000 });
  return page.evaluate(() => performance.getEntriesByName('quorbinex:first-key-wait')[0].startTime -
                             performance.getEntriesByName('quorbinex:first-sleep')[0].startTime);
}

// From the menu: starts a game with the box five steps up, so that the first ball comes back and
// play goes on well past `ms`, and returns the periods between the ends of the waits of play
// (each a frame: its drawing and delay(10)) over `ms`.
export async function playFramePeriods(page, ms) {
  await press(page, 'Enter');
  await press(page, 'ArrowUp', 5);
  await new Promise((later) => setTimeout(later, 500));
  const start = await page.evaluate(() => Module.page.timing.sleeps);
  await new Promise((later) => setTimeout(later, ms));
  return page.evaluate((first) => {
    const { wakes, sleeps } = Module.page.timing;
    const kept = wakes.slice(Math.max(0, wakes.length - (sleeps - first)));
    return kept.slice(1).map((at, k) => at - kept[k]);
  }, start);
}

// The simulator's last line, its end, for the key script in `file` with `options`.
export function simulate(file, ...options) {
  const out = execFileSync(process.env.QUORBINEX_SIM, ['--keys-file', file, ...options], { encoding: 'utf8' });
  return out.trim().split('\n').at(-1);
}

// The same for the key script `replay`, written into the folder `work`.
export function simulateText(work, replay, ...options) {
  const file = join(work, 'replay.txt');
  writeFileSync(file, replay);
  return simulate(file, ...options);
}

// The simulator's picture at `ms` of the key script `replay`, 0xRRGGBB row by row.
export function simulatorShot(work, replay, ms) {
  const file = join(work, `shot-${ms}.png`);
  simulateText(work, replay, '--shot', `${ms}:${file}`);
  return pngColours(file);
}

// A PNG of 8-bit RGBA (the simulator's --shot) as 0xRRGGBB row by row, its filters undone.
export function pngColours(path) {
  const file = readFileSync(path);
  const width = file.readUInt32BE(16);
  const height = file.readUInt32BE(20);
  if (file[24] !== 8 || file[25] !== 6 || file[28] !== 0) throw new Error(`${path}: not a plain 8-bit RGBA PNG`);
  const data = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    if (file.toString('latin1', at + 4, at + 8) === 'IDAT') data.push(file.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * 4;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y += 1) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x += 1) {
      const left = x >= 4 ? rows[y * stride + x - 4] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = x >= 4 && y > 0 ? rows[(y - 1) * stride + x - 4] : 0;
      const paeth = () => {
        const p = left + up - upLeft;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        return a <= b && a <= c ? left : b <= c ? up : upLeft;
      };
      const predicted = [0, left, up, (left + up) >> 1, filter === 4 ? paeth() : 0][filter];
      if (predicted === undefined) throw new Error(`${path}: filter ${filter}`);
      rows[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  const colours = [];
  for (let k = 0; k < width * height; k += 1) colours.push((rows[4 * k] << 16) | (rows[4 * k + 1] << 8) | rows[4 * k + 2]);
  return colours;
}

// How the page's whole picture differs from `expected` (0xRRGGBB row by row): the number of
// pixels that differ and the first of them; null when none does. Looked at again for up to
// `withinMs`: where the page's worker draws, the element shows a picture the page has put a
// display frame or so later.
export async function pictureDiffers(page, expected, withinMs = 2000) {
  const deadline = Date.now() + withinMs;
  for (;;) {
    const seen = await pictureArea(page, [0, 0, 639, 479]);
    let count = 0;
    let first = null;
    seen.forEach((colour, k) => {
      if (colour === expected[k]) return;
      count += 1;
      first ??= `(${k % 640},${Math.floor(k / 640)}) ${hex(colour)} not ${hex(expected[k])}`;
    });
    if (count === 0) return null;
    if (Date.now() > deadline) return `${count} pixels differ, the first at ${first}`;
    await new Promise((later) => setTimeout(later, 50));
  }
}

// A replay given by ?replay as a data: address, which no server and no service worker stands
// between. Its text is percent-encoded inside the address too: a URL parser drops the line
// breaks written as they are, and a replay without its last one is refused as cut.
export const replayAddress = (text) =>
  `?replay=${encodeURIComponent(`data:text/plain,${encodeURIComponent(text)}`)}`;

// The menu after the loading screen, which takes 5.3 s: here from a replay of it gone through at
// full speed (End), then taken over (Enter). The page then plays live from the menu, its
// record holding no key. `quietly`: the two keys come from the page's own controls rather than
// the keyboard, so that they start no sound.
export async function openAtMenu(page, siteUrl, { query = '', quietly = false } = {}) {
  const key = (name) => (quietly ? page.evaluate((typed) => QuorbinexPage.typeKey(typed), name) : press(page, name));
  await page.goto(`${siteUrl}${replayAddress('+5400\n')}${query}`);
  await page.locator('#watch').waitFor({ state: 'visible', timeout: 30000 });
  await key('End');
  await waitForColours(page, selectionFrame(0, colours.cyan), 30000);
  await key('Enter');
  await page.locator('#watch').waitFor({ state: 'hidden', timeout: 30000 });
}

// The sum over every process this one started (the browser and all its helpers) of what
// `pick(fields)` takes from its /proc/PID/stat (the fields after the command's name: [1] the
// parent, [11] and [12] the processor time, [21] the resident pages), for the measurements.
export function startedProcessesSum(pick) {
  const rootPid = process.pid;
  const parents = new Map();
  const picked = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      picked.set(Number(entry), pick(fields));
    } catch {
      // The process ended meanwhile.
    }
  }
  const inTree = (pid) => {
    for (let at = parents.get(pid) ?? 0; at > 1; at = parents.get(at) ?? 0) if (at === rootPid) return true;
    return false;
  };
  let sum = 0;
  for (const [pid, value] of picked) if (inTree(pid)) sum += value;
  return sum;
}
