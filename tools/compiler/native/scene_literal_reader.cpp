#include "scene_literal_reader.h"

#include "code_handoff.h"
#include "names.h"
#include "number_literal.h"
#include "refusal.h"
#include "string_literal.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <thread>
#include <vector>

namespace native {

namespace {

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsWordByte(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

bool IsNumberByte(int c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E'; }

// An object or array still open; count is its pairs or its elements so far.
struct Frame {
    bool object;
    std::uint32_t count;
};

template <typename Code>
class LiteralReader {
public:
    LiteralReader(SourceReader& in, Code& code) : m_in(in), m_code(code) {}

    // A loop over states rather than recursion, so nesting depth costs only
    // a frame each.
    void Run() {
        if (m_in.Next() != '{') throw Refusal("the scene is not an object literal");
        Open(true);
        Step step = Step::kObjectStart;
        while (!m_frames.empty()) {
            switch (step) {
                case Step::kObjectStart: step = ObjectStart(); break;
                case Step::kArraySlot: step = ArraySlot(); break;
                case Step::kAfterValue: step = AfterValue(); break;
            }
        }
    }

private:
    enum class Step { kObjectStart, kArraySlot, kAfterValue };

    int PeekPastBlanks() {
        while (IsBlank(m_in.Peek())) m_in.Next();
        return m_in.Peek();
    }

    void Open(bool object) { m_frames.push_back(Frame{object, 0}); }

    void Count() {
        if (++m_frames.back().count >= (1u << 30)) throw Refusal("too many members in one object or array");
    }

    // Closes the innermost object or array, which is then a value of the one around it.
    Step Close() {
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        if (frame.object) {
            m_code.MakeObject(frame.count);
        } else {
            m_code.MakeArray(frame.count);
        }
        return Step::kAfterValue;
    }

    // After `{`: a member or the end of the object.
    Step ObjectStart() {
        if (PeekPastBlanks() == '}') {
            m_in.Next();
            return Close();
        }
        return Member();
    }

    Step Member() {
        const int c = PeekPastBlanks();
        if (c == '\'' || c == '"') {
            m_in.Next();
            ReadQuoted(m_in, c, m_text);
        } else {
            Word();
            if (!IsAsciiIdentifier(m_text) || IsKeywordLike(m_text)) throw Refusal("a bare key that is no plain name");
        }
        m_code.PushString(m_text);
        Count();
        if (PeekPastBlanks() != ':') throw Refusal("a key without a colon");
        m_in.Next();
        return Value();
    }

    // One value; an object or array is only opened here, the loop reads it.
    Step Value() {
        const int c = PeekPastBlanks();
        if (c == '{') {
            m_in.Next();
            Open(true);
            return Step::kObjectStart;
        }
        if (c == '[') {
            m_in.Next();
            Open(false);
            return Step::kArraySlot;
        }
        if (c == '\'' || c == '"') {
            m_in.Next();
            ReadQuoted(m_in, c, m_text);
            m_code.PushString(m_text);
        } else if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
            const std::optional<double> value = NumberChainValue(m_in.TakeWhile(IsNumberByte, m_text));
            if (!value || IsWordByte(m_in.Peek())) throw Refusal("a number that is no plain decimal");
            m_code.PushNumber(*value);
        } else {
            Word();
            if (m_text == "true" || m_text == "false") {
                m_code.PushBoolean(m_text == "true");
            } else if (m_text == "null") {
                m_code.PushNull();
            } else {
                throw Refusal("a value that is no literal");
            }
        }
        return Step::kAfterValue;
    }

    void Word() {
        m_text.clear();
        while (IsWordByte(m_in.Peek())) m_text.push_back(static_cast<char>(m_in.Next()));
        if (m_text.empty()) throw Refusal("an unexpected character");
    }

    // After a value: a comma or the end of the object or array holding it.
    Step AfterValue() {
        const bool object = m_frames.back().object;
        const int c = PeekPastBlanks();
        m_in.Next();
        if (c == ',') return object ? Member() : ArraySlot();
        if (c == (object ? '}' : ']')) return Close();
        throw Refusal("a value not followed by a comma or the end of what holds it");
    }

    // After `[` or a comma: a hole, the end of the array, or a value. A comma
    // right before `]` ends the array without adding a hole.
    Step ArraySlot() {
        for (;;) {
            const int c = PeekPastBlanks();
            if (c == ',') {
                m_in.Next();
                m_code.PushHole();
                Count();
            } else if (c == ']') {
                m_in.Next();
                return Close();
            } else {
                Count();
                return Value();
            }
        }
    }

    SourceReader& m_in;
    Code& m_code;
    std::vector<Frame> m_frames;
    std::string m_text;
};

}  // namespace

// The text is read on a thread of its own while this one interns what it
// read and writes the code.
void ReadSceneLiteral(SourceReader& in, LiteralCode& code) {
    CodeHandoff handoff;
    std::thread reader([&] {
        try {
            LiteralReader<CodeHandoff>(in, handoff).Run();
            handoff.Close(nullptr);
        } catch (...) {
            handoff.Close(std::current_exception());
        }
    });
    try {
        handoff.Replay(code);
    } catch (...) {
        handoff.Abandon();
        reader.join();
        throw;
    }
    reader.join();
}

}  // namespace native
