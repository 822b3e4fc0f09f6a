#include "abc_block.h"

#include "abc_bytes.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace native {

namespace {

constexpr unsigned char kPackageNamespace = 0x16;
constexpr unsigned char kQName = 0x07;
constexpr unsigned char kSealedClass = 0x01;
constexpr unsigned char kSlotTrait = 0x00;
constexpr unsigned char kClassTrait = 0x04;

// Namespaces and multinames, numbered in the order they are written.
enum Namespace : std::uint32_t { kNsPublic = 1, kNsFlashDisplay, kNsFlashEvents };
enum Multiname : std::uint32_t {
    kMnObject = 1,
    kMnScene,
    kMnClass,
    kMnSprite,
    kMnEventDispatcher,
    kMnDisplayObject,
    kMnInteractiveObject,
    kMnDisplayObjectContainer,
};
enum Method : std::uint32_t { kScriptInit = 0, kInstanceInit, kClassInit };

void PutPoolCount(std::string& out, std::size_t entries) {
    PutVarU32(out, entries == 0 ? 0 : static_cast<std::uint32_t>(entries + 1));
}

void PutOps(std::string& out, std::initializer_list<unsigned> bytes) {
    for (const unsigned b : bytes) out.push_back(static_cast<char>(b));
}

void PutBodyHeader(std::string& out, Method method, std::uint32_t maxStack, std::uint32_t maxScope,
                   std::uint64_t codeLength) {
    if (codeLength >= (1u << 30)) throw std::length_error("the scene's code outgrows a method body");
    PutVarU32(out, method);
    PutVarU32(out, maxStack);
    PutVarU32(out, 1);  // locals: `this`
    PutVarU32(out, 0);  // initial scope depth
    PutVarU32(out, maxScope);
    PutVarU32(out, static_cast<std::uint32_t>(codeLength));
}

void PutNoExceptionsNoTraits(std::string& out) { PutOps(out, {0, 0}); }

void PutPools(std::string& out, const ConstantPools& pools) {
    PutPoolCount(out, pools.Ints().size());
    for (const std::int32_t i : pools.Ints()) PutVarS32(out, i);
    PutPoolCount(out, 0);  // uints
    PutPoolCount(out, pools.Doubles().size());
    // Eight little-endian bytes each, written in one go: a large scene holds millions.
    const std::size_t start = out.size();
    out.resize(start + 8 * pools.Doubles().size());
    char* at = out.data() + start;
    for (const double d : pools.Doubles()) {
        const auto bits = std::bit_cast<std::uint64_t>(d);
        for (int b = 0; b < 8; ++b) *at++ = static_cast<char>(bits >> (8 * b) & 0xFF);
    }
    PutPoolCount(out, pools.StringCount());
    for (std::uint32_t i = 1; i <= pools.StringCount(); ++i) {
        const std::string_view s = pools.StringAt(i);
        PutVarU32(out, static_cast<std::uint32_t>(s.size()));
        out.append(s);
    }
}

}  // namespace

AbcBlock MakeAbcBlock(const SceneClass& scene) {
    const auto& s = scene.strings;
    AbcBlock block;
    std::string& out = block.head;
    out.reserve(1024 + scene.pools.StringCount() * 8 + scene.pools.Doubles().size() * 8);
    PutU16(out, 16);  // minor version
    PutU16(out, 46);  // major version
    PutPools(out, scene.pools);

    PutVarU32(out, 4);
    for (const std::uint32_t name : {s.empty, s.flashDisplay, s.flashEvents}) {
        out.push_back(static_cast<char>(kPackageNamespace));
        PutVarU32(out, name);
    }
    PutVarU32(out, 0);  // namespace sets
    const std::pair<Namespace, std::uint32_t> multinames[] = {
        {kNsPublic, s.object},           {kNsPublic, s.scene},
        {kNsPublic, s.name},             {kNsFlashDisplay, s.sprite},
        {kNsFlashEvents, s.eventDispatcher}, {kNsFlashDisplay, s.displayObject},
        {kNsFlashDisplay, s.interactiveObject}, {kNsFlashDisplay, s.displayObjectContainer},
    };
    PutVarU32(out, std::size(multinames) + 1);
    for (const auto& [ns, name] : multinames) {
        out.push_back(static_cast<char>(kQName));
        PutVarU32(out, ns);
        PutVarU32(out, name);
    }

    // Methods: no parameters, any return type, no flags; the instance
    // initialiser is named after the class.
    PutVarU32(out, 3);
    for (const Method m : {kScriptInit, kInstanceInit, kClassInit}) {
        PutVarU32(out, 0);
        PutVarU32(out, 0);
        PutVarU32(out, m == kInstanceInit ? s.name : 0);
        out.push_back(0);
    }
    PutVarU32(out, 0);  // metadata

    PutVarU32(out, 1);  // classes
    PutVarU32(out, kMnClass);
    PutVarU32(out, kMnSprite);
    out.push_back(static_cast<char>(kSealedClass));
    PutVarU32(out, 0);  // interfaces
    PutVarU32(out, kInstanceInit);
    PutVarU32(out, 1);  // instance traits: public var scene:Object
    PutVarU32(out, kMnScene);
    out.push_back(static_cast<char>(kSlotTrait));
    PutVarU32(out, 0);  // slot id: the runtime assigns it
    PutVarU32(out, kMnObject);
    PutVarU32(out, 0);  // no default value
    PutVarU32(out, kClassInit);
    PutVarU32(out, 0);  // class traits

    PutVarU32(out, 1);  // scripts
    PutVarU32(out, kScriptInit);
    PutVarU32(out, 1);
    PutVarU32(out, kMnClass);
    out.push_back(static_cast<char>(kClassTrait));
    PutVarU32(out, 0);  // slot id
    PutVarU32(out, 0);  // class index

    PutVarU32(out, 3);  // method bodies
    // The instance initialiser: scene = the value; then super().
    const std::string& code = scene.code.Bytes();
    const std::uint32_t maxStack = std::max<std::uint32_t>(scene.code.MaxDepth(), 2);
    PutBodyHeader(out, kInstanceInit, maxStack, 1, 2ull + code.size() + 9);
    PutOps(out, {0xD0, 0x30});  // getlocal0, pushscope
    block.code = code;
    std::string& tail = block.tail;
    // findproperty scene, swap, setproperty scene, getlocal0, constructsuper 0, returnvoid
    PutOps(tail, {0x5E, kMnScene, 0x2B, 0x61, kMnScene, 0xD0, 0x49, 0x00, 0x47});
    PutNoExceptionsNoTraits(tail);

    PutBodyHeader(tail, kClassInit, 0, 0, 1);
    PutOps(tail, {0x47});  // returnvoid
    PutNoExceptionsNoTraits(tail);

    // The script: with the superclass chain on the scope stack, make the
    // class and store it in the global object.
    const std::string script = [] {
        std::string ops;
        PutOps(ops, {0xD0, 0x30, 0x65, 0x00});  // getlocal0, pushscope, getscopeobject 0
        for (const Multiname base : {kMnObject, kMnEventDispatcher, kMnDisplayObject, kMnInteractiveObject,
                                     kMnDisplayObjectContainer}) {
            PutOps(ops, {0x60, base, 0x30});  // getlex, pushscope
        }
        PutOps(ops, {0x60, kMnSprite, 0x2A, 0x30, 0x58, 0x00});  // getlex Sprite, dup, pushscope, newclass 0
        PutOps(ops, {0x1D, 0x1D, 0x1D, 0x1D, 0x1D, 0x1D});     // popscope, for each scope pushed
        PutOps(ops, {0x68, kMnClass, 0x47});                      // initproperty NAME, returnvoid
        return ops;
    }();
    PutBodyHeader(tail, kScriptInit, 3, 7, script.size());
    tail.append(script);
    PutNoExceptionsNoTraits(tail);
    return block;
}

}  // namespace native
