package flash.display {
import flash.net.URLRequest;
import flash.system.LoaderContext;

public class Loader extends DisplayObjectContainer {
    public function Loader() {}

    public function get contentLoaderInfo():LoaderInfo { return null; }
    public function load(request:URLRequest, context:LoaderContext = null):void {}
    public function unload():void {}
}
}
