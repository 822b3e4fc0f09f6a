package flash.display {
import flash.events.EventDispatcher;

public class DisplayObject extends EventDispatcher implements IBitmapDrawable {
    public function get name():String { return null; }
    public function set name(value:String):void {}
    public function get parent():DisplayObjectContainer { return null; }
    public function get x():Number { return 0; }
    public function set x(value:Number):void {}
    public function get y():Number { return 0; }
    public function set y(value:Number):void {}
    public function get width():Number { return 0; }
    public function set width(value:Number):void {}
    public function get height():Number { return 0; }
    public function set height(value:Number):void {}
    public function get visible():Boolean { return true; }
    public function set visible(value:Boolean):void {}
    public function get alpha():Number { return 1; }
    public function set alpha(value:Number):void {}
}
}
