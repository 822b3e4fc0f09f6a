// The scene checks against X_ITE's own node definitions: each fixture
// holds one mistake and gets exactly the line the author should see.

import { test, before } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { loadXite } from "./support/xite.mjs";
import { definitionsFrom } from "../../checks/definitions.js";
import { checkScene } from "../../checks/checks.js";
import { problemLine } from "../../checks/problem.js";
import { readElements } from "../../checks/scene_elements.js";

const fixtures = path .join (path .dirname (fileURLToPath (import.meta.url)), "fixtures");

let definitions;

before (async () => { definitions = definitionsFrom (await loadXite ()); });

const linesOf = (text, file) => checkScene (text, file, definitions) .map (problemLine);
const fixtureLines = file => linesOf (fs .readFileSync (path .join (fixtures, file), "utf8"), file);

const expected = {
   "def_twice.x3d": ["def_twice.x3d:6:14: error: DEF name 'Arm' is defined twice; first at line 4."],
   "use_before_def.x3d": ["use_before_def.x3d:4:12: error: USE 'Later' names no node defined before it."],
   "use_wrong_type.x3d": ["use_wrong_type.x3d:8:8: error: USE 'Red' is a Material, which does not fit field 'geometry' of Shape."],
   "route_unknown_node.x3d": ["route_unknown_node.x3d:5:54: error: ROUTE toNode 'Mover' names no node."],
   "route_unknown_field.x3d": ["route_unknown_field.x3d:6:25: error: ROUTE fromField: TimeSensor 'Clock' has no field 'fraction'."],
   "route_wrong_access.x3d": ["route_wrong_access.x3d:6:25: error: ROUTE fromField: field 'set_fraction' of PositionInterpolator 'Mover' is inputOnly and cannot send events."],
   "route_into_output.x3d": ["route_into_output.x3d:6:68: error: ROUTE toField: field 'isActive' of TimeSensor 'Clock' is outputOnly and cannot receive events."],
   "route_type_mismatch.x3d": ["route_type_mismatch.x3d:6:67: error: ROUTE from SFFloat field 'fraction_changed' to SFVec3f field 'set_translation': the types differ."],
   "coord_index_past_end.x3d": ["coord_index_past_end.x3d:5:19: error: IndexedFaceSet: coordIndex 3 is past the end of the 3 points of its Coordinate."],
   "color_index_past_end.x3d": ["color_index_past_end.x3d:5:38: error: IndexedLineSet: colorIndex 2 is past the end of the 2 colors of its Color."],
   "too_few_colors.x3d": ["too_few_colors.x3d:8:5: error: ColorRGBA has 3 colors, too few for IndexedTriangleSet: its index uses 4 vertices."],
   "too_few_face_normals.x3d": ["too_few_face_normals.x3d:7:5: error: Normal has 1 normal, too few for IndexedFaceSet: it has 2 faces."],
   "interpolator_counts.x3d": ["interpolator_counts.x3d:4:51: error: OrientationInterpolator 'Turn': keyValue holds 2 values, not one for each of its 3 keys."],
   "coordinate_interpolator_counts.x3d": ["coordinate_interpolator_counts.x3d:4:47: error: CoordinateInterpolator 'Morph': keyValue holds 3 values, not a multiple of its 2 keys."],
   "sequencer_counts.x3d": ["sequencer_counts.x3d:4:45: error: BooleanSequencer 'Blink': keyValue holds 2 values, not one for each of its 3 keys."],
   "keys_decrease.x3d": ["keys_decrease.x3d:4:32: error: ScalarInterpolator 'Fade': key 0.4 comes after 0.6; keys must not decrease."],
   "url_absolute.x3d": ["url_absolute.x3d:5:29: error: ImageTexture url \"file:///home/ann/wood.png\" is an absolute path on one machine; give it relative to the scene."],
   "url_drive_letter.x3d": ["url_drive_letter.x3d:4:9: error: Inline url \"C:\\scenes\\room.x3d\" is an absolute path on one machine; give it relative to the scene."],
   "url_backslash.x3d": ["url_backslash.x3d:4:9: warning: Inline url \"rooms\\hall.x3d\" holds a backslash; a url separates its folders with '/'."],
   "url_unquoted.x3d": ["url_unquoted.x3d:4:9: warning: Inline url is not a list of quoted strings: write url='\"hall.x3d\"'."],
   "container_field.x3d": ["container_field.x3d:5:3: error: Box goes into field 'geometry' by default, and Transform has no such field for nodes."],
   "outside_profile.x3d": ["outside_profile.x3d:9:8: warning: Text is outside profile 'Interchange', and no component statement names Text at level 1."],
   "classic.x3dv": [
      "classic.x3dv:10:9: error: IndexedFaceSet: coordIndex 7 is past the end of the 4 points of its Coordinate 'Corners'.",
      "classic.x3dv:14:22: error: USE 'Red' is a Material, which does not fit field 'geometry' of Shape.",
      "classic.x3dv:23:48: error: OrientationInterpolator 'Turn': keyValue holds 1 value, not one for each of its 2 keys.",
      "classic.x3dv:24:10: error: Inline url \"C:\\\\scenes\\\\room.x3d\" is an absolute path on one machine; give it relative to the scene.",
      "classic.x3dv:29:21: error: ROUTE toNode 'Nobody' names no node.",
   ],
   // DEF and USE across a prototype's own names, legacy field names,
   // routes by set_ and _changed names, into a Script's and a
   // prototype's fields, indices per face and per vertex.
   "sound.x3d": [],
};

test ("every fixture has its expectation", () =>
{
   assert .deepEqual (fs .readdirSync (fixtures) .filter (file => /\.x3dv?$/ .test (file)) .sort (), Object .keys (expected) .sort ());
});

for (const [file, lines] of Object .entries (expected))
   test (`checks of ${file}`, () => assert .deepEqual (fixtureLines (file), lines));

test ("a containerField the parent has no field for is placed at the attribute", () =>
{
   const scene = `<X3D profile="Immersive" version="4.0"><Scene><Group>\n  <Transform containerField="geometry"/></Group></Scene></X3D>`;

   assert .deepEqual (linesOf (scene, "a.x3d"),
      ["a.x3d:2:14: error: Transform goes into field 'geometry' by its containerField, and Group has no such field for nodes."]);
});

test ("a geometry of a million indices is checked whole", () =>
{
   const indices = Array .from ({ length: 1_000_000 }, (_, i) => i % 3) .join (" ");
   const shape   = `<IndexedTriangleSet index="${indices} 3"><Coordinate point="0 0 0 1 0 0 1 1 0 0 1 0"/><Color color="1 0 0 0 1 0 0 0 1"/></IndexedTriangleSet>`;
   const scene   = `<X3D profile="Interchange" version="4.0"><Scene><Shape>\n${shape}</Shape></Scene></X3D>`;

   assert .deepEqual (linesOf (scene, "a.x3d"),
      [`a.x3d:2:${shape .indexOf ("<Color") + 1}: error: Color has 3 colors, too few for IndexedTriangleSet: its index uses 4 vertices.`]);
});

test ("a text that is not a well-formed X3D document gets no finding of these checks", () =>
{
   for (const scene of [
      `#X3D V4.0 utf8\nTransform { USE x }`,
      `#X3D V4.0 utf8\nTransform { children [ Transform { USE x } }`,
      `#X3D V4.0 utf8\nTransform { translation 1 2`,
      `<X3D><Scene><Transform USE="x"></Scene></X3D>`,
      `<X3D><Scene><Transform USE="x"/>`,
      `<Scene><Transform USE="x"/></Scene>`,
      `<X3D><Scene><Transform USE="x"/></Scene></X3D><X3D/>`,
      `<X3D><!-- <Transform USE="x"/>`,
   ])
      assert .deepEqual (linesOf (scene, "a.x3d"), [], scene);
});

test ("elements and attributes keep the line and column they start at, values decoded", () =>
{
   const root = readElements (`<?xml version="1.0"?>\n<!DOCTYPE X3D [ <!-- > --> ]>\n<X3D a='1'>\n\t<!-- <No/> -->\n <Scene><Shape DEF="a&amp;b&#x41;"\n   x = 'say "hi"'/><Script><![CDATA[ a<b ]]></Script></Scene></X3D>`, "f.x3d");
   const scene = root .children [0];
   const shape = scene .children [0];

   assert .deepEqual ([root .name, root .line, root .column], ["X3D", 3, 1]);
   assert .deepEqual (scene .children .map (child => child .name), ["Shape", "Script"]);
   assert .deepEqual (shape .attributes, [
      { name: "DEF", value: "a&bA", line: 5, column: 16 },
      { name: "x", value: "say \"hi\"", line: 6, column: 4 },
   ]);
   assert .deepEqual ([scene .children [1] .line, scene .children [1] .column, scene .children [1] .children], [6, 20, []]);
});

test ("the definitions are X_ITE's: fields with types and access, containerField by version, bases", () =>
{
   const shape = definitions .nodes .get ("Shape");

   assert .deepEqual ({ ...shape .fields .get ("geometry"), value: undefined }, { name: "geometry", type: "SFNode", access: "inputOutput", value: undefined });
   assert .equal (definitions .nodes .get ("IndexedFaceSet") .fields .get ("set_coordIndex") .access, "inputOnly");
   assert .deepEqual ([3.3, 4] .map (definitions .nodes .get ("MetadataFloat") .containerField), ["metadata", "value"]);
   assert .ok (definitions .nodes .get ("GeoCoordinate") .bases .includes ("X3DCoordinateNode"));
   assert .equal (definitions .nodes .get ("LoadSensor") .fieldName ("watchList", 3.3), "children");
   assert .equal (definitions .nodes .get ("LoadSensor") .fieldName ("watchList", 4), undefined);
   assert .ok (definitions .profiles .get ("Interchange") .some (({ name }) => name === "Geometry3D"));
});
