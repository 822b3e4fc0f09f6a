// The visible corpus: a valid scene gets no error from the checks. The
// errors listed are true findings in scenes that test a player's handling
// of mistakes (USE before DEF, a DEF given twice, routes to nothing).

import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { loadXite } from "./support/xite.mjs";
import { definitionsFrom } from "../../checks/definitions.js";
import { checkScene } from "../../checks/checks.js";
import { problemLine } from "../../checks/problem.js";

const root   = path .resolve (path .dirname (fileURLToPath (import.meta.url)), "../../../..");
const corpus = process .env .CORPUS_DIR ?? path .resolve (root, "../shared/corpus/x3d");

const trueFindings = [
   "web3d/examples/Basic/development/SchemaTest.x3d:85:30: error: ROUTE fromNode 'blah' names no node.",
   "web3d/examples/Basic/development/SchemaTest.x3d:85:58: error: ROUTE toNode 'blah' names no node.",
   "web3d/examples/Basic/development/SchemaTest.x3d:92:12: error: ROUTE fromField: blah 'blah' has no field 'x'.",
   "web3d/examples/Basic/development/SchemaTest.x3d:92:42: error: ROUTE toField: blah 'blah' has no field 'x'.",
   "x3dom/test/functional/3dtiles/GeoTileset_emptyRoot.x3d:12:28: error: DEF name 'GO' is defined twice; first at line 6.",
   "xite/tests/browser/x_ite/Parser/files/X3D/USE-NULL.x3d:23:16: error: USE 'Box' names no node defined before it.",
   "xite/tests/browser/x_ite/Parser/files/X3D/USE-NULL.x3d:25:16: error: USE 'Box' names no node defined before it.",
   "xite/tests/browser/x_ite/Parser/files/X3D/use-before-def.x3d:16:20: error: USE 'S' names no node defined before it.",
   "xite/tests/browser/x_ite/Parser/files/X3D/use-before-def.x3d:37:34: error: USE 'P' names no node defined before it.",
   "xite/tests/browser/x_ite/Parser/files/X3D/use-before-def.x3d:49:14: error: USE 'S' names no node defined before it.",
   "xite/tests/browser/x_ite/Parser/files/X3D/use-before-def.x3d:68:14: error: DEF name 'S' is defined twice; first at line 53.",
   // The node comes from an Inline by an IMPORT further down.
   "xite/tests/browser/x_ite/Parser/files/X3D/use-exported-node.x3d:16:16: error: USE 'GreenBox' names no node defined before it.",
   "xite/tests/browser/x_ite/Parser/files/X3D/use-exported-node.x3d:19:18: error: USE 'GreenBox' names no node defined before it.",
   "xite/tests/browser/x_ite/Parser/files/X3D/use-exported-node.x3d:20:18: error: USE 'GreenBox' names no node defined before it.",
];

function scenesIn (folder)
{
   return fs .readdirSync (folder, { recursive: true })
      .filter (file => /\.x3d$/i .test (file))
      .sort ()
      .map (file => path .join (folder, file));
}

test ("the corpus's scenes get no errors but the true findings", { skip: !fs .existsSync (corpus) && `no corpus at ${corpus}` }, async () =>
{
   const definitions = definitionsFrom (await loadXite ());
   const scenes      = scenesIn (corpus);
   const errors      = [];

   assert .ok (scenes .length > 50, `only ${scenes .length} scenes in ${corpus}`);

   for (const scene of scenes)
   {
      const problems = checkScene (fs .readFileSync (scene, "utf8"), path .relative (corpus, scene), definitions);

      errors .push (...problems .filter (problem => problem .severity === "error") .map (problemLine));
   }

   assert .deepEqual (errors, trueFindings);
});
