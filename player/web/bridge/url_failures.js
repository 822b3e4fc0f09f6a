// A url field none of whose addresses loads is told once, in words: the
// local files that are not there, and the web addresses not fetched while
// the player stays off the network, in place of X_ITE's two lines per
// address.

import { reason } from "./reason.js";
import { urlsOf } from "./xite_hooks.js";

const plural = (count, one, many) => `${count} ${count === 1 ? one : many}`;

const isWeb = address => address ?.protocol === "http:" || address ?.protocol === "https:";

// What went wrong with one address, as the author would say it. A file
// the player does not serve comes with its path on disk; beside the
// scene, its name as written says where.
function localFailure (error)
{
   const text = reason(error);

   if (text.endsWith(": No such file or directory"))
      return "not found beside the scene";

   return text.replace(/^\/[^:]*: /, "");
}

function urlFieldFailure (online, baseURL, failures)
{
   const local = new Map();
   const other = [];
   let notFetched = 0;

   for (const { url, error } of failures)
   {
      let address = null;

      try { address = new URL(url, baseURL); } catch { /* told as it is written */ }

      if (!online && isWeb(address))
      {
         ++ notFetched;
      }
      else if (address ?.protocol === "pelorin:")
      {
         const why = localFailure(error);

         local.set(why, [...(local.get(why) ?? []), url]);
      }
      else
      {
         other.push(`${url || "an empty url"}: ${reason(error)}`);
      }
   }

   const parts = [...Array.from(local, ([why, urls]) => `${urls.join(", ")}: ${why}`), ...other];

   if (notFetched)
      parts.push(`${plural(notFetched, "web address", "web addresses")} not fetched (the previewer does not go online)`);

   return parts.join("; ") || "no url given";
}

// `online`: whether the page may go online; `postAt` tells the component.
export function tellUrlFailures (online, postAt)
{
   // Each loader's failed addresses so far.
   const failuresOf = new WeakMap();
   // Nodes whose failure their file loader has told.
   const toldByLoader = new WeakSet();
   // The failure last told of each node.
   const toldFailure = new WeakMap();

   // A file loader's address failed (xite_hooks.js, hookLoaderFailures).
   function loaderFailed ({ loader, url, error, last, baseURL, node })
   {
      const failures = failuresOf.get(loader) ?? [];

      failures.push({ url, error });
      failuresOf.set(loader, failures);

      if (!last)
         return;

      failuresOf.delete(loader);

      if (node)
         toldByLoader.add(node);

      postAt("error", urlFieldFailure(online, baseURL, failures), baseURL, failures.map(failure => failure.url));
   }

   // The reason a fetch of the address gives; a file that is there was
   // not one the node could show.
   async function whyNotLoaded (url, baseURL, node)
   {
      let address = null;

      try { address = new URL(url, baseURL); } catch (error) { return error; }

      const unusable = new Error(`not a file ${node.getTypeName()} can show`);

      if ((!online && isWeb(address)) || address.protocol === "data:")
         return unusable;

      const controller = new AbortController();

      try
      {
         const response = await fetch(address, { cache: "no-store", signal: controller.signal });

         return response.ok ? unusable : new Error(response.statusText || String(response.status));
      }
      catch (error)
      {
         return error;
      }
      finally
      {
         controller.abort();
      }
   }

   // Nodes that load their addresses themselves say a line per address,
   // without a reason. Once none of a field's addresses has loaded, the
   // field is told as a file loader's is, each address's reason learnt by
   // asking for it once more: never a web address while the player stays
   // off the network.
   async function tellNodeFailure (node)
   {
      const urls = urlsOf(node);

      if (!urls.length)
         return;

      const baseURL  = node.getExecutionContext().getBaseURL();
      const failures = await Promise.all(urls.map(async url => ({ url, error: await whyNotLoaded(url, baseURL, node) })));
      const text     = urlFieldFailure(online, baseURL, failures);

      // A MovieTexture ends the same load as failed more than once: the
      // same failure is told once.
      const told = `${urls.join("\n")}\n${text}`;

      if (toldFailure.get(node) === told)
         return;

      toldFailure.set(node, told);
      postAt("error", text, baseURL, urls);
   }

   // A node's load failed (xite_hooks.js, hookLoadEnds).
   function nodeFailed (node)
   {
      if (toldByLoader.has(node))
         toldByLoader.delete(node);
      else
         tellNodeFailure(node);
   }

   return { loaderFailed, nodeFailed };
}
