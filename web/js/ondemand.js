// The content of the share's files laid out as placeholders (placeholders.js):
// fetched when a program opens one (the open waits), in the background a
// few at a time once the first frame is shown, and never twice: one fetch
// per file at a time, whoever asks, and none for a file that has its
// content or was written here meanwhile (which then is the program's).
import { fill, drop, unfetched, unfetchedBelow, waiting } from "./placeholders.js";
import { shown } from "./screen.js";
import { counts, st, sync } from "./state.js";
import { storeExact, tell } from "./sync.js";
import { ShareTrouble, getFile } from "./webdav.js";

const kParallel = 3; // background fetches at once
const kRetryMs = 5000;
// An open waits this long between its tries while the share cannot be
// reached, then fails as an unreadable file would.
const kOpenRetryMs = [1000, 2000];

const fetching = new Map(); // path -> the promise of its fetch under way

// Fetches path's content once: true when the placeholder is settled (its
// content here, or gone with the share's file), false when the share could
// not be asked (the kind of trouble is in .trouble).
function fetchOne(path) {
  if (fetching.has(path)) return fetching.get(path);
  const laid = waiting.get(path);
  const promise = (async () => {
    let got;
    try {
      got = await getFile(path);
    } catch (error) {
      if (!(error instanceof ShareTrouble)) throw error;
      return { ok: false, trouble: error };
    }
    // Written here or laid out again for a newer version meanwhile: not ours to fill.
    if (waiting.get(path) !== laid || !unfetched(path)) return { ok: true };
    if (got === null) {
      drop(path);
      sync.delete(path);
    } else {
      fill(path, got.data);
      sync.set(path, {
        etag: got.etag || laid.etag,
        stamp: laid.stamp,
        sum: got.sum,
        dirty: false,
        deleted: false,
        dir: false,
        gen: 0,
      });
    }
    counts.fetched += 1;
    // The record, the content and the baseline at once: the next comparison
    // sees no change in what came.
    if (got === null) st.baseline.delete(path);
    else if (st.db) await storeExact([path]).catch(error => console.warn(`parta: cannot store ${path}`, error));
    return { ok: true };
  })().finally(() => fetching.delete(path));
  fetching.set(path, promise);
  return promise;
}

function toldOf(trouble) {
  tell(trouble.kind === "offline" ? "startOffline" : trouble.kind, trouble.status, trouble.path);
}

// A program opens the file at hostPath (the module's DOS layer waits): its
// content, fetched now unless it is here or on its way. While the share
// cannot be reached it is asked again twice; then the pupil is told, and
// the open fails as for a file that cannot be read.
export async function fetchFile(hostPath) {
  if (!st.root || !hostPath.startsWith(st.root + "/")) return;
  const path = hostPath.slice(st.root.length + 1);
  try {
    for (let tries = 0; unfetched(path); ++tries) {
      const result = await fetchOne(path);
      if (result.ok) return;
      if (tries >= kOpenRetryMs.length || result.trouble.kind !== "offline") {
        toldOf(result.trouble);
        fetchInBackground(kRetryMs);
        return;
      }
      await new Promise(r => setTimeout(r, kOpenRetryMs[tries]));
    }
  } catch (error) {
    // The program goes on: its open fails as for a file it cannot read.
    console.warn(`parta: cannot fetch ${path}`, error);
  }
}

// The files at paths with their content, kParallel at a time, before the
// caller goes on (those the share cannot give stay placeholders).
export async function fetchNow(paths) {
  let next = 0;
  const worker = async () => {
    while (next < paths.length) {
      const path = paths[next++];
      if (unfetched(path)) await fetchOne(path);
    }
  };
  await Promise.all(Array.from({ length: kParallel }, worker));
}

// Every file below the data folder's path prefix ("C", "" for all) with its
// content, as far as the share gives it (for a zip of the drive).
export async function fetchAll(prefix = "") {
  await Promise.all(unfetchedBelow(prefix).map(fetchOne));
}

function firstFrame() {
  return new Promise(resolve => {
    const look = () => (shown.frames > 0 ? resolve() : setTimeout(look, 50));
    look();
  });
}

// The background fetch: the placeholders in name order, kParallel at a
// time, after the first frame; stopped by a hand-over, and on the share's
// trouble taken up again after a while.
let background = null,
  backgroundTimer = null;
export function fetchInBackground(afterMs = 0) {
  if (background || waiting.size === 0) return;
  if (afterMs > 0) {
    if (backgroundTimer === null)
      backgroundTimer = setTimeout(() => {
        backgroundTimer = null;
        fetchInBackground();
      }, afterMs);
    return;
  }
  background = (async () => {
    await firstFrame();
    const todo = [...waiting.keys()].sort();
    let next = 0,
      trouble = null;
    const worker = async () => {
      while (next < todo.length && !trouble && !st.handingOver && st.db) {
        const path = todo[next++];
        if (!unfetched(path)) continue;
        const result = await fetchOne(path);
        if (!result.ok) trouble = result.trouble;
      }
    };
    await Promise.all(Array.from({ length: kParallel }, worker));
    return trouble;
  })();
  background.then(
    trouble => {
      background = null;
      if (st.handingOver || !st.db) return;
      if (trouble) fetchInBackground(kRetryMs);
      else if (unfetchedBelow("").length > 0) fetchInBackground(); // laid out again meanwhile
    },
    error => {
      background = null;
      console.warn("parta: cannot fetch the share's files", error);
    },
  );
}

export function unfetchedCount() {
  return unfetchedBelow("").length;
}
