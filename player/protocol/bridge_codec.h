#pragma once
// How values travel as text between the component and the page (the
// shapes of bridge_calls.h), written and read in one place. JSON objects
// (a view, an avatar) go through as the page wrote them: the component
// keeps them and hands them back, and page_message.h checks those it hears.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace player::codec {

std::string FlagText(bool on);
// Only "1" is set: the page answers nothing else for it.
bool FlagOf(std::string_view text);

std::string NumberText(long long number);
// The shortest text that reads back as exactly `number`.
std::string DecimalText(double number);
// The number the text starts with; nothing when it starts with none.
std::optional<double> NumberOf(const std::string& text);

// Whether `words` (space-separated) holds `word`, itself one word.
bool HasWord(std::string_view words, std::string_view word);

struct FieldText {
    std::string name;
    std::string type;
    std::string access;
};
// A field as the page describes it: name, type and access type,
// tab-separated; the access type is the rest.
std::optional<FieldText> FieldOf(std::string_view text);

// Text of one item a line, as the page joins addresses: an empty text is
// one empty item.
std::vector<std::string> LinesOf(std::string_view text);

}  // namespace player::codec
