// The pupil's files as a zip, and back: the page's download and upload
// buttons.
import { download, mkdirp, timeStamp, treeFiles } from "./files.js";
import { partaClassroom } from "./classroom.js";
import { display, statusLine } from "./screen.js";
import { partaStorage } from "./storage.js";
import { partaTexts } from "./texts.js";
import { ZipTooLarge, kZipLimits, readZip, safePath, writeZip } from "./zip.js";

// Storage (storage.js) names the data folder once it is laid out (null
// once another tab has it).
let storagePath = null;
export function storageReady(path) {
  storagePath = path;
}

// Drive C; with a class list the chosen pupil's, none at the picker (classroom.js).
export function driveRoot() {
  return partaClassroom.active() ? partaClassroom.drive() : storagePath + "/C";
}
export function driveFiles(root = driveRoot()) {
  return treeFiles(Module.FS, root);
}

async function downloadFiles() {
  if (!storagePath || !driveRoot()) return;
  // Files of the share whose content has not come yet come first.
  await partaStorage.fetchAll(driveRoot().slice(storagePath.length + 1));
  download(new Blob([writeZip(driveFiles())], { type: "application/zip" }), `parta-files-${timeStamp()}.zip`);
  display.focus();
}

// A zip's files onto drive C; files of the same name are replaced only
// when the pupil says so.
export async function uploadFiles(file) {
  if (!storagePath) {
    statusLine.textContent = partaTexts.t("notThisTab");
    return;
  }
  try {
    // The zip itself is read whole: one larger than what it may unpack
    // (and its headers) is refused unread.
    if (file.size > kZipLimits.total + (1 << 20)) throw new ZipTooLarge(kZipLimits.total);
    const entries = readZip(new Uint8Array(await file.arrayBuffer()));
    const FS = Module.FS,
      root = driveRoot();
    if (!root) throw new Error("no pupil has chosen their name");
    for (const entry of entries) {
      const parts = safePath(entry.name);
      if (!parts) throw new Error(`"${entry.name}" lies outside drive C`);
      entry.parts = parts;
    }
    const existing = entries
      .filter(e => !e.directory)
      .map(e => e.parts.join("/"))
      .filter(name => FS.analyzePath(root + "/" + name).exists);
    if (existing.length > 0) {
      const shown =
        existing
          .slice(0, 5)
          .map(n => n.replace(/\//g, "\\"))
          .join(", ") + (existing.length > 5 ? ", …" : "");
      const answer = await partaStorage.notice(partaTexts.t("alreadyThere", existing.length, shown), [
        partaTexts.t("replace"),
        partaTexts.t("cancel"),
      ]);
      if (answer !== 0) {
        statusLine.textContent = partaTexts.t("uploadCancelled");
        display.focus();
        return;
      }
    }
    for (const entry of entries) {
      if (entry.directory) {
        mkdirp(FS, root, entry.parts.join("/"));
      } else {
        mkdirp(FS, root, entry.parts.slice(0, -1).join("/"));
        FS.writeFile(root + "/" + entry.parts.join("/"), entry.data);
      }
    }
    partaStorage.filesChanged();
    statusLine.textContent = partaTexts.t("uploaded", entries.filter(e => !e.directory).length);
  } catch (error) {
    statusLine.textContent =
      error instanceof ZipTooLarge
        ? partaTexts.t("uploadTooLarge", error.limit >> 20)
        : partaTexts.t("uploadRefused", error.message);
  }
  display.focus();
}

document.getElementById("download").addEventListener("click", downloadFiles);
const uploadInput = document.getElementById("upload-file");
document.getElementById("upload").addEventListener("click", () => uploadInput.click());
uploadInput.addEventListener("change", () => {
  if (uploadInput.files.length > 0) uploadFiles(uploadInput.files[0]);
  uploadInput.value = "";
});
