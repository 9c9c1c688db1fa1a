// IndexedDB as the storage uses it: the stores of IDBFS's layout (storage.js
// documents it), requests and transactions as promises.
import { st } from "./state.js";

export const kFiles = "FILE_DATA",
  kSync = "SYNC";
export const kIdbfsVersion = 21;
export const kDirMode = 0o40777,
  kFileMode = 0o100666;

// ---- IndexedDB.

export function done(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}
export function finished(tx) {
  return new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error || new Error("aborted"));
  });
}
export function openDb(name, version, stores) {
  const request = indexedDB.open(name, version);
  request.onupgradeneeded = () => {
    const d = request.result,
      tx = request.transaction;
    if (!d.objectStoreNames.contains(kFiles)) d.createObjectStore(kFiles);
    const files = tx.objectStore(kFiles);
    if (!files.indexNames.contains("timestamp")) files.createIndex("timestamp", "timestamp", { unique: false });
    for (const s of stores) if (!d.objectStoreNames.contains(s)) d.createObjectStore(s);
  };
  return done(request);
}
export async function readAll(storeName) {
  const store = st.db.transaction([storeName], "readonly").objectStore(storeName);
  const [keys, values] = await Promise.all([done(store.getAllKeys()), done(store.getAll())]);
  return new Map(keys.map((k, i) => [k, values[i]]));
}
