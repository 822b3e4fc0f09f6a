// Indices into a geometry's coordinates, colours, normals and texture
// coordinates: each must name one that is there, and values given per
// vertex must be at least as many as the vertices that use them.

import { attributeOf } from "./scene_elements.js";
import { error } from "./problem.js";
import { componentsOf, counted, integersOf, wordCount } from "./values.js";
import { nodeLabel } from "./scene_model.js";

const properties = [
   { field: "color",    index: "colorIndex",    perVertex: "colorPerVertex",  values: ["color", "colors"] },
   { field: "normal",   index: "normalIndex",   perVertex: "normalPerVertex", values: ["normal", "normals"] },
   { field: "texCoord", index: "texCoordIndex", perVertex: undefined,         values: ["texture coordinate", "texture coordinates"] },
];

const listTypes = /^MF(?:Vec[234][fd]|Color|ColorRGBA)$/;

// The values of the node going into `field` of `element`, as written:
// { count, node } or undefined when none are written there (a route or
// a script may give them).
function valuesIn (model, element, field)
{
   const child = model .childrenIn (element, field) [0];

   if (!child)
      return undefined;

   const node = model .original (child);
   const type = model .typeOf (child);

   for (const definition of type ?.fields .values () ?? [])
   {
      const attribute = listTypes .test (definition .type) ? attributeOf (node, definition .name) : undefined;

      if (attribute)
         return { count: Math .floor (wordCount (attribute .value) / componentsOf (definition .type)), node: child };
   }

   return undefined;
}

function flag (model, element, name)
{
   const written = attributeOf (element, name) ?.value .trim ();

   if (written === "true" || written === "false")
      return written === "true";

   return model .typeOf (element) ?.fields .get (name) ?.value !== false;
}

const faceCount = indices => indices .reduce ((count, index, i) => count + (index !== -1 && (i + 1 === indices .length || indices [i + 1] === -1) ? 1 : 0), 0);

export function checkIndices (model)
{
   const problems = [];

   // The first index of `attribute` that names no value of `values`.
   const checkRange = (element, attribute, indices, values, what) =>
   {
      const wrong = indices .find (index => index < -1 || index >= values .count);

      if (wrong === undefined)
         return;

      const place = wrong < -1
         ? `${attribute .name} holds ${wrong}, which names no value`
         : `${attribute .name} ${wrong} is past the end of the ${counted (values .count, ...what)}`;

      problems .push (error (element, attribute, `${nodeLabel (element)}: ${place} of its ${nodeLabel (model .original (values .node))}.`));
   };

   for (const element of model .nodes ())
   {
      const fields = model .typeOf (element) ?.fields;

      if (!fields ?.has ("coord") || model .used (element))
         continue;

      const points    = valuesIn (model, element, "coord");
      const indexName = ["coordIndex", "index"] .find (name => fields .get (name) ?.type === "MFInt32");
      const indexAttr = indexName && attributeOf (element, indexName);
      const indices   = indexAttr ? integersOf (indexAttr .value) : undefined;

      if (indexName && !indices)
         continue;

      if (points && indices)
         checkRange (element, indexAttr, indices, points, ["point", "points"]);

      for (const property of properties)
      {
         const values = fields .has (property .field) && valuesIn (model, element, property .field);

         if (!values)
            continue;

         const ownAttr = fields .has (property .index) ? attributeOf (element, property .index) : undefined;
         const own     = ownAttr && integersOf (ownAttr .value);

         if (own ?.length)
         {
            checkRange (element, ownAttr, own, values, property .values);
            continue;
         }

         const perVertex = !property .perVertex || !fields .has (property .perVertex) || flag (model, element, property .perVertex);
         const needed    = perVertex
            ? (indices ? indices .reduce ((most, index) => Math .max (most, index), -1) + 1 : points ?.count)
            : (indexName === "coordIndex" ? faceCount (indices) : undefined);

         if (needed === undefined || needed <= values .count)
            continue;

         const uses = perVertex ? (indices ? `its ${indexName} uses ${counted (needed, "vertex", "vertices")}` : `it has ${counted (needed, "point", "points")}`) : `it has ${counted (needed, "face", "faces")}`;

         problems .push (error (values .node, undefined, `${nodeLabel (model .original (values .node))} has ${counted (values .count, ...property .values)}, too few for ${nodeLabel (element)}: ${uses}.`));
      }
   }

   return problems;
}
