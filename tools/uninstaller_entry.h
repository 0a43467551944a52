// The uninstaller a setup carries. A project folder without an "unins.exe"
// of its own gets Velmora's: velmora-uninstall.exe with the project's
// configuration and payload/ files (its texts, colours and images) placed
// in it as resource "BIN"/2, in the payload's own form (a ZIP archive
// enciphered with the payload password), so that the uninstaller reads
// them as the setup reads its payload. A project's own uninstaller is
// stored as it is.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/project.h"

namespace pack {

inline constexpr char kUninstallerName[] = "velmora-uninstall.exe";
inline constexpr char kUninstallerEntry[] = "unins.exe";

// Runs the vendor's signing command on a file; false with *error when the
// command failed. Empty: no signing.
using SignFile = std::function<bool(const std::filesystem::path& file, std::string* error)>;

// The signing command `command` ("osslsigncode sign ... -in {file} -out
// {file}.signed && mv {file}.signed {file}") run through the shell with
// every "{file}" replaced by the file's path, quoted for the shell. The
// command must name {file}; *error otherwise. Its output goes to `log`
// (the packer's error stream), its exit status decides.
bool MakeSignCommand(const std::string& command, SignFile* sign, std::string* error);

// Adds Velmora's uninstaller to `project` as entry "unins.exe" unless the
// project has one: `uninstaller` carries the project's configuration and
// payload/ files as "BIN"/2 and is signed with `sign` when that is set.
// `temp` is a file the work may use (removed afterwards). Sets *which to
// what the setup carries ("the project's own", "Velmora's from PATH").
// False with *error when the uninstaller cannot be read, is not a Windows
// program or signing failed.
bool AddUninstaller(Project* project, const std::filesystem::path& projectDir,
                    const std::filesystem::path& uninstaller, const std::filesystem::path& temp,
                    const std::string& password, const SignFile& sign, std::string* which,
                    std::string* error);

// What `payload` (a setup's archive) carries as its uninstaller: "none",
// "Velmora's uninstaller" or "the project's own uninstaller", with its size.
std::string DescribeUninstaller(const std::vector<uint8_t>& payload, const std::string& password);

}  // namespace pack
