// The checks as the page runs them after each load: the node definitions
// read from the X_ITE the page has (again once it has loaded more of its
// components), the files read through the player's own addresses.

import { definitionsFrom } from "./definitions.js";
import { checkWorld } from "./world_checks.js";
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
}
