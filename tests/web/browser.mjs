// What the page test and the measurements share: the site served on localhost, the system's
// Chromium driven by playwright-core, and reading the game's canvas.
import { existsSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { delimiter, extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));

export const siteDir = resolve(process.env.QUORBINEX_SITE ?? join(here, '..', '..', 'build', 'web', 'site'));

// Why the page cannot be driven here, or null when it can.
export function missingPrerequisite() {
  if (!existsSync(join(siteDir, 'index.html')) || !existsSync(join(siteDir, 'quorbinex.wasm'))) {
    return `no web build in ${siteDir} (build it with web/build)`;
  }
  if (!existsSync(join(here, 'node_modules', 'playwright-core'))) {
    return `no playwright-core in ${here}node_modules (run npm ci there)`;
  }
  if (!findChromium()) return 'no chromium on PATH';
  return null;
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
};

// A static server for the site on 127.0.0.1, on a free port. Resolves to { url, close }.
export function serveSite() {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = resolve(siteDir, `.${path.endsWith('/') ? `${path}index.html` : path}`);
    if (!file.startsWith(siteDir + sep) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': contentTypes[extname(file)] ?? 'application/octet-stream' });
    response.end(readFileSync(file));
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

// A new page that records what the console and uncaught errors say.
export async function openPage(browser) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 1024 } });
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  return { page, errors };
}

// The canvas's colours, 0xRRGGBB, at each [x, y].
export function coloursAt(page, points) {
  return page.evaluate((wanted) => {
    const { data } = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480);
    return wanted.map(([x, y]) => {
      const at = (y * 640 + x) * 4;
      return (data[at] << 16) | (data[at + 1] << 8) | data[at + 2];
    });
  }, points);
}

// How many pixels of each colour the rectangle [left, top]-[right, bottom] holds.
export function colourCounts(page, [left, top, right, bottom]) {
  return page.evaluate(([x0, y0, x1, y1]) => {
    const { data } = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480);
    const counts = {};
    for (let y = y0; y <= y1; y += 1) {
      for (let x = x0; x <= x1; x += 1) {
        const at = (y * 640 + x) * 4;
        const colour = (data[at] << 16) | (data[at + 1] << 8) | data[at + 2];
        counts[colour] = (counts[colour] ?? 0) + 1;
      }
    }
    return counts;
  }, [left, top, right, bottom]);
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
