/*
 * Puts an uninstaller into a project's packed entries, and reports from a built payload which
 * uninstaller it carries. AddUninstaller keeps any entry the project already has under the
 * uninstaller name. Otherwise it reads a PE image, zips the project's pjcfg.ini and payload/ files
 * into it as a BIN resource, optionally runs a signing command on a temporary copy, and inserts
 * the result as the second entry. The signing callback comes from MakeSignCommand, and
 * DescribeUninstaller tells the packer's own uninstaller from a project's by a UTF-16 name found
 * in the image.
 */
#include "tools/uninstaller_entry.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "tools/path_text.h"
#include "tools/pe_resources.h"
#include "tools/zip_reader.h"
#include "tools/zip_writer.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

// The resource type and id under which the look archive is stored in the uninstaller image.
constexpr char16_t kPayloadType[] = u"BIN";
constexpr uint16_t kPayloadId = 2;
// The uninstaller's version resource names it; a project's own does not.
constexpr char16_t kOurInternalName[] = u"velmora-uninstall";

bool ReadFileBytes(const fs::path& path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that cannot be opened fails. Reaching end of file sets only eof and fail, so only
  // badbit counts as a read error.
  return !in.bad();
}

// A new file of our own (a link planted at the name is not followed).
bool WriteFileBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  // Fails when the path already exists, so the temporary path must not exist yet.
  if (!CreateExclusively(path)) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // POSIX shell single quoting: each quote closes the string, is escaped and reopens it, so it's
    // becomes 'it'\''s'.
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

bool IsOurs(const std::vector<uint8_t>& image) {
  const std::u16string_view name(kOurInternalName);
  const auto* bytes = reinterpret_cast<const char*>(name.data());
  // The needle is the name's UTF-16 code units as they lie in memory, searched for anywhere in the
  // image bytes.
  const std::string needle(bytes, bytes + name.size() * 2);
  return std::string(image.begin(), image.end()).find(needle) != std::string::npos;
}

bool UnderFolder(const fs::path& path, const fs::path& folder) {
  const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
  // The relative path is empty when none can be formed, as with different roots, and starts with
  // .. for a path outside the folder; both cases count as not under it.
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

bool MakeSignCommand(const std::string& command, SignFile* sign, std::string* error) {
  if (command.find("{file}") == std::string::npos) {
    *error = "--sign needs a command that names the file as {file}";
    return false;
  }
  *sign = [command](const fs::path& file, std::string* why) {
    std::string line;
    const std::string quoted = ShellQuote(PathToUtf8(file));
    for (size_t i = 0; i < command.size();) {
      // Every {file} is replaced by the quoted path, so "sign {file}" runs as "(sign '/tmp/u.exe')
      // 1>&2".
      if (command.compare(i, 6, "{file}") == 0) {
        line += quoted;
        i += 6;
      } else {
        line += command[i++];
      }
    }
    // The command's own output goes to the packer's error stream.
    const int status = std::system(("(" + line + ") 1>&2").c_str());
    // Any nonzero status from std::system rejects the file, including a shell that could not be
    // started.
    if (status != 0) {
      *why = "the signing command failed (status " + std::to_string(status) + ") on '" + PathToUtf8(file) + "'";
      return false;
    }
    return true;
  };
  return true;
}

bool AddUninstaller(Project* project, const fs::path& projectDir, const fs::path& uninstaller,
                    const fs::path& temp, const std::string& password, const SignFile& sign,
                    std::string* which, std::string* error) {
  for (const ZipSource& entry : project->entries) {
    if (entry.name == kUninstallerEntry) {
      *which = "the project's own uninstaller";
      return true;
    }
  }
  std::vector<uint8_t> image;
  std::error_code ec;
  if (!fs::is_regular_file(uninstaller, ec) || !ReadFileBytes(uninstaller, &image)) {
    *error = "cannot read the uninstaller '" + PathToUtf8(uninstaller) +
             "' (give one with --uninstaller, or put an unins.exe into the project)";
    return false;
  }
  if (PeImageBits(image) == 0) {
    *error = "the uninstaller '" + PathToUtf8(uninstaller) + "' is not a Windows program (PE) image";
    return false;
  }
  // What the uninstaller shows comes from the project: its configuration
  // (texts, colours) and its payload/ files (images).
  std::vector<ZipSource> look;
  for (const ZipSource& entry : project->entries) {
    // Only the configuration and the files whose source path lies under the project's payload/
    // folder go in; entries without a source path never do.
    if (entry.name == "pjcfg.ini" || (!entry.path.empty() && UnderFolder(entry.path, projectDir / "payload"))) {
      look.push_back(entry);
    }
  }
  ZipOptions options;
  options.password = password;
  options.threads = 1;
  std::vector<uint8_t> archive;
  if (!WriteZip(look, options, &archive, error)) return false;
  std::vector<uint8_t> carrying;
  if (!SetResource(image, kPayloadType, kPayloadId, archive, &carrying, error)) {
    *error = "cannot put the project's look into the uninstaller '" + PathToUtf8(uninstaller) + "': " + *error;
    return false;
  }
  if (sign) {
    if (!WriteFileBytes(temp, carrying)) {
      *error = "cannot write '" + PathToUtf8(temp) + "'";
      return false;
    }
    // The signed bytes are read back from the temporary file that the command worked on. That file
    // is removed whether or not signing succeeded.
    const bool signed_ok = sign(temp, error) && ReadFileBytes(temp, &carrying);
    fs::remove(temp, ec);
    if (!signed_ok) return false;
  }
  ZipSource entry;
  entry.name = kUninstallerEntry;
  entry.bytes = std::move(carrying);
  // The entry borrows the first entry's time, or 0 for an empty project.
  entry.unix_time = project->entries.empty() ? 0 : project->entries[0].unix_time;
  entry.label = "the uninstaller '" + PathToUtf8(uninstaller) + "'";
  // After the configuration, where the project's own would be.
  project->entries.insert(project->entries.empty() ? project->entries.end() : project->entries.begin() + 1,
                          std::move(entry));
  *which = "Velmora's uninstaller from " + PathToUtf8(uninstaller);
  return true;
}

std::string DescribeUninstaller(const std::vector<uint8_t>& payload, const std::string& password) {
  std::vector<uint8_t> bytes;
  std::string error;
  std::vector<ZipEntryInfo> entries;
  if (!ListZip(payload, &entries, &error)) return "unknown (" + error + ")";
  for (const ZipEntryInfo& info : entries) {
    // The runtime looks the name up without regard to letter case.
    std::string lower = info.name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only the first entry whose lowercased name equals kUninstallerEntry is read and described;
    // if no entry matches, the loop ends and the "none" text is returned.
    if (lower != kUninstallerEntry) continue;
    if (!ReadZipEntry(payload, info.name, password, &bytes, &error)) return "unreadable (" + error + ")";
    const std::string size = std::to_string(bytes.size()) + " bytes";
    if (IsOurs(bytes)) return "Velmora's uninstaller (" + size + ")";
    return "the project's own uninstaller (" + size + ")";
  }
  return "none (the setup makes no installed-programs entry)";
}

}  // namespace pack
