// A scene in the classic encoding (#X3D or #VRML files) read into the same
// elements as an XML scene, as its XML form would have them: a node's
// value fields become attributes, its node fields its children named by
// containerField, a prototype's instance a ProtoInstance with fieldValue
// children. Each keeps the line and column where the author wrote it. A
// value can be told from the next field only by its type, which the
// player's definitions and the scene's declarations give: a field neither
// knows, or a text that is not well-formed, gives null.

// Tokens: braces and brackets, strings, and words (names, numbers,
// keywords); "#" starts a comment, a comma counts as a blank.
const token = /[\s,]*(?:#[^\n\r]*[\s,]*)*(?:([{}[\]])|("(?:[^"\\]|\\.)*")|([^\s,{}[\]"#]+))/y;

function tokensOf (text)
{
   const tokens = [];
   const starts = [0];

   for (let at = text .indexOf ("\n"); at !== -1; at = text .indexOf ("\n", at + 1))
      starts .push (at + 1);

   let line = 0;

   for (token .lastIndex = 0; token .lastIndex < text .length;)
   {
      const match = token .exec (text);

      if (!match)
         break;

      const value = match [1] ?? match [2] ?? match [3];
      const at    = token .lastIndex - value .length;

      while (line + 1 < starts .length && starts [line + 1] <= at)
         ++ line;

      tokens .push ({ value, string: match [2] !== undefined, line: line + 1, column: at - starts [line] + 1 });
   }

   return tokens;
}

const accessTypes = new Map ([
   ["field", "initializeOnly"], ["eventIn", "inputOnly"], ["eventOut", "outputOnly"], ["exposedField", "inputOutput"],
   ["initializeOnly", "initializeOnly"], ["inputOnly", "inputOnly"], ["outputOnly", "outputOnly"], ["inputOutput", "inputOutput"],
]);

class Reader
{
   constructor (text, file, definitions)
   {
      this .tokens      = tokensOf (text);
      this .at          = 0;
      this .file        = file;
      this .definitions = definitions;
      this .prototypes  = new Map ();  // name: fields by name
      this .types       = [new Map ()];  // DEF name: the element, per name space
   }

   peek ()  { return this .tokens [this .at] ?.value; }
   next ()  { return this .tokens [this .at ++]; }

   expect (value)
   {
      if (this .next () ?.value !== value)
         throw new SyntaxError (value);
   }

   element (name, place, parent, attributes = [])
   {
      const element = { file: this .file, name, line: place .line, column: place .column, attributes, parent, children: [] };

      parent ?.children .push (element);
      return element;
   }

   attribute (name, value, place)
   {
      return { name, value, line: place .line, column: place .column };
   }

   // A field's value of `type` as XML writes it in an attribute.
   value (type)
   {
      if (type .startsWith ("MF") && this .peek () === "[")
      {
         this .next ();

         const values = [];

         while (this .peek () !== "]")
         {
            if (this .peek () === undefined)
               throw new SyntaxError ("]");

            values .push (this .single (type));
         }

         this .next ();
         return values .join (type === "MFString" ? " " : ", ");
      }

      return this .single (type);
   }

   single (type)
   {
      const base = type .slice (2);

      if (base === "String")
      {
         const string = this .next ();

         if (!string ?.string)
            throw new SyntaxError ("string");

         // An SFString's attribute holds the text itself, an MFString's the
         // quoted strings.
         return type === "SFString" ? string .value .slice (1, -1) .replace (/\\(.)/g, "$1") : string .value;
      }

      if (base === "Bool")
         return this .next () .value === "TRUE" ? "true" : "false";

      // Images give their size and then as many pixels.
      if (base === "Image")
      {
         const head = [this .next (), this .next (), this .next ()] .map (word => Number (word ?.value));

         return [...head, ...Array .from ({ length: head [0] * head [1] }, () => this .next () .value)] .join (" ");
      }

      const counts = { Vec2f: 2, Vec2d: 2, Vec3f: 3, Vec3d: 3, Vec4f: 4, Vec4d: 4, Color: 3, ColorRGBA: 4, Rotation: 4, Matrix3f: 9, Matrix3d: 9, Matrix4f: 16, Matrix4d: 16 };

      return Array .from ({ length: counts [base] ?? 1 }, () => this .next () ?.value) .join (" ");
   }

   // Field declarations of a PROTO's interface or a Script: "[" ... "]" or
   // one after another until `end`.
   declaration (parent, withValue)
   {
      const access = this .next ();
      const type   = this .next ();
      const name   = this .next ();
      const field  = this .element ("field", access, parent, [
         this .attribute ("accessType", accessTypes .get (access .value), access),
         this .attribute ("type", type .value, type),
         this .attribute ("name", name .value, name),
      ]);

      if (this .peek () === "IS")
      {
         this .next ();
         this .next ();
      }
      else if (withValue && (field .attributes [0] .value === "initializeOnly" || field .attributes [0] .value === "inputOutput"))
      {
         this .fieldValue (field, type .value, "value", name);
      }

      return { name: name .value, type: type .value, access: field .attributes [0] .value };
   }

   // The value of a field of `type`: nodes as children of `holder`, any other
   // as its attribute `name`.
   fieldValue (holder, type, name, place, containerField)
   {
      if (this .peek () === "IS")
      {
         this .next ();
         this .next ();
         return;
      }

      if (type === "SFNode" || type === "MFNode")
      {
         const many = this .peek () === "[";

         if (many)
            this .next ();

         while (many ? this .peek () !== "]" : true)
         {
            if (this .peek () === undefined)
               throw new SyntaxError ("]");

            this .node (holder, containerField);

            if (!many)
               break;
         }

         if (many)
            this .next ();

         return;
      }

      holder .attributes .push (this .attribute (name, this .value (type), place));
   }

   node (parent, containerField)
   {
      const first = this .next ();

      if (first .value === "NULL")
         return;

      if (first .value === "USE")
      {
         const name = this .next ();
         const used = this .types .at (-1) .get (name .value);
         const node = this .element (used ?.name ?? "USE", first, parent, [this .attribute ("USE", name .value, first)]);

         if (containerField)
            node .attributes .push (this .attribute ("containerField", containerField, first));

         return;
      }

      let defined;

      if (first .value === "DEF")
         defined = this .next ();

      const type = defined ? this .next () : first;
      const fields = this .prototypes .get (type .value) ?? this .definitions .nodes .get (type .value) ?.fields;

      if (!fields)
         throw new SyntaxError (type .value);

      const prototype = this .prototypes .has (type .value);
      const node      = prototype
         ? this .element ("ProtoInstance", type, parent, [this .attribute ("name", type .value, type)])
         : this .element (type .value, type, parent);

      if (defined)
      {
         node .attributes .push (this .attribute ("DEF", defined .value, defined));
         this .types .at (-1) .set (defined .value, node);
      }

      if (containerField)
         node .attributes .push (this .attribute ("containerField", containerField, type));

      this .expect ("{");

      const declared = new Map ();

      while (this .peek () !== "}")
      {
         if (this .peek () === undefined)
            throw new SyntaxError ("}");

         if (this .statement (node))
            continue;

         if (accessTypes .has (this .peek ()) && !fields .has (this .peek ()))
         {
            const field = this .declaration (node, true);

            declared .set (field .name, field);
            continue;
         }

         const name  = this .next ();
         const field = fields .get (name .value) ?? declared .get (name .value) ?? this .legacy (type .value, name .value, fields);

         if (!field)
            throw new SyntaxError (name .value);

         if (prototype)
         {
            const holder = this .element ("fieldValue", name, node, [this .attribute ("name", name .value, name)]);

            this .fieldValue (holder, field .type, "value", name);
         }
         else
         {
            this .fieldValue (node, field .type, name .value, name, name .value);
         }
      }

      this .next ();
   }

   legacy (typeName, name, fields)
   {
      const canonical = this .definitions .nodes .get (typeName) ?.fieldName (name, this .version);

      return canonical && fields .get (canonical);
   }

   prototype (parent, place, external)
   {
      const name    = this .next ();
      const element = this .element (external ? "ExternProtoDeclare" : "ProtoDeclare", place, parent, [this .attribute ("name", name .value, name)]);
      const face    = external ? element : this .element ("ProtoInterface", name, element);
      const fields  = new Map ();

      this .expect ("[");

      while (this .peek () !== "]")
      {
         if (this .peek () === undefined)
            throw new SyntaxError ("]");

         const field = this .declaration (face, !external);

         fields .set (field .name, field);
      }

      this .next ();
      this .prototypes .set (name .value, fields);

      if (external)
      {
         const url = this .tokens [this .at];

         element .attributes .push (this .attribute ("url", this .value ("MFString"), url));
         return;
      }

      const body = this .element ("ProtoBody", name, element);

      this .types .push (new Map ());
      this .expect ("{");

      while (this .peek () !== "}")
      {
         if (this .peek () === undefined)
            throw new SyntaxError ("}");

         if (!this .statement (body))
            this .node (body);
      }

      this .next ();
      this .types .pop ();
   }

   // A statement other than a node; false when none stands next.
   statement (parent)
   {
      const word = this .peek ();
      const place = this .tokens [this .at];

      switch (word)
      {
         case "PROTO":
         case "EXTERNPROTO":
            this .next ();
            this .prototype (parent, place, word === "EXTERNPROTO");
            return true;

         case "ROUTE":
         {
            this .next ();

            const from = this .next ();
            this .expect ("TO");
            const to = this .next ();
            const [fromNode, fromField] = from .value .split (".");
            const [toNode, toField]     = to .value .split (".");

            this .element ("ROUTE", place, parent, [
               this .attribute ("fromNode", fromNode, from),
               this .attribute ("fromField", fromField ?? "", { line: from .line, column: from .column + fromNode .length + 1 }),
               this .attribute ("toNode", toNode, to),
               this .attribute ("toField", toField ?? "", { line: to .line, column: to .column + toNode .length + 1 }),
            ]);
            return true;
         }

         case "IMPORT":
         {
            this .next ();

            const imported = this .next ();
            const [inlineDEF, importedDEF] = imported .value .split (".");
            const attributes = [this .attribute ("inlineDEF", inlineDEF, imported), this .attribute ("importedDEF", importedDEF ?? "", imported)];

            if (this .peek () === "AS")
            {
               this .next ();

               const as = this .next ();

               attributes .push (this .attribute ("AS", as .value, as));
            }

            this .element ("IMPORT", place, parent, attributes);
            return true;
         }

         case "EXPORT":
            this .next ();
            this .next ();

            if (this .peek () === "AS")
               this .at += 2;

            return true;

         default:
            return false;
      }
   }

   scene (header)
   {
      this .version = parseFloat (/V(\d+(?:\.\d+)?)/ .exec (header) ?.[1] ?? "") || 4;

      const root = this .element ("X3D", { line: 1, column: 1 }, null, [this .attribute ("version", String (this .version), { line: 1, column: 1 })]);
      const head = this .element ("head", { line: 1, column: 1 }, root);
      const scene = this .element ("Scene", { line: 1, column: 1 }, root);

      while (this .peek () !== undefined)
      {
         const word  = this .peek ();
         const place = this .tokens [this .at];

         if (word === "PROFILE")
         {
            this .next ();
            root .attributes .push (this .attribute ("profile", this .next () .value, place));
         }
         else if (word === "COMPONENT")
         {
            this .next ();

            const [name, level] = this .next () .value .split (":");

            this .element ("component", place, head, [this .attribute ("name", name, place), this .attribute ("level", level ?? "1", place)]);
         }
         else if (word === "UNIT")
         {
            this .at += 4;
         }
         else if (word === "META")
         {
            this .at += 3;
         }
         else if (!this .statement (scene))
         {
            this .node (scene);
         }
      }

      this .nameLaterUses (root);
      return root;
   }

   // A USE ahead of its DEF, against the rules, still names the type its
   // DEF gives, so the checks can say it comes too early.
   nameLaterUses (root)
   {
      const uses = [];

      const walk = (element, names) =>
      {
         if (element .name === "ProtoDeclare")
            names = new Map ();

         const def = element .attributes .find (attribute => attribute .name === "DEF");

         if (def && !names .has (def .value))
            names .set (def .value, element .name);

         if (element .name === "USE")
            uses .push ([element, names]);

         for (const child of element .children)
            walk (child, names);
      };

      walk (root, new Map ());

      for (const [element, names] of uses)
         element .name = names .get (element .attributes [0] .value) ?? element .name;
   }
}

// The header line that starts a classic file, or undefined.
export const classicHeader = text => /^#(?:X3D|VRML) V\d+(?:\.\d+)?[^\n\r]*/ .exec (text) ?.[0];

export function readClassicElements (text, file, definitions)
{
   const header = classicHeader (text);

   if (!header)
      return null;

   try
   {
      return new Reader (text, file, definitions) .scene (header);
   }
   catch (error)
   {
      if (error instanceof SyntaxError || error instanceof TypeError)
         return null;

      throw error;
   }
}
