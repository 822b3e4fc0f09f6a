// The page tells what the scene checks find after a load, each at its
// place and for its load; a load overtaken by the next tells nothing, and
// a fault of the checks is told as such.

import assert from "node:assert/strict";
import { test } from "node:test";

import { createChecks } from "../../bridge/checks.js";
import { loadXite } from "../checks/support/xite.mjs";

const scene = `<X3D profile="Immersive" version="4.0"><Scene>\n<Transform USE="None"/></Scene></X3D>`;

async function run ({ current = true, browser } = {})
{
   const X3D    = await loadXite();
   const told   = [];
   const placed = [];
   const page   = { X3D, browser: browser ?? { currentScene: { worldURL: "pelorin://player/scene/a.x3d?v=2#Top" } } };
   const asked  = [];
   const fetchFile = async url => { asked.push(url); return new Response(scene); };
   const tell   = createChecks(page, { post: (...args) => told.push(args), postPlaced: (...args) => placed.push(args) }, fetchFile);

   await tell(7, () => current);
   return { told, placed, asked };
}

test("each problem is told at its file, line and column, for its load", async () =>
{
   const { told, placed, asked } = await run();

   assert.deepEqual(asked, ["pelorin://player/scene/a.x3d"]);
   assert.deepEqual(placed, [["error", "USE 'None' names no node defined before it.", "pelorin://player/scene/a.x3d", 2, 12, 7]]);
   assert.deepEqual(told, []);
});

test("a load another has overtaken tells nothing", async () =>
{
   const { told, placed } = await run({ current: false });

   assert.deepEqual([told, placed], [[], []]);
});

test("a fault of the checks is told as one, not as the scene's", async () =>
{
   const { told, placed } = await run({ browser: { currentScene: null } });

   assert.equal(placed.length, 0);
   assert.equal(told.length, 1);
   assert.equal(told[0][0], "warning");
   assert.match(told[0][1], /^The scene checks stopped: /);
});
