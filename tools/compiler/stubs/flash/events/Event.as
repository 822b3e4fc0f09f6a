package flash.events {
public class Event {
    public static const ADDED_TO_STAGE:String = "addedToStage";
    public static const ENTER_FRAME:String = "enterFrame";

    public function Event(type:String, bubbles:Boolean = false, cancelable:Boolean = false) {}

    public function get type():String { return null; }
    public function get bubbles():Boolean { return false; }
    public function get cancelable():Boolean { return false; }
    public function get target():Object { return null; }
    public function get currentTarget():Object { return null; }
    public function clone():Event { return null; }
}
}
