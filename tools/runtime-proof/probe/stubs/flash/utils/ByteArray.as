package flash.utils {
public class ByteArray {
    public function ByteArray() {}

    public function get length():uint { return 0; }
    public function get position():uint { return 0; }
    public function set position(offset:uint):void {}
    public function writeDouble(value:Number):void {}
    public function readUnsignedByte():uint { return 0; }
}
}
