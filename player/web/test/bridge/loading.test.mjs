import assert from "node:assert/strict";
import { test } from "node:test";

import { besideWorld } from "../../bridge/loading.js";

// A script's MFString as X_ITE makes it: a list of texts.
const X3D = { MFString: class MFString { constructor (...texts) { this.texts = texts; } [Symbol.iterator] () { return this.texts.values(); } } };

const page  = "pelorin://player/app/";
const world = "pelorin://scene/home/ann/scenes/room.x3d";

test("a script's world, resolved by X_ITE against the page, lies beside the scene", () =>
{
   const cases = [
      [`${page}next.x3d`, "pelorin://scene/home/ann/scenes/next.x3d"],
      [`${page}more/next.x3d#Top`, "pelorin://scene/home/ann/scenes/more/next.x3d#Top"],
      ["../other/a.x3d", "pelorin://scene/home/ann/other/a.x3d"],
      ["#Top", "#Top"],
      ["https://example.org/a.x3d", "https://example.org/a.x3d"],
   ];
   const moved = besideWorld(X3D, new X3D.MFString(...cases.map(([url]) => url)), world, page);

   assert.deepEqual(Array.from(moved), cases.map(([, beside]) => beside));
});

test("a world given as plain text is passed on as it is", () =>
{
   assert.equal(besideWorld(X3D, `${page}next.x3d`, world, page), `${page}next.x3d`);
});
