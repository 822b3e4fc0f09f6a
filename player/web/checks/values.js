// Field values as the XML encoding writes them in attributes.

// The numbers of an SF or MF numeric value, commas counting as blanks;
// null when any is not a number (the player tells that itself).
export function numbersOf (text)
{
   const words = text .split (/[\s,]+/) .filter (word => word .length);
   const numbers = words .map (Number);

   return numbers .every (Number .isFinite) ? numbers : null;
}

const isSeparator = code => code === 32 || code === 44 || (code >= 9 && code <= 13);
const isDigit     = code => code >= 48 && code <= 57;

// How many words (numbers, as far as the player reads them) a value holds.
// Huge coordinates are counted, not parsed: a scene of millions of points
// is checked in the time it takes to read it.
export function wordCount (text)
{
   let count = 0;

   for (let i = 0, inWord = false; i < text .length; ++ i)
   {
      const separator = isSeparator (text .charCodeAt (i));

      if (!separator && !inWord)
         ++ count;

      inWord = !separator;
   }

   return count;
}

function writtenIntegers (text)
{
   const numbers = numbersOf (text);

   return numbers ?.every (Number .isInteger) ? numbers : null;
}

// The whole numbers of an MFInt32 value, read without making a string of
// each; null when any is not one.
export function integersOf (text)
{
   const values = [];

   for (let i = 0; i < text .length;)
   {
      const first = text .charCodeAt (i);

      if (isSeparator (first))
      {
         ++ i;
         continue;
      }

      const sign = first === 45 ? -1 : 1;
      let at     = first === 45 || first === 43 ? i + 1 : i;
      let value  = 0;

      if (at >= text .length || !isDigit (text .charCodeAt (at)))
         return writtenIntegers (text);

      for (; at < text .length && isDigit (text .charCodeAt (at)); ++ at)
         value = value * 10 + text .charCodeAt (at) - 48;

      // A hexadecimal or otherwise written number: read as the player reads it.
      if (at < text .length && !isSeparator (text .charCodeAt (at)))
         return writtenIntegers (text);

      values .push (sign * value);
      i = at;
   }

   return values;
}

// How many numbers make one value of a field of `type` ("MFVec3f": 3).
export function componentsOf (type)
{
   const match = /^[SM]F(?:Vec([234])[fd]|(ColorRGBA)|(Color)|(Rotation)|Matrix([34])[fd])$/ .exec (type ?? "");

   if (!match)
      return 1;

   if (match [1])
      return Number (match [1]);

   if (match [2] || match [4])
      return 4;

   if (match [3])
      return 3;

   return Number (match [5]) ** 2;
}

// The strings of an MFString value as written, escapes left as they are
// (a backslash the author meant as a folder separator stays one): {
// strings, quoted }; quoted is false when the text does not start as a
// list of quoted strings, and the whole text then is the one string.
export function stringsOf (text)
{
   const trimmed = text .trim ();

   if (!trimmed .startsWith ("\""))
      return { strings: trimmed .length ? [trimmed] : [], quoted: false };

   return { strings: Array .from (trimmed .matchAll (/"((?:[^"\\]|\\.)*)"/g), match => match [1]), quoted: true };
}

// "1 color", "3 colors".
export const counted = (count, one, many) => `${count} ${count === 1 ? one : many}`;
