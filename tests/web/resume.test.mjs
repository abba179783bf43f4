// Resuming a game on the page: a game whose tab was closed is offered at the next start and
// resumed where it stood, and the replay saved then plays in the simulator to the page's end,
// call for call; a game ended by EXIT is offered no more; two tabs keep and offer only their
// own games; a kept game that is cut, damaged, from another version or too large is refused in
// one sentence and a new game starts; storage the browser refuses is said once, and the game
// goes on.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';

import {
  browserSuite, colours, openAtMenu, press, selectionFrame, skipUnlessReady, waitForColours,
} from './browser.mjs';

skipUnlessReady({ needsSimulator: true });

const timeoutMs = 30000;
// The loading screen's bar frame, which a new game draws first.
const loadingBar = [[109, 289, colours.cyan], [520, 289, colours.cyan]];
// Play's blue border.
const inPlay = [[0, 0, colours.blue], [639, 479, colours.blue]];

// Gives `page` window.openKeptGames(), which opens the store the page keeps its games in as
// the page would make it, so that reading or planting works before the page has made it.
function withKeptGames(page) {
  return page.evaluate(() => {
    window.openKeptGames = () => new Promise((resolve, reject) => {
      const opening = indexedDB.open('quorbinex-resume', 1);
      opening.onupgradeneeded = () => {
        opening.result.createObjectStore('games');
        opening.result.createObjectStore('parts');
      };
      opening.onerror = () => reject(opening.error);
      opening.onsuccess = () => resolve(opening.result);
    });
  });
}

// The games the site's origin keeps, read from a page of that origin: { key: { description,
// length } }.
async function keptGames(page) {
  await withKeptGames(page);
  return page.evaluate(() => window.openKeptGames().then((db) => new Promise((resolve) => {
    const read = db.transaction(['games', 'parts']);
    const games = {};
    const cursor = read.objectStore('games').openCursor();
    cursor.onsuccess = () => {
      if (!cursor.result) return;
      games[cursor.result.key] = { description: cursor.result.value, length: 0 };
      cursor.result.continue();
    };
    const parts = read.objectStore('parts').openCursor();
    parts.onsuccess = () => {
      if (!parts.result) return;
      const [key] = parts.result.key;
      if (games[key]) games[key].length += parts.result.value.length ?? 0;
      parts.result.continue();
    };
    read.oncomplete = () => {
      db.close();
      resolve(games);
    };
  })));
}

// Plants a kept game under `key`: its description and its parts (strings, or a length of
// spaces), from a page of the site's origin that runs no game.
async function plant(context, siteUrl, key, description, parts) {
  const page = await context.newPage();
  await page.route('**/no-game-here', (route) => route.fulfill({ body: '<!doctype html><title>-</title>', contentType: 'text/html' }));
  await page.goto(`${siteUrl}no-game-here`);
  await withKeptGames(page);
  await page.evaluate(({ key: at, description: said, parts: pieces }) => window.openKeptGames().then((db) => new Promise((resolve, reject) => {
    const write = db.transaction(['games', 'parts'], 'readwrite');
    write.objectStore('games').put(said, at);
    pieces.forEach((piece, k) => {
      const bytes = typeof piece === 'number' ? new Uint8Array(piece).fill(32) : new TextEncoder().encode(piece);
      write.objectStore('parts').put(bytes, [at, k]);
    });
    write.oncomplete = () => {
      db.close();
      resolve();
    };
    write.onerror = () => reject(write.error);
  })), { key, description, parts });
  await page.close();
}

async function savedReplay(page, link, path) {
  const [download] = await Promise.all([page.waitForEvent('download'), link.click()]);
  await download.saveAs(path);
  return readFileSync(path, 'utf8');
}

async function newPage(context) {
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  return { page, errors };
}

describe('resuming a game on the page', () => {
  const suite = browserSuite('quorbinex-resume-');

  it('resumes a game whose tab was closed where it stood; its replay plays in the simulator as the page did', async () => {
    const context = await suite.browser.newContext();
    const first = await newPage(context);
    await openAtMenu(first.page, suite.site.url);
    await press(first.page, 'Enter');  // START
    await waitForColours(first.page, inPlay, timeoutMs);
    await press(first.page, 'ArrowUp', 3);
    await first.page.waitForTimeout(1500);  // play goes on, with no key: the kept game's marks
    await press(first.page, 'p');  // paused, as the player left it
    await first.page.waitForTimeout(300);
    await first.page.close();

    const { page, errors } = await newPage(context);
    await page.goto(`${suite.site.url}?trace`);
    const resume = page.getByRole('button', { name: /^Resume the game from \d+:\d\d$/ });
    await resume.waitFor({ timeout: timeoutMs });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'resume', 'the offer has the focus');
    assert.equal(await page.getByRole('button', { name: 'Start anew', exact: true }).isVisible(), true);
    const at = (await resume.innerText()).match(/(\d+):(\d\d)$/);
    assert.ok(Number(at[1]) * 60 + Number(at[2]) >= 6, `offered from ${at[0]}, after 5.3 s and 1.5 s of play`);
    await press(page, 'Enter');
    // It stands still at the moment until the first key: the paused screen, as it was left.
    await page.waitForFunction(() => /The game stands at \d+:\d\d/.test(document.getElementById('notice').textContent));
    await page.waitForFunction(() => document.getElementById('screen-words').textContent.startsWith('Paused:'),
                               null, { timeout: timeoutMs });
    await press(page, ' ');  // plays on
    await page.waitForFunction(() => document.getElementById('screen-words').textContent.startsWith('Playing:'),
                               null, { timeout: timeoutMs });
    await press(page, 'Escape');
    await waitForColours(page, selectionFrame(0, colours.cyan), timeoutMs);
    await press(page, 'ArrowDown', 2);
    await press(page, 'Enter');  // EXIT
    const endedLine = page.locator('#ended');
    await endedLine.waitFor({ state: 'visible', timeout: timeoutMs });

    const file = join(suite.work, 'resumed.txt');
    const replay = await savedReplay(page, page.locator('#ended .save-replay'), file);
    const end = replay.match(/\n# end: (exit 1 at \d+ ms)\n$/);
    assert.ok(end, replay);
    // The first tab's keys, then this one's.
    assert.match(replay, / enter\n[^]* up[^]*\+\d+ p\n[^]*\+\d+ space\n/);
    const traced = join(suite.work, 'resumed.jsonl');
    const simulated = execFileSync(process.env.QUORBINEX_SIM, ['--keys-file', file, '--trace', traced], { encoding: 'utf8' });
    assert.equal(simulated.trim().split('\n').at(-1), `end: ${end[1]}`);
    const trace = await page.evaluate(() => QuorbinexPage.trace());
    assert.ok(trace === readFileSync(traced, 'utf8'), 'the resumed game\'s trace and the simulator\'s differ');

    // Ended by EXIT, it is kept no more: the next start offers nothing and plays.
    assert.deepEqual(await keptGames(page), {});
    await page.reload();
    await waitForColours(page, loadingBar, timeoutMs);
    assert.equal(await page.locator('#resume-offer').isVisible(), false);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('keeps and offers only each tab\'s own game, and never touches the game of a tab still open', async () => {
    const context = await suite.browser.newContext();
    const first = await newPage(context);
    await openAtMenu(first.page, suite.site.url);
    await press(first.page, 'ArrowDown');  // CREDITS chosen
    await first.page.waitForFunction(() => document.getElementById('screen-words').textContent.startsWith('Menu: CREDITS'));

    // The second tab offers nothing while the first lives, and keeps a game of its own.
    const second = await newPage(context);
    await second.page.goto(suite.site.url);
    await waitForColours(second.page, loadingBar, timeoutMs);
    assert.equal(await second.page.locator('#resume-offer').isVisible(), false);
    await second.page.waitForFunction(async () => {
      const games = await new Promise((resolve) => {
        const opening = indexedDB.open('quorbinex-resume', 1);
        opening.onsuccess = () => {
          const request = opening.result.transaction('games').objectStore('games').count();
          request.onsuccess = () => resolve(request.result);
        };
      });
      return games === 2;
    }, null, { timeout: timeoutMs });

    // The first tab closed, a third offers its game (not the second's, still open), resumes
    // it on CREDITS, and its own kept game takes the first's place.
    const before = Object.keys(await keptGames(second.page));
    await first.page.close();
    const third = await newPage(context);
    await third.page.goto(suite.site.url);
    await third.page.getByRole('button', { name: /^Resume the game from 0:0\d$/ }).click();
    await third.page.waitForFunction(() => document.getElementById('screen-words').textContent.startsWith('Menu: CREDITS'),
                                     null, { timeout: timeoutMs });
    await press(third.page, 'ArrowDown');  // EXIT chosen: the first key plays on from CREDITS
    await waitForColours(third.page, selectionFrame(2, colours.cyan), timeoutMs);
    await third.page.waitForFunction((was) => new Promise((resolve) => {
      const opening = indexedDB.open('quorbinex-resume', 1);
      opening.onsuccess = () => {
        const request = opening.result.transaction('games').objectStore('games').getAllKeys();
        request.onsuccess = () => resolve(request.result.length === 2 && request.result.filter((key) => was.includes(key)).length === 1);
      };
    }), before, { timeout: timeoutMs });
    const after = Object.keys(await keptGames(third.page));
    assert.equal(after.filter((key) => before.includes(key)).length, 1, 'the second tab\'s game is still kept');
    assert.deepEqual([...first.errors, ...second.errors, ...third.errors], []);
    await context.close();
  });

  it('refuses a kept game that cannot be resumed, in one sentence, and starts anew', async () => {
    // The opening line of the page's own replays.
    const context = await suite.browser.newContext();
    const reader = await newPage(context);
    await reader.page.goto(suite.site.url);
    await waitForColours(reader.page, loadingBar, timeoutMs);
    const own = await savedReplay(reader.page, reader.page.locator('#save-replay'), join(suite.work, 'own.txt'));
    await context.close();
    const opening = own.slice(0, own.indexOf('\n') + 1);
    const good = `${opening}epoch:1700000000\n@6000 enter\n+1000\n`;
    const kept = (parts, extra = {}) => ({ description: { format: 1, updated: 1, parts: parts.length, ...extra }, parts });

    const cases = [
      ['its parts are fewer than it says', { description: { format: 1, updated: 1, parts: 3 }, parts: [good, '+10\n'] }, 'it is cut short'],
      ['its last line is cut', kept([good.slice(0, -1)]), 'it is cut short'],
      ['a bad token', kept([`${good}+1x down\n`]), 'it is damaged (bad time in key script token \'+1x\' (line 5))'],
      ['another version\'s replay', kept([good.replace(/page \S+ on/, 'page 0.0.1 on')]), 'it is from another version of the page'],
      ['another version\'s description', kept([good], { format: 2 }), 'it is from another version of the page'],
      ['no description of it', { description: 'garbage', parts: [good] }, 'it is damaged'],
      ['past 64 MiB', kept([good, 64 * 1024 * 1024]), 'it is too large'],
    ];
    for (const [what, { description, parts }, why] of cases) {
      const tried = await suite.browser.newContext();
      await plant(tried, suite.site.url, 'gone-tab/1', description, parts);
      const { page, errors } = await newPage(tried);
      await page.goto(suite.site.url);
      const said = page.locator('#kept');
      await said.waitFor({ state: 'visible', timeout: timeoutMs });
      assert.equal(await said.innerText(),
                   `The game kept from last time cannot be resumed (${why}), so a new game starts.`, what);
      await waitForColours(page, loadingBar, timeoutMs);
      assert.equal(await page.locator('#resume-offer').isVisible(), false, what);
      for (let tries = 0; (await keptGames(page))['gone-tab/1'] !== undefined; tries += 1) {
        assert.ok(tries < 50, `${what}: still kept`);
        await page.waitForTimeout(100);
      }
      assert.deepEqual(errors, [], what);
      await tried.close();
    }
  });

  it('says once that it cannot keep the game when the browser refuses it storage, and plays on', async () => {
    const context = await suite.browser.newContext();
    await context.addInitScript(() => {
      IDBObjectStore.prototype.put = () => {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    const { page, errors } = await newPage(context);
    await openAtMenu(page, suite.site.url);
    const said = page.locator('#kept');
    await said.waitFor({ state: 'visible', timeout: timeoutMs });
    assert.equal(await said.innerText(), 'The page cannot keep this game for resuming: the browser refused it storage.');
    await press(page, 'Enter');
    await waitForColours(page, inPlay, timeoutMs);
    await press(page, 'ArrowUp', 3);
    await press(page, 'Escape');
    await waitForColours(page, selectionFrame(0, colours.cyan), timeoutMs);
    assert.equal(await said.innerText(), 'The page cannot keep this game for resuming: the browser refused it storage.');
    assert.deepEqual(errors, []);
    await context.close();
  });
});
