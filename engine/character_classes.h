// The engine's character classes: 7-bit ASCII only, so bytes 128 to 255 belong to none.
#pragma once

constexpr bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsNameCharacter(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
// Space, tab, line feed, vertical tab, form feed and carriage return.
constexpr bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
