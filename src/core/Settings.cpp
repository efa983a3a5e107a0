/*
 * Reads a setting from its environment variable at every call, with a built-in default behind it;
 * nothing is cached, so a changed variable shows at the next call.
 */
#include "core/Settings.h"

#include <cstdlib>

namespace sitrel::settings {

namespace {

std::string fromEnvironment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    // The null test must come first: getenv gives null for an unset variable, and the second test
    // reads the first character.
    if (value == nullptr || *value == '\0')
        return fallback;
    return value;
}

}  // namespace

std::string webAddress() { return fromEnvironment("SITREL_WEB_ADDRESS", "https://sitrel.example"); }
std::string versionServer() { return fromEnvironment("SITREL_VERSION_SERVER", "sitrel.example"); }
std::string teletextServer() { return fromEnvironment("SITREL_TELETEXT_SERVER", "teletext.example"); }
std::string caFile() { return fromEnvironment("SITREL_CA_FILE", ""); }
std::string stakeProgram() { return fromEnvironment("SITREL_STAKE_PROGRAM", ""); }
std::string startlistProgram() { return fromEnvironment("SITREL_STARTLIST_PROGRAM", ""); }
std::string bankcodeDoc1() { return fromEnvironment("SITREL_BANKCODE_DOC_1", ""); }
std::string bankcodeDoc2() { return fromEnvironment("SITREL_BANKCODE_DOC_2", ""); }

}  // namespace sitrel::settings
