// Fields and their values, and the updates that hold changes to them.

import { afterDrawn, atMost } from "./frames.js";

// Between beginUpdate and endUpdate the caller's changes are held, to reach
// the scene together at the end. The scene runs on meanwhile. Updates
// nest: the outermost end delivers.
export function createUpdateQueue ()
{
   let open = 0;
   let held = [];

   return {
      begin () { ++ open; },
      end ()
      {
         if (open === 0)
            throw new Error("no update is open");

         if (-- open > 0)
            return;

         const changes = held;

         held = [];

         // In one go: the scene's next event cascade sees them all.
         for (const apply of changes)
         {
            try { apply(); } catch { /* its node went with a replaced scene; the others still apply */ }
         }
      },
      // A change is checked when the caller makes it; only its effect waits.
      change (apply)
      {
         if (open > 0)
            held.push(apply);
         else
            apply();
      },
      // A load begins with the updates the component has open; the changes
      // held were for a scene that is gone.
      restart (count)
      {
         open = count;
         held = [];
      },
      // An event reaches the scene's scripts in the browser's next frame.
      // The answer waits for it, so what a script tells in return (the
      // avatar it saved) arrives before the caller goes on and perhaps
      // ends the page; a hidden page draws no frames, so the wait is
      // bounded. Held changes reach no script yet.
      async eventsProcessed ()
      {
         if (open === 0)
            await atMost(200, afterDrawn());
      },
   };
}

// The field calls on nodes the handles hold, their changes through `queue`.
export function createFields (page, handles, queue)
{
   const { take, keepFrom } = handles;

   const accessTypes = () => ({
      [page.X3D.X3DConstants.initializeOnly]: "initializeOnly",
      [page.X3D.X3DConstants.inputOnly]: "inputOnly",
      [page.X3D.X3DConstants.outputOnly]: "outputOnly",
      [page.X3D.X3DConstants.inputOutput]: "inputOutput",
   });

   function fieldOf (nodeId, name)
   {
      const node = take(nodeId);
      const field = node.getField(name);

      return { node, field };
   }

   const describe = field => [field.getName(), field.getTypeName(), accessTypes() [field.getAccessType()]].join("\t");

   // The browser's time of each field's last event, for fields asked for.
   const eventTimes = new WeakMap();

   function followEvents (field)
   {
      if (eventTimes.has(field))
         return;

      eventTimes.set(field, 0);
      field.addFieldCallback("pelorin-time", () => eventTimes.set(field, page.browser.currentTime));
   }

   function valueText (field)
   {
      if (field.getAccessType() === page.X3D.X3DConstants.inputOnly)
         throw new Error(`${field.getName()} is an input only`);

      return field.toXMLString();
   }

   function takesEvents (field)
   {
      const access = field.getAccessType();

      if (access === page.X3D.X3DConstants.outputOnly || access === page.X3D.X3DConstants.initializeOnly)
         throw new Error(`${field.getName()} takes no events`);

      return field;
   }

   function change (apply)
   {
      queue.change(apply);
      return "";
   }

   function field (id, name)
   {
      const { field } = fieldOf(id, name);

      followEvents(field);
      return describe(field);
   }

   return {
      fieldCount: id => String(take(id).getFieldDefinitions().length),
      field,
      fieldAt (id, index)
      {
         const definition = take(id).getFieldDefinitions()[Number(index)];

         if (!definition)
            throw new Error(`no field at ${index}`);

         return field(id, definition.name);
      },
      value: (id, name) => valueText(fieldOf(id, name).field),
      setValue (id, name, text)
      {
         const { node, field } = fieldOf(id, name);
         const value = takesEvents(field).create();

         value.fromXMLString(text, page.browser.currentScene);
         return change(() => { node[name] = value; });
      },
      eventTime: (id, name) => String(eventTimes.get(fieldOf(id, name).field) ?? 0),
      nodeValue (id, name)
      {
         const { node, field } = fieldOf(id, name);

         valueText(field);
         const value = node[name];

         return value ? keepFrom(id, value) : "";
      },
      setNodeValue (id, name, valueId)
      {
         const { node, field } = fieldOf(id, name);
         const value = valueId ? take(valueId) : null;

         takesEvents(field);
         return change(() => { node[name] = value; });
      },
      boolValue (id, name)
      {
         const { node, field } = fieldOf(id, name);

         valueText(field);
         return node[name] ? "1" : "0";
      },
      async setBoolValue (id, name, value)
      {
         const { node, field } = fieldOf(id, name);
         const on = value === "1";

         takesEvents(field);
         change(() => { node[name] = on; });
         await queue.eventsProcessed();
         return "";
      },
   };
}
