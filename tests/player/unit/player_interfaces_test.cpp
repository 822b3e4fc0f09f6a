// The player interfaces bind host and component by method position only.
// Each method the previewer uses is called here through the raw method table
// at the position the previewer relies on, and must reach that method.

#include "recording_component/registered_component.h"

#include "platform/com/com_ptr.h"
#include "platform/com/component_creation.h"
#include "player/interfaces.h"

#include <functional>
#include <string>

namespace {

using namespace com;
using namespace player;

// Positions count after QueryInterface, AddRef and Release.
template <class... Args>
HRESULT CallAtPosition(void* object, int position, Args... args) {
    using Method = HRESULT (*)(void*, Args...);
    // A COM object starts with a pointer to its method table. Slots 0 to 2 hold the IUnknown
    // methods, so position 1 is slot 3 and position 3 is slot 5. The object itself goes in as the
    // first argument, as a compiled method call would pass it.
    void** table = *static_cast<void***>(object);
    return reinterpret_cast<Method>(table[2 + position])(object, args...);
}

using PlayerInterfaces = testing_support::RegisteredComponentTest;

// Walks from control to browser, scene, node and field, each object obtained through the one
// before. After a raw call, LastCall() must name the method and position that were meant, so a
// method moved in the interface shows up as another name or number.
TEST_F(PlayerInterfaces, MethodsSitAtThePositionsTheHostCalls) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(kPlayerProgId, &clsid), S_OK);
    ComPtr<IDispatch> control;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, IID_IDispatch, control.ReceiveVoid()), S_OK);

    // The automation methods of IDispatch come first.
    OLECHAR name[] = u"getBrowser";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    // The signature is deduced from the arguments alone, so UINT{1} fixes the type that an
    // unchecked cast relies on.
    ASSERT_EQ(CallAtPosition(control.Get(), 3, &IID_NULL, names, UINT{1}, LOCALE_SYSTEM_DEFAULT, &id), S_OK);
    EXPECT_EQ(LastCall(), "control/1 GetIDsOfNames@3(IID_NULL, [\"getBrowser\"], 1, 2048)");
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    ASSERT_EQ(control->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
              S_OK);
    ComPtr<IX3DBrowser> browser;
    // QueryInterface takes a reference of its own, so the browser outlives the VariantClear that
    // drops the result's reference.
    ASSERT_EQ(VariantObject(result)->QueryInterface(IX3DBrowser::kIid, browser.ReceiveVoid()), S_OK);
    VariantClear(&result);

    BSTR path = SysAllocString(u"/s/park.x3d");
    // The returned HRESULT is not checked here; the recorded call is the proof. The caller still
    // owns the string afterwards and frees it.
    CallAtPosition(browser.Get(), 18, path);
    SysFreeString(path);
    EXPECT_EQ(LastCall(), "browser/1 LoadScene@18(\"/s/park.x3d\")");

    ComPtr<IX3DScene> scene;
    ASSERT_EQ(CallAtPosition(browser.Get(), 19, scene.Receive()), S_OK);
    EXPECT_EQ(LastCall(), "browser/1 GetScene@19()");

    ComPtr<IX3DNode> node;
    ASSERT_EQ(CallAtPosition(scene.Get(), 9, u"ProtoInstance1", node.Receive()), S_OK);
    EXPECT_EQ(LastCall(), "scene/1 FindNode@9(\"ProtoInstance1\")");

    ComPtr<IX3DField> field;
    ASSERT_EQ(CallAtPosition(node.Get(), 8, u"avatarController", field.Receive()), S_OK);
    EXPECT_EQ(LastCall(), "node:ProtoInstance1/1 GetField@8(\"avatarController\")");

    ComPtr<IX3DSFNode> nodeField;
    ASSERT_EQ(field.As(nodeField), S_OK);
    ComPtr<IX3DNode> controller;
    ASSERT_EQ(CallAtPosition(nodeField.Get(), 14, controller.Receive()), S_OK);
    EXPECT_EQ(LastCall(), "field:avatarController/1 GetNodeValue@14()");

    ComPtr<IX3DField> event;
    ASSERT_EQ(controller->GetField(u"set_saveWR", event.Receive()), S_OK);
    ComPtr<IX3DSFBool> boolField;
    ASSERT_EQ(event.As(boolField), S_OK);
    EXPECT_EQ(CallAtPosition(boolField.Get(), 15, LONG{1}), S_OK);
    EXPECT_EQ(LastCall(), "field:set_saveWR/1 SetBoolValue@15(1)");
}

}  // namespace
