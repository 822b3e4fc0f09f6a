// A file's URL without query or fragment, which name no other file; the
// text itself when it is no URL.
export function fileOf (url)
{
   try
   {
      const file = new URL(url);

      file.search = "";
      file.hash   = "";
      return file.href;
   }
   catch
   {
      return String(url);
   }
}
