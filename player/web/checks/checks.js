// Every check of a scene file, its findings in the order of the file.

import { readElements } from "./scene_elements.js";
import { classicHeader, readClassicElements } from "./classic_elements.js";
import { SceneModel } from "./scene_model.js";
import { checkDefUse } from "./def_use.js";
import { checkRoutes } from "./routes.js";
import { checkIndices } from "./indices.js";
import { checkInterpolators } from "./interpolators.js";
import { checkUrls } from "./urls.js";
import { checkStructure } from "./structure.js";

const checks = [checkDefUse, checkRoutes, checkIndices, checkInterpolators, checkUrls, checkStructure];

export function checkModel (model)
{
   return checks
      .flatMap (check => check (model))
      .sort ((a, b) => a .line - b .line || a .column - b .column);
}

// The elements of a scene in the XML or the classic encoding; null for a
// text that is neither, or not well-formed, whose fault the player tells
// on its own.
export function readSceneElements (text, file, definitions)
{
   const root = classicHeader (text) ? readClassicElements (text, file, definitions) : readElements (text, file);

   return root ?.name === "X3D" ? root : null;
}

export function checkScene (text, file, definitions)
{
   const root = readSceneElements (text, file, definitions);

   return root ? checkModel (new SceneModel (root, definitions)) : [];
}
