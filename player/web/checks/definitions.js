// What the checks know of node types, read from X_ITE itself: every node
// type it has loaded (a component's types come once it is loaded), with
// its fields' names, types and access types, its default containerField,
// its component and the abstract types it derives from; and the
// components each profile holds.

const accessNames = ["initializeOnly", "inputOnly", "outputOnly", "inputOutput"];

function accessName (X3DConstants, accessType)
{
   return accessNames .find (name => X3DConstants [name] === accessType) ?? "";
}

// The abstract types a node class derives from, nearest first.
function basesOf (type)
{
   const bases = [];

   for (let prototype = Object .getPrototypeOf (type .prototype); prototype; prototype = Object .getPrototypeOf (prototype))
   {
      const typeName = Object .hasOwn (prototype .constructor, "typeName") ? prototype .constructor .typeName : undefined;

      if (typeof typeName === "string")
         bases .push (typeName);
   }

   return bases;
}

// The field a node of `type` goes into by default in a scene of
// `version`: X_ITE's own answer, which differs for some types by version.
function containerFieldOf (type)
{
   const instance = Object .create (type .prototype);

   return version =>
   {
      try
      {
         return instance .getContainerField (version) ?? type .containerField;
      }
      catch
      {
         return type .containerField;
      }
   };
}

// Anything asked of it answers with another such object: enough of an
// execution context for a node's constructor, which is all that names a
// node's legacy fields.
const anything = () => new Proxy (function () { },
{
   get: (target, key) => key === Symbol .toPrimitive ? () => "" : anything (),
   apply: () => anything (),
   construct: () => anything (),
});

// The name X_ITE gives the field a node of `type` knows as `name` in a
// scene of `version` (an older name of a field, such as a LoadSensor's
// watchList); undefined when it knows none. Only a node made for that
// version knows, and not every type can be made outside a browser.
function legacyNamesOf (type)
{
   const nodes = new Map ();

   const nodeFor = version =>
   {
      if (!nodes .has (version))
      {
         const context = new Proxy ({ }, { get: (target, key) => key === "getSpecificationVersion" ? () => version : anything () });

         try { nodes .set (version, new type (context)); } catch { nodes .set (version, null); }
      }

      return nodes .get (version);
   };

   return (name, version) =>
   {
      try { return nodeFor (version) ?.getField (name) .getName (); } catch { return undefined; }
   };
}

export function definitionsFrom (X3D)
{
   const { X3DConstants } = X3D;
   const nodes = new Map ();

   for (const type of X3D .ConcreteNodes)
   {
      const fields = new Map ();

      for (const definition of type .fieldDefinitions)
      {
         fields .set (definition .name, {
            name: definition .name,
            type: X3DConstants [definition .dataType],
            access: accessName (X3DConstants, definition .accessType),
            value: definition .value,
         });
      }

      nodes .set (type .typeName, {
         typeName: type .typeName,
         containerField: containerFieldOf (type),
         fieldName: legacyNamesOf (type),
         component: { name: type .componentInfo .name, level: type .componentInfo .level },
         bases: basesOf (type),
         fields,
      });
   }

   const profiles = new Map ();

   for (const profile of X3D .SupportedProfiles)
      profiles .set (profile .name, Array .from (profile .components, ({ name, level }) => ({ name, level })));

   return { nodes, profiles };
}
