// The page's entry: its modules, the object the program module finds the
// page through (Module), and the globals the module's host calls
// (partaPage, partaStorage, partaClassroom) and the browser test reads.
// index.html loads the module (parta-web.js) after this has run.
import { partaTexts } from "./texts.js";
import { partaPage } from "./page.js";
import { partaStorage } from "./storage.js";
import { partaClassroom } from "./classroom.js";
import { partaKeybar } from "./keybar.js";
import "./pointer.js";
import { partaFault } from "./fault.js";
import { afterFirstFrame } from "./screen.js";

Object.assign(window, { partaTexts, partaPage, partaStorage, partaClassroom, partaKeybar, partaFault });

// Offline once loaded: a service worker keeps the page's files. Its
// registration (on a first visit, the fetch of every file; later, the check
// for a new worker) waits for the first frame, which does not need it.
if ("serviceWorker" in navigator) afterFirstFrame(() => navigator.serviceWorker.register("sw.js").catch(() => {}));

// The module finds the page through this object.
const Module = { print: text => console.log(text), printErr: text => console.warn(text) };
window.Module = Module;
{
  // Platform settings from the address (for tests and demonstrations): only
  // those that change nothing outside the page.
  const allowed = ["PARTA_SEED", "PARTA_CLOCK", "PARTA_PACE"];
  const query = new URLSearchParams(location.search);
  Module.preRun = [
    () => {
      for (const name of allowed) if (query.has(name)) Module.ENV[name] = query.get(name);
    },
  ];
}
// The code index.html began to compile; from the module's bytes when the
// browser could not compile it as it came (a server that does not call it
// application/wasm).
Module.instantiateWasm = (imports, receive) => {
  const code = window.partaModuleCode || Promise.reject(new Error("not compiled at the start"));
  code
    .catch(() =>
      fetch("parta-web.wasm")
        .then(response => {
          if (!response.ok) throw new Error(`parta-web.wasm: ${response.status}`);
          return response.arrayBuffer();
        })
        .then(bytes => WebAssembly.compile(bytes)),
    )
    .then(module => WebAssembly.instantiate(module, imports).then(instance => receive(instance, module)))
    .catch(error => {
      console.error("parta: the program module does not load", error);
      throw error;
    });
  return {};
};
