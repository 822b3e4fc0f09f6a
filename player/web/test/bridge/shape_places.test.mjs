// A picked shape is found at the element it was written as, in the scene's
// file or the file an Inline brings in (XML and classic encoding), with the
// DEF names down to it; a shape USE'd again is named where it was drawn,
// else at its DEF; a field a
// script has changed since is not followed, and the shape is then found by
// its DEF name.

import assert from "node:assert/strict";
import { test } from "node:test";

import { PageChecks } from "../../checks/page_checks.js";
import { placeOfShape } from "../../bridge/shape_places.js";
import { loadXite } from "../checks/support/xite.mjs";

const files = {
   "pelorin://player/scene/world.x3d": `<X3D profile="Immersive" version="4.0">
<Scene>
  <Viewpoint position="0 0 10"/>
  <Transform DEF="Left" translation="-2 0 0">
    <Shape DEF="Ball">
      <Sphere/>
    </Shape>
  </Transform>
  <Transform translation="2 0 0">
    <Shape USE="Ball"/>
  </Transform>
  <Inline DEF="House" url='"house.x3dv"'/>
  <Group DEF="Changed">
    <Shape DEF="Moved"><Box/></Shape>
  </Group>
</Scene>
</X3D>`,
   "pelorin://player/scene/house.x3dv": `#X3D V4.0 utf8
PROFILE Immersive
DEF Roof Transform {
  children [
    Shape { geometry Cone { } }
  ]
}
`,
};

// X_ITE's nodes as the walk reads them, made by hand.
const node = (type, name = "", fields = {}) => ({ type, name, fields });

function scenes ()
{
   const ball   = node("Shape", "Ball");
   const cone   = node("Shape");
   const moved  = node("Shape", "Moved");
   const house  = { url: "pelorin://player/scene/house.x3dv?v=1", roots: [node("Transform", "Roof", { children: [cone] })] };
   const inline = Object.assign(node("Inline", "House"), { inner: house });
   const world  = {
      url: "pelorin://player/scene/world.x3d",
      roots: [node("Viewpoint"), node("Transform", "Left", { children: [ball] }), node("Transform", "", { children: [ball] }),
              inline,
              // A script has added a node beside the one written.
              node("Group", "Changed", { children: [node("Shape"), moved] })],
   };

   house.context = world;
   for (const shape of [ball, moved])
      shape.context = world;
   cone.context = house;
   return { world, ball, cone, moved };
}

const graph = {
   rootNodesOf: scene => scene.roots,
   nodesIn: (node, field) => node.fields [field],
   innerSceneOf: node => node.inner ?? null,
   contextOf: object => object.context ?? null,
   worldURLOf: scene => scene.url,
   typeNameOf: node => node.type,
   nameOf: node => node.name,
};

test("each shape is named at its element, in its own file, with the DEF names down to it", async () =>
{
   const checks = new PageChecks(await loadXite());
   const asked  = [];
   const readModel = url => { asked.push(url); return checks.model(url, async url => new Response(files [url] ?? "", { status: files [url] ? 200 : 404 })); };
   const { world, ball, cone, moved } = scenes();
   const placeOf = shape => placeOfShape(shape, world, { graph, readModel });

   const cases = [
      [ball, { type: "Shape", name: "Ball", path: ["Left", "Ball"], file: "pelorin://player/scene/world.x3d", line: 5, column: 5 }],
      [cone, { type: "Shape", name: "", path: ["House", "Roof"], file: "pelorin://player/scene/house.x3dv", line: 5, column: 5 }],
      [moved, { type: "Shape", name: "Moved", path: ["Moved"], file: "pelorin://player/scene/world.x3d", line: 14, column: 5 }],
   ];

   for (const [shape, expected] of cases)
      assert.deepEqual(await placeOf(shape), expected);

   // Drawn through the second Transform where it was clicked: its USE is named.
   const right = world.roots [2];

   assert.deepEqual(await placeOfShape(ball, world, { graph, readModel, drawnAlong: chain => chain.includes(right) }),
      { type: "Shape", name: "Ball", path: ["Ball"], file: "pelorin://player/scene/world.x3d", line: 10, column: 5 });

   // The Inline's file is read only for the shape inside it.
   assert.equal(asked.filter(url => url.endsWith("house.x3dv")).length, 1);
});

test("a shape no file holds is still named by its type and DEF name", async () =>
{
   const readModel = async () => null;
   const shape = Object.assign(node("Shape", "Made"), { context: { url: "pelorin://player/scene/gone.x3d", roots: [] } });

   assert.deepEqual(await placeOfShape(shape, shape.context, { graph, readModel }), { type: "Shape", name: "Made", path: ["Made"] });
});
