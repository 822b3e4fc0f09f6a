/*
 * Walks the start of an XML text through a state machine, one character at a time, until it is
 * settled whether an entity is declared. Feed first gathers up to three bytes in Detect to learn
 * the encoding, then hands each character to Step, which moves m_state and may set m_outcome.
 * Finish must follow the last piece, since a very short text may still be waiting in m_pending.
 * Comments, instructions and literals share m_after as their way back: none of them opens another,
 * so one place to return to is enough.
 */
#include "xml_prolog_scan.h"

namespace player {
namespace {

constexpr unsigned char kNonAscii = 0x80;

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Within a list the first characters must differ, because Matches picks the keyword by them alone.
constexpr const char* kPrologKeywords[] = {"--", "DOCTYPE", nullptr};
constexpr const char* kSubsetKeywords[] = {"--", "ENTITY", nullptr};

}  // namespace

XmlPrologScan::Outcome XmlPrologScan::Feed(std::string_view bytes) {
    for (const char byte : bytes) {
        if (m_outcome != Outcome::Undecided) break;
        ++m_bytesSeen;
        const auto b = static_cast<unsigned char>(byte);
        if (m_encoding == Encoding::Undetected) {
            Detect(b);
        } else if (m_encoding == Encoding::Bytes) {
            Step(b);
        } else {
            // An odd byte waits here for the next call, so a unit may be split between two pieces.
            m_pending[m_pendingCount++] = b;
            if (m_pendingCount < 2) continue;
            m_pendingCount = 0;
            // The whole unit is compared, not its low byte: 3C 26 in little-endian order is 0x263C
            // and becomes 0x80, while 3C 00 is "<".
            const unsigned unit = m_encoding == Encoding::Utf16Le ? m_pending[0] | m_pending[1] << 8
                                                                  : m_pending[0] << 8 | m_pending[1];
            Step(unit < kNonAscii ? static_cast<unsigned char>(unit) : kNonAscii);
        }
    }
    return m_outcome;
}

XmlPrologScan::Outcome XmlPrologScan::Finish() {
    if (m_encoding == Encoding::Undetected) {
        m_encoding = Encoding::Bytes;
        // Bytes held back by Detect have not reached Step yet, so they are replayed before the
        // outcome is settled.
        Replay(0);
    }
    // Ended before any element: whatever it declared, it declared no entity.
    if (m_outcome == Outcome::Undecided) m_outcome = Outcome::NoEntities;
    return m_outcome;
}

// Byte order marks go, as the decoders drop them; UTF-16 without one starts
// with "<" as its first character.
void XmlPrologScan::Detect(unsigned char byte) {
    m_pending[m_pendingCount++] = byte;
    const unsigned char first = m_pending[0];
    if (m_pendingCount == 1) {
        if (first != 0xEF && first != 0xFF && first != 0xFE && first != '<' && first != 0) {
            m_encoding = Encoding::Bytes;
            Replay(0);
        }
        return;
    }
    if (m_pendingCount == 2) {
        const unsigned char second = m_pending[1];
        if (first == 0xEF && second == 0xBB) return;
        if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF)) {
            m_encoding = first == 0xFF ? Encoding::Utf16Le : Encoding::Utf16Be;
            m_pendingCount = 0;
        } else if ((first == '<' && second == 0) || (first == 0 && second == '<')) {
            m_encoding = first == '<' ? Encoding::Utf16Le : Encoding::Utf16Be;
            m_pendingCount = 0;
            // The "<" was used up to tell the encoding; without this step the scan would miss the
            // first construct.
            Step('<');
        } else {
            m_encoding = Encoding::Bytes;
            Replay(0);
        }
        return;
    }
    m_encoding = Encoding::Bytes;
    // A full mark EF BB BF is skipped. Without the BF the bytes are text, and 0xEF in the prolog
    // ends the scan.
    Replay(m_pending[2] == 0xBF ? 3 : 0);
}

void XmlPrologScan::Replay(int from) {
    const int count = m_pendingCount;
    m_pendingCount = 0;
    for (int i = from; i < count && m_outcome == Outcome::Undecided; ++i) Step(m_pending[i]);
}

bool XmlPrologScan::Matches(unsigned char c, const char* const* keywords) {
    if (m_matched == 0) {
        m_keyword = nullptr;
        for (; *keywords != nullptr; ++keywords) {
            if (static_cast<unsigned char>((*keywords)[0]) == c) m_keyword = *keywords;
        }
    }
    // On a mismatch m_matched keeps the length of the part that fitted, which SubsetBang uses to
    // judge what was begun.
    if (m_keyword == nullptr || static_cast<unsigned char>(m_keyword[m_matched]) != c) return false;
    ++m_matched;
    return true;
}

void XmlPrologScan::Enter(State construct, State after) {
    m_state = construct;
    m_after = after;
    m_matched = 0;
}

bool XmlPrologScan::OpensLiteral(unsigned char c, State after) {
    if (c != '"' && c != '\'') return false;
    m_quote = c;
    Enter(State::Literal, after);
    return true;
}

void XmlPrologScan::Step(unsigned char c) {
    switch (m_state) {
        case State::Prolog:
            if (c == '<') {
                m_state = State::Open;
            } else if (!IsBlank(c)) {
                // The parser wants an element here and stops at anything else.
                m_outcome = Outcome::NoEntities;
            }
            return;
        case State::Open:
            if (c == '?') {
                Enter(State::Instruction, State::Prolog);
            } else if (c == '!') {
                m_state = State::Bang;
                m_matched = 0;
            } else {
                // The root element: from here on nothing can be declared.
                m_outcome = Outcome::NoEntities;
            }
            return;
        case State::Bang:
            if (!Matches(c, kPrologKeywords)) {
                m_outcome = Outcome::NoEntities;
            } else if (m_keyword[m_matched] == '\0') {
                if (m_keyword[0] == '-') {
                    Enter(State::Comment, State::Prolog);
                } else {
                    m_state = State::Doctype;
                }
            }
            return;
        case State::Doctype:
            if (OpensLiteral(c, State::Doctype)) return;
            if (c == '[') {
                m_state = State::Subset;
            } else if (c == '>') {
                m_state = State::Prolog;
            }
            return;
        case State::Subset:
            if (c == '<') {
                m_state = State::SubsetOpen;
            } else if (c == ']') {
                m_state = State::Doctype;
            }
            return;
        case State::SubsetOpen:
            if (c == '?') {
                Enter(State::Instruction, State::Subset);
            } else if (c == '!') {
                m_state = State::SubsetBang;
                m_matched = 0;
            } else {
                m_state = State::Subset;
                // The character after "<" may itself be markup of the subset, so it is stepped
                // once more: in "<<!ENTITY" the second "<" opens the declaration.
                Step(c);
            }
            return;
        case State::SubsetBang:
            if (Matches(c, kSubsetKeywords)) {
                if (m_keyword[m_matched] != '\0') return;
                if (m_keyword[0] == '-') {
                    Enter(State::Comment, State::Subset);
                } else {
                    m_outcome = Outcome::DeclaresEntities;
                }
                return;
            }
            // Another declaration goes on to its ">"; what is no declaration is
            // read on as the subset, so nothing after it goes unseen.
            m_state = (m_matched > 0 ? m_keyword[0] == 'E' : IsLetter(c)) ? State::Declaration : State::Subset;
            // "<!ELEMENT" fits ENTITY for its E and fails at L, so m_matched is 1 and the state is
            // Declaration; "<!ATTLIST" gets there through IsLetter, with nothing matched. The
            // failing character is stepped again in the new state, as it may already be the
            // closing ">".
            Step(c);
            return;
        case State::Declaration:
            if (OpensLiteral(c, State::Declaration)) return;
            if (c == '>') {
                m_state = State::Subset;
            }
            return;
        case State::Comment:
            // Enter has reset m_matched, so the dashes of "<!--" do not count and "<!-->" stays
            // open. A longer run such as "--->" also closes, as the count goes on past 2.
            if (c == '>' && m_matched >= 2) {
                m_state = m_after;
            } else {
                m_matched = c == '-' ? m_matched + 1 : 0;
            }
            return;
        case State::Instruction:
            // The "?" of the opening "<?" is not counted either, so "<?>" does not close.
            if (c == '>' && m_matched == 1) {
                m_state = m_after;
            } else {
                m_matched = c == '?' ? 1 : 0;
            }
            return;
        case State::Literal:
            if (c == m_quote) m_state = m_after;
            return;
    }
}

}  // namespace player
