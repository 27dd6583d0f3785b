/*
 * Drops a doubled prefix from a parser's message, so "--dt: --dt must be" becomes "--dt must be",
 * and appends the help hint.
 */
#include "Engine/Runtime/OptionErrorText.h"

namespace Engine {

std::string OptionErrorText(std::string parserMessage) {
    const auto colon = parserMessage.find(": ");
    if (colon != std::string::npos && parserMessage.compare(colon + 2, colon, parserMessage, 0, colon) == 0) {
        parserMessage.erase(0, colon + 2);
    }
    return parserMessage + "\nRun with --help for the options.";
}

} // namespace Engine
