// Objects handed out to the component, by number, each with the scene it
// belongs to. The component releases a handle when it lets go of its
// object; a scene that goes takes its handles with it.

export function createHandles ()
{
   const handles = new Map();
   let nextHandle = 1;

   // Scenes that have been running: once another runs, they are gone for
   // good. A scene made from text and not run yet keeps its handles.
   const ran = new WeakSet();

   function keep (object, scene)
   {
      if (object === null || object === undefined)
         throw new Error("no such object");

      const id = String(nextHandle++);

      handles.set(id, { object, scene });
      return id;
   }

   function kept (id)
   {
      const entry = handles.get(id);

      if (entry === undefined)
         throw new Error("the object belongs to a scene that is gone");

      return entry;
   }

   // Forgets every handle of a scene that ran, but those of `running`.
   function forgetScenesBut (running)
   {
      for (const [id, entry] of handles)
      {
         if (ran.has(entry.scene) && entry.scene !== running)
            handles.delete(id);
      }
   }

   return {
      // A scene keeps itself.
      keepScene: scene => keep(scene, scene),
      take: id => kept(id).object,
      // What a scene or node gives out belongs to its scene.
      keepFrom: (id, object) => keep(object, kept(id).scene),
      // `scene` has run, and goes with the next one that runs.
      markRan: scene => { ran.add(scene); },
      // `scene` runs now: every other scene that ran is gone.
      running (scene)
      {
         ran.add(scene);
         forgetScenesBut(scene);
      },
      // A load begins: every scene that ran is gone.
      forgetRun: () => forgetScenesBut(null),
      release: id => { handles.delete(id); },
      count: () => handles.size,
   };
}
