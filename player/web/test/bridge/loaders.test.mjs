// X_ITE's file loader is held for its scene's loading through a weak
// reference alone. The engine's own collector, forced, shows whether the
// bridge holds it until it answers.

import assert from "node:assert/strict";
import { test } from "node:test";
import { setFlagsFromString } from "node:v8";
import { runInNewContext } from "node:vm";

import { holdFileLoadersAtWork } from "../../bridge/xite_hooks.js";

setFlagsFromString("--expose-gc");

const gc = runInNewContext("gc");

// A weak reference is cleared only once the job that last read it has ended.
async function collect ()
{
   await new Promise(resolve => setImmediate(resolve));
   gc();
}

function fakeX3D ()
{
   const loading = [];

   class FileLoader
   {
      // The answer is the loader's to give; the scene's loading knows it weakly.
      createX3DFromString (worldURL, string, resolve, reject)
      {
         this.answer = resolve;
         this.fail   = reject;
         loading.push(new WeakRef(this));
      }
   }

   return { FileLoader, loading };
}

// A scene made from text, as Browser.createX3DFromString starts it, keeping
// nothing of its loader.
function makeScene (X3D, answered)
{
   new X3D.FileLoader().createX3DFromString("pelorin://player/app/index.html", "<X3D/>", answered, () => {});
}

test("without a hold the collector takes a loader before it answers", async () =>
{
   const X3D = fakeX3D();

   makeScene(X3D, () => {});
   await collect();
   assert.equal(X3D.loading[0].deref(), undefined);
});

test("a loader at work is held until it answers, then let go", async () =>
{
   const X3D    = fakeX3D();
   const atWork = holdFileLoadersAtWork(X3D);
   const scenes = [];

   makeScene(X3D, scene => scenes.push(scene));
   makeScene(X3D, scene => scenes.push(scene));
   await collect();
   assert.ok(X3D.loading.every(loader => loader.deref()), "both are held while their scenes load");
   assert.equal(atWork.size, 2);

   X3D.loading[0].deref().answer("the scene");
   X3D.loading[1].deref().fail(new Error("unreadable"));
   assert.deepEqual(scenes, ["the scene"]);
   assert.equal(atWork.size, 0);

   await collect();
   assert.ok(X3D.loading.every(loader => loader.deref() === undefined), "answered, they are no longer held");
});

test("a load without an answer to give is not held", async () =>
{
   const X3D    = fakeX3D();
   const atWork = holdFileLoadersAtWork(X3D);

   new X3D.FileLoader().createX3DFromString("url", "<X3D/>");
   assert.equal(atWork.size, 0);
});
