// The page's entry: its modules, the object the program module finds the
// page through (Module), and the globals the module's host calls
// (partaPage, partaStorage, partaClassroom) and the browser test reads.
// The module's programs start once this has run (index.html).
import { partaTexts } from "./texts.js";
import { partaPage } from "./page.js";
import { partaStorage } from "./storage.js";
import { partaClassroom } from "./classroom.js";
import { partaKeybar } from "./keybar.js";
import "./pointer.js";
import { partaFault } from "./fault.js";

Object.assign(window, { partaTexts, partaPage, partaStorage, partaClassroom, partaKeybar, partaFault });

// Offline once loaded: a service worker keeps the page's files.
if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});

// The object the module finds the page through is index.html's; the
// module may have loaded before this ran, and waits for partaPageIsReady.
const Module = window.Module;
Module.print = text => console.log(text);
Module.printErr = text => console.warn(text);
// Platform settings from the address (for tests and demonstrations): only
// those that change nothing outside the page.
const allowed = ["PARTA_SEED", "PARTA_CLOCK", "PARTA_PACE"];
const query = new URLSearchParams(location.search);
window.partaPageIsReady(() => {
  for (const name of allowed) if (query.has(name)) Module.ENV[name] = query.get(name);
});
