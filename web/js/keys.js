// The keys for the module (the keyboard's, the on-screen keys', taps and
// drags on the picture), its waits, and another tab's request to close.
import { startAudio } from "./audio.js";
// Keys. Every key the programs may use goes to the module, with the
// browser's own meaning of it (F5, Tab, Backspace, Ctrl+F4...) held back.
export const keys = [];
let wake = null;
let rightAlt = false;
const kShift = 1,
  kCtrl = 2,
  kLeftAlt = 4,
  kRightAlt = 8,
  kCaps = 16,
  kNum = 32,
  kRepeat = 64,
  kMeta = 128;

function wakeUp() {
  if (wake) {
    const w = wake;
    wake = null;
    w();
  }
}

function onKeyDown(e) {
  if (e.code === "AltRight") rightAlt = true;
  const target = e.target;
  if (target && (target.tagName === "BUTTON" || target.tagName === "INPUT") && (e.key === "Enter" || e.key === " "))
    return;
  startAudio();
  e.preventDefault();
  if (/^(Shift|Control|Alt|Meta|OS)(Left|Right)?$/.test(e.code)) return;
  const altGraph = e.getModifierState && e.getModifierState("AltGraph");
  let flags = 0;
  if (e.shiftKey) flags |= kShift;
  if (e.ctrlKey) flags |= kCtrl;
  if (e.altKey && !rightAlt && !altGraph) flags |= kLeftAlt;
  if (rightAlt || altGraph) flags |= kRightAlt;
  if (e.getModifierState && e.getModifierState("CapsLock")) flags |= kCaps;
  if (e.getModifierState && e.getModifierState("NumLock")) flags |= kNum;
  if (e.repeat) flags |= kRepeat;
  if (e.metaKey) flags |= kMeta;
  keys.push({ code: e.code, key: e.key, flags });
  wakeUp();
}

function onKeyUp(e) {
  if (e.code === "AltRight") rightAlt = false;
  if (e.target && e.target.tagName !== "BUTTON") e.preventDefault();
}

window.addEventListener("keydown", onKeyDown, true);
window.addEventListener("keyup", onKeyUp, true);
window.addEventListener("blur", () => {
  rightAlt = false;
});

// A wait of 0 ms gives the browser one turn of its event loop (a message,
// not a timer, which browsers hold back for at least 4 ms).
const channel = new MessageChannel();
const turns = [];
channel.port1.onmessage = () => {
  const t = turns.shift();
  if (t) t();
};

export function wait(ms) {
  if (keys.length > 0) return Promise.resolve();
  if (ms < 0)
    return new Promise(done => {
      wake = done;
    });
  if (ms === 0)
    return new Promise(done => {
      turns.push(done);
      channel.port2.postMessage(0);
    });
  return new Promise(done => {
    const timer = setTimeout(() => {
      wake = null;
      done();
    }, ms);
    wake = () => {
      clearTimeout(timer);
      done();
    };
  });
}

// Another tab takes the suite: the programs are asked to end.
let closeRequest = false;
export function requestClose() {
  closeRequest = true;
  wakeUp();
}
export function closeRequested() {
  return closeRequest;
}
export function takeCloseRequest() {
  const r = closeRequest;
  closeRequest = false;
  return r;
}

export function takeKey() {
  return keys.shift() || null;
}

// A key of the on-screen keyboard, and a tap on the picture (640 x 400),
// go the way of the keyboard's keys (keybar.js, pointer.js).
export function pressKey(code, key, flags) {
  startAudio();
  keys.push({ code, key, flags });
  wakeUp();
}
export function tap(x, y) {
  keys.push({ code: "PartaTap", key: `${Math.floor(x)},${Math.floor(y)}`, flags: 0 });
  wakeUp();
}
export function drag(x1, y1, x2, y2) {
  keys.push({ code: "PartaDrag", key: [x1, y1, x2, y2].map(Math.floor).join(","), flags: 0 });
  wakeUp();
}
