package flash.external {
public final class ExternalInterface {
    public static function get available():Boolean { return false; }
    public static function addCallback(functionName:String, closure:Function):void {}
    public static function call(functionName:String, ... arguments):* { return undefined; }
}
}
