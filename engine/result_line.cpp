// Telling a result line by its shape: a name, " = ", and a number as "%.15g" prints it.
#include "engine/result_line.h"

#include <algorithm>
#include <charconv>

#include "engine/character_classes.h"

namespace {

bool IsNumberText(std::string_view text)
{
    double number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size();
}

} // namespace

std::optional<ResultLine> SplitResultLine(std::string_view line)
{
    size_t equals = line.find(" = ");
    if (equals == std::string_view::npos || equals == 0)
        return std::nullopt;
    ResultLine parts{line.substr(0, equals), line.substr(equals + 3)};
    if (!std::ranges::all_of(parts.name, IsNameCharacter) || !IsNumberText(parts.value))
        return std::nullopt;
    return parts;
}
