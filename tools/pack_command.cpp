/*
 * Dispatches the velmora-pack subcommands and carries out build and inspect itself. Build parses
 * its options, loads the runtime PE image, reads and optionally checks the project, may add an
 * uninstaller, then streams the compressed archive straight into a ".partial" file at the offset
 * where the rebuilt runtime's head will end. The runtime is then rebuilt around the real archive
 * size, its head and tail are written around the archive, the PE checksum is fixed, the file is
 * optionally signed and finally renamed to the output. Inspect pulls the BIN/2 resource out of a
 * setup, verifies it and lists what the setup's command line accepts.
 */
#include "tools/pack_command.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "core/cipher_keys.h"
#include "tools/path_text.h"
#include "tools/payload_check.h"
#include "tools/pe_image.h"
#include "tools/pe_resources.h"
#include "tools/project.h"
#include "tools/uninstaller_entry.h"
#include "tools/project_commands.h"
#include "tools/zip_writer.h"
#include "core/key_arr.h"
#include "wizard/command_choices.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

// Exit codes as the usage text promises: usage mistakes return 2 before any file is read or
// written, every later failure returns 1 through Fail.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// Looked for beside the packer, then under dist/, when --runtime is not given.
constexpr char kRuntimeName[] = "velmora-runtime.exe";
// Build writes the archive under this resource type and id, and inspect reads it back from the
// same pair, so both must stay in step.
constexpr char16_t kPayloadType[] = u"BIN";
constexpr uint16_t kPayloadId = 2;

constexpr char kUsage[] =
    "usage: velmora-pack build PROJECT_DIR -o SETUP.exe [--runtime RUNTIME.exe]\n"
    "                          [--uninstaller UNINSTALL.exe] [--sign 'COMMAND {file}']\n"
    "                          [--threads N] [--level 1-9] [--allow-outside] [--no-check]\n"
    "       velmora-pack inspect SETUP.exe\n"
    "       velmora-pack check PROJECT_DIR [--json]\n"
    "       velmora-pack keys --markdown\n"
    "       velmora-pack new DIR [--name NAME] [--languages en-US,de-DE]\n"
    "\n"
    "build    packs the project folder (pjcfg.ini, optional unins.exe and user.dll,\n"
    "         payload/, the file items' sources) into a copy of the runtime as\n"
    "         resource BIN/2. The runtime is --runtime, else velmora-runtime.exe\n"
    "         beside this program, else dist/velmora-runtime.exe under the current\n"
    "         folder. 32-bit (shipped) and 64-bit runtimes are accepted. Entries are\n"
    "         compressed on N threads (default: one per processor) at deflate level\n"
    "         --level (default 8; 9 searches longer for little gain).\n"
    "         A project without its own unins.exe gets Velmora's uninstaller:\n"
    "         --uninstaller, else velmora-uninstall.exe beside this program, else\n"
    "         dist/velmora-uninstall.exe (none found: the setup carries none).\n"
    "         --sign runs COMMAND through the shell on that uninstaller before it\n"
    "         goes into the payload and on the finished setup, {file} standing\n"
    "         for the file (signed in place).\n"
    "         Sources outside the project folder (absolute, \"..\", links leading\n"
    "         out) are refused unless --allow-outside is given.\n"
    "         SOURCE_DATE_EPOCH caps every stored time, so the same project packs\n"
    "         to the same bytes. The payload is limited to\n"
    "         1024 MiB. SETUP.exe is written only when everything succeeded.\n"
    "         The project is checked first (see check); errors stop the build\n"
    "         unless --no-check packs it as it is.\n"
    "inspect  lists the payload entries of a setup, deciphers and inflates each,\n"
    "         checks its CRC and that every file item's entry is present, and\n"
    "         says which uninstaller the setup carries and lists the names the\n"
    "         setup's command line knows (/LANG= /TYPE= /COMPONENTS= /TASKS=).\n"
    "check    finds the mistakes the setup would silently ignore, with file, line and\n"
    "         key: unknown keys (with the nearest known one), values of the wrong type,\n"
    "         missing pages and files, texts missing in a language, counter gaps,\n"
    "         keys set twice. Errors fail, warnings do not; --json prints one object\n"
    "         per finding and line. build runs the same checks first and stops on errors.\n"
    "keys     prints the reference of every configuration key (docs/project-keys.md).\n"
    "new      writes a small working project into DIR (new or empty).\n"
    "\n"
    "Exit status: 0 success, 1 failure (the message says what and where), 2 usage.\n";

// Filled by ParseBuildArgs; threads stays 0 unless --threads stores a value from 1 to 64, and 0 is
// passed on to WriteZipFile unchanged.
struct BuildArgs {
  std::string project;
  std::string output;
  std::string runtime;
  std::string uninstaller;
  std::string sign;
  int threads = 0;
  int level = 8;
  bool allow_outside = false;
  bool check = true;
};

// Reads a whole regular file into bytes; on failure error gets a short reason and bytes may
// already be resized.
bool ReadAll(const fs::path& path, std::vector<uint8_t>* bytes, std::string* error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    *error = ec ? ec.message() : "no such file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open it for reading";
    return false;
  }
  // Sized once: the payload is read back whole, and growth by doubling
  // would hold twice its size for a moment.
  bytes->resize(static_cast<size_t>(fs::file_size(path, ec)));
  in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  // A file that shrank between file_size and the read shows up as a gcount shorter than the
  // buffer.
  if (ec || in.bad() || static_cast<size_t>(in.gcount()) != bytes->size()) {
    *error = "read error";
    return false;
  }
  return true;
}

// Accepts only a whole base-10 number in the inclusive range: with 1..9, "9" passes while "10" and
// "8x" fail. The empty check is needed because strtol leaves end on the terminating zero for "",
// which would otherwise pass.
bool ParseInt(const std::string& text, int low, int high, int* value) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < low || v > high) return false;
  *value = static_cast<int>(v);
  return true;
}

// Returns an empty string on success, else the usage error.
std::string ParseBuildArgs(const std::vector<std::string>& args, BuildArgs* out) {
  // Starts at 1 because args[0] is the subcommand; has_value is taken before an option consumes
  // its value with ++i.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool has_value = i + 1 < args.size();
    if (a == "-o" || a == "--output") {
      if (!has_value) return a + " needs a file name";
      out->output = args[++i];
    } else if (a == "--runtime") {
      if (!has_value) return "--runtime needs a file name";
      out->runtime = args[++i];
    } else if (a == "--uninstaller") {
      if (!has_value) return "--uninstaller needs a file name";
      out->uninstaller = args[++i];
    } else if (a == "--sign") {
      // Without {file} the command could not be given the file to sign, so it is refused here
      // instead of at signing time.
      if (!has_value || args[i + 1].find("{file}") == std::string::npos) {
        return "--sign needs a command that names the file as {file}";
      }
      out->sign = args[++i];
    } else if (a == "--threads") {
      if (!has_value || !ParseInt(args[++i], 1, 64, &out->threads)) return "--threads needs a number from 1 to 64";
    } else if (a == "--allow-outside") {
      out->allow_outside = true;
    } else if (a == "--level") {
      if (!has_value || !ParseInt(args[++i], 1, 9, &out->level)) return "--level needs a number from 1 to 9";
    } else if (a == "--no-check") {
      out->check = false;
    } else if (!a.empty() && a[0] == '-') {
      return "unknown option " + a;
    } else if (out->project.empty()) {
      out->project = a;
    } else {
      return "more than one project folder given ('" + out->project + "' and '" + a + "')";
    }
  }
  // The project is reported missing before the output, so "build -o x" and a bare "build" both
  // name the project first.
  if (out->project.empty()) return "no project folder given";
  if (out->output.empty()) return "no output file given (-o SETUP.exe)";
  return "";
}

// Uses /proc/self/exe where it exists; otherwise the given program path, whose parent is empty
// when it is a bare name.
fs::path ProgramFolder(const std::string& program) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) self = PathFromUtf8(program);
  return self.parent_path();
}

// `name` beside the packer, else under dist/ of the current folder.
fs::path DefaultTool(const std::string& program, const char* name) {
  // An empty folder skips the lookup; the dist/ fallback is returned even when absent, and the
  // later read reports it.
  fs::path folder = ProgramFolder(program);
  std::error_code ec;
  if (!folder.empty() && fs::is_regular_file(folder / name, ec)) return folder / name;
  return fs::path("dist") / name;
}

fs::path DefaultRuntime(const std::string& program) { return DefaultTool(program, kRuntimeName); }

// Unset or empty leaves epoch without a value and succeeds; "1700000000" is stored, while "17e8"
// or "-5" fail because of the trailing text or the sign.
bool SourceDateEpoch(std::optional<int64_t>* epoch, std::string* error) {
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (!text || !*text) return true;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (*end != '\0' || v < 0) {
    *error = "SOURCE_DATE_EPOCH='" + std::string(text) + "' is not a number of seconds since 1970";
    return false;
  }
  *epoch = v;
  return true;
}

// Renames the finished `temp` to `path`; removes it when that fails.
bool MoveIntoPlace(const fs::path& temp, const fs::path& path, std::string* error) {
  std::error_code ec;
  // On failure the partial file is removed so no half-made setup stays behind under the temporary
  // name.
  fs::rename(temp, path, ec);
  if (!ec) return true;
  fs::remove(temp, ec);
  *error = "cannot replace '" + PathToUtf8(path) + "': " + ec.message();
  return false;
}

// Completes the setup in `file`, which holds the payload archive from byte
// `split.head.size()` on: writes the head before it and the tail after it,
// then the checksum over the whole file, and renames the file to `path`.
// The archive is never copied, so packing needs room for one setup on disk,
// not for the setup and the archive.
bool FinishSetupInPlace(const fs::path& file, const fs::path& path, const pe::SplitImage& split,
                        const SignFile& sign, std::string* error) {
  // hole is the archive's size: with head 4096, hole 1000000 and tail 512, total is 1004608 bytes,
  // summed in one 1 MiB piece.
  const uint64_t total = split.head.size() + split.hole + split.tail.size();
  bool ok = false;
  {
    // Opened for reading and writing, which keeps the archive bytes already in the file instead of
    // truncating it.
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    io.write(reinterpret_cast<const char*>(split.head.data()), static_cast<std::streamsize>(split.head.size()));
    io.seekp(static_cast<std::streamoff>(split.head.size() + split.hole));
    io.write(reinterpret_cast<const char*>(split.tail.data()), static_cast<std::streamsize>(split.tail.size()));
    io.seekg(0);
    pe::ImageChecksum checksum(split.checksum_offset);
    std::vector<char> piece(1 << 20);
    uint64_t left = total;
    // A failed read ends the loop with left above zero, which makes ok false below.
    while (left > 0 && io) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(left, piece.size()));
      if (!io.read(piece.data(), static_cast<std::streamsize>(n))) break;
      checksum.Add(reinterpret_cast<const uint8_t*>(piece.data()), n);
      left -= n;
    }
    // The checksum field is written only after every byte has been summed.
    uint8_t field[4];
    pe::Put32(field, checksum.Value());
    io.seekp(static_cast<std::streamoff>(split.checksum_offset));
    io.write(reinterpret_cast<const char*>(field), sizeof field);
    io.close();
    // Success needs every byte summed and no stream failure, including one reported by close.
    ok = left == 0 && !io.fail();
  }
  if (!ok) {
    std::error_code ec;
    fs::remove(file, ec);
    *error = "cannot write '" + PathToUtf8(file) + "'";
    return false;
  }
  // Signed before it takes its name: a failed signing leaves no setup.
  if (sign && !sign(file, error)) {
    std::error_code ec;
    fs::remove(file, ec);
    return false;
  }
  return MoveIntoPlace(file, path, error);
}

// Prints the message with the program prefix to err and gives the failure exit code.
int Fail(std::ostream& err, const std::string& message) {
  err << "velmora-pack: " << message << "\n";
  return kExitFailure;
}

// bits is 0 when PeImageBits rejects the image, else the width reported in build's summary line.
bool LoadRuntime(const fs::path& path, std::vector<uint8_t>* image, int* bits, std::string* error) {
  std::string why;
  if (!ReadAll(path, image, &why)) {
    *error = "cannot read the runtime '" + PathToUtf8(path) + "': " + why;
    return false;
  }
  *bits = PeImageBits(*image);
  if (*bits == 0) {
    *error = "the runtime '" + PathToUtf8(path) + "' is not a Windows program (PE) image";
    return false;
  }
  return true;
}

// The runtime is loaded before the project is read, so a missing or non-PE runtime fails before
// any project work is done.
int Build(const std::vector<std::string>& args, const std::string& program, std::ostream& out,
          std::ostream& err) {
  BuildArgs a;
  std::string usage_error = ParseBuildArgs(args, &a);
  if (!usage_error.empty()) {
    err << "velmora-pack: " << usage_error << "\n" << kUsage;
    return kExitUsage;
  }
  fs::path output = PathFromUtf8(a.output);
  fs::path runtime = a.runtime.empty() ? DefaultRuntime(program) : PathFromUtf8(a.runtime);
  std::string error;
  std::vector<uint8_t> image;
  int bits = 0;
  if (!LoadRuntime(runtime, &image, &bits, &error)) return Fail(err, error);

  ProjectOptions project_options;
  project_options.allow_outside = a.allow_outside;
  if (!SourceDateEpoch(&project_options.source_date_epoch, &error)) return Fail(err, error);
  Project project;
  if (!ReadProject(PathFromUtf8(a.project), project_options, &project, &error)) return Fail(err, error);
  // CheckBeforeBuild prints its own findings to err, so only the exit code is returned here.
  if (a.check && !CheckBeforeBuild(PathFromUtf8(a.project), err)) return kExitFailure;
  SignFile sign;
  if (!a.sign.empty() && !MakeSignCommand(a.sign, &sign, &error)) return Fail(err, error);
  std::string uninstaller_note;
  {
    const fs::path uninstaller =
        a.uninstaller.empty() ? DefaultTool(program, kUninstallerName) : PathFromUtf8(a.uninstaller);
    std::error_code ec;
    // The uninstaller's working copy sits beside the output under its own suffix, apart from the
    // setup's ".partial" file.
    fs::path temp = output;
    temp += ".unins.partial";
    // Without a uninstaller of our own at hand (none given, none beside the
    // packer or in dist/) the setup carries the project's or none, as before.
    if (!a.uninstaller.empty() || fs::is_regular_file(uninstaller, ec)) {
      // An explicit --uninstaller reaches this call even when the file is missing, so
      // AddUninstaller reports that error.
      if (!AddUninstaller(&project, PathFromUtf8(a.project), uninstaller, temp, cc::PayloadPassword(), sign,
                          &uninstaller_note, &error)) {
        return Fail(err, error);
      }
    }
  }

  ZipOptions zip_options;
  zip_options.password = cc::PayloadPassword();
  zip_options.threads = a.threads;
  zip_options.level = a.level;
  // The setup is the runtime rebuilt around the archive. The archive is
  // written into the setup's own file (beside the output until it is
  // whole), after room for the rebuilt runtime's head, whose size does not
  // depend on the archive's: compressing holds only a few entries in
  // memory, and neither archive nor setup is ever held whole.
  const std::string cannot_place = "cannot put the payload into the runtime '" + PathToUtf8(runtime) + "': ";
  pe::SplitImage room;
  // A first rebuild with an empty payload only measures the head; its size is the offset at which
  // the archive is written.
  if (!SetResourceAround(image, kPayloadType, kPayloadId, 0, &room, &error)) return Fail(err, cannot_place + error);
  const uint64_t start = room.head.size();
  fs::path setup_path = output;
  setup_path += ".partial";
  uint64_t archive_size = 0;
  // WriteZipFile writes the archive into setup_path beginning at byte start and reports its size.
  if (!WriteZipFile(project.entries, zip_options, setup_path, start, &archive_size, &error)) {
    return Fail(err, error);
  }
  pe::SplitImage split;
  // The second rebuild uses the real archive size and gives the head, hole and tail that
  // FinishSetupInPlace writes.
  bool placed = SetResourceAround(image, kPayloadType, kPayloadId, archive_size, &split, &error);
  // Swapping with an empty vector releases the runtime image before the checksum pass over the
  // whole file.
  std::vector<uint8_t>().swap(image);
  std::error_code removed;
  if (!placed) {
    fs::remove(setup_path, removed);
    return Fail(err, cannot_place + error);
  }
  if (split.head.size() != start) {  // the layout the archive was written after changed
    fs::remove(setup_path, removed);
    return Fail(err, cannot_place + "the rebuilt runtime grew with the payload");
  }
  if (!FinishSetupInPlace(setup_path, output, split, sign, &error)) return Fail(err, error);
  const uint64_t payload_size = archive_size;
  // Same sum as in FinishSetupInPlace, so the printed size matches the file on disk.
  const uint64_t setup_size = split.head.size() + split.hole + split.tail.size();
  out << "packed " << project.entries.size() << " entries (" << payload_size << " bytes of payload, "
      << project.added_keys << " keys added to pjcfg.ini) into " << PathToUtf8(output) << " ("
      << setup_size << " bytes, " << bits << "-bit runtime)\n";
  if (!uninstaller_note.empty()) out << "uninstaller: " << uninstaller_note << "\n";
  // rfind with position 0 is a prefix test: the uninstaller counts as signed only when its note
  // begins with "Velmora".
  if (sign) out << "signed: the setup" << (uninstaller_note.rfind("Velmora", 0) == 0 ? " and the uninstaller" : "") << "\n";
  return kExitOk;
}

// What the setup's command line can name (/LANG= /TYPE= /COMPONENTS=
// /TASKS=), as the setup itself reads the configuration.
void PrintCommandLineNames(std::string_view configText, std::ostream& out) {
  // A leading UTF-8 byte order mark is dropped so the first key is not read with those bytes in
  // front of it.
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  if (configText.substr(0, kUtf8Mark.size()) == kUtf8Mark) configText.remove_prefix(kUtf8Mark.size());
  cc::KeyArr config(false, true);
  config.Parse(cc::Str::FromUtf8(configText), true);
  out << "command-line names (setup.exe /? shows the switches):\n";
  for (const cc::Str& line : wizard::CommandLineNames(config)) out << "  " << line.ToUtf8() << "\n";
}

int Inspect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // args[0] is "inspect", so exactly one further argument, the setup, is accepted.
  if (args.size() != 2) {
    err << "velmora-pack: inspect needs exactly one setup program\n" << kUsage;
    return kExitUsage;
  }
  fs::path path = PathFromUtf8(args[1]);
  std::vector<uint8_t> image;
  std::string error;
  if (!ReadAll(path, &image, &error)) return Fail(err, "cannot read '" + args[1] + "': " + error);
  if (PeImageBits(image) == 0) return Fail(err, "'" + args[1] + "' is not a Windows program (PE) image");
  std::vector<uint8_t> payload;
  if (!GetResource(image, kPayloadType, kPayloadId, &payload, &error)) {
    return Fail(err, "'" + args[1] + "' carries no payload: " + error);
  }
  // The payload is already copied out, so the image's memory is released before the payload is
  // checked.
  std::vector<uint8_t>().swap(image);
  std::string configText;
  const bool ok = CheckPayload(payload, cc::PayloadPassword(), out, err, &configText);
  // The uninstaller line is printed even when the check failed; only the command-line names are
  // skipped then, and the exit code is 1.
  out << "uninstaller: " << DescribeUninstaller(payload, cc::PayloadPassword()) << "\n";
  if (!ok) return kExitFailure;
  PrintCommandLineNames(configText, out);
  return kExitOk;
}

}  // namespace

// The first argument picks the subcommand; help prints the usage to out with exit 0, while no
// argument or an unknown one prints it to err with exit 2.
int RunPackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const std::string& program) {
  if (!args.empty() && args[0] == "build") return Build(args, program, out, err);
  if (!args.empty() && args[0] == "inspect") return Inspect(args, out, err);
  if (!args.empty() && args[0] == "check") return CheckCommand(args, out, err);
  if (!args.empty() && args[0] == "keys") return KeysCommand(args, out, err);
  if (!args.empty() && args[0] == "new") return NewCommand(args, out, err);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    out << kUsage;
    return kExitOk;
  }
  err << kUsage;
  return kExitUsage;
}

}  // namespace pack
