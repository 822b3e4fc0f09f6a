import assert from "node:assert/strict";
import { test } from "node:test";

import { createClock } from "../../bridge/clock.js";

// A held clock and a browser that notes the time of each frame it draws.
function heldPage ()
{
   const seen = [];
   const held = { epoch: 1000000, now: 0, set (seconds) { this.now = seconds; } };
   const page = { browser: { nextFrame: async () => { seen.push(`frame ${held.now}`); } } };

   globalThis.requestAnimationFrame ??= done => setTimeout(done, 0);
   return { seen, held, clock: createClock(page, held) };
}

test("the sensors' timers come due in their order as the time is set past them, each drawn at its time first", async () =>
{
   const { seen, held, clock } = heldPage();
   const at = seconds => held.epoch / 1000 + seconds;
   const timer = name => () => seen.push(`${name} at ${held.now}`);

   clock.timers.add(at(3), timer("stop"));
   clock.timers.add(at(1), () =>
   {
      timer("start")();
      // What a start sets on its way, as X_ITE's stop after a cycle.
      clock.timers.add(at(1.5), timer("pause"));
   });
   const dropped = clock.timers.add(at(2), timer("removed"));
   clock.timers.remove(dropped);
   clock.timers.add(at(9), timer("later"));

   await clock.showTimeAt("2.5");
   assert.deepEqual(seen, ["frame 1", "start at 1", "frame 1.5", "pause at 1.5", "frame 2.5", "frame 2.5"]);
   assert.equal(held.now, 2.5);

   seen.length = 0;
   await clock.showTimeAt("3");
   assert.deepEqual(seen, ["frame 3", "stop at 3", "frame 3", "frame 3"]);
});

test("a time is set only on a held clock, and only from 0 seconds up", async () =>
{
   const { clock } = heldPage();

   for (const time of ["-1", "soon", "Infinity", "NaN"])
      await assert.rejects(clock.showTimeAt(time), /seconds from 0 up/);

   await assert.rejects(createClock({ browser: null }, null).showTimeAt("1"), /not held/);
});
