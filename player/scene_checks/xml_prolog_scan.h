#pragma once
// Whether XML text declares entities. X_ITE hands every scene file it
// fetches, whatever its name, to the page's XML parser first, and WebKit
// parses SVG images with the same parser; it expands entities without
// bound, so a few hundred bytes of nested declarations take gigabytes. A
// document can declare entities only in its DOCTYPE's internal subset,
// which comes before the root element, so the scan ends there.
//
// The scan follows what the parser follows before the root element:
// comments, processing instructions, the DOCTYPE with its quoted literals,
// and the declarations of its subset. It stops as soon as the parser would
// stop reading a prolog, at an element or at what no prolog holds. It keeps
// nothing of the text but a few bytes of state, so the text may come in
// pieces of any size. Markup is ASCII in every encoding the parser is given
// text in; UTF-16 is recognised by its first bytes.

#include <cstdint>
#include <string_view>

namespace player {

class XmlPrologScan {
public:
    enum class Outcome { Undecided, NoEntities, DeclaresEntities };

    // The next piece of the text; decided from then on once not Undecided.
    Outcome Feed(std::string_view bytes);
    // The text has ended.
    Outcome Finish();
    // How much of the text has been looked at, in bytes.
    std::uint64_t BytesSeen() const { return m_bytesSeen; }

private:
    enum class State {
        Prolog,      // between the constructs before the root element
        Open,        // "<" in the prolog
        Bang,        // "<!" in the prolog, matching "--" or "DOCTYPE"
        Doctype,     // inside "<!DOCTYPE", outside its subset
        Subset,      // the internal subset, between declarations
        SubsetOpen,  // "<" in the subset
        SubsetBang,  // "<!" in the subset, matching "--" or "ENTITY"
        Declaration, // a declaration other than an entity's
        Comment,
        Instruction,
        Literal,
    };
    enum class Encoding { Undetected, Bytes, Utf16Le, Utf16Be };

    // Takes the first bytes until they tell the encoding.
    void Detect(unsigned char byte);
    void Replay(int from);
    // One character of the text; every character outside ASCII as 0x80.
    void Step(unsigned char c);
    // Matches `c` as the next character of the keyword being matched; the
    // keyword is chosen by its first character among `keywords`.
    bool Matches(unsigned char c, const char* const* keywords);
    // Enters a construct that ends with its own terminator, then returns to `after`.
    void Enter(State construct, State after);
    // A quote starts a literal, read to the same quote.
    bool OpensLiteral(unsigned char c, State after);

    Outcome m_outcome = Outcome::Undecided;
    State m_state = State::Prolog;
    State m_after = State::Prolog;
    Encoding m_encoding = Encoding::Undetected;
    unsigned char m_pending[3]{};
    int m_pendingCount = 0;
    const char* m_keyword = nullptr;
    int m_matched = 0;        // characters of a keyword matched so far, or of a terminator
    unsigned char m_quote = 0;
    std::uint64_t m_bytesSeen = 0;
};

}  // namespace player
