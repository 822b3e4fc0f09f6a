package flash.display {
import flash.events.EventDispatcher;
import flash.system.ApplicationDomain;

public class LoaderInfo extends EventDispatcher {
    public function get applicationDomain():ApplicationDomain { return null; }
}
}
