// What went wrong in a Flash test page, told to the test server beside the
// reports a test counts (each a request for page-error?TEXT), so that a
// movie that never starts says why: uncaught errors, scripts and other
// files that failed to load, unhandled rejections, the errors and warnings
// that the page and its player wrote on the console, and, once the page has
// stood ten and thirty seconds, what it holds then (its state, the player's
// script and the player element with its state).
(() => {
  "use strict";
  const tell = (text) => fetch("page-error?" + encodeURIComponent(String(text).slice(0, 2000))).catch(() => {});
  const where = (target) => target && (target.src || target.href || target.data || target.localName);
  window.addEventListener("error", (event) => {
    if (event.target !== window) return tell(`load failed: ${event.target.localName} ${where(event.target)}`);
    tell(`error: ${event.message} at ${event.filename}:${event.lineno}:${event.colno}`);
  }, true);
  window.addEventListener("unhandledrejection", (event) => {
    const reason = event.reason;
    tell(`unhandled rejection: ${reason && reason.stack ? reason.stack : reason}`);
  });
  for (const level of ["error", "warn"]) {
    const write = console[level];
    console[level] = (...args) => {
      tell(`console.${level}: ${args.map(String).join(" ")}`);
      write.apply(console, args);
    };
  }
  const state = () => {
    const player = document.querySelector("ruffle-embed, ruffle-object, ruffle-player");
    return JSON.stringify({
      readyState: document.readyState,
      visibility: document.visibilityState,
      rufflePlayer: window.RufflePlayer === undefined ? null : Object.keys(window.RufflePlayer),
      scripts: [...document.scripts].map((script) => script.src).filter(Boolean),
      flashElements: [...document.querySelectorAll("embed, object")].map((element) => element.outerHTML.slice(0, 200)),
      player: player && {element: player.localName, readyState: player.readyState, isPlaying: player.isPlaying,
                         metadata: player.metadata !== undefined && player.metadata !== null},
    });
  };
  for (const seconds of [10, 30]) setTimeout(() => tell(`after ${seconds} s: ${state()}`), seconds * 1000);
})();
