import assert from "node:assert/strict";
import { test } from "node:test";

import { createHandles } from "../../bridge/handles.js";

const gone = { message: "the object belongs to a scene that is gone" };

test("a handle names its object until released, and each object gets a handle of its own", () =>
{
   const handles = createHandles();
   const scene   = { name: "scene" };
   const id      = handles.keepScene(scene);
   const again   = handles.keepScene(scene);

   assert.notEqual(id, again);
   assert.equal(handles.take(id), scene);
   assert.equal(handles.count(), 2);

   handles.release(id);
   assert.throws(() => handles.take(id), gone);
   assert.equal(handles.take(again), scene);
   assert.equal(handles.count(), 1);
});

test("nothing is no object to hand out", () =>
{
   const handles = createHandles();
   const id      = handles.keepScene({});

   for (const nothing of [null, undefined])
      assert.throws(() => handles.keepFrom(id, nothing), { message: "no such object" });

   assert.throws(() => handles.keepFrom("99", {}), gone);
   assert.equal(handles.count(), 1);
});

test("a scene that ran goes with its handles once another runs; one made from text stays", () =>
{
   const handles = createHandles();
   const first   = {};
   const made    = {};
   const firstId = handles.keepScene(first);
   const node    = handles.keepFrom(firstId, { node: "of the first" });
   const madeId  = handles.keepScene(made);
   const inMade  = handles.keepFrom(madeId, { node: "of the made" });

   handles.forgetRun();
   assert.equal(handles.count(), 4, "no scene has run yet");

   handles.running(first);
   assert.equal(handles.count(), 4, "the running scene keeps its own");

   handles.forgetRun();
   assert.throws(() => handles.take(node), gone);
   assert.throws(() => handles.take(firstId), gone);
   assert.deepEqual(handles.take(inMade), { node: "of the made" }, "a scene made from text has not run");

   handles.markRan(made);
   handles.keepFrom(madeId, { node: "another of the made" });
   assert.equal(handles.count(), 3, "marked as run, a scene keeps its handles while it runs");

   handles.running(made);
   assert.equal(handles.count(), 3);
   handles.running({});
   assert.equal(handles.count(), 0, "the made scene ran and goes once another runs");
});
