// The packer's project commands: check, keys and new. Exit statuses as
// build's: 0 success, 1 failure, 2 bad usage.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace pack {

// velmora-pack check PROJECT_DIR [--json]: prints every finding; 1 when any
// is an error, else 0 (warnings alone do not fail).
int CheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// velmora-pack keys --markdown: prints the key reference.
int KeysCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// velmora-pack new DIR [--name NAME] [--languages en-US,de-DE]: writes a
// small working project into DIR, which must not exist or be empty.
int NewCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// What build runs first: prints the findings to `err`; false when any is an
// error (the build stops).
bool CheckBeforeBuild(const std::filesystem::path& project, std::ostream& err);

// The usage lines of the three commands, for the packer's usage text.
extern const char kProjectCommandsUsage[];

}  // namespace pack
