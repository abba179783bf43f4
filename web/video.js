// Save video, loaded only when asked for: the replay Save replay would save (the game so far,
// or the one watched) made a video in a worker of its own (video_worker.js), with a progress
// bar and a Cancel button, then downloaded. The live game goes on meanwhile.

const simulator = 'quorbinex-sim --keys-file quorbinex-replay.txt --video game.mp4';
const unsupported = ['This browser cannot make videos (it lacks WebCodecs or its VP9 and H.264 encoders): '
  + 'save the replay and make one with ', simulator, '.'];

let making = null;

// The progress bar and its Cancel button, after the page's links; the sentence in their place.
function box(refit) {
  let line = document.getElementById('video');
  if (!line) {
    line = Object.assign(document.createElement('p'), { id: 'video' });
    line.innerHTML = '<span id="video-words"></span> <progress id="video-progress" max="1" value="0" aria-label="The video made so far"></progress> '
      + '<button type="button" id="video-cancel">Cancel</button>';
    document.getElementById('help').after(line);
  }
  const words = line.querySelector('#video-words');
  const bar = line.querySelector('#video-progress');
  const cancel = line.querySelector('#video-cancel');
  // A sentence, or its words before a command, the command, and the words after it.
  const show = (sentence, working) => {
    const [before, command, after] = [sentence].flat();
    words.textContent = before;
    if (command) {
      // Broken at its spaces only, not inside its options.
      const code = document.createElement('code');
      for (const [k, part] of command.split(' ').entries()) {
        if (k > 0) code.append(' ');
        code.append(Object.assign(document.createElement('span'), { textContent: part }));
      }
      words.append(code, after);
    }
    bar.hidden = !working;
    cancel.hidden = !working;
    line.hidden = false;
    refit();
  };
  const hide = () => {
    line.hidden = true;
    refit();
  };
  return { show, hide, bar, cancel };
}

// A file the worker wrote in the site's storage: removed once the worker has let it go. (One
// downloaded goes with the next video: a download reads it meanwhile.)
async function remove(name) {
  const folder = await navigator.storage.getDirectory();
  for (let tries = 0; tries < 20; tries += 1) {
    try {
      await folder.removeEntry(name);
      return;
    } catch (error) {
      if (error.name === 'NotFoundError') return;
      await new Promise((later) => setTimeout(later, 100));
    }
  }
}

function download(done) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(done.file instanceof Blob ? done.file : new Blob([done.file], { type: done.type }));
  link.download = `quorbinex-video.${done.extension}`;
  link.click();
  // The download has its bytes by then.
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// `page`: QuorbinexPage, whose replay() is the replay's bytes so far and refit() lays the page
// out again.
export function save(page) {
  if (making) return;
  const view = box(page.refit);
  if (typeof VideoEncoder !== 'function' || typeof AudioEncoder !== 'function') {
    view.show(unsupported, false);
    return;
  }
  const replay = page.replay().slice();
  const worker = new Worker(new URL('video_worker.js', import.meta.url), { type: 'module' });
  making = worker;
  let stored = null;
  const stop = () => {
    worker.terminate();
    making = null;
  };
  // Ended before its file was whole: the file goes too.
  const drop = () => {
    stop();
    if (stored) remove(stored).catch((error) => console.warn('the video\'s file:', error));
  };
  view.bar.value = 0;
  view.show('Making the video:', true);
  view.cancel.onclick = () => {
    drop();
    view.hide();
  };
  worker.onerror = (event) => {
    drop();
    console.error('the video:', event.message);
    view.show('The video could not be made.', false);
  };
  worker.onmessage = ({ data }) => {
    if (data.stored) {
      stored = data.stored;
      return;
    }
    if (data.progress !== undefined) {
      view.bar.value = data.progress;
      return;
    }
    if (data.done) {
      stop();
      view.hide();
      performance.mark('quorbinex:video', { detail: { videoMs: data.done.videoMs, seconds: data.done.seconds } });
      download(data.done);
      return;
    }
    drop();
    if (data.empty) {
      view.show('There is nothing to make a video of yet: the game has only just begun.', false);
    } else if (data.unsupported) {
      view.show(unsupported, false);
    } else {
      console.error('the video:', data.failed);
      view.show('The video could not be made.', false);
    }
  };
  worker.postMessage({ replay }, [replay.buffer]);
}
