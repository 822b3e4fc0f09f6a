// DEF and USE: a name defined twice in one name space, a USE of a name not
// defined before it, and a USE whose node does not fit where it stands.

import { attributeOf, valueOf } from "./scene_elements.js";
import { error, warning } from "./problem.js";
import { fieldNamed, nodeLabel } from "./scene_model.js";

// The abstract type every node going into `field` by default derives
// from, as far as the player's node types say; undefined when they share
// nothing narrower than any node.
function findAcceptedBase (definitions, field, version)
{
   const types = [...definitions .nodes .values ()] .filter (type => type .containerField (version) === field);

   if (types .length < 2)
      return undefined;

   let common = types [0] .bases;

   for (const type of types)
      common = common .filter (base => type .bases .includes (base));

   return common .find (base => base !== "X3DNode" && base !== "X3DBaseNode" && base !== "X3DChildObject");
}

const acceptedBases = new WeakMap ();

function acceptedBase (definitions, field, version)
{
   if (!acceptedBases .has (definitions))
      acceptedBases .set (definitions, new Map ());

   const known = acceptedBases .get (definitions);
   const key   = `${version} ${field}`;

   if (!known .has (key))
      known .set (key, findAcceptedBase (definitions, field, version));

   return known .get (key);
}

// Whether a node of `type` may go into `field` of the node of `parent`.
function fits (model, type, parent, field)
{
   const parentType  = model .typeOf (parent);
   const parentField = parentType && fieldNamed (model, parent, parentType .fields, field);

   // What a prototype's or a Script's own field takes is the author's to
   // say; a field the parent lacks is told by the structure check.
   if (!parentField || (parentField .type !== "SFNode" && parentField .type !== "MFNode"))
      return true;

   if (type .containerField (model .version) === field)
      return true;

   const base = acceptedBase (model .definitions, field, model .version);

   return !base || type .bases .includes (base);
}

export function checkDefUse (model)
{
   const problems = [];

   for (const element of model .elements)
   {
      const defined = model .definedName (element);

      if (defined)
      {
         const first = element .namespace .names .get (defined);

         if (first !== element)
         {
            const attribute = attributeOf (element, element .name === "IMPORT" ? "AS" : "DEF") ?? attributeOf (element, "importedDEF");

            problems .push (error (element, attribute, `DEF name '${defined}' is defined twice; first at line ${first .line}.`));
         }
      }

      const name = valueOf (element, "USE");

      if (!name || !model .isNode (element))
         continue;

      const attribute = attributeOf (element, "USE");
      const used      = model .used (element);

      if (!used || used .order > element .order)
      {
         problems .push (error (element, attribute, `USE '${name}' names no node defined before it.`));
         continue;
      }

      if (used .name === "IMPORT" || used .name === "ProtoInstance" || element .name === "ProtoInstance")
         continue;

      const type  = model .typeOf (element);
      const place = model .placeOf (element);

      if (type && place && !fits (model, type, place .parent, place .field))
      {
         problems .push (error (element, attribute, `USE '${name}' is a ${used .name}, which does not fit field '${place .field}' of ${nodeLabel (place .parent)}.`));
      }
      else if (used .name !== element .name)
      {
         problems .push (warning (element, attribute, `USE '${name}' is a ${used .name}, written as a ${element .name}.`));
      }
   }

   return problems;
}
