// Injected at the start of every document in every frame of the game view,
// before any of the page's own scripts.
//
// First it makes Flash present, as Ruffle's own plugin polyfill presents it:
// navigator.plugins holds a "Shockwave Flash" plugin (version 32.0 r0) and
// navigator.mimeTypes its MIME types, so a page that looks for Flash before
// it embeds a movie (swfobject and its kind) finds it and embeds. The
// plugin's file name is Ruffle's, by which any Ruffle, the page's own or the
// program's, knows that no real Flash Player stands behind it; a Ruffle that
// comes later finds the plugin already there and adds no second one.
//
// Then it only watches what can bring Flash: the elements added to the
// document, and the attributes of the <embed> and <object> elements among
// them, never every change of the page. An <embed> or <object> whose type
// is Flash's or whose file is a .swf makes it load the program's own Ruffle
// from its scheme, set up for a game shell: the movie starts at once, with
// sound, with no splash, no unmute overlay and no warning, letterboxed to
// the element, and takes the keyboard as soon as it has loaded. A page that
// brings its own Ruffle keeps it: the decision waits until the page's own
// scripts have run (those it parses, defers or loads on its own).
(() => {
  "use strict";
  const ruffleFolder = "@TARNWICK_RUFFLE_ORIGIN@/";
  const flashTypes = ["application/x-shockwave-flash", "application/futuresplash",
                      "application/x-shockwave-flash2-preview", "application/vnd.adobe.flash.movie"];
  const flashClassId = "clsid:d27cdb6e-ae6d-11cf-96b8-444553540000";
  const pluginName = "Shockwave Flash";

  // --- Flash present for detection scripts --------------------------------

  // A list that a page reads by index, by name and with item() and
  // namedItem(), as the browser's own plugin and MIME type lists are read;
  // install() adds an entry once, however many players try.
  class NamedList {
    #entries = [];
    #named = new Map();
    #nameOf;

    constructor(entries, nameOf) {
      this.#nameOf = nameOf;
      for (let i = 0; entries !== undefined && i < entries.length; i++) this.install(entries[i]);
    }

    install(entry) {
      const name = this.#nameOf(entry);
      if (this.#named.has(name)) return;
      this[this.#entries.length] = entry;
      this.#entries.push(entry);
      this.#named.set(name, entry);
      Object.defineProperty(this, name, {configurable: true, enumerable: false, value: entry});
    }

    item(index) { return this.#entries[index >>> 0] ?? null; }
    namedItem(name) { return this.#named.get(String(name)) ?? null; }
    get length() { return this.#entries.length; }
    [Symbol.iterator]() { return this.#entries[Symbol.iterator](); }
  }

  class FlashPluginArray extends NamedList {
    constructor(plugins) { super(plugins, (plugin) => plugin.name); }
    refresh() {}
    get [Symbol.toStringTag]() { return "PluginArray"; }
  }

  class FlashMimeTypeArray extends NamedList {
    constructor(mimeTypes) { super(mimeTypes, (mimeType) => mimeType.type); }
    get [Symbol.toStringTag]() { return "MimeTypeArray"; }
  }

  class FlashMimeType {
    #type;
    #suffixes;
    #plugin;

    constructor(type, suffixes, plugin) {
      this.#type = type;
      this.#suffixes = suffixes;
      this.#plugin = plugin;
    }

    get type() { return this.#type; }
    get description() { return pluginName; }
    get suffixes() { return this.#suffixes; }
    get enabledPlugin() { return this.#plugin; }
    get [Symbol.toStringTag]() { return "MimeType"; }
  }

  // A plugin is also the list of its MIME types.
  class FlashPlugin extends FlashMimeTypeArray {
    get name() { return pluginName; }
    get description() { return "Shockwave Flash 32.0 r0"; }
    get filename() { return "ruffle.js"; }
    get [Symbol.toStringTag]() { return "Plugin"; }
  }

  function presentFlash() {
    if (navigator.plugins.namedItem(pluginName)) return;
    const plugin = new FlashPlugin();
    plugin.install(new FlashMimeType("application/futuresplash", "spl", plugin));
    for (const type of flashTypes.filter((type) => type !== "application/futuresplash")) {
      plugin.install(new FlashMimeType(type, "swf", plugin));
    }
    const replace = (owner, name, value) =>
      Object.defineProperty(owner, name, {configurable: true, writable: owner === window, value});
    replace(window, "PluginArray", FlashPluginArray);
    replace(window, "MimeTypeArray", FlashMimeTypeArray);
    replace(window, "MimeType", FlashMimeType);
    const plugins = new FlashPluginArray(navigator.plugins);
    const mimeTypes = new FlashMimeTypeArray(navigator.mimeTypes);
    plugins.install(plugin);
    for (const mimeType of plugin) mimeTypes.install(mimeType);
    replace(navigator, "plugins", plugins);
    replace(navigator, "mimeTypes", mimeTypes);
  }

  // --- Flash content in the document --------------------------------------

  const namesSwf = (address) => /\.swf$/i.test((address || "").split(/[?#]/)[0]);
  const isFlash = (element) => {
    const type = (element.getAttribute("type") || "").toLowerCase();
    if (element.localName === "embed") return flashTypes.includes(type) || namesSwf(element.getAttribute("src"));
    return flashTypes.includes(type) || namesSwf(element.getAttribute("data")) ||
        (element.getAttribute("classid") || "").toLowerCase() === flashClassId;
  };
  const isPlayerElement = (element) => element.localName === "embed" || element.localName === "object";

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

  // A Ruffle of the page's own that may not have run yet: a script that
  // loads on its own (async) runs before the page's load event.
  const pageRuffleScript = () =>
    [...document.scripts].some((script) => /ruffle\.js$/i.test(script.src.split(/[?#]/)[0]) &&
                                          !script.src.startsWith(ruffleFolder));

  function decide() {
    if (window.RufflePlayer !== undefined) return;
    if (document.readyState !== "complete" && pageRuffleScript()) {
      window.addEventListener("load", loadRuffle, {once: true});
    } else {
      loadRuffle();
    }
  }

  // The <embed> and <object> elements already looked at; an attribute
  // change that makes one of them Flash is seen too.
  const looked = new WeakSet();
  const attributeFilter = ["type", "src", "data", "classid"];
  let sighted = false;

  function flashSighted() {
    if (sighted) return;
    sighted = true;
    additions.disconnect();
    attributes.disconnect();
    if (document.readyState === "loading") {
      document.addEventListener("DOMContentLoaded", decide, {once: true});
    } else {
      decide();
    }
  }

  function lookAt(element) {
    if (isFlash(element)) return true;
    if (!looked.has(element)) {
      looked.add(element);
      attributes.observe(element, {attributes: true, attributeFilter});
    }
    return false;
  }

  function bringsFlash(node) {
    if (node.nodeType !== Node.ELEMENT_NODE) return false;
    if (isPlayerElement(node) && lookAt(node)) return true;
    if (node.firstElementChild === null) return false;
    for (const element of node.querySelectorAll("embed, object")) {
      if (lookAt(element)) return true;
    }
    return false;
  }

  const additions = new MutationObserver((records) => {
    for (const record of records) {
      const added = record.addedNodes;
      for (let i = 0; i < added.length; i++) {
        if (bringsFlash(added[i])) return flashSighted();
      }
    }
  });
  const attributes = new MutationObserver((records) => {
    if (records.some((record) => isFlash(record.target))) flashSighted();
  });

  presentFlash();
  additions.observe(document, {childList: true, subtree: true});
})();
