// The game's picture on the page's canvas, and the display's frames it is painted at. Where the
// browser can hand a canvas over to a worker, the page's own (picture_worker.js) puts the pixels
// on it, the browser shows them from there, and the worker says when the display's frames come:
// the main thread, which also runs the game, then neither puts nor shows a picture, nor has the
// page's frames run for it (with the processor slowed six times, the page's frames alone took it
// a tenth, putting and showing the canvas another). Where it cannot (no OffscreenCanvas, or a
// canvas without transferControlToOffscreen), the main thread puts them itself, at its animation
// frames.
//
// Either way the picture is the whole 640 by 480 as four bytes R, G, B, A a pixel, of which only
// the areas named are new ([x, y, width, height] after each other), and whoever reads the canvas
// element (drawImage) gets the frame it shows.
'use strict';

globalThis.QuorbinexPicture = (() => {
  const width = 640;
  const height = 480;
  const bytes = width * height * 4;

  // Desynchronized: the canvas goes to the display without waiting for the rest of the page to
  // be composed with it, which shows each frame sooner (and on the main thread cost it about 2 %
  // less in play).
  const attributes = { alpha: false, desynchronized: true };

  function onMainThread(canvas) {
    const view = canvas.getContext('2d', attributes);
    let image = null;
    return {
      atNextFrame: (then) => requestAnimationFrame(() => then()),
      ready: () => true,
      put(heap, start, areas) {
        if (!image || image.data.byteOffset !== start || image.data.buffer !== heap.buffer) {
          image = new ImageData(new Uint8ClampedArray(heap.buffer, start, bytes), width, height);
        }
        for (let k = 0; k < areas.length; k += 4) {
          view.putImageData(image, 0, 0, areas[k], areas[k + 1], areas[k + 2], areas[k + 3]);
        }
      },
    };
  }

  // Buffers of the whole picture go to the worker and back, so that a frame allocates none. Each
  // holds the new areas where they lie in the picture; the worker puts those alone, so what else
  // it holds does not matter. A buffer comes back at the display's frame after the worker put it,
  // which is the frame the page waits for while one is away: in play, one a frame, and no other
  // message. Three, for the display frame's own and an arrow's two frames within it, which are
  // painted as their waits begin. With all away the page waits for one (`whenReady`), and sends
  // then what changed meanwhile.
  function inWorker(canvas, worker, whenReady) {
    const offscreen = canvas.transferControlToOffscreen();
    worker.postMessage({ canvas: offscreen, attributes }, [offscreen]);
    const buffers = 3;
    const free = Array.from({ length: buffers }, () => new ArrayBuffer(bytes));
    let frameWaiter = null;
    let frameAsked = false;
    const frameCame = () => {
      const then = frameWaiter;
      frameWaiter = null;
      then?.();
    };
    worker.onmessage = ({ data }) => {
      if (data === 'frame') {
        frameAsked = false;
        frameCame();
        return;
      }
      free.push(data);
      frameCame();
      whenReady();
    };
    return {
      atNextFrame(then) {
        frameWaiter = then;
        if (free.length < buffers || frameAsked) return;
        frameAsked = true;
        worker.postMessage('frame');
      },
      ready: () => free.length > 0,
      put(heap, start, areas) {
        const buffer = free.pop();
        const into = new Uint8Array(buffer);
        const copy = (at, length) => into.set(heap.subarray(start + at, start + at + length), at);
        for (let k = 0; k < areas.length; k += 4) {
          const [x, y, w, h] = [areas[k], areas[k + 1], areas[k + 2], areas[k + 3]];
          if (w === width) {
            // Whole rows lie after each other.
            copy(y * width * 4, h * width * 4);
            continue;
          }
          for (let row = y; row < y + h; row += 1) copy((row * width + x) * 4, w * 4);
        }
        worker.postMessage({ buffer, areas: Int32Array.from(areas) }, [buffer]);
      },
    };
  }

  // The picture on `canvas`: `put(heap, start, areas)` (`heap` a Uint8Array whose bytes from
  // `start` are the picture) once `ready()`, which calls `whenReady()` when it is ready again
  // after it was not; `atNextFrame(then)` calls `then` at the display's next frame (one asked for
  // at a time); `failed(error)` is called when the worker cannot put the picture.
  function open(canvas, { whenReady, failed }) {
    if (typeof OffscreenCanvas !== 'function' || typeof canvas.transferControlToOffscreen !== 'function') {
      return onMainThread(canvas);
    }
    let worker;
    try {
      worker = new Worker('picture_worker.js');
    } catch {
      // A page that may start no worker (from a file): the canvas is still its own.
      return onMainThread(canvas);
    }
    worker.onerror = (event) => failed(event.message ?? event);
    return inWorker(canvas, worker, whenReady);
  }

  return { open };
})();
