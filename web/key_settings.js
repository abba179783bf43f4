// Keys of one's own on the page, as the window program's settings file gives them: for each of
// the game's keys (the key table's uses), further keys by the browser's names, each giving
// exactly the code of the use's default key, so that a replay records the default key and the
// simulator plays it the same. Kept in the browser's storage; a small panel changes them.
'use strict';

globalThis.QuorbinexKeySettings = (() => {
  const { uses } = globalThis.QuorbinexKeyTable;
  const storageKey = 'quorbinex-own-keys';
  // Keys the page keeps: Tab moves the focus, Escape leaves the panel's question, and reload,
  // full screen and the developer tools are the browser's.
  const keptKeys = new Set(['Tab', 'Escape', 'F5', 'F11', 'F12', 'Unidentified', 'Dead', 'Process']);

  // A letter is one key whatever Shift or Caps Lock make of it.
  const normal = (key) => (key.length === 1 ? key.toLowerCase() : key);
  const allowed = (key) => typeof key === 'string' && key !== '' && !keptKeys.has(key);

  // What the storage holds: {use: [key, ...]}, or, for anything else there, nothing and why.
  function parse(text) {
    if (text === null || text === undefined) return { own: {} };
    let stored;
    try {
      stored = JSON.parse(text);
    } catch {
      return { own: {}, why: 'your keys could not be read' };
    }
    if (stored === null || typeof stored !== 'object' || Array.isArray(stored)) {
      return { own: {}, why: 'your keys could not be read' };
    }
    const own = {};
    const taken = new Set();
    for (const [use, keys] of Object.entries(stored)) {
      if (!uses.some((u) => u.name === use) || !Array.isArray(keys) || !keys.every(allowed)) {
        return { own: {}, why: 'your keys could not be read' };
      }
      own[use] = [...new Set(keys.map(normal))];
      for (const key of own[use]) {
        if (taken.has(key)) return { own: {}, why: 'your keys could not be read' };
        taken.add(key);
      }
    }
    return { own };
  }

  function codes(own) {
    const map = new Map();
    for (const use of uses) for (const key of own[use.name] ?? []) map.set(key, use.code);
    return map;
  }

  function storage() {
    try {
      return globalThis.localStorage ?? null;
    } catch {
      return null;  // storage refused (a sandboxed frame)
    }
  }

  let { own, why } = parse(storage()?.getItem(storageKey));
  if (why) console.warn(`QUORBINEX: ${why}: the default keys hold, and no others`);
  let ownCodes = codes(own);

  function save() {
    ownCodes = codes(own);
    try {
      storage()?.setItem(storageKey, JSON.stringify(own));
    } catch {
      // Full or refused: the keys hold for this visit.
    }
  }

  // What a key's name looks like in the panel.
  const shown = (key) => (key === ' ' ? 'Space' : key.length === 1 ? key.toUpperCase() : key);

  // The panel: each use with its default keys, its own keys (a button each, which takes it
  // away) and "Add a key", which takes the next key pressed on it.
  function panel(root) {
    root.replaceChildren();
    const heading = document.createElement('p');
    heading.textContent = why ? `Keys of your own (${why}; the default keys hold):` : 'Keys of your own:';
    root.append(heading);
    const table = document.createElement('table');
    for (const use of uses) {
      const row = table.insertRow();
      row.title = use.does;
      row.insertCell().textContent = use.name[0].toUpperCase() + use.name.slice(1);
      row.insertCell().textContent = use.defaults;
      const cell = row.insertCell();
      for (const key of own[use.name] ?? []) {
        const remove = document.createElement('button');
        remove.type = 'button';
        remove.textContent = `${shown(key)} ✕`;
        remove.setAttribute('aria-label', `${shown(key)} no longer ${use.does}`);
        remove.addEventListener('click', () => {
          own[use.name] = own[use.name].filter((k) => k !== key);
          save();
          panel(root);
        });
        cell.append(remove);
      }
      const add = document.createElement('button');
      add.type = 'button';
      add.textContent = 'Add a key';
      add.dataset.use = use.name;
      add.addEventListener('click', () => {
        add.focus();
        add.textContent = 'Press a key (Esc: none)';
        add.addEventListener('keydown', (event) => {
          event.preventDefault();
          event.stopPropagation();
          if (allowed(event.key)) {
            const key = normal(event.key);
            // One key, one use: taken from any other.
            for (const name of Object.keys(own)) own[name] = own[name].filter((k) => k !== key);
            own[use.name] = [...(own[use.name] ?? []), key];
            why = undefined;
            save();
          }
          panel(root);
          root.querySelector(`button[data-use="${use.name}"]`)?.focus();
        }, { once: true });
      });
      cell.append(add);
    }
    root.append(table);
  }

  const settings = {
    parse,

    // The code of the use a keydown's key is given to, or undefined for any other key.
    codeFor(event) {
      if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return undefined;
      return ownCodes.get(normal(event.key));
    },

    // Shows or hides the panel in `root`; `toggle` is the button that does it.
    attach(toggle, root) {
      toggle.addEventListener('click', () => {
        const showing = root.hidden;
        if (showing) panel(root);
        root.hidden = !showing;
        toggle.setAttribute('aria-pressed', String(showing));
      });
    },
  };
  const toggle = globalThis.document?.getElementById('show-key-settings');
  if (toggle) settings.attach(toggle, document.getElementById('key-settings'));
  return settings;
})();
