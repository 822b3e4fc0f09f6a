import assert from "node:assert/strict";
import { test } from "node:test";

import { createUpdateQueue } from "../../bridge/fields.js";

test("a change applies at once while no update is open", () =>
{
   const queue   = createUpdateQueue();
   const applied = [];

   queue.change(() => applied.push("a"));
   assert.deepEqual(applied, ["a"]);
});

test("changes wait for the outermost end, then apply in order, a failing one not stopping the rest", () =>
{
   const queue   = createUpdateQueue();
   const applied = [];

   queue.begin();
   queue.change(() => applied.push("a"));
   queue.begin();
   queue.change(() => { throw new Error("its node is gone"); });
   queue.change(() => applied.push("b"));
   queue.end();
   assert.deepEqual(applied, [], "an inner end delivers nothing");

   queue.end();
   assert.deepEqual(applied, ["a", "b"]);

   queue.change(() => applied.push("c"));
   assert.deepEqual(applied, ["a", "b", "c"], "once all are closed, changes apply at once again");
});

test("an end without an open update is an error and opens nothing", () =>
{
   const queue   = createUpdateQueue();
   const applied = [];

   assert.throws(() => queue.end(), { message: "no update is open" });
   queue.change(() => applied.push("a"));
   assert.deepEqual(applied, ["a"]);
});

test("a load drops the changes held for the scene before and keeps the updates the component has open", () =>
{
   const queue   = createUpdateQueue();
   const applied = [];

   queue.begin();
   queue.change(() => applied.push("for the scene before"));
   queue.restart(2);
   queue.change(() => applied.push("for the new scene"));
   queue.end();
   assert.deepEqual(applied, []);
   queue.end();
   assert.deepEqual(applied, ["for the new scene"]);
   assert.throws(() => queue.end());
});

test("the wait for events draws two frames while no update is open, and none while one is", async () =>
{
   const queue  = createUpdateQueue();
   const frames = [];
   const draw   = globalThis.requestAnimationFrame;

   globalThis.requestAnimationFrame = callback => { frames.push(callback); setImmediate(callback); };

   try
   {
      await queue.eventsProcessed();
      assert.equal(frames.length, 2);

      queue.begin();
      await queue.eventsProcessed();
      assert.equal(frames.length, 2, "held changes reach no script yet");
   }
   finally
   {
      globalThis.requestAnimationFrame = draw;
   }
});
