package flash.system {
public class LoaderContext {
    public function LoaderContext(checkPolicyFile:Boolean = false, applicationDomain:ApplicationDomain = null, securityDomain:* = null) {}
}
}
