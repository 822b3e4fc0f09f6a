package flash.display {
public class Sprite extends DisplayObjectContainer {
    public function Sprite() {}

    public function get buttonMode():Boolean { return false; }
    public function set buttonMode(value:Boolean):void {}
}
}
