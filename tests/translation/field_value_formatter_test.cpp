#include "tests/translation/writer_harness.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

namespace {

using translation_test::Field;

struct FieldCase {
    std::string name;
    std::string value;
    bool last;
    std::string line;
};

void ExpectLines(const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        EXPECT_EQ(Field(c.name, c.value, c.last), c.line) << "name " << c.name << ", value [" << c.value << "]";
    }
}

TEST(WriteField, WorkedExamples) {
    ExpectLines({
        {"radius", "1.5", false, "radius:1.5,\n"},
        {"radius", "1.5", true, "radius:1.5\n"},
        {"translation", "0 1 0", false, "translation:[0,1,0],\n"},
        {"size", "2  2   2", false, "size:[2,2,2],\n"},
        {"point", "0 0 0, 1 0 0", false, "point:[0,0,0,1,0,0],\n"},
        {"radius", " 2", false, "radius:[2],\n"},
        {"hitTime", "5", false, "hitTime:[5],\n"},
        {"scale", "1e-3", false, "scale:1e-3,\n"},
        {"url", "\"a.png\" \"b.png\"", true, "url:[\"a.png\",\"b.png\"]\n"},
        {"string", "\"Hello\"", false, "string:[\"Hello\"],\n"},
        {"solid", "TRUE", false, "solid:true,\n"},
        {"DEF", "Box1", false, "DEF:'Box1',\n"},
        {"description", "Front  view", false, "description:'Front view',\n"},
        {"description", "3D model", false, "description:'3D model',\n"},
        {"value", "1.0E+3", false, "value:'1.0E+3',\n"},
    });
}

TEST(WriteField, LineFeedContinuesAtTheIndentation) {
    EXPECT_EQ(Field("index", "1 2\n3 4", false, "   "), "   index:[1,2,\n   3,4],\n");
}

TEST(WriteField, NumericEdgeCases) {
    ExpectLines({
        {"point", "   ", false, "point:[],\n"},
        {"point", "1 , 2", false, "point:[1,,2],\n"},
        {"point", "1, 2", false, "point:[1,2],\n"},
        {"point", ",", false, "point:[,],\n"},
        {"point", "1,,,2", false, "point:[1,,2],\n"},  // one pass: three commas become two
        {"point", "1,,,,2", false, "point:[1,,2],\n"},
        {"radius", "5\t\t", false, "radius:5,\n"},      // tabs are blanks, not separators
        // ...but between two numbers blanks alone still part them, as a space would.
        {"size", "2\t2\t2", false, "size:[2,2,2],\n"},
        {"coordIndex", "0\t1\r2 -1\t\r\t3", false, "coordIndex:[0,1,2,-1,3],\n"},
        {"point", "1\t,2\t 3\r\n4", false, "point:[1\t,2\t,3\r,\n4],\n"},  // beside a separator they stay
        {"point", "1\n     2", false, "point:[1,\n2],\n"},  // every space after a line feed goes
        {"point", "1  \n  2", false, "point:[1,\n2],\n"},   // the space before it is a comma, halved away
        {"gestureMap", "7", true, "gestureMap:[7]\n"},
        {"moodMap", "7", true, "moodMap:[7]\n"},
        {"hitPoint", "7", true, "hitPoint:[7]\n"},
    });
}

// Made only of numeric-set characters, a value is numeric only when every
// token between separators and blanks is a decimal number; otherwise it is
// text, whatever it would compute to written bare.
TEST(WriteField, OnlyListsOfDecimalNumbersAreNumeric) {
    const std::string digits(120, '7');
    ExpectLines({
        {"address", "239.1.2.3", false, "address:'239.1.2.3',\n"},
        {"description", "1999-2003", false, "description:'1999-2003',\n"},
        {"radius", "-", false, "radius:'-',\n"},
        {"radius", "e", false, "radius:'e',\n"},
        {"radius", "E", true, "radius:'E'\n"},
        {"radius", ".", false, "radius:'.',\n"},
        {"radius", "-.", false, "radius:'-.',\n"},
        {"radius", ".e1", false, "radius:'.e1',\n"},
        {"radius", "1e", false, "radius:'1e',\n"},
        {"radius", "1e-", false, "radius:'1e-',\n"},
        {"radius", "1-", false, "radius:'1-',\n"},
        {"radius", "--1", false, "radius:'--1',\n"},
        {"radius", "1..2", false, "radius:'1..2',\n"},
        {"radius", "1e5e5", false, "radius:'1e5e5',\n"},
        {"radius", "1e5.5", false, "radius:'1e5.5',\n"},
        {"radius", "e5", false, "radius:'e5',\n"},
        {"point", "1 -1-1  2", false, "point:'1 -1-1 2',\n"},  // text keeps its blanks, runs collapsed
        {"point", "1,-,2", false, "point:'1,-,2',\n"},
        {"point", "0 1\n1.2.3", false, "point:'0 1,\\n1.2.3',\n"},
        {"point", digits + " 5-", false, "point:'" + digits + " 5-',\n"},  // past the scan limit as well
        // What stays numeric, written as before.
        {"radius", "-1", false, "radius:-1,\n"},
        {"radius", "1.", false, "radius:1.,\n"},
        {"radius", ".5", false, "radius:.5,\n"},
        {"radius", "-.5", false, "radius:-.5,\n"},
        {"radius", "1.e5", false, "radius:1.e5,\n"},
        {"radius", "-1.5E-10", false, "radius:-1.5E-10,\n"},
        {"radius", "010", false, "radius:010,\n"},
        {"point", "0 -0 -0.0", false, "point:[0,-0,-0.0],\n"},
        {"point", "-1, .5,\t2e3", false, "point:[-1,.5,\t2e3],\n"},
        {"point", "1 " + digits + " -1", false, "point:[1," + digits + ",-1],\n"},
    });
}

TEST(WriteField, BlankValueWithoutSeparatorIsAnEmptyArray) {
    ExpectLines({
        {"radius", "\t", false, "radius:[],\n"},
        {"radius", "\r\t\r", true, "radius:[]\n"},
        {"hitTime", "\t", false, "hitTime:[],\n"},
        {"radius", std::string(150, '\t'), false, "radius:[],\n"},
    });
}

TEST(WriteField, OnlyTheFirstHundredBytesSetTheFlags) {
    const std::string digits(100, '1');
    ExpectLines({
        // The space after byte 100 sets no separated flag: a bare number with a comma in it.
        {"count", digits + " 2", false, "count:" + digits + ",2,\n"},
        // A letter after byte 100 still makes the value text, written with its spaces.
        {"info", "1 " + digits + " x", false, "info:'1 " + digits + " x',\n"},
        // A quote after byte 100 is no quoted value: the first significant byte decides.
        {"info", digits + " \"a\"", false, "info:'" + digits + " \"a\"',\n"},
    });
}

TEST(WriteField, StringLists) {
    ExpectLines({
        {"url", "\"abc", false, "url:[],\n"},                   // no closed piece
        {"url", ",\"a\"", false, "url:[\"a\"],\n"},             // leading commas are not significant
        {"url", " \t\"a\"", false, "url:[\"a\"],\n"},
        {"url", "\"a\" \"b", false, "url:[\"a\"],\n"},          // an open piece ends the search
        {"url", "\"a\"x\"b\"y", false, "url:[\"a\",\"b\"],\n"}, // text between pieces is dropped
        {"url", "\"a\\\"b\" \"c\"", false, "url:[\"a\\\"b\",\"c\"],\n"},
        {"url", "\"a\\\\\" \"b\"", false, "url:[\"a\\\\\",\"b\"],\n"},
        {"url", "\"it's\"", false, "url:[\"it's\"],\n"},
        {"url", "\"a  b\"", false, "url:[\"a  b\"],\n"},        // pieces are not normalised
        {"url", "\"a\nb\" \"c\rd\"", false, "url:[\"a\\nb\",\"c\\rd\"],\n"},
        {"url", "\"\xE6\x97\xA5\xE6\x9C\xAC\"", false, "url:[\"\xE6\x97\xA5\xE6\x9C\xAC\"],\n"},
    });
}

TEST(WriteField, BooleansAndStrings) {
    ExpectLines({
        {"on", "True", false, "on:true,\n"},
        {"on", "FALSE", false, "on:false,\n"},
        {"on", " false\t", true, "on:false\n"},
        {"on", "true false", false, "on:'true false',\n"},
        {"info", "abc def", false, "info:'abc def',\n"},
        {"info", "it's a\\b", false, "info:'it\\'s a\\\\b',\n"},
        {"info", "a\nb", false, "info:'a,\\nb',\n"},  // the line feed is continued, then escaped
        {"info", "a\rb", false, "info:'a\\rb',\n"},
        {"info", "x,,,y", false, "info:'x,,y',\n"},
        // Bytes from 0x80 up are text, also next to digits.
        {"title", "\xE6\x97\xA5\xE6\x9C\xAC", false, "title:'\xE6\x97\xA5\xE6\x9C\xAC',\n"},
        {"title", "3 \xC3\xA9t\xC3\xA9s", false, "title:'3 \xC3\xA9t\xC3\xA9s',\n"},
    });
}

// U+2028, U+2029 and U+0085 end the compiler's line inside a string; their
// neighbours in the same UTF-8 ranges stay as they are.
TEST(WriteField, UnicodeLineEndsAreEscapedInEveryStringForm) {
    ExpectLines({
        {"info", "a\u2028b\u2029c\u0085d", false, "info:'a\\u2028b\\u2029c\\u0085d',\n"},
        {"info", "\u2028  x,,\u2029 it's", true, "info:'\\u2028 x,\\u2029 it\\'s'\n"},
        {"info", "1 \u2028", false, "info:'1 \\u2028',\n"},
        {"info", "\u2027\u202A\u00A9\u20AC\xE2\x80", false, "info:'\u2027\u202A\u00A9\u20AC\xE2\x80',\n"},
        {"url", "\"a\u2028\" \"\u0085\u2029\"", false, "url:[\"a\\u2028\",\"\\u0085\\u2029\"],\n"},
        {"url", "\"\u00A9\xC2\"", false, "url:[\"\u00A9\xC2\"],\n"},
    });
}

TEST(WriteField, NamesThatAreNoIdentifiersAreQuoted) {
    ExpectLines({
        {"$ok_1", "1", false, "$ok_1:1,\n"},
        {"class", "a", false, "'class':'a',\n"},
        {"override", "1", true, "'override':1\n"},
        {"xmlns:xsd", "http://x", false, "'xmlns:xsd':'http://x',\n"},
        {"1st", "1", false, "'1st':1,\n"},
        {"a-b", "1", false, "'a-b':1,\n"},
        {"Class", "1", false, "Class:1,\n"},
    });
}

// The rewrite as the rules state it, one replacement pass at a time.
std::string ReplacePass(const std::string& text, const std::string& from, const std::string& to) {
    std::string result;
    std::size_t at = 0;
    for (std::size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size()) {
        result += text.substr(at, found - at) + to;
    }
    return result + text.substr(at);
}

std::string RepeatPass(std::string text, const std::string& from, const std::string& to) {
    for (std::string next; (next = ReplacePass(text, from, to)) != text;) text = next;
    return text;
}

std::string ReferenceRewrite(const std::string& value, bool numeric, const std::string& indent) {
    const std::size_t first = value.find_first_not_of(" \t\n\v\f\r");
    std::string text = first == std::string::npos ? "" : value.substr(first, value.find_last_not_of(" \t\n\v\f\r") - first + 1);
    // Blanks that part two numbers with no separator character among them stand for one space.
    static const std::regex bareBlanks("([^\\x01-\\x20,])[\\x01-\\x09\\x0B-\\x1F]+(?=[^\\x01-\\x20,])");
    if (numeric) text = std::regex_replace(text, bareBlanks, "$1 ");
    text = RepeatPass(text, "\n ", "\n");
    text = RepeatPass(text, "  ", " ");
    if (numeric) text = ReplacePass(text, " ", ",");
    text = ReplacePass(text, "\n", ",\n" + indent);
    return ReplacePass(text, ",,", ",");
}

std::string ReferenceEscape(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\' || c == '\'') escaped += '\\';
        escaped += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    }
    return escaped;
}

TEST(WriteField, RewriteEqualsRepeatedPasses) {
    std::mt19937 random(6);
    const auto randomText = [&](std::string_view alphabet) {
        std::string text;
        for (std::size_t n = random() % 40; n > 0; --n) text += alphabet[random() % alphabet.size()];
        return text;
    };
    for (int i = 0; i < 3000; ++i) {
        const std::string indent(random() % 3, ' ');
        const std::string number = "1 " + randomText(" \n,1\t");
        EXPECT_EQ(Field("n", number, true, indent), indent + "n:[" + ReferenceRewrite(number, true, indent) + "]\n")
            << "[" << number << "]";
        const std::string text = "a" + randomText(" \n,a'\\\r");
        EXPECT_EQ(Field("s", text, true, indent), indent + "s:'" + ReferenceEscape(ReferenceRewrite(text, false, indent)) + "'\n")
            << "[" << text << "]";
    }
}

// Values made of number characters and separators, numeric or not, against
// the grammar of a number (every token) and the rewrite by passes.
TEST(WriteField, NumericOnlyWhenEveryTokenIsANumber) {
    static const std::regex number("-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE]-?[0-9]+)?");
    static const std::regex token("[^\\x01-\\x20,]+");
    static const std::regex partedByBlanks("[^\\x01-\\x20,][\\x01-\\x20]+[^\\x01-\\x20,]");
    std::mt19937 random(8);
    for (int i = 0; i < 20000; ++i) {
        std::string value;
        for (std::size_t n = random() % 30; n > 0; --n) value += "0123456789.-eE ,,\t"[random() % 18];
        if (random() % 2 == 0) value = "12 -3.5, 6e-7," + value;  // mostly numbers, the tail deciding
        bool numeric = true;
        for (std::sregex_iterator t(value.begin(), value.end(), token), end; t != end; ++t) {
            numeric = numeric && std::regex_match(t->str(), number);
        }
        const std::string rewritten = ReferenceRewrite(value, numeric, "");
        std::string expected;
        if (!numeric) {
            expected = "'" + ReferenceEscape(rewritten) + "'";
        } else if (value.find_first_of(" ,") != std::string::npos || std::regex_search(value, partedByBlanks) ||
                   value.find_first_not_of(" \t") == std::string::npos) {
            expected = "[" + rewritten + "]";
        } else {
            expected = rewritten;
        }
        EXPECT_EQ(Field("n", value, true), "n:" + expected + "\n") << "[" << value << "]";
    }
}

// The usual separators of a value much longer than a block of output, one
// of them across each block's end.
TEST(WriteField, LongNumberListsKeepEverySeparator) {
    for (const std::string separator : {", ", " ,", " ", ","}) {
        // The first number's width moves the block's end across the separators.
        for (std::size_t width = 1; width <= 4; ++width) {
            std::string value = std::string(width, '9') + separator;
            std::string written = std::string(width, '9') + ",";
            for (int i = 0; i < 20000; ++i) {
                value += "12" + separator;
                written += "12,";
            }
            EXPECT_EQ(Field("point", value + "7 "), "point:[" + written + "7],\n") << "[" << separator << "] " << width;
        }
    }
}

TEST(WriteField, LongRunsStayLinear) {
    const std::string spaces(1'000'000, ' ');
    EXPECT_EQ(Field("point", "1\n" + spaces + "2"), "point:[1,\n2],\n");
    EXPECT_EQ(Field("point", "1" + spaces + "2"), "point:[1,2],\n");
    EXPECT_EQ(Field("info", "x" + spaces + "y"), "info:'x y',\n");
    EXPECT_EQ(Field("point", "1" + std::string(1'000'001, ',') + "2"), "point:[1" + std::string(500'001, ',') + "2],\n");
}

}  // namespace
