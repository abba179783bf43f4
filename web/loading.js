// The line over the picture's place that says the game is coming, from the page's first paint
// (index.html holds its first words) to the game's first picture: how much of the game's code
// has arrived. The page fetches the wasm itself, as soon as this runs, and counts its bytes on
// their way into the compiler, which compiles while they stream in as it would from the fetch
// alone.
'use strict';

globalThis.QuorbinexLoading = (() => {
  const line = document.getElementById('loading');
  // A number and its unit on one line.
  const kb = (bytes) => `${Math.round(bytes / 1024)}\u00a0KB`;
  let arrived = () => {};
  const allArrived = new Promise((resolve) => { arrived = resolve; });

  // The wasm's response, its body counted as it is read. Its length is known when the server
  // gives it and the body comes as it is (not compressed on the way).
  function countedFetch(url) {
    return fetch(url, { credentials: 'same-origin' }).then((response) => {
      if (!response.ok || !response.body) {
        arrived();
        return response;
      }
      const length = response.headers.has('Content-Encoding') ? 0 : Number(response.headers.get('Content-Length')) || 0;
      let bytes = 0;
      const counted = response.body.pipeThrough(new TransformStream({
        transform(chunk, onward) {
          bytes += chunk.byteLength;
          line.textContent = length > 0
            ? `The game is on its way: ${kb(bytes)} of ${kb(length)}.`
            : `The game is on its way: ${kb(bytes)}.`;
          onward.enqueue(chunk);
        },
        flush() {
          line.textContent = 'The game is starting.';
          arrived();
        },
      }));
      return new Response(counted, { status: response.status, statusText: response.statusText, headers: response.headers });
    }, (error) => {
      arrived();
      throw error;
    });
  }

  // Starts the wasm's fetch; returns what the game's loader calls for its instance
  // (Module.instantiateWasm), which reports a failure through `failed`. A server that does not
  // call the wasm application/wasm cannot stream it into the compiler: its bytes are compiled
  // once they have all come, as the game's own loader would.
  function fetchWasm(url, failed) {
    const response = countedFetch(url);
    response.catch(() => {});  // said when the game asks for it
    return (imports, receive) => {
      const received = ({ instance, module }) => receive(instance, module);
      WebAssembly.instantiateStreaming(response, imports).then(received, async (streamingError) => {
        const answer = await response.catch(() => null);
        if (!answer?.ok || answer.headers.get('Content-Type')?.startsWith('application/wasm')) {
          failed(streamingError);
          return;
        }
        fetch(url, { credentials: 'same-origin' }).then((again) => again.arrayBuffer())
          .then((bytes) => WebAssembly.instantiate(bytes, imports)).then(received, failed);
      });
      return {};
    };
  }

  // The picture has come: the line goes.
  function done() {
    line.hidden = true;
  }

  return { fetchWasm, done, allArrived };
})();
