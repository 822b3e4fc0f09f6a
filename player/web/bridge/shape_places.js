// Where a shape X_ITE drew was written: the scene's files are read again
// as the checks read them, and their node elements are walked beside the
// nodes X_ITE made of them, field by field, so each element meets the
// node it became. A shape USE'd in several places meets several elements:
// the one it was drawn through where it was clicked is named, else the
// first in the files' order (its DEF). A field whose nodes no
// longer match its elements in number (a script changed them) is not
// followed; a shape found nowhere is looked for by its DEF name.

import { valueOf } from "../checks/scene_elements.js";
import { fileOf } from "./file_url.js";

// Deeper is no scene an author wrote, but a USE inside its own DEF.
const maxDepth = 256;

// What the author calls the node of `element`.
const nameOf = element => valueOf(element, "USE") ?? valueOf(element, "DEF");

// The node elements of `element` by the field of its node they go into,
// in the file's order.
function childrenByField (model, element)
{
   const fields = new Map();

   for (const child of element.children)
   {
      const field = model.isNode(child) ? model.placeOf(child) ?.field : undefined;

      if (field)
         fields.set(field, [...(fields.get(field) ?? []), child]);
   }

   return fields;
}

// Calls `visit(element, node, path, chain)` for each node element of
// `elements` with the node X_ITE made of it, `path` the DEF names and
// `chain` the nodes down to it.
function walk (model, graph, elements, nodes, path, chain, visit)
{
   if (!nodes || elements.length !== nodes.length || chain.length > maxDepth)
      return;

   elements.forEach((element, index) =>
   {
      const node = nodes [index];

      if (!node)
         return;

      const name    = nameOf(element);
      const down    = name ? [...path, name] : path;
      const through = [...chain, node];

      visit(element, node, down, through);

      // A USE stands for its DEF's node, whose children are written there.
      for (const [field, children] of childrenByField(model, model.original(element)))
         walk(model, graph, children, graph.nodesIn(node, field), down, through, visit);
   });
}

function place (shape, graph, element, path)
{
   return { type: graph.typeNameOf(shape), name: graph.nameOf(shape), path, file: element.file, line: element.line, column: element.column };
}

// The execution contexts `node` lies in, innermost first.
function contextsAround (node, graph)
{
   const contexts = new Set();

   for (let context = graph.contextOf(node); context && !contexts.has(context) && contexts.size <= maxDepth;)
   {
      contexts.add(context);
      context = graph.contextOf(context);
   }

   return contexts;
}

// `graph` reaches X_ITE's nodes (xite_hooks.js); `readModel (url)` gives
// a file's scene model, or null; `drawnAlong (chain)` tells whether the
// click met the shape drawn through the nodes `chain`. The place of
// `shape` under the scene `scene`: { type, name, path, file, line,
// column }, without file, line and column when no element of it is found.
export async function placeOfShape (shape, scene, { graph, readModel, drawnAlong = () => false })
{
   const around = contextsAround(shape, graph);
   const models = new Map();
   const modelOf = url => models.get(url) ?? models.set(url, readModel(url)).get(url);

   // Every element the shape was written as, with the DEF names and the
   // nodes down to it.
   async function sitesIn (context, path, chain)
   {
      const model = await modelOf(fileOf(graph.worldURLOf(context)));
      const top   = model ?.root.children.find(element => element.name === "Scene");

      if (!top)
         return [];

      const sites   = [];
      const inlines = [];

      walk(model, graph, top.children.filter(element => model.isNode(element)), graph.rootNodesOf(context), path, chain,
         (element, node, down, through) =>
         {
            if (node === shape)
               sites.push({ element, path: down, chain: through });
            else if (model.original(element).name === "Inline" && around.has(graph.innerSceneOf(node)))
               inlines.push([graph.innerSceneOf(node), down, through]);
         });

      for (const [inner, down, through] of inlines)
         sites.push(...await sitesIn(inner, down, through));

      return sites;
   }

   const sites = await sitesIn(scene, [], []);
   const site  = (sites.length > 1 ? sites.find(({ chain }) => drawnAlong(chain)) : undefined) ?? sites [0];

   return site ? place(shape, graph, site.element, site.path) : await placeByName(shape, graph, readModel);
}

async function placeByName (shape, graph, readModel)
{
   const name  = graph.nameOf(shape);
   const model = name ? await readModel(fileOf(graph.worldURLOf(graph.contextOf(shape)))) : null;

   for (const { names } of model ?.namespaces.values() ?? [])
   {
      const element = names.get(name);

      if (element)
         return place(shape, graph, element, [name]);
   }

   return { type: graph.typeNameOf(shape), name, path: name ? [name] : [] };
}
