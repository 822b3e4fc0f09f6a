// The checks as the page runs them after each load: the node definitions
// read from the X_ITE the page has (again once it has loaded more of its
// components), the files read through the player's own addresses.

import { definitionsFrom } from "./definitions.js";
import { checkWorld } from "./world_checks.js";
import { readSceneElements } from "./checks.js";
import { SceneModel } from "./scene_model.js";
import { readSceneText } from "./scene_text.js";

export class PageChecks
{
   #X3D;
   #definitions = null;
   #typeCount   = 0;

   constructor (X3D)
   {
      this .#X3D = X3D;
   }

   definitions ()
   {
      const typeCount = this .#X3D .ConcreteNodes .length;

      if (!this .#definitions || typeCount !== this .#typeCount)
      {
         this .#definitions = definitionsFrom (this .#X3D);
         this .#typeCount   = typeCount;
      }

      return this .#definitions;
   }

   // The problems of the world at `worldURL` and the files it brings in,
   // each with the address of its file.
   check (worldURL, fetchFile = fetch)
   {
      return checkWorld (worldURL, this .definitions (), url => readSceneText (url, fetchFile));
   }

   // The file at `url` read as the checks read it, its elements at their
   // places; null when it cannot be read as a scene.
   async model (url, fetchFile = fetch)
   {
      const text = await readSceneText (url, fetchFile);
      const root = text === null ? null : readSceneElements (text, url, this .definitions ());

      return root ? new SceneModel (root, this .definitions ()) : null;
   }
}
