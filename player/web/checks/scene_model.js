// A scene's elements read as X3D: which are nodes and of which type, the
// DEF names each name space holds, the field of its parent each node goes
// into, and the fields each node has, from the player's definitions and
// from the scene's own declarations (a Script's fields, a prototype's
// interface).

import { valueOf } from "./scene_elements.js";

// Elements that hold a name space of their own: a prototype's body cannot
// see the DEF names of the scene around it.
const namespaceElements = new Set (["Scene", "ProtoDeclare"]);

// The fields an element declares with <field> children.
function declaredFields (element)
{
   const fields = new Map ();

   for (const child of element .children)
   {
      if (child .name !== "field")
         continue;

      const name = valueOf (child, "name");

      if (name)
         fields .set (name, { name, type: valueOf (child, "type") ?? "", access: valueOf (child, "accessType") ?? "" });
   }

   return fields;
}

export class SceneModel
{
   constructor (root, definitions)
   {
      this .root        = root;
      this .definitions = definitions;
      this .version     = parseFloat (valueOf (root, "version") ?? "") || 4;
      this .elements    = [];
      this .prototypes  = new Map ();
      this .namespaces  = new Map ();

      const walk = (element, namespace) =>
      {
         if (namespaceElements .has (element .name))
         {
            namespace = { element, names: new Map (), elements: [] };
            this .namespaces .set (element, namespace);
         }

         element .namespace = namespace;
         element .order     = this .elements .length;
         this .elements .push (element);
         namespace ?.elements .push (element);

         if (element .name === "ProtoDeclare" || element .name === "ExternProtoDeclare")
            this .declarePrototype (element);

         for (const child of element .children)
            walk (child, namespace);
      };

      walk (root, null);

      for (const { names, elements } of this .namespaces .values ())
      {
         for (const element of elements)
         {
            const name = this .definedName (element);

            if (name && !names .has (name))
               names .set (name, element);
         }
      }
   }

   declarePrototype (element)
   {
      const name = valueOf (element, "name");

      if (!name || this .prototypes .has (name))
         return;

      const interfaceElement = element .name === "ExternProtoDeclare"
         ? element
         : element .children .find (child => child .name === "ProtoInterface");

      this .prototypes .set (name, interfaceElement ? declaredFields (interfaceElement) : new Map ());
   }

   // The name an element gives its node: a DEF, or an IMPORT's AS.
   definedName (element)
   {
      if (element .name === "IMPORT")
         return valueOf (element, "AS") || valueOf (element, "importedDEF");

      return this .isNode (element) ? valueOf (element, "DEF") : undefined;
   }

   // A "USE" element is a classic scene's USE of a name it never defines.
   isNode (element)
   {
      return element .namespace !== null && element .name !== "Scene" &&
         (element .name === "ProtoInstance" || element .name === "USE" || this .definitions .nodes .has (element .name));
   }

   // The nodes of the scene and its prototypes' bodies, in file order.
   nodes ()
   {
      return this .elements .filter (element => this .isNode (element));
   }

   // The element a USE stands for, or undefined.
   used (element)
   {
      const name = valueOf (element, "USE");

      return name ? element .namespace ?.names .get (name) : undefined;
   }

   // The element that says what the node of `element` is: the DEF a USE
   // stands for, else itself.
   original (element)
   {
      const used = this .used (element);

      return used && this .isNode (used) ? used : element;
   }

   // The player's definition of a node's type; undefined for a prototype's
   // instance and a name the player does not know.
   typeOf (element)
   {
      return this .definitions .nodes .get (this .original (element) .name);
   }

   // Every field a node has, by name; undefined when they are not known
   // (an instance of a prototype declared elsewhere).
   fieldsOf (element)
   {
      const original = this .original (element);

      if (original .name === "ProtoInstance")
         return this .prototypes .get (valueOf (original, "name"));

      const type = this .definitions .nodes .get (original .name);

      if (!type)
         return undefined;

      const declared = declaredFields (original);

      return declared .size ? new Map ([...type .fields, ...declared]) : type .fields;
   }

   // The field of its parent that a node goes into, as written or by
   // default; the type named by a USE's element counts, as the author
   // wrote it.
   containerFieldOf (element)
   {
      const written = valueOf (element, "containerField");

      if (written)
         return written;

      const type = this .definitions .nodes .get (element .name) ?? this .typeOf (element);

      return type ?.containerField (this .version);
   }

   // The node a node element stands in and the field it goes into there:
   // { parent, field } or undefined at the top of a scene, a prototype's
   // body or where a field's default value is declared.
   placeOf (element)
   {
      const parent = element .parent;

      if (!parent)
         return undefined;

      if (parent .name === "fieldValue")
         return this .isNode (parent .parent) ? { parent: parent .parent, field: valueOf (parent, "name") } : undefined;

      if (parent .name === "field")
         return this .isNode (parent .parent) ? { parent: parent .parent, field: valueOf (parent, "name") } : undefined;

      return this .isNode (parent) ? { parent, field: this .containerFieldOf (element) } : undefined;
   }

   // The child nodes going into `field` of the node of `element`.
   childrenIn (element, field)
   {
      return element .children .filter (child => this .isNode (child) && this .placeOf (child) ?.field === field);
   }
}

// The field `name` of a node's fields: an inputOutput field also by its
// set_ and _changed names, and a field by an older name the player still
// takes in a scene of this version.
export function fieldNamed (model, element, fields, name)
{
   const field = fields .get (name);

   if (field)
      return field;

   const inputOutput = candidate => candidate ?.access === "inputOutput" ? candidate : undefined;

   if (name .startsWith ("set_") && inputOutput (fields .get (name .slice (4))))
      return fields .get (name .slice (4));

   if (name .endsWith ("_changed") && inputOutput (fields .get (name .slice (0, -8))))
      return fields .get (name .slice (0, -8));

   const legacy = model .typeOf (element) ?.fieldName (name, model .version);

   return legacy ? fields .get (legacy) : undefined;
}

export const typeLabel = element => element .name === "ProtoInstance" ? valueOf (element, "name") ?? "ProtoInstance" : element .name;

// How the author names a node: its type and its DEF name.
export function nodeLabel (element)
{
   const name = valueOf (element, "DEF");

   return name ? `${typeLabel (element)} '${name}'` : typeLabel (element);
}
