package flash.display {
public class InteractiveObject extends DisplayObject {
    public function get mouseEnabled():Boolean { return true; }
    public function set mouseEnabled(value:Boolean):void {}
}
}
