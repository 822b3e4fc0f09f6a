'use strict';
// One Flash player with the probe for a whole run. window.proveSwf(url, name,
// timeoutMs) resolves to { text } (the canonical text of the scene the runtime
// holds) or { failure }, the latter when no answer came within timeoutMs.
(() => {
  // The probe walks a whole scene in one call; its caller bounds each answer.
  const MAX_SCRIPT_SECONDS = 3600;
  const pending = new Map();
  let nextId = 1;
  let player;
  let markReady;
  window.runtimeProbeReadyPromise = new Promise((resolve) => { markReady = resolve; });

  const settle = (id, answer) => {
    const entry = pending.get(id);
    if (!entry) return;
    pending.delete(id);
    clearTimeout(entry.timer);
    entry.resolve(answer);
  };
  // Called by the probe through ExternalInterface.
  window.runtimeProbeReady = () => markReady(true);
  window.runtimeProbeResult = (id, text) => settle(id, { text });
  window.runtimeProbeFailure = (id, failure) => settle(id, { failure });

  window.proveSwf = (url, className, timeoutMs) => new Promise((resolve) => {
    const id = nextId++;
    const timer = setTimeout(() => settle(id, { failure: `no answer within ${timeoutMs / 1000} s` }), timeoutMs);
    pending.set(id, { resolve, timer });
    try {
      player.proveSwf(id, url, className);
    } catch (error) {
      settle(id, { failure: `the probe refused the call: ${error}` });
    }
  });

  window.addEventListener('DOMContentLoaded', () => {
    window.RufflePlayer.config = {
      publicPath: '/ruffle/',
      polyfills: false,
      preferredRenderer: 'canvas',
      allowScriptAccess: true,
      autoplay: 'on',
      unmuteOverlay: 'hidden',
      splashScreen: false,
      contextMenu: 'off',
      logLevel: 'warn',
      maxExecutionDuration: MAX_SCRIPT_SECONDS,
    };
    player = window.RufflePlayer.newest().createPlayer();
    document.body.appendChild(player);
    player.load({ url: '/probe.swf', allowScriptAccess: true });
  });
})();
