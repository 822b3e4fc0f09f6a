// The scene's time in a picture run: the host sets it, in seconds after the
// load, and the scene is drawn at that time before the call is answered.
// `held` is the held clock (held_clock.js), null on the real one.
//
// X_ITE starts, pauses, resumes and stops its time sensors at a time of the
// scene by a timer of the page (xite_hooks.js, holdSensorTimers); on a held
// clock those come due here instead, in their order, as the time is set
// past them: the scene is drawn at each one's time before it runs.

import { drawnByXite } from "./frames.js";

// More than any scene sets between two pictures; a bound on a scene whose
// timers keep setting new ones at the same time.
const mostTimersAtOnce = 10000;

export function createClock (page, held)
{
   const timers = new Map();
   let lastKey  = 0;

   // The earliest timer due by `time` (seconds, as X_ITE counts them), or null.
   function earliestDue (time)
   {
      let earliest = null;

      for (const entry of timers)
      {
         if (entry [1].time <= time && (!earliest || entry [1].time < earliest [1].time))
            earliest = entry;
      }

      return earliest;
   }

   const afterLoad = time => time - held.epoch / 1000;

   return {
      timers: {
         add (time, run) { timers.set(++ lastKey, { time, run }); return lastKey; },
         remove (key) { timers.delete(key); },
      },
      async showTimeAt (secondsText)
      {
         const seconds = Number(secondsText);

         if (!held)
            throw new Error("The page's clock is not held: the scene's time cannot be set.");

         if (!Number.isFinite(seconds) || seconds < 0)
            throw new Error(`The scene's time is given in seconds from 0 up, not "${secondsText}".`);

         const end = held.epoch / 1000 + seconds;

         for (let count = 0, due = earliestDue(end); due && count < mostTimersAtOnce; ++ count, due = earliestDue(end))
         {
            const [key, { time, run }] = due;

            timers.delete(key);
            held.set(afterLoad(time));
            await page.browser.nextFrame();
            run();
         }

         held.set(seconds);
         await drawnByXite(page.browser);
         return "";
      },
   };
}
