// Waiting on X_ITE's frames. A hidden page draws none, so every wait that
// must end has a bound.

export const nextFrame = () => new Promise(resolve => requestAnimationFrame(() => resolve()));

// Two of the page's frames: what changed before is drawn.
export async function afterDrawn ()
{
   await nextFrame();
   await nextFrame();
}

// Two of X_ITE's own frames, then two of the page's: what changed in the
// scene is drawn and shown.
export async function drawnByXite (browser)
{
   await browser.nextFrame();
   await browser.nextFrame();
   await afterDrawn();
}

// `promise`, or nothing once `ms` have gone.
export const atMost = (ms, promise) => Promise.race([promise, new Promise(resolve => setTimeout(resolve, ms))]);

// Whether `done` holds within a second, looked at every frame. The second
// is a timer's: a held clock does not move.
export async function until (done)
{
   let late = false;
   const timer = setTimeout(() => { late = true; }, 1000);

   while (!done() && !late)
      await atMost(50, nextFrame());

   clearTimeout(timer);
   return done();
}
