// The page's key codes (web/keys.js over the build's key_table.js), without a browser: each key
// event against the code the game receives, the same as the window host's.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { runInNewContext } from 'node:vm';

const siteDir = process.env.QUORBINEX_SITE ?? fileURLToPath(new URL('../../build/web/site', import.meta.url));
const table = join(siteDir, 'key_table.js');
if (!existsSync(table)) {
  console.log(`skipped: no ${table} (build the page with web/build)`);
  process.exit(77);  // CTest's SKIP_RETURN_CODE
}
const page = {};
page.globalThis = page;
runInNewContext(readFileSync(table, 'utf8'), page);
runInNewContext(readFileSync(fileURLToPath(new URL('../../web/keys.js', import.meta.url)), 'utf8'), page);
const { codeFor, leftToTheBrowser, extended } = page.QuorbinexKeys;

const keyDown = (key, modifiers = {}) => ({
  key, ctrlKey: false, altKey: false, metaKey: false, isComposing: false, ...modifiers,
});

test('keys give the codes of a PC keyboard', () => {
  const cases = [
    ['Enter', 13], ['Escape', 27], ['Backspace', 8], [' ', 32],
    ['a', 97], ['d', 100], ['p', 112], ['H', 72], ['P', 80], ['~', 126], ['0', 48],
    ['ArrowUp', extended + 72], ['ArrowDown', extended + 80], ['ArrowLeft', extended + 75],
    ['ArrowRight', extended + 77], ['Home', extended + 71], ['End', extended + 79],
    ['PageUp', extended + 73], ['PageDown', extended + 81], ['Insert', extended + 82],
    ['Delete', extended + 83], ['F1', extended + 59], ['F5', extended + 63], ['F10', extended + 68],
    ['F11', extended + 133], ['F12', extended + 134],
  ];
  for (const [key, code] of cases) assert.equal(codeFor(keyDown(key)), code, key);
});

test('keys the game never had, and shortcuts, give nothing', () => {
  const cases = [
    keyDown('Shift'), keyDown('Control'), keyDown('CapsLock'), keyDown('F13'), keyDown('Unidentified'),
    keyDown('é'), keyDown('€'), keyDown('Dead'), keyDown('r', { ctrlKey: true }),
    keyDown('ArrowLeft', { altKey: true }), keyDown('c', { metaKey: true }), keyDown('a', { isComposing: true }),
  ];
  for (const event of cases) assert.equal(codeFor(event), undefined, JSON.stringify(event));
});

test('Tab is the page\'s, moving the focus, and never typed into the game', () => {
  assert.equal(codeFor(keyDown('Tab')), undefined);
  assert.equal(codeFor(keyDown('Tab', { shiftKey: true })), undefined);
});

test('reload, full screen and the developer tools stay the browser\'s too', () => {
  for (const key of ['F5', 'F11', 'F12']) assert.equal(leftToTheBrowser(keyDown(key)), true, key);
  for (const key of ['ArrowUp', ' ', 'PageDown', 'Tab', 'Backspace', 'F1', 'Enter']) {
    assert.equal(leftToTheBrowser(keyDown(key)), false, key);
  }
});
