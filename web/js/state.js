// What the storage's modules share about the data folder: the module's file
// system and the folder's path once mounted, the open database, the share,
// and the flags of the write-back and the sends under way.
export const st = {
  FS: null,
  root: null,
  db: null,
  share: null,
  // What this tab last loaded or stored: path below root -> { dir, mtime, size, hash }.
  baseline: new Map(),
  storing: 0, // IndexedDB writes under way
  sending: false,
  sendAgain: false,
  retryTimer: null,
  handingOver: false,
  refused: false,
  offline: false,
  storeFailed: false,
  shareLoaded: false,
  mounted: false, // the folder is laid out and its baseline taken
  lockName: null,
  releaseLock: null,
  channel: null,
  lockWaited: false, // the tab lock was held by another tab first
};
export const sync = new Map(); // path -> SYNC record (with a share)
export const shareDirs = new Set(); // folders known to be on the share
// The sum of the bytes of a write whose answer is not in yet, by path.
export const attempted = new Map();
export const counts = { stores: 0, sent: 0, conflicts: 0, fetched: 0 }; // fetched: files' content from the share
