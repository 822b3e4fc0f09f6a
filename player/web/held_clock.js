// A picture run's clock: the page's address says "clock=held". X_ITE and the
// scene's scripts read the time from Date and performance; here both stand
// still at the epoch below from before X_ITE starts, so the scene is loaded
// at one and the same time in every run, and move only when the host sets
// the scene's time (bridge/clock.js). The bridge's own waits run on timers,
// which keep the real time.
"use strict";

globalThis.pelorinHeldClock = (() =>
{
   if (new URL(document.baseURI).searchParams.get("clock") !== "held")
      return null;

   // 2000-01-01 00:00:00 UTC, a whole number of days: a time sensor
   // looping since 1970 with a cycle that divides a day is at its cycle's
   // start at the load.
   const epoch    = Date.UTC(2000, 0, 1);
   const RealDate = Date;
   let   now      = epoch;

   const held = new Proxy(RealDate, {
      // new Date() is now; a date given is that date.
      construct: (target, args, newTarget) => Reflect.construct(target, args.length ? args : [now], newTarget),
      // Date() is now, as text.
      apply: () => new RealDate(now).toString(),
   });

   Object.defineProperty(RealDate, "now", { value: () => now, configurable: true, writable: true });
   Object.defineProperty(performance, "now", { value: () => now - epoch, configurable: true, writable: true });
   globalThis.Date = held;

   // `set`: seconds after the load; the clock stands there until set again.
   return Object.freeze({ epoch, set (seconds) { now = epoch + seconds * 1000; } });
})();
