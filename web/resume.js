// The game being played, kept in the browser's database as it goes, so that a page closed,
// reloaded, discarded by the phone or crashed can resume it at its next start. Each game is
// kept under a key of its own, made of the tab's id (kept in the tab's session storage) and a
// number; the page that keeps it holds a lock of the same name for as long as it lives, so
// that another tab neither offers nor touches a game still being played. A game is kept as
// the lines of its replay, in parts appended as they come: one part for all the lines of one
// turn of the browser's event loop, never a copy of the whole, but now and then the whole at
// once in place of its parts, so that reading it back stays quick.
'use strict';

globalThis.QuorbinexResume = (() => {
  const databaseName = 'quorbinex-resume';
  const games = 'games';
  const parts = 'parts';
  // What a kept game's description holds; another value is another version's.
  const format = 1;
  const partsBeforeWhole = 4096;
  const tabKey = 'quorbinex-tab';
  const lockPrefix = 'quorbinex-game ';

  function request(made) {
    return new Promise((resolve, reject) => {
      made.onsuccess = () => resolve(made.result);
      made.onerror = () => reject(made.error);
    });
  }

  function finished(transaction) {
    return new Promise((resolve, reject) => {
      transaction.oncomplete = () => resolve();
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error ?? new Error('the transaction was aborted'));
    });
  }

  let opened = null;

  function database() {
    opened ??= new Promise((resolve, reject) => {
      if (!globalThis.indexedDB || !navigator.locks) {
        reject(new Error('no IndexedDB or Web Locks in this browser'));
        return;
      }
      const opening = indexedDB.open(databaseName, 1);
      opening.onupgradeneeded = () => {
        opening.result.createObjectStore(games);
        opening.result.createObjectStore(parts);
      };
      request(opening).then(resolve, reject);
    });
    return opened;
  }

  function tabId() {
    try {
      let id = sessionStorage.getItem(tabKey);
      if (!id) {
        id = crypto.randomUUID();
        sessionStorage.setItem(tabKey, id);
      }
      return id;
    } catch {
      return crypto.randomUUID();
    }
  }

  const tab = tabId();
  let serial = 0;

  // Holds the lock named for `key` until `release` is called (or the page goes).
  function hold(key) {
    let release;
    const released = new Promise((done) => { release = done; });
    const held = new Promise((granted) => {
      navigator.locks.request(lockPrefix + key, () => {
        granted();
        return released;
      });
    });
    return { held, release };
  }

  const partRange = (key) => IDBKeyRange.bound([key, 0], [key, Infinity]);

  function concatenated(pieces) {
    const whole = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
    let at = 0;
    for (const piece of pieces) {
      whole.set(piece, at);
      at += piece.length;
    }
    return whole;
  }

  // The kept game of a page that is gone, this tab's own first, else the latest: { key,
  // length, bytes } (bytes null past `longest`), or { key, problem } when it cannot be read
  // back whole; null when there is none.
  async function findKept(longest) {
    const db = await database();
    const { held } = await navigator.locks.query();
    const living = new Set(held.map((lock) => lock.name));
    const read = db.transaction([games, parts]);
    const [keys, descriptions] = await Promise.all([
      request(read.objectStore(games).getAllKeys()), request(read.objectStore(games).getAll())]);
    const gone = keys.map((key, k) => ({ key, description: descriptions[k] }))
      .filter(({ key }) => typeof key === 'string' && !living.has(lockPrefix + key));
    if (gone.length === 0) return null;
    const updated = ({ description }) => Number(description?.updated) || 0;
    const ours = ({ key }) => key.startsWith(`${tab}/`);
    gone.sort((a, b) => (ours(b) - ours(a)) || (updated(b) - updated(a)));
    const { key, description } = gone[0];
    if (typeof description !== 'object' || description === null || !Number.isInteger(description.parts)) {
      return { key, problem: 'it is damaged' };
    }
    if (description.format !== format) return { key, problem: 'it is from another version of the page' };
    const pieces = await request(db.transaction(parts).objectStore(parts).getAll(partRange(key)));
    if (pieces.length !== description.parts) return { key, problem: 'it is cut short' };
    if (!pieces.every((piece) => piece instanceof Uint8Array)) return { key, problem: 'it is damaged' };
    const length = pieces.reduce((sum, piece) => sum + piece.length, 0);
    return { key, length, bytes: length > longest ? null : concatenated(pieces) };
  }

  // Forgets the kept game `key` (in `transaction`, or one of its own).
  function forgetIn(transaction, key) {
    transaction.objectStore(games).delete(key);
    transaction.objectStore(parts).delete(partRange(key));
  }

  async function forget(key) {
    const db = await database();
    const transaction = db.transaction([games, parts], 'readwrite');
    forgetIn(transaction, key);
    await finished(transaction);
  }

  // Keeps a game from now on: `whole()` gives its replay so far, and add() each line after it.
  // `replacing`: the kept game it goes on from, forgotten as this one is first kept. `refused`
  // is told once when the browser will not keep it; the game goes on all the same.
  function keep({ whole, replacing = null, refused }) {
    serial += 1;
    const key = `${tab}/${Date.now()}-${serial}`;
    const lock = hold(key);
    let pending = [];
    let count = 0;
    let writing = null;
    let stopped = false;

    async function write(first) {
      const db = await database();
      await lock.held;
      while (!stopped && (first || pending.length > 0)) {
        const anew = first || count >= partsBeforeWhole;
        const bytes = anew ? whole().slice() : concatenated(pending);
        pending = [];
        const transaction = db.transaction([games, parts], 'readwrite');
        if (first && replacing) forgetIn(transaction, replacing);
        if (anew) {
          transaction.objectStore(parts).delete(partRange(key));
          count = 0;
        }
        transaction.objectStore(parts).put(bytes, [key, count]);
        transaction.objectStore(games).put({ format, updated: Date.now(), parts: count + 1 }, key);
        await finished(transaction);
        count += 1;
        first = false;
      }
    }

    function run(first) {
      writing = write(first).catch((error) => {
        stopped = true;
        refused(error);
      }).finally(() => {
        writing = null;
        if (!stopped && pending.length > 0) run(false);
      });
    }
    run(true);

    return {
      add(line) {
        if (stopped) return;
        pending.push(line.slice());
        if (!writing) run(false);
      },
      // The game is over, or another begins: it is kept no more.
      async stop() {
        stopped = true;
        await writing;
        try {
          await forget(key);
        } finally {
          lock.release();
        }
      },
    };
  }

  return { findKept, forget, keep };
})();
