// UTF-8 validation for the strings of a save record: class, member and
// library names and string values all travel as UTF-8.
#pragma once

#include <string_view>

namespace gs::serial {

// True for well-formed UTF-8: no stray continuation bytes, no over-long
// forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

}  // namespace gs::serial
