// Field values as the XML encoding writes them in attributes.

// The numbers of an SF or MF numeric value, commas counting as blanks;
// null when any is not a number (the player tells that itself).
export function numbersOf (text)
{
   const words = text .split (/[\s,]+/) .filter (word => word .length);
   const numbers = words .map (Number);

   return numbers .every (Number .isFinite) ? numbers : null;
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
