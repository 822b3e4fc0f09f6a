// Waiting on X_ITE's frames. A hidden page draws none, so every wait that
// must end has a bound.

export const nextFrame = () => new Promise(resolve => requestAnimationFrame(() => resolve()));

// Two of the page's frames: what changed before is drawn.
export async function afterDrawn ()
{
   await nextFrame();
   await nextFrame();
}

// `promise`, or nothing once `ms` have gone.
export const atMost = (ms, promise) => Promise.race([promise, new Promise(resolve => setTimeout(resolve, ms))]);

// Whether `done` holds within a second, looked at every frame.
export async function until (done)
{
   const end = Date.now() + 1000;

   while (!done() && Date.now() < end)
      await atMost(50, nextFrame());

   return done();
}
