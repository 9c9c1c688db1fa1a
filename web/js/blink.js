// The blinking part of the screen while the programs wait for a key: a small
// canvas over the part where the two blink phases differ, showing the other
// phase's part at every other change and nothing between (the phase on the
// canvas below shows through). A worker that owns the canvas makes the
// changes, so the page's thread and the module sleep meanwhile, and each
// change draws only that part; where a canvas cannot go to a worker, a
// timer of the page does the same.

// Runs in the worker (or here): the handler of the page's messages. post
// answers a start or stop once the canvas is clear.
function blinker(post) {
  let canvas = null,
    context = null,
    timer = 0;
  return message => {
    if (message.canvas) {
      canvas = message.canvas;
      context = canvas.getContext("2d");
      return;
    }
    clearTimeout(timer);
    const part = message.part;
    if (part) {
      canvas.width = part.width; // clears it
      canvas.height = part.height;
    } else {
      context.clearRect(0, 0, canvas.width, canvas.height);
    }
    post(message.id);
    if (!part) return;
    // Each change at its time from the first, so that they keep in step.
    const first = performance.now() + message.delay;
    let changes = 0;
    const change = () => {
      if (changes % 2 === 0) context.putImageData(part, 0, 0);
      else context.clearRect(0, 0, canvas.width, canvas.height);
      changes += 1;
      timer = setTimeout(change, Math.max(0, first + changes * message.phaseMs - performance.now()));
    };
    timer = setTimeout(change, message.delay);
  };
}

// The canvas to place, and start (from delay ms on, part every other
// phaseMs) and stop; cleared(id) is called once the canvas is clear after
// the start or stop of that id.
export function makeBlinker(cleared) {
  const element = document.createElement("canvas");
  let send;
  if (element.transferControlToOffscreen && typeof Worker !== "undefined") {
    const code = `"use strict";\nconst handle = (${blinker})(id => postMessage(id));\nonmessage = e => handle(e.data);\n`;
    const worker = new Worker(URL.createObjectURL(new Blob([code], { type: "text/javascript" })));
    worker.onmessage = e => cleared(e.data);
    const offscreen = element.transferControlToOffscreen();
    worker.postMessage({ canvas: offscreen }, [offscreen]);
    send = message => worker.postMessage(message);
  } else {
    const handle = blinker(id => setTimeout(() => cleared(id), 0));
    handle({ canvas: element });
    send = handle;
  }
  return {
    element,
    start: (id, part, delay, phaseMs) => send({ id, part, delay, phaseMs }),
    stop: id => send({ id }),
  };
}
