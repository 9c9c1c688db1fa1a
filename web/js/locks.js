// One tab of a browser profile runs the suite (storage.js says how), and the
// hand-over of the data folder to another tab.
import { partaPage } from "./page.js";
import { clearNotice, notice } from "./notices.js";
import { st } from "./state.js";
import { filesChanged } from "./sync.js";

const kHandOverMs = 5000; // the longest a hand-over waits for a send under way

export function takeLock() {
  st.channel = new BroadcastChannel(st.lockName);
  st.channel.onmessage = event => {
    if (event.data === "move" && st.releaseLock && !st.handingOver) {
      notice("Программы понадобились в другой вкладке: здесь они завершаются (могут сначала спросить).");
      partaPage.requestClose();
    }
  };
  if (!navigator.locks) return Promise.resolve(); // no locks (not a secure page): every tab runs
  return new Promise(granted => {
    const hold = () => {
      granted();
      return new Promise(release => {
        st.releaseLock = release;
      });
    };
    const locked = navigator.locks.request(st.lockName, { ifAvailable: true }, lock => {
      if (lock) return hold();
      st.lockWaited = true; // the share may have changed meanwhile
      const ask = () => {
        st.channel.postMessage("move");
        notice("Ждём, пока другая вкладка завершит программы (там может быть вопрос).");
      };
      if (sessionStorage.getItem("parta-take")) {
        sessionStorage.removeItem("parta-take");
        ask();
      } else
        notice("Программы уже открыты в другой вкладке этого браузера.", ["Перенести сюда"], { ask: true }).then(ask);
      navigator.locks.request(st.lockName, () => {
        clearNotice();
        return hold();
      });
      return null;
    });
    // A browser that will not lock here: every tab runs, as without locks.
    locked.catch(error => {
      console.warn("parta: no tab lock", error);
      granted();
    });
  });
}

// After the programs ended for another tab: everything written back
// here, the send under way finished, and the folder is the other tab's.
export async function handOver() {
  st.handingOver = true;
  await filesChanged();
  // A send still under way after that is done again by the next tab (a
  // 412 on the same bytes is no conflict).
  const until = Date.now() + kHandOverMs;
  while (st.storing > 0 || (st.sending && Date.now() < until)) await new Promise(r => setTimeout(r, 20));
  if (st.retryTimer !== null) clearTimeout(st.retryTimer);
  if (st.db) st.db.close();
  st.db = null;
  partaPage.storageReady(null);
  if (st.releaseLock) st.releaseLock();
  st.releaseLock = null;
  notice("Программы перенесены в другую вкладку.", ["Вернуть сюда"], { ask: true }).then(() => {
    sessionStorage.setItem("parta-take", "1");
    location.reload();
  });
}
