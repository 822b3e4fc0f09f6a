// A scene file's text as the page reads it from the player: gzip unpacked
// as X_ITE unpacks it, UTF-8 decoded. Null when it cannot be read.

const isGzip = bytes => bytes .length >= 2 && bytes [0] === 0x1f && bytes [1] === 0x8b;

export async function readSceneText (url, fetchFile = fetch)
{
   try
   {
      const response = await fetchFile (url);

      if (!response .ok)
         return null;

      const bytes = new Uint8Array (await response .arrayBuffer ());

      if (!isGzip (bytes))
         return new TextDecoder () .decode (bytes);

      const unpacked = new Blob ([bytes]) .stream () .pipeThrough (new DecompressionStream ("gzip"));

      return await new Response (unpacked) .text ();
   }
   catch
   {
      return null;
   }
}
