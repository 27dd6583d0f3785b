#pragma once

#include <string>

namespace Engine {

// What an executable prints for a command line it refused: the parser's message with the option's
// name said once (CLI11 puts the name before a check's text, which already starts with it), then
// where to look for the options.
std::string OptionErrorText(std::string parserMessage);

} // namespace Engine
