package flash.display {
public class DisplayObjectContainer extends InteractiveObject {
    public function get numChildren():int { return 0; }
    public function addChild(child:DisplayObject):DisplayObject { return child; }
    public function removeChild(child:DisplayObject):DisplayObject { return child; }
    public function getChildAt(index:int):DisplayObject { return null; }
    public function contains(child:DisplayObject):Boolean { return false; }
}
}
