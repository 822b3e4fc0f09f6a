// What a loaded scene holds, for an author who wants to know what the
// player draws: its nodes by type, and the shapes, triangles, lines and
// points as the player draws them, with the scenes its Inlines bring in.
//
// Two counts differ in kind. A node is counted once however often it is
// USEd (what the files hold); a shape, and what it draws, once for every
// place it is drawn (a USEd shape is drawn again). Only what is drawn
// counts as drawn: a Switch's chosen child, an LOD's first level, a
// prototype's first node; not a Script's fields, metadata or a
// Collision's proxy.

import { drawnPrimitivesOf, internalSceneOf, nodeIdentityOf, pixelSizeOf, prototypeBodyOf,
         sceneBoundsOf } from "./xite_hooks.js";

const hooks = { drawnPrimitivesOf, internalSceneOf, nodeIdentityOf, pixelSizeOf, prototypeBodyOf };

const notDrawnFields = new Set(["metadata", "proxy"]);

function folderOf (url)
{
   try { return new URL(".", url).href; } catch { return ""; }
}

// A node's first address, "" for none (a PixelTexture has no url).
const firstUrlOf = node => String(Array.from(node.url ?? []) [0] ?? "");

const noneDrawn = () => ({ shapes: 0, triangles: 0, lines: 0, points: 0 });

function addDrawn (total, part, times = 1)
{
   for (const key of Object.keys(total))
      total [key] += part [key] * times;
}

// The nodes a node holds in its fields a scene sets (not its events),
// each with the name of its field.
function* nodeFieldsOf (X3D, node)
{
   const { SFNode, MFNode, initializeOnly, inputOutput } = X3D.X3DConstants;

   for (const definition of node.getFieldDefinitions())
   {
      const { name, accessType, dataType } = definition;

      if (accessType !== initializeOnly && accessType !== inputOutput)
         continue;

      if (dataType === SFNode)
      {
         const value = node [name];

         if (value)
            yield [name, value];
      }
      else if (dataType === MFNode)
      {
         for (const child of node [name] ?? [])
         {
            if (child)
               yield [name, child];
         }
      }
   }
}

// Gathers the scene `scene`, Inlines and prototype instances included;
// `access` is how X_ITE's own nodes are read where its API has no call.
export function gatherSceneInfo (X3D, scene, access = hooks)
{
   const constants = X3D.X3DConstants;
   const folder    = folderOf(scene?.worldURL);
   // Addresses of files beside the scene, from its folder.
   const shown     = url => folder && url.startsWith(folder) ? url.slice(folder.length) : url;
   const isA       = (node, type) => node.getNodeType().includes(constants [type]);

   const nodeTypes    = new Map();
   const seen         = new Set();
   const drawnOf      = new Map();
   const scenesSeen   = new Set();
   const textures     = [];
   const inlines      = [];
   const externProtos = [];
   let scripts = 0, routes = 0, viewpoints = 0, lights = 0;

   function visitContext (context)
   {
      if (!context || scenesSeen.has(context))
         return;

      scenesSeen.add(context);
      routes += context.routes?.length ?? 0;

      for (const node of context.rootNodes ?? [])
      {
         if (node)
            visit(node);
      }
   }

   function visitScene (context)
   {
      if (!context || scenesSeen.has(context))
         return;

      for (const declaration of context.externprotos ?? [])
      {
         externProtos.push({
            name: declaration.name,
            url: String(Array.from(declaration.urls ?? []) [0] ?? ""),
            loaded: declaration.loadState === constants.COMPLETE_STATE,
         });
      }

      visitContext(context);
   }

   // Every node once: what it is, and the nodes and scenes it holds.
   function visit (node)
   {
      const identity = access.nodeIdentityOf(node);

      if (seen.has(identity))
         return;

      seen.add(identity);

      const typeName = node.getNodeTypeName();

      nodeTypes.set(typeName, (nodeTypes.get(typeName) ?? 0) + 1);

      if (isA(node, "Script"))
         ++ scripts;

      if (isA(node, "X3DViewpointNode"))
         ++ viewpoints;

      if (isA(node, "X3DLightNode"))
         ++ lights;

      if (isA(node, "X3DTextureNode") && !isA(node, "MultiTexture"))
         textures.push(textureOf(node));

      for (const [, child] of nodeFieldsOf(X3D, node))
         visit(child);

      if (isA(node, "Inline"))
      {
         const inlined = access.internalSceneOf(node);

         inlines.push({
            url: shown(inlined?.worldURL || firstUrlOf(node)),
            loaded: Boolean(inlined),
         });

         visitScene(inlined);
      }

      if (isA(node, "X3DPrototypeInstance"))
         visitContext(access.prototypeBodyOf(node));
   }

   function textureOf (node)
   {
      const size = access.pixelSizeOf(node);

      return {
         type: node.getNodeTypeName(),
         name: node.getNodeName(),
         url: firstUrlOf(node),
         width: size?.width ?? null,
         height: size?.height ?? null,
      };
   }

   // What one place of `node` draws; the same for each of its places.
   function drawn (node, within = new Set())
   {
      const identity = access.nodeIdentityOf(node);

      if (drawnOf.has(identity))
         return drawnOf.get(identity);

      const total = noneDrawn();

      // A node inside itself, through a field that is not drawn after all.
      if (within.has(identity))
         return total;

      within.add(identity);

      for (const child of drawnChildrenOf(node))
         addDrawn(total, drawn(child, within));

      if (isA(node, "X3DShapeNode"))
      {
         const primitives = node.geometry ? access.drawnPrimitivesOf(node.geometry) : null;

         total.shapes += 1;

         if (primitives)
            total [primitives.kind] += primitives.count;
      }

      within.delete(identity);
      drawnOf.set(identity, total);
      return total;
   }

   function* drawnChildrenOf (node)
   {
      if (isA(node, "Script") || isA(node, "X3DShapeNode"))
         return;

      if (isA(node, "Switch"))
      {
         const children = node.children ?? [];
         const choice   = node.whichChoice;

         // X_ITE's arrays answer no index below 0.
         if (choice >= 0 && choice < children.length && children [choice])
            yield children [choice];

         return;
      }

      if (isA(node, "LOD"))
      {
         const children = node.children ?? [];

         if (children.length && children [0])
            yield children [0];

         return;
      }

      if (isA(node, "Inline"))
      {
         yield* drawnRootsOf(access.internalSceneOf(node));
         return;
      }

      if (isA(node, "X3DPrototypeInstance"))
      {
         const roots = access.prototypeBodyOf(node)?.rootNodes ?? [];

         if (roots.length && roots [0])
            yield roots [0];

         return;
      }

      for (const [name, child] of nodeFieldsOf(X3D, node))
      {
         if (!notDrawnFields.has(name))
            yield child;
      }
   }

   function* drawnRootsOf (context)
   {
      for (const node of context?.rootNodes ?? [])
      {
         if (node)
            yield node;
      }
   }

   visitScene(scene);

   const total = noneDrawn();

   for (const node of drawnRootsOf(scene))
      addDrawn(total, drawn(node));

   return {
      nodes: Object.fromEntries([...nodeTypes].sort(([a], [b]) => a < b ? -1 : a > b ? 1 : 0)),
      nodeCount: seen.size,
      ...total,
      textures,
      inlines,
      externProtos,
      scripts,
      routes,
      viewpoints,
      lights,
   };
}

// The page's call: the scene shown, once it is complete, with its bounds
// and how long it took to load.
export function createSceneInfo (page, loading)
{
   return {
      sceneInfo: async () =>
      {
         await loading.complete();

         const info = gatherSceneInfo(page.X3D, page.browser.currentScene);

         return JSON.stringify({
            ...info,
            boundingBox: info.shapes ? sceneBoundsOf(page.browser, page.X3D) : null,
            loadSeconds: loading.loadSeconds(),
         });
      },
   };
}
