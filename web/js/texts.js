// The page's own words: Russian, as the programs speak; English when the
// address asks for it (?lang=en). Loaded first; the other scripts call
// partaTexts.t(NAME, ...VALUES), and the page's fixed texts carry
// data-text="NAME" (data-text-label for an aria-label).
const partaTexts = (() => {
  const english = new URLSearchParams(location.search).get("lang") === "en";
  const ru = {
    loading: "Загрузка…",
    screen: "Экран программ",
    // One short line: a longer help wraps the footer over the screen's room.
    help:
      "Клавиши — на клавиатуре или на полосе под экраном; касание выбирает пункт, второе " +
      "подтверждает. <kbd>F11</kbd> Рус/Lat <kbd>F12</kbd> снимок <kbd>Alt</kbd>+<kbd>Enter</kbd> весь экран.",
    download: "Скачать файлы (.zip)",
    upload: "Загрузить файлы (.zip)",
    keyboard: "Клавиатура",
    ended: "Программы завершены. Нажмите клавишу, чтобы начать снова.",
    notThisTab: "Загрузка отклонена: диск C открыт не в этой вкладке.",
    replace: "Заменить",
    cancel: "Отмена",
    uploadCancelled: "Загрузка отменена: диск C не изменился.",
    uploaded: n => `Загружено файлов на диск C: ${n}.`,
    uploadRefused: why => "Загрузка отклонена: " + why,
    uploadTooLarge: mb => `Загрузка отклонена: файлы из zip заняли бы больше ${mb} МБ.`,
    alreadyThere: (n, names) => `Файлов из zip уже на диске C: ${n} (${names}). Заменить их?`,
  };
  const en = {
    loading: "Loading…",
    screen: "The screen of the programs",
    help:
      "Type on the keyboard or on the bar below the screen; a tap chooses an item, a second " +
      "confirms it. <kbd>F11</kbd> Рус/Lat <kbd>F12</kbd> screenshot <kbd>Alt</kbd>+<kbd>Enter</kbd> full screen.",
    download: "Download files (.zip)",
    upload: "Upload files (.zip)",
    keyboard: "Keyboard",
    ended: "The programs have ended. Press a key to start again.",
    notThisTab: "Upload refused: drive C is not in this tab.",
    replace: "Replace",
    cancel: "Cancel",
    uploadCancelled: "Upload cancelled: drive C is as it was.",
    uploaded: n => `Uploaded ${n} files into drive C.`,
    uploadRefused: why => "Upload refused: " + why,
    uploadTooLarge: mb => `Upload refused: the zip's files would take more than ${mb} MB.`,
    alreadyThere: (n, names) => `${n} of the zip's files are already on drive C (${names}). Replace them?`,
  };
  const table = english ? en : ru;
  function t(name, ...values) {
    const text = table[name];
    return typeof text === "function" ? text(...values) : text;
  }
  function apply() {
    document.documentElement.lang = english ? "en" : "ru";
    for (const e of document.querySelectorAll("[data-text]")) {
      // The help line holds key caps; its text is the page's own, not outside input.
      if (e.dataset.html !== undefined) e.innerHTML = t(e.dataset.text);
      else e.textContent = t(e.dataset.text);
    }
    for (const e of document.querySelectorAll("[data-text-label]"))
      e.setAttribute("aria-label", t(e.dataset.textLabel));
  }
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", apply);
  else apply();
  return { t, english };
})();

export { partaTexts };
