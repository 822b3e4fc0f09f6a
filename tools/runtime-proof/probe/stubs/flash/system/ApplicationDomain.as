package flash.system {
public final class ApplicationDomain {
    public function ApplicationDomain(parentDomain:ApplicationDomain = null) {}

    public function getDefinition(name:String):Object { return null; }
    public function hasDefinition(name:String):Boolean { return false; }
}
}
