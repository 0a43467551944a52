// `velmora-pack new`: the files of a small working project.
#pragma once

#include <string>
#include <vector>

namespace pack {

struct TemplateFile {
  std::string path;  // relative to the project folder, forward slashes
  std::string text;
};

// The project for the application `name` in `languages` (codes such as
// "en-US"; the first is the default): pjcfg.ini with welcome, licence,
// location, start-menu folder, tasks, confirmation, installing and finish
// pages, one program file, its shortcut and an uninstaller entry, every
// group of keys commented. Texts are English in every language, for the
// vendor to translate. Returns false with `error` for a language code that
// is not one, a repeated code or a name that cannot stand in a text value.
bool MakeProjectTemplate(const std::string& name, const std::vector<std::string>& languages,
                         std::vector<TemplateFile>* files, std::string* error);

}  // namespace pack
