#pragma once
// The calls the player host view makes to the player, as the recording
// component records them (hosting calls, lifetimes and reference counting
// left out).

#include <string>
#include <vector>

namespace testing_support {

// Creating the nth player and loading `path` into it.
inline std::vector<std::string> PlayerCreationCalls(int n, const std::string& path) {
    const std::string control = "control/" + std::to_string(n);
    const std::string browser = "browser/" + std::to_string(n);
    return {
        "factory/" + std::to_string(n) + " CreateInstance(null, IUnknown)",
        control + " QueryInterface(IAxHostedControl)",
        control + " QueryInterface(IUnknown)",
        control + " QueryInterface(IDispatch)",
        control + " GetIDsOfNames@3(IID_NULL, [\"getBrowser\"], 1, 2048)",
        control + " Invoke@4(1, IID_NULL, 2048, 1, 0 args, 0 named, result given, excepinfo given, argerr null)",
        browser + " QueryInterface(IX3DBrowser)",
        browser + " LoadScene@18(\"" + path + "\")",
    };
}

// The calls of one save (event "set_saveWR") or restore ("set_restoreWR")
// through browser number `browser`: the scene objects it passes are the
// `chain`th of their kinds, the event field the `eventField`th of its name.
inline std::vector<std::string> AvatarEventCalls(int browser, int chain, const std::string& event, int eventField) {
    const std::string n = "/" + std::to_string(chain);
    const std::string field = "field:" + event + "/" + std::to_string(eventField);
    return {
        "browser/" + std::to_string(browser) + " GetScene@19()",
        "scene" + n + " FindNode@9(\"ProtoInstance1\")",
        "node:ProtoInstance1" + n + " GetField@8(\"avatarController\")",
        "field:avatarController" + n + " QueryInterface(IX3DSFNode)",
        "field:avatarController" + n + " GetNodeValue@14()",
        "node:AvatarController" + n + " GetField@8(\"" + event + "\")",
        field + " QueryInterface(IX3DSFBool)",
        field + " SetBoolValue@15(1)",
    };
}

// The calls of `parts`, one after the other.
inline std::vector<std::string> InSequence(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace testing_support
