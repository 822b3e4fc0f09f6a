/*
 * Unwraps the SWF, walks its tags, parses the ABC block and replays the one method that builds the
 * scene. Read handles the container and passes the ABC bytes to AbcReader, and both fill the same
 * SwfScene. Run must take the ABC's sections strictly in file order, because none of them states
 * its byte length and later ones refer to earlier ones by index. RunInitialiser then executes the
 * instance initialiser against the pools gathered on the way. Anything unexpected that is checked
 * for throws std::runtime_error, with no partial result.
 */
#pragma once
// Reads a scene SWF as the runtime would run its class: finds the DoABC tag,
// the class named by SymbolClass, and runs the value-building part of its
// instance initialiser on a stack of Values. Knows only the instructions a
// scene literal needs; anything else is an error.

#include "scene_value.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <zlib.h>

namespace scene_check {

// documentClass comes from the SymbolClass tag and className from the ABC. They are recorded
// separately and not compared here, so a caller can check that they agree.
struct SwfScene {
    int version = 0;
    std::vector<int> tags;  // tag codes in order
    std::string documentClass;
    std::string className;  // the class the ABC defines
    std::string superName;
    Value scene;
};

class SwfSceneReader {
public:
    static SwfScene Read(std::string_view file) {
        if (file.size() < 8 || file.substr(1, 2) != "WS") throw std::runtime_error("not a SWF");
        SwfScene result;
        result.version = static_cast<unsigned char>(file[3]);
        std::string body;
        if (file[0] == 'C') {
            // The length field counts the whole uncompressed file, including the 8 header bytes
            // that are never compressed, so the body is 8 shorter.
            uLongf size = Le32(file.substr(4)) - 8;
            body.resize(size);
            // uncompress overwrites size with the number of bytes it produced; comparing that with
            // the buffer afterwards catches a stream shorter than the header states.
            if (uncompress(reinterpret_cast<Bytef*>(body.data()), &size,
                           reinterpret_cast<const Bytef*>(file.data() + 8), file.size() - 8) != Z_OK ||
                size != body.size()) {
                throw std::runtime_error("the SWF does not inflate to its stated size");
            }
        } else if (file[0] == 'F') {
            body = file.substr(8);
        } else {
            throw std::runtime_error("an unknown SWF compression");
        }
        std::string_view rest(body);
        // The frame rectangle is a 5-bit field width followed by four fields of that width,
        // rounded up to whole bytes. A width of 15 gives 5 + 60 = 65 bits, so 9 bytes. The 4
        // skipped after it are the frame rate and frame count.
        const std::size_t rectBytes = (5 + 4 * (static_cast<unsigned char>(rest[0]) >> 3) + 7) / 8;
        rest.remove_prefix(rectBytes + 4);
        std::string_view abc;
        while (!rest.empty()) {
            const unsigned head = Le16(rest);
            // The low six bits hold the length and the rest the tag code. A length of 63 means the
            // real one follows in 32 bits: 0x14BF is tag 82 with a long length.
            std::size_t length = head & 0x3F;
            rest.remove_prefix(2);
            if (length == 0x3F) {
                length = Le32(rest);
                rest.remove_prefix(4);
            }
            // Has to come before substr, which would quietly shorten the tag, and before
            // remove_prefix, which must not go past the end.
            if (length > rest.size()) throw std::runtime_error("a tag runs past the end");
            const std::string_view tag = rest.substr(0, length);
            rest.remove_prefix(length);
            result.tags.push_back(static_cast<int>(head >> 6));
            if (head >> 6 == 82) {
                // The ABC follows 4 bytes of flags and a NUL-terminated name.
                abc = tag.substr(4);
                abc.remove_prefix(abc.find('\0') + 1);
            } else if (head >> 6 == 76 && tag.size() > 4) {
                // Skips the symbol count and the first character id, two bytes each, and takes the
                // first name up to its NUL.
                result.documentClass = std::string(tag.substr(4, tag.find('\0', 4) - 4));
            }
            // The End tag is recorded before the loop stops, so tags finishes with 0; bytes after
            // it are not read.
            if (head >> 6 == 0) break;
        }
        if (abc.empty()) throw std::runtime_error("no DoABC tag");
        AbcReader(abc, result).Run();
        return result;
    }

private:
    static unsigned Le16(std::string_view b) {
        return static_cast<unsigned char>(b[0]) | static_cast<unsigned char>(b[1]) << 8;
    }
    static std::uint32_t Le32(std::string_view b) {
        // The upper half is widened to unsigned before the shift, so a set top bit does not land
        // in a signed int's sign.
        return Le16(b) | static_cast<std::uint32_t>(Le16(b.substr(2))) << 16;
    }

    // A cursor over a byte view that copies none of it, plus the pools read so far. It serves
    // twice: over the whole ABC in Run, and over a single method's code in RunInitialiser.
    class AbcReader {
    public:
        AbcReader(std::string_view abc, SwfScene& out) : m_abc(abc), m_out(out) {}

        void Run() {
            // Steps over the minor and major version, two bytes each.
            m_pos = 4;
            // Pool counts are one more than the entries stored, since entry 0 is implied; a count
            // of 0 or 1 means an empty pool. The integers and doubles are kept without that entry,
            // so lookups subtract 1, while strings, namespaces and multinames keep an empty one
            // and are indexed directly.
            for (std::uint32_t i = 1, n = Var(); i < n; ++i) m_ints.push_back(static_cast<std::int32_t>(Var()));
            // Unsigned integers are read and dropped. Like the other discarded reads in Run, this
            // is needed to bring the cursor to the next section.
            for (std::uint32_t i = 1, n = Var(); i < n; ++i) Var();
            for (std::uint32_t i = 1, n = Var(); i < n; ++i) {
                std::uint64_t bits = 0;
                // Assembled from the low byte up, so the result does not depend on the host's byte
                // order, and the exact bits survive, including those of -0.
                for (int b = 0; b < 8; ++b) bits |= static_cast<std::uint64_t>(Byte()) << (8 * b);
                m_doubles.push_back(std::bit_cast<double>(bits));
            }
            m_strings.emplace_back();
            for (std::uint32_t i = 1, n = Var(); i < n; ++i) {
                const std::uint32_t length = Var();
                m_strings.push_back(std::string(Bytes(length)));
            }
            std::vector<std::string> namespaces(1);
            for (std::uint32_t i = 1, n = Var(); i < n; ++i) {
                Byte();
                namespaces.push_back(String(Var()));
            }
            for (std::uint32_t i = 1, n = Var(); i < n; ++i) {
                for (std::uint32_t k = 0, count = Var(); k < count; ++k) Var();
            }
            std::vector<std::string> multinames(1);
            for (std::uint32_t i = 1, n = Var(); i < n; ++i) {
                // Other kinds of multiname have a different field layout, so going on would
                // misread everything after them.
                if (Byte() != 0x07) throw std::runtime_error("a multiname other than a QName");
                const std::string& ns = At(namespaces, Var());
                const std::string& name = String(Var());
                // A name in an unnamed namespace stays bare; otherwise the two are joined, as in
                // flash.display:Sprite.
                multinames.push_back(ns.empty() ? name : ns + ":" + name);
            }
            const std::uint32_t methods = Var();
            for (std::uint32_t i = 0; i < methods; ++i) {
                const std::uint32_t params = Var();
                Var();
                for (std::uint32_t k = 0; k < params; ++k) Var();
                Var();
                // Some method flags add further fields to the entry, which this loop does not
                // parse.
                if (Byte() != 0) throw std::runtime_error("method flags");
            }
            if (Var() != 0) throw std::runtime_error("metadata in the ABC");
            if (Var() != 1) throw std::runtime_error("not exactly one class");
            m_out.className = At(multinames, Var());
            m_out.superName = At(multinames, Var());
            if ((Byte() & 0x08) != 0) throw std::runtime_error("a protected namespace");
            for (std::uint32_t k = 0, count = Var(); k < count; ++k) Var();
            // Kept until the method bodies, where it picks out the one body to run.
            const std::uint32_t instanceInit = Var();
            for (std::uint32_t k = 0, count = Var(); k < count; ++k) {
                Var();
                // The kind is in the low four bits, and 0 is a slot. Its fields are the slot id,
                // the type and a value index; a nonzero index would be followed by one more byte,
                // hence the refusal below.
                if ((Byte() & 0x0F) != 0) throw std::runtime_error("an instance trait other than a slot");
                Var();
                Var();
                if (Var() != 0) throw std::runtime_error("a slot with a default value");
            }
            Var();
            if (Var() != 0) throw std::runtime_error("class traits");
            for (std::uint32_t s = 0, scripts = Var(); s < scripts; ++s) {
                Var();
                for (std::uint32_t k = 0, count = Var(); k < count; ++k) {
                    Var();
                    Byte();
                    Var();
                    Var();
                }
            }
            for (std::uint32_t b = 0, bodies = Var(); b < bodies; ++b) {
                const std::uint32_t method = Var();
                const std::uint32_t maxStack = Var();
                Var();
                Var();
                Var();
                const std::string_view code = Bytes(Var());
                if (Var() != 0 || Var() != 0) throw std::runtime_error("exceptions or traits in a body");
                // Every body is parsed to keep the cursor in step, but only the instance
                // initialiser is executed.
                if (method == instanceInit) RunInitialiser(code, maxStack);
            }
            // A cross-check on the whole walk: a field read too many or too few earlier tends to
            // leave the cursor somewhere other than the exact end.
            if (m_pos != m_abc.size()) throw std::runtime_error("bytes after the method bodies");
        }

    private:
        unsigned Byte() {
            if (m_pos >= m_abc.size()) throw std::runtime_error("the ABC ends early");
            return static_cast<unsigned char>(m_abc[m_pos++]);
        }
        // Reads a variable-length integer: seven bits per byte, lowest first, with the high bit
        // set while more follow, five bytes at most. AC 02 gives 0x2C + (2 << 7) = 300.
        std::uint32_t Var() {
            std::uint32_t value = 0;
            for (int shift = 0; shift < 35; shift += 7) {
                const unsigned b = Byte();
                value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
                if ((b & 0x80) == 0) break;
            }
            return value;
        }
        std::string_view Bytes(std::size_t n) {
            // Compares with what remains instead of adding n to m_pos, so a huge length cannot
            // wrap round and pass.
            if (n > m_abc.size() - m_pos) throw std::runtime_error("the ABC ends early");
            m_pos += n;
            return m_abc.substr(m_pos - n, n);
        }
        template <typename T>
        static const T& At(const std::vector<T>& pool, std::uint32_t index) {
            if (index >= pool.size()) throw std::runtime_error("a pool index out of range");
            return pool[index];
        }
        const std::string& String(std::uint32_t index) const { return At(m_strings, index); }

        // getlocal0 pushscope, the value, then findproperty scene ... returnvoid.
        void RunInitialiser(std::string_view code, std::uint32_t maxStack) {
            // This second reader only moves through the code bytes; its own pools are empty.
            // Constants must therefore be looked up through the outer object, as String and
            // At(m_ints, ...) do below.
            AbcReader in(code, m_out);
            std::vector<Value> stack;
            std::size_t deepest = 0;
            if (in.Byte() != 0xD0 || in.Byte() != 0x30) throw std::runtime_error("the initialiser's start");
            for (;;) {
                const unsigned op = in.Byte();
                // Each instruction before the closing findproperty pushes exactly one value, so
                // the cases only fill v and the push is shared after the switch.
                Value v;
                if (op == 0x5E) break;
                switch (op) {
                    case 0x2C: v.kind = Value::Kind::kString; v.text = String(in.Var()); break;
                    // The operand is one signed byte: 0x80 is -128.
                    case 0x24: v.kind = Value::Kind::kNumber; v.number = static_cast<std::int8_t>(in.Byte()); break;
                    // The operand is a variable-length integer of which the low 16 bits count,
                    // read as signed: 0xFF7F is -129.
                    case 0x25: v.kind = Value::Kind::kNumber; v.number = static_cast<std::int16_t>(in.Var() & 0xFFFF); break;
                    case 0x2D: v.kind = Value::Kind::kNumber; v.number = At(m_ints, in.Var() - 1); break;
                    case 0x2F: v.kind = Value::Kind::kNumber; v.number = At(m_doubles, in.Var() - 1); break;
                    case 0x26:
                    case 0x27: v.kind = Value::Kind::kBoolean; v.boolean = op == 0x26; break;
                    case 0x20: v.kind = Value::Kind::kNull; break;
                    // An undefined on the stack is how a literal's elision shows up, so it is
                    // mapped to a hole.
                    case 0x21: v.kind = Value::Kind::kHole; break;
                    case 0x55: {
                        const std::uint32_t pairs = in.Var();
                        // The 64-bit factor keeps the product from wrapping for a very large pair
                        // count.
                        if (2ull * pairs > stack.size()) throw std::runtime_error("newobject underflows the stack");
                        v.kind = Value::Kind::kObject;
                        // Starts at the deepest pair so that the written order is kept. For { a:1,
                        // b:2 } the stack holds "a", 1, "b", 2 from the bottom up, and pairs is 2.
                        // The moved-from entries are dropped by the resize below.
                        for (auto it = stack.end() - 2 * pairs; it != stack.end(); it += 2) {
                            if (it->kind != Value::Kind::kString) throw std::runtime_error("a key that is no string");
                            v.keys.push_back(std::move(it->text));
                            v.values.push_back(std::move(it[1]));
                        }
                        stack.resize(stack.size() - 2 * pairs);
                        break;
                    }
                    case 0x56: {
                        const std::uint32_t count = in.Var();
                        if (count > stack.size()) throw std::runtime_error("newarray underflows the stack");
                        v.kind = Value::Kind::kArray;
                        v.elements.assign(std::make_move_iterator(stack.end() - count), std::make_move_iterator(stack.end()));
                        stack.resize(stack.size() - count);
                        break;
                    }
                    default: throw std::runtime_error("an instruction no literal needs: " + std::to_string(op));
                }
                stack.push_back(std::move(v));
                deepest = std::max(deepest, stack.size());
            }
            if (stack.size() != 1) throw std::runtime_error("the initialiser leaves other than one value");
            // The declared max_stack must cover the deepest point reached here. It must also be at
            // least 2, because findproperty pushes its object while the finished value is still on
            // the stack.
            if (deepest > maxStack || maxStack < 2) throw std::runtime_error("max_stack below the stack's depth");
            const std::string_view rest = code.substr(in.m_pos);
            // Of the 8 bytes after the findproperty opcode, the first two are not compared; the
            // other six must match exactly. The explicit length 6 is needed because the sequence
            // contains a NUL, which would otherwise end the view early.
            if (rest.size() != 8 || rest.substr(2) != std::string_view("\x61\x02\xD0\x49\x00\x47", 6)) {
                throw std::runtime_error("the initialiser does not store the value and call super()");
            }
            m_out.scene = std::move(stack.front());
        }

        std::string_view m_abc;
        SwfScene& m_out;
        std::size_t m_pos = 0;
        std::vector<std::int32_t> m_ints;
        std::vector<double> m_doubles;
        std::vector<std::string> m_strings;
    };
};

}  // namespace scene_check
