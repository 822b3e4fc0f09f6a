// The slice of X_ITE the bridge's modules use, small enough to read, and
// frames drawn at once.

globalThis.requestAnimationFrame ??= callback => setImmediate(() => callback(performance.now()));

export class Vector3
{
   constructor (x = 0, y = 0, z = 0) { Object.assign(this, { x, y, z }); }
}

export class Rotation4
{
   constructor (x = 0, y = 0, z = 1, angle = 0) { this.axis = new Vector3(x, y, z); this.angle = angle; }

   getAxis () { return this.axis; }
}

// A viewpoint as the browser hands it out: X_ITE's own node, its user
// offsets apart from its fields.
export class Viewpoint
{
   constructor (name, description = "")
   {
      this.name         = name;
      this._description = { getValue: () => description };
      this.position     = new Vector3();
      this.orientation  = new Rotation4();
      this.center       = new Vector3();
      this.scale        = 1;
   }

   getName () { return this.name; }
   getTypeName () { return "Viewpoint"; }
   getUserPosition () { return this.position; }
   getUserOrientation () { return this.orientation; }
   getUserCenterOfRotation () { return this.center; }
   getFieldOfViewScale () { return this.scale; }
   setUserPosition (value) { this.position = value; }
   setUserOrientation (value) { this.orientation = value; }
   setUserCenterOfRotation (value) { this.center = value; }
   setFieldOfViewScale (value) { this.scale = value; }
   transitionStop () {}
}

// A browser with `viewpoints`, the first bound.
export class Browser
{
   constructor (viewpoints)
   {
      this.viewpoints     = viewpoints;
      this.bound          = viewpoints[0] ?? null;
      this._viewer        = "EXAMINE";
      this.activeViewpoint = this.bound;
   }

   getActiveViewpoint () { return this.bound; }
   getCurrentViewer () { return this._viewer; }

   changeViewpoint (name)
   {
      const node = this.viewpoints.find(node => node.getName() === name);

      if (!node)
         throw new Error(`no viewpoint ${name}`);

      this.bound = this.activeViewpoint = node;
   }
}

// What a module posts to the component, in order.
export function recorder ()
{
   const posted = [];
   const post   = (kind, text = "", load = undefined) => { posted.push({ kind, text: String(text), load }); };

   return { posted, post };
}
