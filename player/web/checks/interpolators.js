// Interpolators: as many keyValue values as keys (times the values per
// key of an interpolator whose value is a list), and keys that never go
// back.

import { attributeOf } from "./scene_elements.js";
import { error } from "./problem.js";
import { componentsOf, counted, numbersOf, wordCount } from "./values.js";
import { nodeLabel } from "./scene_model.js";

// How many values of `type` a keyValue attribute holds.
const countOf = (text, type) => Math .floor (wordCount (text) / componentsOf (type));

export function checkInterpolators (model)
{
   const problems = [];

   for (const element of model .nodes ())
   {
      const fields = model .typeOf (element) ?.fields;
      const keyValueField = fields ?.get ("keyValue");

      if (!fields ?.has ("key") || !keyValueField || model .used (element))
         continue;

      const keyAttr      = attributeOf (element, "key");
      const keyValueAttr = attributeOf (element, "keyValue");
      const keys         = keyAttr && numbersOf (keyAttr .value);

      if (!keys)
         continue;

      const back = keys .findIndex ((key, i) => i > 0 && key < keys [i - 1]);

      if (back !== -1)
         problems .push (error (element, keyAttr, `${nodeLabel (element)}: key ${keys [back]} comes after ${keys [back - 1]}; keys must not decrease.`));

      const values = keyValueAttr && countOf (keyValueAttr .value, keyValueField .type);

      if (values === undefined || !keys .length)
         continue;

      // An interpolator whose value is a list takes a list's worth per key.
      const listValued = fields .get ("value_changed") ?.type ?.startsWith ("MF");
      const fitting    = listValued ? values % keys .length === 0 && values > 0 : values === keys .length;

      if (fitting)
         continue;

      const wanted = listValued ? `a multiple of its ${keys .length} keys` : `one for each of its ${keys .length} keys`;

      problems .push (error (element, keyValueAttr, `${nodeLabel (element)}: keyValue holds ${counted (values, "value", "values")}, not ${wanted}.`));
   }

   return problems;
}
