// The classroom edition of the page. With a class list (class.txt beside
// index.html, the launcher's format) the module starts with the pupil
// picker and keeps each pupil's drive C in their own folder of the stored
// data folder (pupils/FOLDER/C). This file fetches the list for the module,
// points the page's file buttons at the chosen pupil's drive, offers the
// teacher every pupil's drive as one zip, and shows a bad list's error.
//
// The class zip is the teacher's only: the teacher opens the page with
// "?teacher" in its address, and the page asks the server for the address
// site.json names as "teacher" (on the page's own server, readable only by
// the teacher: the server's sign-on decides, the page keeps no password).
// The button is there once that answers 200 itself, not by a redirect.
import { partaPage } from "./page.js";
import { partaStorage } from "./storage.js";
import { writeZip } from "./zip.js";

const partaClassroom = (() => {
  // Fetched at once (index.html asks first thing), while the module loads; asked of the server each time
  // (no-cache: the browser revalidates), so a changed list is seen at the
  // next start. A server that answers a missing file with a web page has no
  // list either.
  const listText = (window.partaClassAnswer || fetch("class.txt", { cache: "no-cache" }))
    .then(response => {
      const type = response.headers.get("Content-Type") || "";
      if (!response.ok || type.startsWith("text/html")) return null;
      return response.arrayBuffer().then(buffer => new Uint8Array(buffer));
    })
    .catch(() => null);

  const teacher = new URLSearchParams(location.search).has("teacher")
    ? fetch("site.json", { cache: "no-store" })
        .then(response => (response.ok ? response.json() : {}))
        .then(async config => {
          if (typeof config.teacher !== "string") return false;
          const where = new URL(config.teacher, location.href);
          if (where.origin !== location.origin || where.username || where.password) return false;
          const response = await fetch(where, { credentials: "include", cache: "no-store", redirect: "manual" });
          return response.status === 200;
        })
        .catch(() => false)
    : Promise.resolve(false);

  let dataDir = null,
    drive = null,
    button = null;

  function classList() {
    return listText;
  }

  function setFileButtons() {
    for (const id of ["download", "upload"]) {
      const b = document.getElementById(id);
      if (b) b.disabled = drive === null;
    }
  }

  // The module has a good list: the page is the class's from now on.
  function started(dir) {
    dataDir = dir;
    setFileButtons();
    teacher.then(isTeacher => {
      if (isTeacher && dataDir !== null) addClassButton();
    });
  }

  function addClassButton() {
    button = document.createElement("button");
    button.id = "class-download";
    button.type = "button";
    button.textContent = "Все работы класса (zip)";
    button.addEventListener("click", downloadAll);
    document.querySelector("footer").appendChild(button);
  }

  // The chosen pupil's drive C, or "" back at the picker.
  function pupilDrive(path) {
    drive = path === "" ? null : path;
    setFileButtons();
  }

  function isDir(FS, path) {
    const found = FS.analyzePath(path);
    return found.exists && FS.isDir(found.object.mode);
  }

  // The pupil's name as pupil.txt keeps it (its first line).
  function pupilName(FS, dir) {
    if (!FS.analyzePath(dir + "/pupil.txt").exists) return null;
    const text = new TextDecoder().decode(FS.readFile(dir + "/pupil.txt"));
    return text.split("\n")[0].replace(/\r$/, "");
  }

  // A pupil's name as the top folder of the zip when it is one folder name on
  // every system that unpacks it; else the pupil's folder name (lower-case
  // Latin, digits and '-', unique by its hash).
  function zipFolder(name, folder, used) {
    const safe =
      name &&
      name.trim() === name &&
      !/[/\\:*?"<>|\u0000-\u001f]/.test(name) &&
      !name.startsWith(".") &&
      !name.endsWith(".") &&
      name.length <= 100;
    return safe && !used.has(name.toLowerCase()) ? name : folder;
  }

  // Every drive below pupils/, also of pupils no longer on the list (their
  // work is still stored), as "NAME/path" entries.
  function classFiles() {
    const FS = Module.FS,
      pupils = dataDir + "/pupils",
      files = [],
      used = new Set();
    if (!isDir(FS, pupils)) return files;
    const folders = FS.readdir(pupils).filter(n => n !== "." && n !== ".." && isDir(FS, pupils + "/" + n + "/C"));
    for (const folder of folders.sort()) {
      const dir = pupils + "/" + folder;
      const top = zipFolder(pupilName(FS, dir), folder, used);
      used.add(top.toLowerCase());
      for (const f of partaPage.driveFiles(dir + "/C")) files.push({ ...f, name: top + "/" + f.name });
    }
    return files;
  }

  async function downloadAll() {
    await partaStorage.fetchAll("pupils"); // what the share has not sent yet
    partaPage.download(
      new Blob([writeZip(classFiles())], { type: "application/zip" }),
      `parta-class-${partaPage.timeStamp()}.zip`,
    );
    document.getElementById("display").focus();
  }

  // In place of the screen: the module's message, as the launcher says it.
  function showError(message) {
    const box = document.createElement("pre");
    box.id = "class-error";
    box.setAttribute("role", "alert");
    box.textContent = message + "\n\nCorrect class.txt beside index.html, then reload the page.";
    box.style.cssText =
      "position:absolute;inset:0;margin:0;padding:2em;white-space:pre-wrap;" +
      "background:#000;color:#f55;font:1.1em monospace;z-index:1";
    document.getElementById("screen").appendChild(box);
    document.getElementById("status").textContent = "The class list cannot be used.";
  }

  return { classList, started, pupilDrive, showError, classFiles, active: () => dataDir !== null, drive: () => drive };
})();

export { partaClassroom };
