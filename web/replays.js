// The replays the page holds outside the game's memory: the run's own, which grows a line at a
// time for as long as the session lasts, and a file dropped on the page, which waits in the
// browser's database while the page starts again to watch it (too large for session storage).
'use strict';

globalThis.QuorbinexReplays = (() => {
  // Bytes added at the end, in a buffer that doubles when full, so a line costs no copy of the
  // rest: about 2.5 MB an hour of a key every frame, at most twice that reserved.
  function growingBytes() {
    let buffer = new Uint8Array(64 * 1024);
    let length = 0;
    return {
      add(bytes) {
        if (length + bytes.length > buffer.length) {
          const larger = new Uint8Array(Math.max(2 * buffer.length, length + bytes.length));
          larger.set(buffer.subarray(0, length));
          buffer = larger;
        }
        buffer.set(bytes, length);
        length += bytes.length;
      },
      bytes: () => buffer.subarray(0, length),
    };
  }

  // The database is opened only when a file was dropped, so that a plain start waits for none.
  const waiting = 'quorbinex-dropped-replay';
  const store = 'dropped';

  function request(made) {
    return new Promise((resolve, reject) => {
      made.onsuccess = () => resolve(made.result);
      made.onerror = () => reject(made.error);
    });
  }

  function database() {
    const opening = indexedDB.open('quorbinex', 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore(store);
    return request(opening);
  }

  // Keeps `blob` for the next start of the page in this tab.
  async function keepDropped(blob) {
    const db = await database();
    try {
      await request(db.transaction(store, 'readwrite').objectStore(store).put(blob, 'replay'));
    } finally {
      db.close();
    }
    sessionStorage.setItem(waiting, '1');
  }

  // The bytes kept by keepDropped, taken out; null when none wait.
  async function takeDropped() {
    if (sessionStorage.getItem(waiting) === null) return null;
    sessionStorage.removeItem(waiting);
    const db = await database();
    try {
      const blob = await request(db.transaction(store).objectStore(store).get('replay'));
      const bytes = blob ? new Uint8Array(await blob.arrayBuffer()) : null;
      await request(db.transaction(store, 'readwrite').objectStore(store).delete('replay'));
      return bytes;
    } finally {
      db.close();
    }
  }

  // What the game says of a replay, as a sentence of the page's: capital first, full stop last.
  function sentence(words) {
    return words.charAt(0).toUpperCase() + words.slice(1) + (words.endsWith('.') ? '' : '.');
  }

  return { growingBytes, keepDropped, takeDropped, sentence };
})();
