// The elements of an XML scene as its author wrote them, each with the line
// and column where it starts, and its attributes with theirs: the page's
// own XML parser keeps no places. Only what the checks read is kept:
// comments, processing instructions, the DOCTYPE and text are passed over.
// A text that is not well-formed gives null; the player's XML check tells
// why and where.

const entities = { lt: "<", gt: ">", amp: "&", quot: "\"", apos: "'" };

function decode (value)
{
   return value .replace (/&(#x[0-9a-fA-F]+|#[0-9]+|[A-Za-z]+);/g, (whole, name) =>
   {
      if (name [0] !== "#")
         return entities [name] ?? whole;

      const code = name [1] === "x" ? parseInt (name .slice (2), 16) : parseInt (name .slice (1), 10);

      return code <= 0x10ffff ? String .fromCodePoint (code) : whole;
   });
}

// Line and column, from 1, of every offset of `text`.
function placesOf (text)
{
   const starts = [0];

   for (let at = text .indexOf ("\n"); at !== -1; at = text .indexOf ("\n", at + 1))
      starts .push (at + 1);

   return offset =>
   {
      let low = 0, high = starts .length - 1;

      while (low < high)
      {
         const middle = (low + high + 1) >> 1;

         if (starts [middle] <= offset)
            low = middle;
         else
            high = middle - 1;
      }

      return { line: low + 1, column: offset - starts [low] + 1 };
   };
}

const name      = /[A-Za-z_:][-A-Za-z0-9_:.]*/y;
const blank     = /[ \t\r\n]*/y;
const attribute = /([A-Za-z_:][-A-Za-z0-9_:.]*)[ \t\r\n]*=[ \t\r\n]*("[^"]*"|'[^']*')/y;

function match (pattern, text, at)
{
   pattern .lastIndex = at;
   return pattern .exec (text);
}

// Where `token` ends, looking from `from`; -1 when it never comes.
function past (text, token, from)
{
   const at = text .indexOf (token, from);

   return at === -1 ? -1 : at + token .length;
}

// Where the markup after "<!" or "<?" at `at` ends; a DOCTYPE's internal
// subset holds ">" of its own.
function skipMarkup (text, at)
{
   if (text .startsWith ("<!--", at))
      return past (text, "-->", at + 4);

   if (text .startsWith ("<![CDATA[", at))
      return past (text, "]]>", at + 9);

   if (text .startsWith ("<?", at))
      return past (text, "?>", at + 2);

   const subset = text .indexOf ("[", at);
   const end    = text .indexOf (">", at);

   if (subset !== -1 && subset < end)
   {
      const subsetEnd = text .indexOf ("]", subset);

      return subsetEnd === -1 ? -1 : past (text, ">", subsetEnd);
   }

   return end === -1 ? -1 : end + 1;
}

// The root element of `text`, the file being `file`; every element is
// { file, name, line, column, attributes: [{ name, value, line, column }],
// parent, children }.
export function readElements (text, file)
{
   const place = placesOf (text);
   const open  = [];
   let root    = null;

   for (let at = text .indexOf ("<"); at !== -1; at = text .indexOf ("<", at))
   {
      const next = text [at + 1];

      if (next === "!" || next === "?")
      {
         at = skipMarkup (text, at);

         if (at === -1)
            return null;

         continue;
      }

      if (next === "/")
      {
         const closing = match (name, text, at + 2);
         const element = open .pop ();

         if (!closing || element ?.name !== closing [0])
            return null;

         at = text .indexOf (">", at);

         if (at === -1)
            return null;

         continue;
      }

      const opening = match (name, text, at + 1);

      if (!opening)
         return null;

      const parent  = open .at (-1) ?? null;
      const element = { file, name: opening [0], ...place (at), attributes: [], parent, children: [] };

      let end = at + 1 + opening [0] .length;

      for (;;)
      {
         end += match (blank, text, end) [0] .length;

         const pair = match (attribute, text, end);

         if (!pair)
            break;

         element .attributes .push ({ name: pair [1], value: decode (pair [2] .slice (1, -1)), ...place (end) });
         end += pair [0] .length;
      }

      if (parent)
         parent .children .push (element);
      else if (root)
         return null;
      else
         root = element;

      if (text .startsWith ("/>", end))
      {
         at = end + 2;
      }
      else if (text [end] === ">")
      {
         open .push (element);
         at = end + 1;
      }
      else
      {
         return null;
      }
   }

   return open .length === 0 ? root : null;
}

export const attributeOf = (element, name) => element .attributes .find (attribute => attribute .name === name);

export const valueOf = (element, name) => attributeOf (element, name) ?.value;
