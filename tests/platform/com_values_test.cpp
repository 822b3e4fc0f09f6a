// GUIDs, BSTRs, VARIANTs and the reference-holding pointer.

#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/com/guid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace com;

TEST(Guid, TextRoundTripsInRegistryForm) {
    const GUID guid{0x55834E51, 0xF6E6, 0x49C4, {0xB3, 0x29, 0xE5, 0xD1, 0xEB, 0x8F, 0x01, 0x15}};
    EXPECT_EQ(GuidToString(guid), "{55834E51-F6E6-49C4-B329-E5D1EB8F0115}");
    // Lower-case digits are accepted on input, while the text produced above is upper case.
    EXPECT_EQ(GuidFromString("{55834e51-f6e6-49c4-b329-e5d1eb8f0115}"), guid);
    EXPECT_EQ(GuidFromString(GuidToString(IUnknown::kIid)), IUnknown::kIid);
}

TEST(Guid, MalformedTextIsRefused) {
    // Each text breaks one rule: empty, no braces, a digit short, a digit too many, a wrong
    // separator, a non-hex letter, a space in place of the last digit, no closing brace.
    for (const char* text : {"", "55834E51-F6E6-49C4-B329-E5D1EB8F0115", "{55834E51-F6E6-49C4-B329-E5D1EB8F011}",
                             "{55834E51-F6E6-49C4-B329-E5D1EB8F01155}", "{55834E51+F6E6-49C4-B329-E5D1EB8F0115}",
                             "{55834E5G-F6E6-49C4-B329-E5D1EB8F0115}", "{55834E51-F6E6-49C4-B329-E5D1EB8F011 }",
                             "{55834E51-F6E6-49C4-B329-E5D1EB8F0115"}) {
        EXPECT_FALSE(GuidFromString(text)) << text;
    }
}

TEST(Bstr, KeepsItsLengthBeforeTheTextAndAZeroAfter) {
    const char16_t text[] = u"a\0b";
    BSTR copy = SysAllocStringLen(text, 3);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(SysStringLen(copy), 3u);
    std::uint32_t prefix = 0;
    // The four-byte prefix lies directly before the address the BSTR points to. Three 16-bit units
    // make 6 bytes, while SysStringLen reports 3.
    std::memcpy(&prefix, reinterpret_cast<const char*>(copy) - sizeof prefix, sizeof prefix);
    EXPECT_EQ(prefix, 6u) << "the prefix counts bytes";
    // Reads one unit past the length, so both the embedded zero and the terminator are compared.
    EXPECT_EQ(std::u16string(copy, 4), std::u16string(u"a\0b\0", 4));
    SysFreeString(copy);

    BSTR empty = SysAllocString(u"");
    ASSERT_NE(empty, nullptr) << "empty text is a string, not null";
    EXPECT_EQ(SysStringLen(empty), 0u);
    EXPECT_EQ(empty[0], 0);
    SysFreeString(empty);

    // Without a source text the length still counts: two zero units plus the terminator give the
    // three compared here.
    BSTR zeros = SysAllocStringLen(nullptr, 2);
    EXPECT_EQ(std::u16string(zeros, 3), std::u16string(3, u'\0'));
    SysFreeString(zeros);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

// Counts its references and notes what a holder shows at each release.
class CountedObject : public IDispatch {
public:
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override {
        // Runs before the count drops, so it records what the holder shows while the release is
        // still under way.
        if (holder != nullptr) heldAtRelease.push_back(holder->Get());
        return --references;
    }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

    // Starts at the test's own reference. The objects live on the stack and Release never deletes,
    // so a balanced test ends at 1 again.
    ULONG references = 1;
    const ComPtr<IDispatch>* holder = nullptr;
    std::vector<IDispatch*> heldAtRelease;
};

TEST(Variant, ClearGivesUpWhatItHolds) {
    CountedObject object;
    for (const VARTYPE type : {VT_DISPATCH, VT_UNKNOWN}) {
        VARIANT value;
        VariantInit(&value);
        value.vt = type;
        // The union's pointers share storage, so writing through pdispVal serves the VT_UNKNOWN
        // round as well.
        value.pdispVal = &object;
        // Storing a raw pointer counts nothing, so the variant's reference is added by hand;
        // VariantClear then takes the count from 2 back to 1.
        object.AddRef();
        EXPECT_EQ(VariantObject(value), static_cast<IUnknown*>(&object));
        EXPECT_EQ(VariantClear(&value), S_OK);
        EXPECT_EQ(value.vt, VT_EMPTY);
        EXPECT_EQ(object.references, 1u);
    }

    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"freed");
    EXPECT_EQ(VariantClear(&text), S_OK);
    EXPECT_EQ(text.vt, VT_EMPTY);

    VARIANT strange;
    VariantInit(&strange);
    // With a type the library does not know, clearing reports an error and VariantObject yields
    // null instead of taking the union for a pointer.
    strange.vt = 0x4242;
    EXPECT_EQ(VariantClear(&strange), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantObject(strange), nullptr);
}

TEST(ComPtr, HoldsOneReferenceAndIsEmptyBeforeItReleases) {
    CountedObject object;
    {
        ComPtr<IDispatch> held(&object);
        EXPECT_EQ(object.references, 2u);
        ComPtr<IDispatch> copy = held;
        EXPECT_EQ(object.references, 3u);
        // A move hands the reference over: the three are the test's own, the one in held and the
        // one now in moved.
        ComPtr<IDispatch> moved = std::move(copy);
        EXPECT_EQ(object.references, 3u);
        EXPECT_FALSE(copy);

        // Set only now, so that the assignment below is the one release that gets recorded.
        object.holder = &held;
        held = nullptr;
        EXPECT_EQ(object.references, 2u);
        ASSERT_EQ(object.heldAtRelease.size(), 1u);
        EXPECT_EQ(object.heldAtRelease[0], nullptr) << "the pointer is cleared before the release";
        object.holder = nullptr;

        // An out-parameter slot gives up what was there first.
        object.AddRef();
        *moved.ReceiveVoid() = static_cast<IDispatch*>(&object);
        // The hand-made reference raised the count to 3. The slot gave up its old one and took
        // over the new one without counting again, which leaves 2.
        EXPECT_EQ(object.references, 2u);
    }
    EXPECT_EQ(object.references, 1u);
}

}  // namespace
