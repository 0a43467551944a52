/*
 * Parses the uninstaller's command line into UninstallOptions and builds the line that starts the
 * working copy. SplitCommandLine turns the raw line into arguments. ParseUninstallOptions fills a
 * local UninstallOptions and hands it to the caller only when every argument is understood.
 * CopyCommandLine writes the switches so that splitting and parsing read them back as the same
 * options. Each switch may appear once, and a value switch needs a non-empty value.
 */
#include "uninstaller/uninstall_options.h"

#include <cstdlib>
#include <string>

namespace {

// The value of `arg` after `name` ("/LOG=") when it starts with it, letter
// case ignored.
bool TakeValue(const cc::Str& arg, const char16_t* name, cc::Str* value) {
  const cc::Str prefix(name);
  // Passing true ignores letter case, so "/log=" matches. The value keeps its own case.
  if (!arg.StartsWith(prefix, true)) return false;
  *value = arg.Substring(prefix.GetLength());
  return true;
}

// An empty field means "not given yet", so a second occurrence of the switch is caught here. An
// empty value is refused first, so "/LOG=" never counts as a setting.
bool SetOnce(cc::Str* field, const cc::Str& value, const cc::Str& arg, cc::Str* error) {
  if (value.IsEmpty()) {
    *error = cc::Str(u"the switch needs a value: ") + arg;
    return false;
  }
  if (!field->IsEmpty()) {
    *error = cc::Str(u"the switch is given twice: ") + arg;
    return false;
  }
  *field = value;
  return true;
}

// A handle number, given once.
bool TakeHandle(const cc::Str& value, const cc::Str& arg, uint64_t* field, cc::Str* error) {
  const std::string digits = value.ToUtf8();
  char* end = nullptr;
  // The number is read in base 10. "12x" leaves end at 'x' and fails. Zero is refused because 0
  // means "none" in UninstallOptions, and a field that is already non-zero means the switch was
  // given twice.
  const unsigned long long number = std::strtoull(digits.c_str(), &end, 10);
  if (digits.empty() || *end != '\0' || number == 0 || *field != 0) {
    *error = cc::Str(u"not a handle, or given twice: ") + arg;
    return false;
  }
  *field = number;
  return true;
}

}  // namespace

bool ParseUninstallOptions(const std::vector<cc::Str>& args, UninstallOptions* options, cc::Str* error) {
  // The options are parsed into a local, so `*options` stays untouched when any argument fails.
  UninstallOptions out;
  // silent is a bool with no "unset" state, so this separate flag is what catches "/S /S".
  bool silentSeen = false;
  for (const cc::Str& arg : args) {
    cc::Str value;
    // Only exactly "/S" matches, in either case; "/Silent" falls through to unknown argument.
    if (arg.Compare(u"/S", true) == 0) {
      if (silentSeen) {
        *error = cc::Str(u"the switch is given twice: ") + arg;
        return false;
      }
      silentSeen = out.silent = true;
    } else if (TakeValue(arg, u"/LOG=", &value)) {
      if (!SetOnce(&out.log_path, value, arg, error)) return false;
    } else if (TakeValue(arg, u"/RECORD=", &value)) {
      if (!SetOnce(&out.record_path, value, arg, error)) return false;
    } else if (TakeValue(arg, u"/PARENT=", &value)) {
      if (!TakeHandle(value, arg, &out.parent, error)) return false;
    } else if (TakeValue(arg, u"/REPORT=", &value)) {
      if (!TakeHandle(value, arg, &out.report, error)) return false;
    } else {
      *error = cc::Str(u"unknown argument: ") + arg;
      return false;
    }
  }
  *options = out;
  return true;
}

std::vector<cc::Str> SplitCommandLine(const cc::Str& line) {
  std::vector<cc::Str> args;
  std::u16string current;
  // any marks that an argument has begun. A pair of quotes alone therefore yields an empty
  // argument, while a run of blanks yields none.
  bool inQuotes = false, any = false;
  const std::u16string_view text = line.View();
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'"') {
      // Inside quotes, two quotes in a row become one quote character and the quotes stay open.
      // For example, "a""b" gives a"b.
      if (inQuotes && i + 1 < text.size() && text[i + 1] == u'"') {
        current += u'"';
        ++i;
      } else {
        inQuotes = !inQuotes;
      }
      any = true;
    } else if ((c == u' ' || c == u'\t') && !inQuotes) {
      if (any) args.emplace_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  // This takes the last argument when the line ends without a blank.
  if (any) args.emplace_back(current);
  return args;
}

cc::Str CopyCommandLine(const cc::Str& copyPath, const UninstallOptions& options, const cc::Str& record,
                        uint64_t parent) {
  std::u16string line = u"\"";
  line += copyPath.View();
  // The whole switch, including the path, goes in quotes, so a path with spaces still splits into
  // one "/RECORD=path" argument.
  line += u"\" \"/RECORD=";
  line += record.View();
  line += u"\" /PARENT=";
  const std::string number = std::to_string(parent);
  line.append(number.begin(), number.end());
  // A report of 0 is left out, so the copy reads it back as 0, "nobody to report to".
  if (options.report != 0) {
    const std::string report = std::to_string(options.report);
    line += u" /REPORT=";
    line.append(report.begin(), report.end());
  }
  if (options.silent) line += u" /S";
  if (!options.log_path.IsEmpty()) {
    line += u" \"/LOG=";
    line += options.log_path.View();
    line += u"\"";
  }
  return cc::Str(line);
}
