// The page of the browser edition: the canvas, the keyboard, the speaker, the
// files and the print dialog for the program module (parta-web.js, whose
// host calls partaPage). The module decides what the machine does; the page
// only moves pixels, keys, sounds and files.
import {
  blinkAlone,
  blinkShown,
  canvasIndexes,
  cover,
  display,
  draw,
  fullscreen,
  layout,
  screenshot,
  setWaiting,
  shown,
  statusLine,
} from "./screen.js";
import { audioState, sound } from "./audio.js";
import { download, timeStamp } from "./files.js";
import { partaKeybar } from "./keybar.js";
import { closeRequested, drag, keys, pressKey, requestClose, takeCloseRequest, takeKey, tap, wait } from "./keys.js";
import { print, printed } from "./print.js";
import { partaStorage } from "./storage.js";
import { partaTexts } from "./texts.js";
import { driveFiles, storageReady, uploadFiles } from "./transfer.js";

function setTitle(text) {
  document.title = text;
  statusLine.textContent = text;
  partaKeybar.titleChanged();
}

let ended = false;
function suiteEnded(value) {
  ended = value;
  if (value) statusLine.textContent = partaTexts.t("ended");
}
function testState() {
  return {
    waiting: shown.waiting,
    waitingVersion: shown.waitingVersion,
    mayBlink: shown.mayBlink,
    keys: keys.length,
    version: shown.version,
    blink: blinkShown(),
    frames: shown.frames,
    firstFrameMs: shown.firstFrameMs,
    saves: partaStorage.state().stores,
    saving: partaStorage.busy(),
    printed: printed.length,
    ended,
    audio: audioState(),
  };
}

layout();
display.focus();
export const partaPage = {
  draw,
  cover,
  blinkAlone,
  setTitle,
  wait,
  takeKey,
  setWaiting,
  sound,
  screenshot,
  fullscreen,
  storageReady,
  requestClose,
  closeRequested,
  takeCloseRequest,
  print,
  suiteEnded,
  canvasIndexes,
  testState,
  printedJobs: () => printed.slice(),
  uploadFiles,
  driveFiles,
  download,
  timeStamp,
  pressKey,
  tap,
  drag,
};
