// ROUTEs: each end names a node of its name space and a field that node
// has, events leave from an output and arrive at an input, and both ends
// carry the same type.

import { attributeOf, valueOf } from "./scene_elements.js";
import { error } from "./problem.js";
import { fieldNamed, nodeLabel } from "./scene_model.js";

const ends = [
   { node: "fromNode", field: "fromField", access: ["outputOnly", "inputOutput"], role: "send" },
   { node: "toNode",   field: "toField",   access: ["inputOnly",  "inputOutput"], role: "receive" },
];

export function checkRoutes (model)
{
   const problems = [];

   for (const route of model .elements .filter (element => element .name === "ROUTE"))
   {
      const found = [];

      for (const end of ends)
      {
         const name      = valueOf (route, end .node) ?? "";
         const fieldName = valueOf (route, end .field) ?? "";
         const node      = route .namespace ?.names .get (name);

         if (!node)
         {
            problems .push (error (route, attributeOf (route, end .node) ?? route, `ROUTE ${end .node} '${name}' names no node.`));
            continue;
         }

         // An imported node's fields are those of another file.
         const fields = node .name === "IMPORT" ? undefined : model .fieldsOf (node);

         if (!fields)
            continue;

         const field = fieldNamed (model, node, fields, fieldName);
         const place = attributeOf (route, end .field) ?? route;

         if (!field)
         {
            problems .push (error (route, place, `ROUTE ${end .field}: ${nodeLabel (node)} has no field '${fieldName}'.`));
            continue;
         }

         if (field .access && !end .access .includes (field .access))
         {
            problems .push (error (route, place, `ROUTE ${end .field}: field '${fieldName}' of ${nodeLabel (node)} is ${field .access} and cannot ${end .role} events.`));
            continue;
         }

         found .push (field);
      }

      if (found .length === 2 && found [0] .type && found [1] .type && found [0] .type !== found [1] .type)
      {
         problems .push (error (route, attributeOf (route, "toField") ?? route,
            `ROUTE from ${found [0] .type} field '${valueOf (route, "fromField")}' to ${found [1] .type} field '${valueOf (route, "toField")}': the types differ.`));
      }
   }

   return problems;
}
