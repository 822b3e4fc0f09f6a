// The scene's time in a picture run: the host sets it, in seconds after the
// load, and the scene is drawn at that time before the call is answered.
// `held` is the held clock (held_clock.js), null on the real one.

import { drawnByXite } from "./frames.js";

export function createClock (page, held)
{
   return {
      async showTimeAt (secondsText)
      {
         const seconds = Number(secondsText);

         if (!held)
            throw new Error("The page's clock is not held: the scene's time cannot be set.");

         if (!Number.isFinite(seconds) || seconds < 0)
            throw new Error(`The scene's time is given in seconds from 0 up, not "${secondsText}".`);

         held.set(seconds);
         await drawnByXite(page.browser);
         return "";
      },
   };
}
