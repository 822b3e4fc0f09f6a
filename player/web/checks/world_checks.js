// The checks of a loaded world: its file and every file it brings in as
// the player loads them, Inlines and external prototypes, each once. Of
// a url field's addresses the first that can be read is the one checked,
// as X_ITE takes the first that loads. Only files beside the world are
// read, through the player's own addresses: a web address, a data: url or
// an absolute path is never fetched here.

import { valueOf } from "./scene_elements.js";
import { SceneModel } from "./scene_model.js";
import { stringsOf } from "./values.js";
import { checkModel, readSceneElements } from "./checks.js";

// Deeper chains are refused by the page before they load.
const maxFiles = 256;

// A larger file is left unchecked: the checks would hold up its load for
// longer than they are worth.
const maxCheckedLength = 64 * 1024 * 1024;

const broughtIn = { Inline: "url", ExternProtoDeclare: "url" };

// The addresses each element that brings in a file gives, resolved
// against the file it stands in, in order.
const hasScheme = written => /^[a-z][a-z0-9+.-]*:/i .test (written);

function addressesIn (model, fileURL)
{
   const base  = new URL (fileURL);
   const lists = [];

   for (const element of model .elements)
   {
      const field = broughtIn [element .name];
      const value = field && valueOf (element, field);

      if (value === undefined)
         continue;

      const addresses = [];

      for (const written of stringsOf (value) .strings)
      {
         try
         {
            const address = new URL (written, fileURL);

            address .hash = "";

            if (!hasScheme (written) && address .protocol === base .protocol && address .host === base .host)
               addresses .push (address .href);
         }
         catch
         {
            // Not an address: the url check tells it.
         }
      }

      lists .push (addresses);
   }

   return lists;
}

// `readText (url)` gives a file's text or null; the problems come with
// the address of the file each is in.
export async function checkWorld (worldURL, definitions, readText)
{
   const problems = [];
   const seen     = new Set ();
   const waiting  = [[worldURL]];

   while (waiting .length && seen .size < maxFiles)
   {
      for (const url of waiting .shift ())
      {
         if (seen .has (url))
            break;

         const text = await readText (url);

         if (text === null)
            continue;

         seen .add (url);

         const root = text .length <= maxCheckedLength ? readSceneElements (text, url, definitions) : null;

         if (root)
         {
            const model = new SceneModel (root, definitions);

            problems .push (...checkModel (model));
            waiting .push (...addressesIn (model, url));
         }

         break;
      }
   }

   return problems;
}
