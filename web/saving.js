// The replay so far saved as a file by the links, which quorbinex-sim --keys-file and quorbinex
// --replay play again, or as a video by Save video; while a replay is watched, that one, and once
// it is taken over, the game's own, which holds the replay's keys up to there.
'use strict';

(() => {
  for (const link of document.querySelectorAll('.save-replay')) {
    link.addEventListener('click', (event) => {
      if (!QuorbinexGame.ready()) {
        event.preventDefault();
        return;
      }
      if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(new Blob([QuorbinexPage.replay()], { type: 'text/plain' }));
    });
  }

  // Save video's own code (video.js) is loaded only when asked for: offline, only once a page
  // served by the service worker has loaded it.
  const saveVideo = document.getElementById('save-video');
  saveVideo.addEventListener('click', () => {
    if (!QuorbinexGame.ready()) return;
    import('./video.js').then((video) => video.save(QuorbinexPage), (error) => {
      console.error(error);
      saveVideo.textContent = 'Save video could not be loaded';
    });
  });
})();
