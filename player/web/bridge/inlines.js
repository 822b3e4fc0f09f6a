// A scene that inlines itself, directly or through other files, would grow
// until the memory is gone, and so would a chain of ever new files. Such an
// Inline is not followed, and the author is told which.

import { fileOf } from "./file_url.js";

const maxInlineDepth = 32;

// The files of the scenes an X_ITE node lies in, innermost first.
function scenesAround (node)
{
   const files = [];

   for (let context = node.getExecutionContext(); context && files.length <= maxInlineDepth;)
   {
      const file = fileOf(context.getWorldURL());

      if (files.at(-1) !== file)
         files.push(file);

      const outer = context.getExecutionContext();

      if (!outer || outer === context)
         break;

      context = outer;
   }

   return files;
}

// Why the Inline `node`, naming `urls`, is not loaded; empty when it is.
export function inlineRefusal (node, urls)
{
   const around = scenesAround(node);

   if (around.length >= maxInlineDepth)
      return `An Inline nested deeper than ${maxInlineDepth} scenes was not loaded.`;

   const base = node.getExecutionContext().getBaseURL();

   for (const url of urls)
   {
      let file;

      try { file = fileOf(new URL(url, base).href); } catch { continue; }

      if (around.includes(file))
         return `The Inline of "${url}" inside itself was not loaded.`;
   }

   return "";
}
