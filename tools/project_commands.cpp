/*
 * Runs the packer's check, keys and new commands, each taking the command word at args[0] and
 * returning an exit status. check runs CheckProject on the given folder and prints each finding as
 * text or as JSON, followed in text mode by a count summary. new asks MakeProjectTemplate for the
 * files of a project and writes them into a folder that is absent or empty. CheckBeforeBuild runs
 * the same check ahead of a build. Every argument mistake goes through Usage, which prints the
 * problem and the usage text to err and gives status 2.
 */
#include "tools/project_commands.h"

#include <fstream>
#include <system_error>

#include "tools/path_text.h"
#include "tools/project_check.h"
#include "tools/project_keys.h"
#include "tools/project_template.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Every usage mistake ends here, so each one prints the full usage text and returns the same
// status.
int Usage(std::ostream& err, const std::string& problem) {
  err << "velmora-pack: " << problem << "\n" << kProjectCommandsUsage;
  return kExitUsage;
}

// Empty parts are kept: "en-US,,de-DE" gives three parts, the middle one empty, and "" gives one
// empty part; MakeProjectTemplate receives them as they are.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

// Each error adds 1 through the bool-to-int conversion; the rest are warnings. Example: one
// warning and no errors prints "0 errors, 1 warning".
void PrintSummary(const std::vector<Finding>& findings, std::ostream& out) {
  int errors = 0;
  for (const Finding& f : findings) errors += f.severity == Severity::kError;
  out << errors << " error" << (errors == 1 ? "" : "s") << ", " << findings.size() - errors << " warning"
      << (findings.size() - errors == 1 ? "" : "s") << "\n";
}

}  // namespace

const char kProjectCommandsUsage[] =
    "usage: velmora-pack check PROJECT_DIR [--json]\n"
    "       velmora-pack keys --markdown\n"
    "       velmora-pack new DIR [--name NAME] [--languages en-US,de-DE]\n";

int CheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string project;
  bool json = false;
  // Options and the folder may come in any order; any other argument beginning with '-', even a
  // lone "-", is a usage error.
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--json") {
      json = true;
    } else if (!args[i].empty() && args[i][0] == '-') {
      return Usage(err, "unknown option " + args[i]);
    } else if (project.empty()) {
      project = args[i];
    } else {
      return Usage(err, "more than one project folder given");
    }
  }
  if (project.empty()) return Usage(err, "no project folder given");
  const std::vector<Finding> findings = CheckProject(PathFromUtf8(project));
  for (const Finding& f : findings) out << (json ? FindingJson(f) : FormatFinding(f)) << "\n";
  // JSON output has no summary, so every line of it stays a single object.
  if (!json) PrintSummary(findings, out);
  return HasErrors(findings) ? kExitFailure : kExitOk;
}

int KeysCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Accepts exactly "keys --markdown", with nothing else.
  if (args.size() != 2 || args[1] != "--markdown") return Usage(err, "keys needs --markdown");
  out << KeyReferenceMarkdown();
  return kExitOk;
}

int NewCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string dir, name = "My Application", languages = "en-US";
  for (size_t i = 1; i < args.size(); ++i) {
    // The word after --name or --languages is taken as its value even when it begins with '-'.
    const bool has_value = i + 1 < args.size();
    if (args[i] == "--name") {
      if (!has_value) return Usage(err, "--name needs a name");
      name = args[++i];
    } else if (args[i] == "--languages") {
      if (!has_value) return Usage(err, "--languages needs codes such as en-US,de-DE");
      languages = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-') {
      return Usage(err, "unknown option " + args[i]);
    } else if (dir.empty()) {
      dir = args[i];
    } else {
      return Usage(err, "more than one folder given");
    }
  }
  if (dir.empty()) return Usage(err, "no folder given");
  std::vector<TemplateFile> files;
  std::string error;
  // A template failure, such as a rejected language list, is reported as a usage error with status
  // 2.
  if (!MakeProjectTemplate(name, SplitCommas(languages), &files, &error)) return Usage(err, error);

  const fs::path root = PathFromUtf8(dir);
  std::error_code ec;
  // An existing file or non-empty folder stops the command before anything is written; a folder
  // that does not exist is created below.
  if (fs::exists(root, ec) && !(fs::is_directory(root, ec) && fs::is_empty(root, ec))) {
    err << "velmora-pack: '" << dir << "' exists and is not an empty folder: nothing written\n";
    return kExitFailure;
  }
  for (const TemplateFile& file : files) {
    const fs::path path = root / PathFromUtf8(file.path);
    // Both the directory creation and the stream state are checked after each file. The first
    // failure stops the loop, and the files written before it stay.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream o(path, std::ios::binary);
    o << file.text;
    o.close();
    if (ec || !o) {
      err << "velmora-pack: cannot write '" << PathToUtf8(path) << "'" << (ec ? ": " + ec.message() : "") << "\n";
      return kExitFailure;
    }
  }
  out << "new project in " << dir << ": pjcfg.ini, payload/licence.txt, " << files.back().path << "\n";
  return kExitOk;
}

// Warnings are printed here too, but only errors return false and stop the build.
bool CheckBeforeBuild(const fs::path& project, std::ostream& err) {
  const std::vector<Finding> findings = CheckProject(project);
  for (const Finding& f : findings) err << FormatFinding(f) << "\n";
  if (HasErrors(findings)) {
    err << "velmora-pack: the project has errors (velmora-pack check lists them): nothing built\n";
    return false;
  }
  return true;
}

}  // namespace pack
