// Every check of a scene file, its findings in the order of the file.

import { readElements } from "./scene_elements.js";
import { SceneModel } from "./scene_model.js";
import { checkDefUse } from "./def_use.js";
import { checkRoutes } from "./routes.js";
import { checkIndices } from "./indices.js";
import { checkInterpolators } from "./interpolators.js";
import { checkUrls } from "./urls.js";
import { checkStructure } from "./structure.js";

const checks = [checkDefUse, checkRoutes, checkIndices, checkInterpolators, checkUrls, checkStructure];

// The problems of the XML scene `text` of `file`; none for a text that is
// not well-formed XML, whose fault the player tells on its own.
export function checkScene (text, file, definitions)
{
   const root = readElements (text, file);

   if (!root || root .name !== "X3D")
      return [];

   const model = new SceneModel (root, definitions);

   return checks
      .flatMap (check => check (model))
      .sort ((a, b) => a .line - b .line || a .column - b .column);
}
