// Every XML text the page parses is checked first, the texts that never
// were files included (a data: url, a script's createX3DFromString): the
// parser would expand entities without bound. Put in place before any scene
// runs, and fixed there.

export function guardXmlParsing (DOMParser, entityRefusal, post)
{
   const parseFromString = DOMParser.prototype.parseFromString;

   Object.defineProperty(DOMParser.prototype, "parseFromString",
   {
      value: function (text, type)
      {
         // HTML is parsed without a DOCTYPE's declarations.
         const refusal = String(type).toLowerCase() === "text/html" ? "" : entityRefusal(text);

         if (refusal)
         {
            post("refused", `An XML text was not parsed: ${refusal}`);
            throw new DOMException(refusal, "SyntaxError");
         }

         return parseFromString.call(this, text, type);
      },
      writable: false,
      configurable: false,
   });
}
