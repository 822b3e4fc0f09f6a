// X_ITE's XML parser passes over an attribute that names no field of its
// node, or whose value it cannot read, without a word. The author is told
// which, by node and field, so the component can find the place.

import { reason } from "./reason.js";

// Attributes of an element that are no field of its node.
const notFields = new Set(["DEF", "USE", "containerField", "class", "id", "style"]);

// Reads `attribute` into its field of `node` through the parser's steps
// (xite_hooks.js), warning through `post` where it does not.
export function readAttribute (post, attribute, node, parser)
{
   const name  = attribute.name;
   const named = node.getName() ? ` '${node.getName()}'` : "";
   let field;

   try
   {
      field = parser.fieldNamed(name);
   }
   catch
   {
      if (!notFields.has(name) && !name.includes(":") && !name.startsWith("xmlns"))
         post("warning", `${node.getTypeName()}${named} has no field '${name}'.`);

      return;
   }

   try
   {
      if (field.isInitializable() && !parser.read(field, attribute.value))
         post("warning", `${node.getTypeName()}${named}: field '${name}' (${field.getTypeName()}) does not take "${attribute.value}".`);
   }
   catch (error)
   {
      post("warning", `${node.getTypeName()}${named}: field '${name}': ${reason(error)}`);
   }
}
