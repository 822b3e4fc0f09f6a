// What the scene information counts: each node once however often it is
// USEd, and what is drawn once for each place it is drawn, through
// Inlines and prototypes, never through what is not drawn.

import assert from "node:assert/strict";
import { test } from "node:test";

import { gatherSceneInfo } from "../../bridge/scene_info.js";

// The constants the module reads, with numbers of the fake's own.
const X3DConstants = Object.fromEntries(["SFNode", "MFNode", "SFString", "MFString", "initializeOnly", "inputOnly", "outputOnly",
   "inputOutput", "COMPLETE_STATE", "Script", "X3DViewpointNode", "X3DLightNode", "X3DTextureNode", "MultiTexture",
   "Inline", "X3DPrototypeInstance", "X3DShapeNode", "Switch", "LOD"].map((name, index) => [name, index + 1]));

const X3D = { X3DConstants };

const isNode = value => typeof value?.getNodeTypeName === "function";

// The abstract types of the node types the fixtures use.
const typesOf = {
   Shape: ["X3DShapeNode"], Viewpoint: ["X3DViewpointNode"], PointLight: ["X3DLightNode"],
   ImageTexture: ["X3DTextureNode"], PixelTexture: ["X3DTextureNode"], MultiTexture: ["X3DTextureNode", "MultiTexture"],
};

// A node as X_ITE's scene access API shows it: its fields of nodes as
// properties, `draws` what X_ITE built of a geometry, `scene` an Inline's
// scene, `body` a prototype instance's.
function node (typeName, fields = {}, { name = "", draws, size, scene, body, events = {}, prototype = false } = {})
{
   const types = [typeName, ...(typesOf [typeName] ?? []), ...(prototype ? ["X3DPrototypeInstance"] : [])]
      .map(type => X3DConstants [type]).filter(Boolean);

   const definitions = [...Object.entries(fields).map(([field, value]) => [field, value, X3DConstants.inputOutput]),
                        ...Object.entries(events).map(([field, value]) => [field, value, X3DConstants.outputOnly])]
      .map(([field, value, accessType]) => ({
         name: field,
         accessType,
         dataType: Array.isArray(value) ? (value.every(isNode) ? X3DConstants.MFNode : X3DConstants.MFString)
                                        : isNode(value) ? X3DConstants.SFNode : X3DConstants.SFString,
      }));

   return {
      ...fields,
      ...events,
      draws, size, scene, body,
      getNodeTypeName: () => typeName,
      getNodeName: () => name,
      getNodeType: () => types,
      getFieldDefinitions: () => definitions,
   };
}

const access = {
   nodeIdentityOf: node => node,
   drawnPrimitivesOf: geometry => geometry.draws ?? null,
   pixelSizeOf: texture => texture.size ?? null,
   internalSceneOf: inline => inline.scene ?? null,
   prototypeBodyOf: instance => instance.body ?? null,
};

const scene = (rootNodes, { routes = 0, externprotos = [], worldURL = "pelorin://player/scene/main.x3d" } = {}) =>
   ({ rootNodes, routes: Array(routes).fill({}), externprotos, worldURL });

const shape = (geometry, appearance = null) => node("Shape", appearance ? { appearance, geometry } : { geometry });
const triangles = count => node("IndexedFaceSet", {}, { draws: { kind: "triangles", count } });

test("a USEd shape is drawn at each place, counted as a node once; a Switch draws its choice alone", () =>
{
   const grid     = shape(triangles(12));
   const lines    = shape(node("IndexedLineSet", {}, { draws: { kind: "lines", count: 3 } }));
   const points   = shape(node("PointSet", {}, { draws: { kind: "points", count: 5 } }));
   const unchosen = shape(triangles(1000));
   const info     = gatherSceneInfo(X3D, scene([
      grid,
      node("Transform", { children: [grid] }),
      node("Transform", { children: [node("Transform", { children: [grid, lines] })] }),
      node("Switch", { children: [unchosen, points], whichChoice: 1 }),
      node("Switch", { children: [unchosen], whichChoice: -1 }),
      node("LOD", { children: [shape(triangles(2)), shape(triangles(200))] }),
   ]), access);

   assert.deepEqual([info.shapes, info.triangles, info.lines, info.points], [3 + 1 + 1 + 1, 36 + 2, 3, 5]);
   assert.equal(info.nodes.Shape, 6, "each shape once, however often it is drawn");
   assert.equal(info.nodes.IndexedFaceSet, 4);
   assert.equal(info.nodeCount, 6 + 6 + 3 + 2 + 1, "shapes, geometries, Transforms, Switches, the LOD");
   assert.deepEqual(Object.keys(info.nodes), [...Object.keys(info.nodes)].sort(), "types in order of their names");
});

test("what a Script, metadata or a Collision's proxy hold is a node of the scene but not drawn, loops and all", () =>
{
   const drawnOnce = shape(triangles(2));
   const group     = node("Group", { children: [drawnOnce] });
   const script    = node("Script", { target: group, spare: shape(triangles(50)) });

   group.children.push(script);

   const info = gatherSceneInfo(X3D, scene([
      group,
      node("Collision", { children: [], proxy: shape(triangles(70)) }),
      node("Transform", { children: [], metadata: node("MetadataSet", { value: [shape(triangles(90))] }) }),
      // An event is no field a scene sets: its node is not the scene's.
      node("TouchSensor", {}, { events: { hit: shape(triangles(500)) } }),
   ]), access);

   assert.deepEqual([info.shapes, info.triangles, info.scripts], [1, 2, 1]);
   assert.equal(info.nodes.Shape, 4);
   assert.equal(info.nodes.MetadataSet, 1);
});

test("Inlines and prototype instances count into the totals, their ROUTEs and external prototypes too", () =>
{
   const inlined = scene([shape(triangles(4)), node("PointLight")], {
      routes: 2,
      worldURL: "pelorin://player/scene/rooms/hall.x3d",
      externprotos: [{ name: "Lamp", urls: ["lamp.x3d#Lamp"], loadState: X3DConstants.COMPLETE_STATE }],
   });
   const body = scene([node("Transform", { children: [shape(triangles(8))] }), node("Script"), shape(triangles(300))],
                      { routes: 1 });
   const lamp = node("Lamp", { on: null }, { prototype: true, body });

   const info = gatherSceneInfo(X3D, scene([
      node("Inline", { url: ["rooms/hall.x3d"] }, { scene: inlined }),
      node("Inline", { url: ["missing.x3d", "other.x3d"] }),
      lamp,
      node("Transform", { children: [lamp] }),
      node("Viewpoint"),
      node("Viewpoint"),
   ], { routes: 3, externprotos: [{ name: "Gone", urls: ["gone.x3d"], loadState: 0 }] }), access);

   // Only a prototype's first node is drawn, in each of its places.
   assert.deepEqual([info.shapes, info.triangles], [1 + 2, 4 + 16]);
   assert.deepEqual(info.inlines, [{ url: "rooms/hall.x3d", loaded: true }, { url: "missing.x3d", loaded: false }]);
   assert.deepEqual(info.externProtos, [
      { name: "Gone", url: "gone.x3d", loaded: false },
      { name: "Lamp", url: "lamp.x3d#Lamp", loaded: true },
   ]);
   assert.deepEqual([info.routes, info.scripts, info.lights, info.viewpoints], [3 + 2 + 1, 1, 1, 2]);
   assert.equal(info.nodes.Lamp, 1);
});

test("textures with their pixel sizes; a MultiTexture is told by the textures it holds", () =>
{
   const brick = node("ImageTexture", { url: ["brick.png", "brick.jpg"] }, { name: "Brick", size: { width: 64, height: 32 } });
   const dots  = node("PixelTexture", {}, { size: { width: 2, height: 2 } });
   const appearance = node("Appearance", { texture: node("MultiTexture", { texture: [brick, dots] }) });

   const info = gatherSceneInfo(X3D, scene([shape(triangles(2), appearance), shape(triangles(2), appearance)]), access);

   assert.deepEqual(info.textures, [
      { type: "ImageTexture", name: "Brick", url: "brick.png", width: 64, height: 32 },
      { type: "PixelTexture", name: "", url: "", width: 2, height: 2 },
   ]);
});
