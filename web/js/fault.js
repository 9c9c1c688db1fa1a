import { partaPage } from "./page.js";
import { partaStorage } from "./storage.js";

// A fault that stops the programs (a trap of the module, an error nothing
// caught) never leaves the page frozen without a word: the pupil sees a
// notice in the programs' frame and may start again; drive C is written
// back as it is, with the running program's unsaved text kept in a file
// beside its own (KEPT.*); the error goes to the console and to a short log
// in the page's storage (errors.log beside drive C) for the teacher.
const partaFault = (() => {
  const kLogBytes = 16384; // the log keeps its last entries within this
  let stopped = null;

  // The module's suspended call may be half unwound or rewound: back to
  // normal, so that one more call runs from its start.
  function resetSuspension() {
    try {
      Module._asyncify_stop_unwind();
    } catch (e) {}
    try {
      Module._asyncify_stop_rewind();
    } catch (e) {}
    if (typeof Asyncify !== "undefined") {
      Asyncify.state = Asyncify.State.Normal;
      Asyncify.exportCallStack = [];
      Asyncify.currData = null;
    }
  }
  function keepUnsavedWork() {
    try {
      resetSuspension();
      return UTF8ToString(Module._parta_keep_unsaved_work());
    } catch (e) {
      console.error("parta: the unsaved work could not be kept", e);
      return "";
    }
  }
  function log(text) {
    try {
      const FS = Module.FS,
        path = "/parta/errors.log";
      const old = FS.analyzePath(path).exists ? FS.readFile(path, { encoding: "utf8" }) : "";
      const all = old + `${new Date().toISOString()} ${location.pathname}\n${text}\n\n`;
      FS.writeFile(path, all.length > kLogBytes ? all.slice(all.length - kLogBytes) : all);
    } catch (e) {
      console.error("parta: the error log could not be written", e);
    }
  }
  // A trap, or an error that went through the module's code: the programs'
  // call is gone. Other errors of the page leave the programs running.
  function stopsThePrograms(error) {
    return error instanceof WebAssembly.RuntimeError || /wasm/.test(String(error && error.stack));
  }
  function stop(error) {
    if (stopped !== null || !stopsThePrograms(error)) return;
    const text = String((error && error.stack) || error);
    stopped = text;
    console.error("parta: the programs stopped:", text);
    const kept = keepUnsavedWork();
    log(text);
    partaPage.setWaiting(false);
    const written = partaStorage.filesChanged();
    const message =
      "Программа остановилась из-за ошибки. Файлы диска C записаны" +
      (kept ? `, набранный текст сохранён в ${kept}.` : ".") +
      " Ошибка записана для учителя.";
    Promise.resolve(written).finally(() =>
      partaStorage.notice(message, ["Начать заново"]).then(() => location.reload()),
    );
  }
  window.addEventListener("error", e => stop(e.error || e.message));
  window.addEventListener("unhandledrejection", e => stop(e.reason));
  return { stop, stopped: () => stopped };
})();

export { partaFault };
