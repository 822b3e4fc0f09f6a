package {
import flash.display.Loader;
import flash.display.Sprite;
import flash.external.ExternalInterface;
import flash.net.URLRequest;
import flash.system.ApplicationDomain;
import flash.system.LoaderContext;
import flash.utils.ByteArray;

// Loads a converted scene SWF, creates its class and hands the page the
// canonical text of its `scene` (rules in tools/runtime-proof/README.md; the
// page's twin is lib/canonical.js). The text is printable ASCII only, so the
// way to the page cannot alter it.
public class RuntimeProbe extends Sprite {
    private static const HEX:String = "0123456789abcdef";
    private static const BARE_KEY:RegExp = /^[A-Za-z_$][A-Za-z0-9_$]*$/;

    private var bits:ByteArray = new ByteArray();

    public function RuntimeProbe() {
        ExternalInterface.addCallback("proveSwf", proveSwf);
        ExternalInterface.call("runtimeProbeReady");
    }

    // Answers later through runtimeProbeResult or runtimeProbeFailure.
    public function proveSwf(id:int, url:String, className:String):void {
        var loader:Loader = new Loader();
        loader.contentLoaderInfo.addEventListener("complete", function (event:Object):void {
            try {
                var domain:ApplicationDomain = loader.contentLoaderInfo.applicationDomain;
                if (!domain.hasDefinition(className)) {
                    fail(id, "the SWF defines no class " + className);
                    return;
                }
                var sceneClass:Class = domain.getDefinition(className) as Class;
                var instance:Object = new sceneClass();
                var lines:Array = [];
                write(lines, "scene", instance.scene);
                ExternalInterface.call("runtimeProbeResult", id, lines.join("\n"));
            } catch (error:Error) {
                fail(id, "class " + className + ": " + error.toString());
            }
            loader.unload();
        });
        loader.contentLoaderInfo.addEventListener("ioError", function (event:Object):void {
            fail(id, "cannot load " + url + ": " + event.text);
        });
        loader.load(new URLRequest(url), new LoaderContext(false, new ApplicationDomain(null)));
    }

    private function fail(id:int, message:String):void {
        ExternalInterface.call("runtimeProbeFailure", id, escapeText(message));
    }

    private function write(lines:Array, path:String, value:*):void {
        if (value === undefined) {
            lines.push(path + " undefined");
        } else if (value === null) {
            lines.push(path + " null");
        } else if (value is Array) {
            var array:Array = value as Array;
            lines.push(path + " array " + array.length);
            for (var i:int = 0; i < array.length; ++i) {
                if (i in array) {
                    write(lines, path + "[" + i + "]", array[i]);
                } else {
                    lines.push(path + "[" + i + "] hole");
                }
            }
        } else if (value is String) {
            lines.push(path + " string \"" + escapeText(value) + "\"");
        } else if (value is Number) {
            lines.push(path + " number " + doubleBits(value));
        } else if (value is Boolean) {
            lines.push(path + " boolean " + value);
        } else if (typeof value == "object") {
            var keys:Array = [];
            for (var key:String in value) keys.push(key);
            keys.sort(compareCodeUnits);
            lines.push(path + " object " + keys.length);
            for each (var name:String in keys) write(lines, path + member(name), value[name]);
        } else {
            lines.push(path + " other " + typeof value);
        }
    }

    private function member(key:String):String {
        return BARE_KEY.test(key) ? "." + key : "[\"" + escapeText(key) + "\"]";
    }

    // Printable ASCII stays, but for the quote and the backslash; every other
    // UTF-16 code unit becomes \uXXXX.
    private function escapeText(text:String):String {
        var out:Array = [];
        var runStart:int = 0;
        for (var i:int = 0; i < text.length; ++i) {
            var unit:int = text.charCodeAt(i);
            if (unit >= 0x20 && unit <= 0x7e && unit != 0x22 && unit != 0x5c) continue;
            out.push(text.substring(runStart, i), "\\u", hex(unit >> 12), hex(unit >> 8), hex(unit >> 4), hex(unit));
            runStart = i + 1;
        }
        out.push(text.substring(runStart));
        return out.join("");
    }

    // The IEEE 754 bits, big-endian: exact, and -0 is not 0.
    private function doubleBits(value:Number):String {
        bits.position = 0;
        bits.writeDouble(value);
        bits.position = 0;
        var out:String = "";
        for (var i:int = 0; i < 8; ++i) {
            var byte:uint = bits.readUnsignedByte();
            out += hex(byte >> 4) + hex(byte);
        }
        return out;
    }

    private static function hex(nibble:int):String {
        return HEX.charAt(nibble & 15);
    }

    private static function compareCodeUnits(a:String, b:String):int {
        var shorter:int = Math.min(a.length, b.length);
        for (var i:int = 0; i < shorter; ++i) {
            var difference:int = a.charCodeAt(i) - b.charCodeAt(i);
            if (difference != 0) return difference < 0 ? -1 : 1;
        }
        return a.length == b.length ? 0 : (a.length < b.length ? -1 : 1);
    }
}
}
