// Injected at the start of every document in every frame of the game view.
// Until Flash content appears it only watches: an <embed> or <object> whose
// type is Flash's or whose file is a .swf (also one that a script adds or
// changes later) makes it load the program's own Ruffle from its scheme,
// set up for a game shell: the movie starts at once, with sound, with no
// splash, no unmute overlay and no warning, letterboxed to the element, and
// takes the keyboard as soon as it has loaded. A page that brings its own
// Ruffle keeps it: the decision waits until the page's own scripts have run.
(() => {
  "use strict";
  const ruffleFolder = "@TARNWICK_RUFFLE_ORIGIN@/";
  const flashTypes = ["application/x-shockwave-flash", "application/futuresplash", "application/vnd.adobe.flash-movie"];
  const flashClassId = "clsid:d27cdb6e-ae6d-11cf-96b8-444553540000";

  const namesSwf = (address) => /\.swf$/i.test((address || "").split(/[?#]/)[0]);
  const isFlash = (node) => {
    if (node.nodeType !== Node.ELEMENT_NODE) return false;
    const type = (node.getAttribute("type") || "").toLowerCase();
    if (node.localName === "embed") return flashTypes.includes(type) || namesSwf(node.getAttribute("src"));
    if (node.localName !== "object") return false;
    return flashTypes.includes(type) || namesSwf(node.getAttribute("data")) ||
        (node.getAttribute("classid") || "").toLowerCase() === flashClassId;
  };
  const holdsFlash = (node) =>
    isFlash(node) || (node.querySelectorAll !== undefined && [...node.querySelectorAll("embed, object")].some(isFlash));

  function loadRuffle() {
    if (window.RufflePlayer !== undefined) return;
    window.RufflePlayer = {
      config: {
        publicPath: ruffleFolder,
        autoplay: "on",
        unmuteOverlay: "hidden",
        splashScreen: false,
        preloader: false,
        letterbox: "on",
        warnOnUnsupportedContent: false,
        showSwfDownload: false,
      },
    };
    // The movie takes the keyboard once it has loaded, unless the player is
    // already typing somewhere else in the page. (In a task of its own: the
    // event comes while Ruffle is busy loading, and a focus given then is
    // lost on it.)
    document.addEventListener("loadeddata", (event) => {
      const player = event.target;
      if (!player.localName || !player.localName.startsWith("ruffle-")) return;
      setTimeout(() => {
        const active = document.activeElement;
        if (active === null || active === document.body || active === document.documentElement) {
          player.focus({preventScroll: true});
        }
      });
    }, true);
    const script = document.createElement("script");
    script.src = ruffleFolder + "ruffle.js";
    (document.head || document.documentElement).appendChild(script);
  }

  const watcher = new MutationObserver((records) => {
    const sighted = records.some((record) =>
      record.type === "attributes" ? isFlash(record.target) : [...record.addedNodes].some(holdsFlash));
    if (!sighted) return;
    watcher.disconnect();
    if (document.readyState === "loading") {
      document.addEventListener("DOMContentLoaded", loadRuffle, {once: true});
    } else {
      loadRuffle();
    }
  });
  watcher.observe(document, {childList: true, subtree: true, attributes: true,
                             attributeFilter: ["type", "src", "data", "classid"]});
})();
