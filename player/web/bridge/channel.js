// The way to the component: messages on the "pelorin" channel, {kind, text,
// key}, and {kind, text, load, key} for what happened to a load, with the
// number the component gave it: a notice of an earlier load may still be on
// its way.
//
// A scene's scripts reach the page's global object and so the channel too.
// Every message carries a key that only this closure knows, told once with
// "ready", before any scene runs; the component drops what comes without it.
// The key lives in the closure and not in the module's own scope: a module
// is one instance per page, and a scene's script may import it by its URL
// and get that very instance, so the page's modules export no state, only
// functions that make it. A scene that opens a channel of its own gets a
// key of its own, which the component does not know.

export function openChannel (handler)
{
   // Taken now, so a scene cannot put its own function in its place and
   // read the key.
   const send = handler.postMessage.bind(handler);
   const key  = Array.from(crypto.getRandomValues(new Uint32Array(4)), n => n.toString(16).padStart(8, "0")).join("");

   const post = (kind, text = "", load = undefined) => send({ kind, text: String(text), load, key });

   // A problem about a url field holding `addresses`, in the file at
   // `worldURL`: the component finds its element's line there.
   const postAt = (kind, text, worldURL, addresses) =>
      send({ kind, text: String(text), key, worldURL: String(worldURL), addresses: addresses.join("\n") });

   // A problem the page has placed itself: in the file at `fileURL`, at
   // `line` and `column` (0 when the file tells none), about load `load`.
   const postPlaced = (kind, text, fileURL, line, column, load) =>
      send({ kind, text: String(text), key, worldURL: String(fileURL), line, column, load });

   // What a pick found: `place` from shape_places.js, or null for the
   // background. The node's type is the text.
   const postPicked = place => send({
      kind: "picked", text: String(place ?.type ?? ""), key, name: String(place ?.name ?? ""),
      path: (place ?.path ?? []).map(String).join(" > "),
      ...(place ?.file ? { worldURL: String(place.file), line: place.line, column: place.column } : {}),
   });

   return { post, postAt, postPlaced, postPicked };
}
