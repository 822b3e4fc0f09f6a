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

export function checkModel (model)
{
   return checks
      .flatMap (check => check (model))
      .sort ((a, b) => a .line - b .line || a .column - b .column);
}

// The problems of the XML scene `text` of `file`; none for a text that is
// not well-formed XML, whose fault the player tells on its own, nor for a
// scene in another encoding.
export function checkScene (text, file, definitions)
{
   const root = readElements (text, file);

   return root ?.name === "X3D" ? checkModel (new SceneModel (root, definitions)) : [];
}
