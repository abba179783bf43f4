// After one visit the page plays offline (service-worker.js), once the page and the game have
// arrived: the worker keeps what the browser fetched for them rather than fetching it again. A
// new build waits until no page of the old one is open; the page says so once it has been
// fetched whole.
'use strict';

globalThis.QuorbinexOffline = (() => {
  function sayWhenUpdated(registration) {
    const ready = () => {
      if (!registration.waiting || !navigator.serviceWorker.controller) return;
      QuorbinexStatus.updateReady();
    };
    ready();
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker?.addEventListener('statechange', ready);
    });
  }

  function register() {
    if (!('serviceWorker' in navigator)) return;
    const loaded = new Promise((resolve) => window.addEventListener('load', resolve));
    Promise.all([loaded, QuorbinexLoading.allArrived]).then(() => {
      navigator.serviceWorker.register('service-worker.js').then(sayWhenUpdated).catch(
        (error) => console.warn('the page will not play offline:', error));
    });
  }

  return { register };
})();
