// A world's checks reach every file the world brings in, each once, and
// only files beside it; a packed file is read unpacked.

import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { loadXite } from "./support/xite.mjs";
import { definitionsFrom } from "../../checks/definitions.js";
import { checkWorld } from "../../checks/world_checks.js";
import { readSceneText } from "../../checks/scene_text.js";
import { problemLine } from "../../checks/problem.js";

const folder = path .join (path .dirname (fileURLToPath (import.meta.url)), "fixtures/world");
const served = "pelorin://player/scene/";

test ("the checks of a world with Inlines and an external prototype", async () =>
{
   const definitions = definitionsFrom (await loadXite ());
   const asked       = [];

   // The player's scheme: files of the world's folder, nothing else.
   const fetchFile = async url =>
   {
      asked .push (url);

      const file = url .startsWith (served) && path .join (folder, url .slice (served .length));

      return file && fs .existsSync (file) ? new Response (fs .readFileSync (file)) : new Response ("", { status: 404 });
   };

   const problems = await checkWorld (`${served}main.x3d`, definitions, url => readSceneText (url, fetchFile));

   assert .deepEqual (problems .map (problem => problemLine ({ ...problem, file: problem .file .slice (served .length) })), [
      "main.x3d:10:12: error: USE 'Nowhere' names no node defined before it.",
      "lamp.x3d:8:8: error: ROUTE fromNode 'Lamp' names no node.",
      "lamp.x3d:8:39: error: ROUTE toNode 'Lamp' names no node.",
      "rooms/hall.x3dz:5:24: error: IndexedFaceSet: coordIndex 5 is past the end of the 3 points of its Coordinate.",
   ]);

   assert .deepEqual (asked, ["main.x3d", "missing.x3d", "lamp.x3d", "rooms/hall.x3dz"] .map (file => served + file));
});
