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

// The key settings (web/key_settings.js) over a storage holding `stored`, as a fresh page has it.
function keySettings(stored) {
  const items = new Map(stored === undefined ? [] : [['quorbinex-own-keys', stored]]);
  const warnings = [];
  const context = {
    QuorbinexKeyTable: page.QuorbinexKeyTable,
    localStorage: { getItem: (name) => items.get(name) ?? null, setItem: (name, value) => items.set(name, value) },
    console: { warn: (line) => warnings.push(line) },
  };
  context.globalThis = context;
  runInNewContext(readFileSync(fileURLToPath(new URL('../../web/key_settings.js', import.meta.url)), 'utf8'),
                  context);
  return { codeFor: context.QuorbinexKeySettings.codeFor, warnings };
}

test('keys of one\'s own give exactly the codes of their uses\' default keys', () => {
  const { codeFor, warnings } = keySettings(JSON.stringify({
    up: ['w', 'I'], down: ['s'], enter: [' '], esc: ['Backspace'], pause: ['Shift'], overlay: ['ArrowLeft'],
  }));
  assert.deepEqual(warnings, []);
  const cases = [
    ['w', extended + 72], ['W', extended + 72], ['i', extended + 72], ['s', extended + 80],
    [' ', 13], ['Backspace', 27], ['Shift', 112], ['ArrowLeft', 100],
    // Keys given to nothing are left to the default table.
    ['a', undefined], ['ArrowUp', undefined], ['Enter', undefined],
  ];
  for (const [key, code] of cases) assert.equal(codeFor(keyDown(key)), code, key);
  // What the default table gives for the same uses: the page's key for up is the arrow's code.
  assert.equal(codeFor(keyDown('w')), page.QuorbinexKeys.codeFor(keyDown('ArrowUp')));
  assert.equal(codeFor(keyDown(' ')), page.QuorbinexKeys.codeFor(keyDown('Enter')));
  assert.equal(codeFor(keyDown('w', { ctrlKey: true })), undefined);
});

test('stored keys that cannot be used are one warning, and only the default keys play', () => {
  const bad = [
    'not json', '[]', '"w"', 'null', JSON.stringify({ jump: ['j'] }), JSON.stringify({ up: 'w' }),
    JSON.stringify({ up: [7] }), JSON.stringify({ up: [''] }), JSON.stringify({ up: ['Tab'] }),
    JSON.stringify({ pause: ['F11'] }), JSON.stringify({ up: ['w'], down: ['W'] }),
  ];
  for (const stored of bad) {
    const { codeFor, warnings } = keySettings(stored);
    assert.deepEqual(warnings, ['QUORBINEX: your keys could not be read: the default keys hold, and no others'],
                     stored);
    assert.equal(codeFor(keyDown('w')), undefined, stored);
  }
  for (const stored of [undefined, '{}', JSON.stringify({ up: [] })]) {
    const { codeFor, warnings } = keySettings(stored);
    assert.deepEqual(warnings, [], String(stored));
    assert.equal(codeFor(keyDown('w')), undefined);
  }
});
