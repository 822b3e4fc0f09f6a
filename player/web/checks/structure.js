// The scene's structure: each node goes into a field its parent has for
// nodes, and each node's component is in the declared profile or named
// by a component statement.

import { attributeOf, valueOf } from "./scene_elements.js";
import { error, warning } from "./problem.js";
import { fieldNamed, nodeLabel } from "./scene_model.js";

function checkContainerFields (model, problems)
{
   for (const element of model .nodes ())
   {
      const place = model .placeOf (element);

      // A USE's type is told by the DEF/USE check.
      if (!place || (model .used (element) && !attributeOf (element, "containerField")))
         continue;

      const fields = model .fieldsOf (place .parent);

      if (!fields || place .field === undefined)
         continue;

      const field = fieldNamed (model, place .parent, fields, place .field);

      if (field && (field .type === "SFNode" || field .type === "MFNode"))
         continue;

      const attribute = attributeOf (element, "containerField");
      const how       = attribute ? "by its containerField" : "by default";

      problems .push (error (element, attribute, `${nodeLabel (element)} goes into field '${place .field}' ${how}, and ${nodeLabel (place .parent)} has no such field for nodes.`));
   }
}

function checkProfile (model, problems)
{
   const profile = valueOf (model .root, "profile");
   const offered = model .definitions .profiles .get (profile);

   if (!offered || profile === "Full")
      return;

   const levels = new Map (offered .map (({ name, level }) => [name, level]));

   for (const element of model .elements .filter (element => element .name === "component"))
   {
      const name = valueOf (element, "name");

      levels .set (name, Math .max (levels .get (name) ?? 0, Number (valueOf (element, "level")) || 0));
   }

   const told = new Set ();

   for (const element of model .nodes ())
   {
      const type = model .definitions .nodes .get (element .name);

      if (!type || told .has (type .typeName) || (levels .get (type .component .name) ?? 0) >= type .component .level)
         continue;

      told .add (type .typeName);
      problems .push (warning (element, undefined,
         `${type .typeName} is outside profile '${profile}', and no component statement names ${type .component .name} at level ${type .component .level}.`));
   }
}

export function checkStructure (model)
{
   const problems = [];

   checkContainerFields (model, problems);
   checkProfile (model, problems);

   return problems;
}
