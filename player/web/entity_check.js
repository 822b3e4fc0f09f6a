// Whether an XML text declares entities, as the component decides it for
// files: a DOCTYPE whose internal subset holds <!ENTITY. The page's XML
// parser expands entities without bound, and X_ITE hands it texts that
// never were files (a data: url, a script's createX3DFromString), so the
// bridge asks this of every text before it is parsed. The scan follows
// what the parser follows before the root element (comments, processing
// instructions, the DOCTYPE with its literals, the subset's declarations)
// and stops where the parser would stop reading a prolog.
"use strict";

globalThis.pelorinEntityRefusal = (() =>
{
   const maxProlog = 256 * 1024 * 1024;
   const declares  = "Its DOCTYPE declares XML entities (<!ENTITY); entity declarations are not allowed.";
   const tooLong   = `It holds more than ${maxProlog / (1024 * 1024)} MB before its first element, too much to look through for entity declarations.`;

   const isBlank  = c => c === " " || c === "\t" || c === "\r" || c === "\n";
   const isLetter = c => (c >= "A" && c <= "Z") || (c >= "a" && c <= "z");

   const prologKeywords = ["--", "DOCTYPE"];
   const subsetKeywords = ["--", "ENTITY"];

   // true: declares entities; false: does not; undefined: not decided
   // within maxProlog characters.
   function declaresEntities (text)
   {
      let state = "prolog", after = "prolog", keyword = null, matched = 0, quote = "";

      const enter = (construct, next) => { state = construct; after = next; matched = 0; };

      // `c` as the next character of the keyword being matched, the keyword
      // chosen by its first character.
      const matches = (c, keywords) =>
      {
         if (matched === 0)
            keyword = keywords .find (k => k [0] === c) ?? null;

         if (!keyword || keyword [matched] !== c)
            return false;

         ++matched;
         return true;
      };

      const opensLiteral = (c, next) =>
      {
         if (c !== '"' && c !== "'")
            return false;

         quote = c;
         enter ("literal", next);
         return true;
      };

      const end = Math .min (text .length, maxProlog + 1);

      for (let i = text .charCodeAt (0) === 0xFEFF ? 1 : 0; i < end; ++ i)
      {
         const c = text [i];

         switch (state)
         {
            case "prolog":
               if (c === "<")
                  state = "open";
               else if (!isBlank (c))
                  return false;  // the parser wants an element here
               break;
            case "open":
               if (c === "?")
                  enter ("instruction", "prolog");
               else if (c === "!")
               {
                  state   = "bang";
                  matched = 0;
               }
               else
                  return false;  // the root element
               break;
            case "bang":
               if (!matches (c, prologKeywords))
                  return false;
               if (matched === keyword .length)
               {
                  if (keyword [0] === "-")
                     enter ("comment", "prolog");
                  else
                     state = "doctype";
               }
               break;
            case "doctype":
               if (opensLiteral (c, "doctype"))
                  break;
               if (c === "[")
                  state = "subset";
               else if (c === ">")
                  state = "prolog";
               break;
            case "subset":
               if (c === "<")
                  state = "subsetOpen";
               else if (c === "]")
                  state = "doctype";
               break;
            case "subsetOpen":
               if (c === "?")
                  enter ("instruction", "subset");
               else if (c === "!")
               {
                  state   = "subsetBang";
                  matched = 0;
               }
               else
               {
                  state = "subset";
                  -- i;
               }
               break;
            case "subsetBang":
               if (matches (c, subsetKeywords))
               {
                  if (matched < keyword .length)
                     break;
                  if (keyword [0] !== "-")
                     return true;
                  enter ("comment", "subset");
                  break;
               }
               // Another declaration goes on to its ">"; what is no
               // declaration is read on as the subset.
               state = (matched > 0 ? keyword [0] === "E" : isLetter (c)) ? "declaration" : "subset";
               -- i;
               break;
            case "declaration":
               if (opensLiteral (c, "declaration"))
                  break;
               if (c === ">")
                  state = "subset";
               break;
            case "comment":
               if (c === ">" && matched >= 2)
                  state = after;
               else
                  matched = c === "-" ? matched + 1 : 0;
               break;
            case "instruction":
               if (c === ">" && matched === 1)
                  state = after;
               else
                  matched = c === "?" ? 1 : 0;
               break;
            case "literal":
               if (c === quote)
                  state = after;
               break;
         }
      }

      return text .length > maxProlog ? undefined : false;
   }

   // Why the text may not be parsed, or "" when it may.
   return text =>
   {
      const outcome = declaresEntities (String (text));

      return outcome === false ? "" : outcome ? declares : tooLong;
   };
})();
