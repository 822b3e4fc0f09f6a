import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { boxCorners, boxEdges, viewsFrom } from "../../bridge/inspection.js";
import { triangleEdges } from "../../bridge/polygon_mode.js";

describe("the inspection views the component asks for", () =>
{
   test("are taken as told", () =>
   {
      assert.deepEqual(viewsFrom('{"shading":"WIREFRAME","boundingBoxes":true,"axes":false}'),
                       { shading: "WIREFRAME", boundingBoxes: true, axes: false });
   });

   const refused = {
      "text that is no JSON": "{shading",
      "null": "null",
      "a shading X_ITE has no name for": '{"shading":"TOON","boundingBoxes":false,"axes":false}',
      "a shading in lower case": '{"shading":"flat","boundingBoxes":false,"axes":false}',
      "a flag written as text": '{"shading":"FLAT","boundingBoxes":"1","axes":false}',
      "no axes": '{"shading":"FLAT","boundingBoxes":false}',
   };

   for (const [what, text] of Object.entries(refused))
      test(`are refused as ${what}`, () => assert.throws(() => viewsFrom(text)));
});

describe("a shape's bounding box as lines", () =>
{
   // Half axes turned a quarter about z, 1, 2 and 3 long, centred at (10, 20, 30).
   const turned = [0, 1, 0, 0, -2, 0, 0, 0, 0, 0, 3, 0, 10, 20, 30, 1];

   test("has its corners along its own half axes, about its centre", () =>
   {
      const corners = boxCorners(turned);
      const points  = [];

      for (let i = 0; i < corners.length; i += 3)
         points.push(corners.slice(i, i + 3).join(" "));

      assert.deepEqual(points.sort(), [
         "12 19 27", "12 19 33", "12 21 27", "12 21 33", "8 19 27", "8 19 33", "8 21 27", "8 21 33",
      ]);
   });

   test("has twelve edges a box, each between corners one step apart, the next box's after", () =>
   {
      const index = boxEdges(2);
      const edges = [];

      for (let i = 0; i < index.length; i += 3)
      {
         assert.equal(index [i + 2], -1);
         edges.push([index [i], index [i + 1]]);
      }

      assert.equal(edges.length, 24);

      for (const [box, start] of [[0, 0], [1, 12]])
      {
         const own = edges.slice(start, start + 12).map(([a, b]) => [a - 8 * box, b - 8 * box]);
         const unique = new Set(own.map(([a, b]) => `${Math.min(a, b)}-${Math.max(a, b)}`));

         assert.equal(unique.size, 12);

         for (const [a, b] of own)
         {
            assert.ok(a >= 0 && a < 8 && b >= 0 && b < 8);
            assert.equal([1, 2, 4].includes(a ^ b), true, `${a}-${b} crosses a face`);
         }
      }
   });
});

test("a list of triangles drawn as lines has each triangle's three edges", () =>
{
   assert.deepEqual(Array.from(triangleEdges(6)), [0, 1, 1, 2, 2, 0, 3, 4, 4, 5, 5, 3]);
});
