// Addresses in url fields: relative to the scene and written as the
// encoding wants them. An absolute file: or drive-letter path names one
// machine's disk, and the player refuses it; a backslash is no separator
// in a url; an MFString's strings stand in double quotes.

import { error, warning } from "./problem.js";
import { stringsOf } from "./values.js";
import { nodeLabel } from "./scene_model.js";

// A url that holds its content (a script's source, a data: url) may hold
// backslashes of its own.
const inlineSource = /^\s*(?:data|ecmascript|javascript|vrmlscript):/i;

const isUrlField = field => field .type === "MFString" && /url$/i .test (field .name);

export function checkUrls (model)
{
   const problems = [];

   for (const element of model .nodes ())
   {
      const fields = model .fieldsOf (element);

      if (!fields)
         continue;

      for (const attribute of element .attributes)
      {
         const field = fields .get (attribute .name);

         if (!field || !isUrlField (field))
            continue;

         const { strings, quoted } = stringsOf (attribute .value);
         const where = `${nodeLabel (element)} ${attribute .name}`;

         if (!quoted && strings .length)
            problems .push (warning (element, attribute, `${where} is not a list of quoted strings: write ${attribute .name}='"${strings [0]}"'.`));

         for (const url of strings)
         {
            if (/^file:/i .test (url) || /^[A-Za-z]:[\\/]/ .test (url))
               problems .push (error (element, attribute, `${where} "${url}" is an absolute path on one machine; give it relative to the scene.`));
            else if (url .includes ("\\") && !inlineSource .test (url))
               problems .push (warning (element, attribute, `${where} "${url}" holds a backslash; a url separates its folders with '/'.`));
         }
      }
   }

   return problems;
}
