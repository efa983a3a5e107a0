#pragma once
// Settings that the program leaves to the installation. Each has a neutral
// default and can be overridden by an environment variable; an empty
// variable counts as unset.
#include <string>

namespace sitrel::settings {

// SITREL_WEB_ADDRESS: the maker's web address (window title, web-site button).
std::string webAddress();

// SITREL_VERSION_SERVER: host and optional port of the version check (HTTPS).
std::string versionServer();

// SITREL_TELETEXT_SERVER: host and optional port of the teletext pages (HTTPS).
std::string teletextServer();

// SITREL_CA_FILE: an extra certificate authority to trust; empty for none.
std::string caFile();

// SITREL_STAKE_PROGRAM, SITREL_STARTLIST_PROGRAM: absolute paths of the
// outside download programs; empty for none.
std::string stakeProgram();
std::string startlistProgram();

// SITREL_BANKCODE_DOC_1, SITREL_BANKCODE_DOC_2: full https addresses of the
// operator's bank-code documents; empty for none.
std::string bankcodeDoc1();
std::string bankcodeDoc2();

}  // namespace sitrel::settings
