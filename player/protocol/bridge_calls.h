#pragma once
// Every call the component makes into the page, by the name the page's
// call table knows it by, with what travels each way. Every value travels
// as text (bridge_codec.h writes and reads them). To add a call: a line
// here, its use, and its entry in the page's table; the agreement test
// holds the two tables against each other.

#include <array>
#include <cstddef>
#include <string_view>

namespace player {

enum class BridgeValue : unsigned char {
    None,    // no argument; as a result, "" (the call's success is all it tells)
    Text,    // as it is
    Number,  // a decimal number
    Flag,    // "1" or "0"
    Handle,  // an object the page holds for the component, by its id; "" for none
    Field,   // a field: name, type and access type, tab-separated
    Words,   // names, space-separated
    View,    // a view: an element name, then its numbers and its bound viewpoint's name
    Json,    // a JSON object, as the page wrote it
};

struct BridgeCall {
    static constexpr std::size_t kMaxArguments = 6;

    std::string_view name;
    // The page holds the call until X_ITE has started; the others wait
    // for it in their own way (a load starts it).
    bool waitsForStart;
    std::array<BridgeValue, kMaxArguments> arguments;  // the first None ends them
    BridgeValue result;

    constexpr std::size_t ArgumentCount() const {
        std::size_t count = 0;
        while (count < kMaxArguments && arguments[count] != BridgeValue::None) ++count;
        return count;
    }
};

namespace bridge {

using enum BridgeValue;
inline constexpr bool kWaits = true;
inline constexpr bool kStartsItself = false;

// The browser.
inline constexpr BridgeCall kName{"name", kWaits, {}, Text};
inline constexpr BridgeCall kVersion{"version", kWaits, {}, Text};
inline constexpr BridgeCall kSpeed{"speed", kWaits, {}, Number};
inline constexpr BridgeCall kFrameRate{"frameRate", kWaits, {}, Number};
inline constexpr BridgeCall kDescription{"description", kWaits, {}, Text};
inline constexpr BridgeCall kSetDescription{"setDescription", kWaits, {Text}, None};
inline constexpr BridgeCall kPrint{"print", kWaits, {Text}, None};
inline constexpr BridgeCall kBeginUpdate{"beginUpdate", kWaits, {}, None};
inline constexpr BridgeCall kEndUpdate{"endUpdate", kWaits, {}, None};
inline constexpr BridgeCall kFirstViewpoint{"firstViewpoint", kWaits, {}, None};
inline constexpr BridgeCall kNextViewpoint{"nextViewpoint", kWaits, {}, None};

// Loading, and the page's own notice in place of a scene.
// load: the scene's URL, its file name, the user's view kept for it, the
// saved avatar, the load's number and the host's open updates.
inline constexpr BridgeCall kLoad{"load", kStartsItself, {Text, Text, Json, Json, Number, Number}, None};
inline constexpr BridgeCall kNotice{"notice", kWaits, {Text, Text}, None};
inline constexpr BridgeCall kComplete{"complete", kWaits, {}, None};
inline constexpr BridgeCall kScene{"scene", kStartsItself, {}, Handle};
inline constexpr BridgeCall kCreateSceneFromString{"createSceneFromString", kStartsItself, {Text}, Handle};
inline constexpr BridgeCall kReplaceScene{"replaceScene", kStartsItself, {Handle}, None};
inline constexpr BridgeCall kRelease{"release", kWaits, {Handle}, None};

// A scene, by its handle.
inline constexpr BridgeCall kSpecificationVersion{"specificationVersion", kWaits, {Handle}, Text};
inline constexpr BridgeCall kEncoding{"encoding", kWaits, {Handle}, Text};
inline constexpr BridgeCall kWorldUrl{"worldUrl", kWaits, {Handle}, Text};
inline constexpr BridgeCall kRootNodeCount{"rootNodeCount", kWaits, {Handle}, Number};
inline constexpr BridgeCall kFindNode{"findNode", kWaits, {Handle, Text}, Handle};
inline constexpr BridgeCall kRootNode{"rootNode", kWaits, {Handle, Number}, Handle};
inline constexpr BridgeCall kCreateNode{"createNode", kWaits, {Handle, Text}, Handle};

// A node, by its handle; a field, by its node's handle and its name.
inline constexpr BridgeCall kNodeTypeName{"nodeTypeName", kWaits, {Handle}, Text};
inline constexpr BridgeCall kNodeName{"nodeName", kWaits, {Handle}, Text};
inline constexpr BridgeCall kFieldCount{"fieldCount", kWaits, {Handle}, Number};
inline constexpr BridgeCall kField{"field", kWaits, {Handle, Text}, Field};
inline constexpr BridgeCall kFieldAt{"fieldAt", kWaits, {Handle, Number}, Field};
inline constexpr BridgeCall kValue{"value", kWaits, {Handle, Text}, Text};
inline constexpr BridgeCall kSetValue{"setValue", kWaits, {Handle, Text, Text}, None};
inline constexpr BridgeCall kEventTime{"eventTime", kWaits, {Handle, Text}, Number};
inline constexpr BridgeCall kNodeValue{"nodeValue", kWaits, {Handle, Text}, Handle};
inline constexpr BridgeCall kSetNodeValue{"setNodeValue", kWaits, {Handle, Text, Handle}, None};
inline constexpr BridgeCall kBoolValue{"boolValue", kWaits, {Handle, Text}, Flag};
inline constexpr BridgeCall kSetBoolValue{"setBoolValue", kWaits, {Handle, Text, Flag}, None};

// The views of the scene shown, viewpoints by their index.
inline constexpr BridgeCall kViewpointCount{"viewpointCount", kWaits, {}, Number};
inline constexpr BridgeCall kViewpointName{"viewpointName", kWaits, {Number}, Text};
inline constexpr BridgeCall kViewpointDescription{"viewpointDescription", kWaits, {Number}, Text};
inline constexpr BridgeCall kBoundViewpoint{"boundViewpoint", kWaits, {}, Number};
inline constexpr BridgeCall kBindViewpoint{"bindViewpoint", kWaits, {Number, Flag}, None};
inline constexpr BridgeCall kBindViewpointNamed{"bindViewpointNamed", kWaits, {Text, Flag}, Flag};
inline constexpr BridgeCall kFirstViewpointOfAll{"firstViewpointOfAll", kWaits, {}, None};
inline constexpr BridgeCall kLastViewpointOfAll{"lastViewpointOfAll", kWaits, {}, None};
inline constexpr BridgeCall kPreviousViewpointOfAll{"previousViewpointOfAll", kWaits, {}, None};
inline constexpr BridgeCall kNextViewpointOfAll{"nextViewpointOfAll", kWaits, {}, None};
inline constexpr BridgeCall kAuthoredView{"authoredView", kWaits, {}, None};
inline constexpr BridgeCall kShowAll{"showAll", kWaits, {}, None};
inline constexpr BridgeCall kStraightenHorizon{"straightenHorizon", kWaits, {}, None};
inline constexpr BridgeCall kNavigationTypes{"navigationTypes", kWaits, {}, Words};
inline constexpr BridgeCall kNavigationType{"navigationType", kWaits, {}, Text};
inline constexpr BridgeCall kSetNavigationType{"setNavigationType", kWaits, {Text}, None};
inline constexpr BridgeCall kHeadlight{"headlight", kWaits, {}, Flag};
inline constexpr BridgeCall kSetHeadlight{"setHeadlight", kWaits, {Flag}, None};
inline constexpr BridgeCall kPaused{"paused", kWaits, {}, Flag};
inline constexpr BridgeCall kSetPaused{"setPaused", kWaits, {Flag}, None};
inline constexpr BridgeCall kUserViewpoint{"userViewpoint", kWaits, {}, View};

// Pictures.
inline constexpr BridgeCall kLeaveOutBackground{"leaveOutBackground", kWaits, {}, None};
inline constexpr BridgeCall kSetSamples{"setSamples", kWaits, {Number}, None};
// On a held clock: the scene at this many seconds after its load, drawn.
inline constexpr BridgeCall kShowTimeAt{"showTimeAt", kWaits, {Number}, None};

// What the scene shown holds, once it is complete (scene_info.js).
inline constexpr BridgeCall kSceneInfo{"sceneInfo", kWaits, {}, Json};

// Picking: whether a plain click picks (a Ctrl+click always does).
inline constexpr BridgeCall kSetPicking{"setPicking", kWaits, {Flag}, None};

// Inspection views: the shading and the lines over the scene, as JSON
// {"shading": "PHONG", "boundingBoxes": true, "axes": false}.
inline constexpr BridgeCall kSetInspection{"setInspection", kWaits, {Json}, None};

}  // namespace bridge

// The table: every call above, once.
inline constexpr std::array<const BridgeCall*, 64> kBridgeCalls{
    &bridge::kName, &bridge::kVersion, &bridge::kSpeed, &bridge::kFrameRate, &bridge::kDescription,
    &bridge::kSetDescription, &bridge::kPrint, &bridge::kBeginUpdate, &bridge::kEndUpdate,
    &bridge::kFirstViewpoint, &bridge::kNextViewpoint, &bridge::kLoad, &bridge::kNotice, &bridge::kComplete,
    &bridge::kScene, &bridge::kCreateSceneFromString, &bridge::kReplaceScene, &bridge::kRelease,
    &bridge::kSpecificationVersion, &bridge::kEncoding, &bridge::kWorldUrl, &bridge::kRootNodeCount,
    &bridge::kFindNode, &bridge::kRootNode, &bridge::kCreateNode, &bridge::kNodeTypeName, &bridge::kNodeName,
    &bridge::kFieldCount, &bridge::kField, &bridge::kFieldAt, &bridge::kValue, &bridge::kSetValue,
    &bridge::kEventTime, &bridge::kNodeValue, &bridge::kSetNodeValue, &bridge::kBoolValue, &bridge::kSetBoolValue,
    &bridge::kViewpointCount, &bridge::kViewpointName, &bridge::kViewpointDescription, &bridge::kBoundViewpoint,
    &bridge::kBindViewpoint, &bridge::kBindViewpointNamed, &bridge::kFirstViewpointOfAll,
    &bridge::kLastViewpointOfAll, &bridge::kPreviousViewpointOfAll, &bridge::kNextViewpointOfAll,
    &bridge::kAuthoredView, &bridge::kShowAll, &bridge::kStraightenHorizon, &bridge::kNavigationTypes,
    &bridge::kNavigationType, &bridge::kSetNavigationType, &bridge::kHeadlight, &bridge::kSetHeadlight,
    &bridge::kPaused, &bridge::kSetPaused, &bridge::kUserViewpoint, &bridge::kLeaveOutBackground,
    &bridge::kSetSamples, &bridge::kShowTimeAt, &bridge::kSceneInfo, &bridge::kSetPicking, &bridge::kSetInspection,
};

}  // namespace player
