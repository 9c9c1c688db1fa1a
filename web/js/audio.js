// The speaker: a square wave, once the first key has allowed sound. The
// audio context runs only while a tone sounds: it is suspended a moment
// after the tone ends (the browser's audio service then sleeps too) and
// resumed by the next tone. The gain moves in short ramps, so neither the
// start nor the end of a tone clicks.
const kRampS = 0.004,
  kSuspendMs = 250;
let audio = null,
  oscillator = null,
  gain = null,
  tone = 0,
  hush = 0;
export function startAudio() {
  if (audio) return;
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  audio = new Context();
  oscillator = audio.createOscillator();
  oscillator.type = "square";
  gain = audio.createGain();
  gain.gain.value = 0;
  oscillator.connect(gain).connect(audio.destination);
  oscillator.start();
  if (tone > 0) sound(tone);
  else audio.suspend();
}
export function sound(hz) {
  tone = hz;
  if (!audio) return;
  clearTimeout(hush);
  const now = audio.currentTime,
    level = gain.gain;
  level.cancelScheduledValues(now);
  level.setValueAtTime(level.value, now);
  if (hz > 0) {
    if (audio.state !== "running") audio.resume();
    oscillator.frequency.setValueAtTime(Math.min(hz, audio.sampleRate / 2), now);
    level.linearRampToValueAtTime(0.08, now + kRampS);
  } else {
    level.linearRampToValueAtTime(0, now + kRampS);
    hush = setTimeout(() => {
      if (tone === 0 && audio.state === "running") audio.suspend();
    }, kSuspendMs);
  }
}

export function audioState() {
  return audio ? audio.state : "none";
}
