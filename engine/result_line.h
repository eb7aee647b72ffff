// A result line as the engine writes it: "name = value", the value as FormatNumber prints it.
#pragma once

#include <optional>
#include <string_view>

struct ResultLine {
    std::string_view name;
    std::string_view value;
};

// The parts of a line shaped as a result; none for any other line (an echo of a typed
// line may look the same: telling them apart is the log's).
std::optional<ResultLine> SplitResultLine(std::string_view line);
