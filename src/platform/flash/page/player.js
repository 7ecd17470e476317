"use strict";
// The page side of the Flash control: one Ruffle player filling the page, commanded by
// the program through window.lumarqFlash.
(function () {
  const scheme = "lumarq-flash:";
  const rufflePath = "lumarq-flash://player/ruffle/";

  // Ruffle fetches its own files and the movie. The web engine's fetch does not serve the
  // program's URL scheme, so those requests go through XMLHttpRequest; any other is refused.
  function fetchThroughRequest(url) {
    return new Promise(function (resolve, reject) {
      const request = new XMLHttpRequest();
      request.open("GET", url);
      request.responseType = "arraybuffer";
      request.onload = function () {
        if (request.status >= 400)
          return reject(new TypeError("Failed to fetch " + url));
        const type = request.getResponseHeader("Content-Type") || "application/octet-stream";
        resolve(new Response(request.response, { status: 200, headers: { "Content-Type": type } }));
      };
      request.onerror = function () { reject(new TypeError("Failed to fetch " + url)); };
      request.send();
    });
  }

  // A movie is fetched as soon as it is offered, while Ruffle still starts up; Ruffle's own
  // request for it then takes what is already here.
  const fetchedEarly = new Map();

  window.fetch = function (input) {
    const url = input instanceof Request ? input.url : String(input);
    if (!url.startsWith(scheme))
      return Promise.reject(new TypeError("refused: " + url));
    const early = fetchedEarly.get(url);
    fetchedEarly.delete(url);
    return early || fetchThroughRequest(url);
  };

  // Settings that hold for every movie: no network, no links, no scripting of the page,
  // no overlays of Ruffle's own; the whole movie scaled in with its proportions kept.
  const fixedOptions = {
    publicPath: rufflePath,
    polyfills: false,
    allowNetworking: "none",
    openUrlMode: "deny",
    allowScriptAccess: false,
    upgradeToHttps: false,
    socketProxy: [],
    fontSources: [],
    favorFlash: false,
    allowFullscreen: false,
    showSwfDownload: false,
    warnOnUnsupportedContent: false,
    splashScreen: false,
    unmuteOverlay: "hidden",
    letterbox: "off",
    scale: "showAll",
    forceScale: true,
    wmode: "window",
    preferredRenderer: "canvas",
    logLevel: "error",
  };
  window.RufflePlayer = { config: Object.assign({}, fixedOptions) };

  // Ruffle's play button, panic report, splash and message boxes: an empty control instead.
  const hiddenParts =
    "#play-button, #unmute-overlay, #splash-screen, #panic, #message-overlay," +
    " #hardware-acceleration-modal, #volume-controls-modal, #clipboard-modal" +
    " { display: none !important; }" +
    " :host { background: transparent !important; }" +
    " :host(.no-cursor), :host(.no-cursor) * { cursor: none !important; }";

  let player = null;
  let cursorHidden = false;
  let wantPlaying = true;

  function newPlayer() {
    const created = window.RufflePlayer.newest().createPlayer();
    created.style.width = "100%";
    created.style.height = "100%";
    created.style.display = "block";
    created.classList.toggle("no-cursor", cursorHidden);
    const style = document.createElement("style");
    style.textContent = hiddenParts;
    created.shadowRoot.appendChild(style);
    created.addEventListener("loadedmetadata", applyPlaying);
    document.getElementById("stage").appendChild(created);
    return created;
  }

  // A command given while Ruffle still starts up would be lost: the wish is kept and
  // applied again once the movie is there.
  function applyPlaying() {
    if (!player)
      return;
    if (wantPlaying)
      player.play();
    else
      player.pause();
  }

  function removePlayer() {
    if (player)
      player.remove();
    player = null;
  }

  window.lumarqFlash = {
    // movie: { url, autoplay, menu, quality, backgroundColor ("#rrggbb" or null) }
    load: function (movie) {
      removePlayer();
      fetchedEarly.clear();
      fetchedEarly.set(movie.url, fetchThroughRequest(movie.url));
      wantPlaying = movie.autoplay;
      player = newPlayer();
      player.load(Object.assign({}, fixedOptions, {
        url: movie.url,
        autoplay: movie.autoplay ? "on" : "off",
        contextMenu: movie.menu ? "on" : "off",
        menu: movie.menu,
        quality: movie.quality,
        backgroundColor: movie.backgroundColor,
        playerVersion: movie.playerVersion,
      })).then(applyPlaying, function (error) { console.error("The movie did not load: " + error); });
    },
    unload: function () {
      removePlayer();
      fetchedEarly.clear();
    },
    play: function () { wantPlaying = true; applyPlaying(); },
    pause: function () { wantPlaying = false; applyPlaying(); },
    setCursorHidden: function (hidden) {
      cursorHidden = hidden;
      document.documentElement.classList.toggle("no-cursor", hidden);
      if (player)
        player.classList.toggle("no-cursor", hidden);
    },
  };
})();
