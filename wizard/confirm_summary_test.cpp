/*
 * Checks ConfirmSummary against whole expected texts: which sections appear, how a type's mnemonic
 * marks are stripped, how the start-menu line falls back, and that captions follow the language
 * while task texts keep their order. Each case builds its config from scratch.
 */
#include "wizard/confirm_summary.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfirmSummaryTest, ChoicesToText) {
  struct Case {
    const char* name;
    const char16_t* type;
    const char16_t* components;
    bool skip;
    const char16_t* menu;
    const char16_t* initMenu;
    const char16_t* tasks;
    const char* expected;
  };
  // A null field leaves its key unset while an empty one sets it empty; either must drop the type
  // or components section.
  const Case cases[] = {
      {"everything", u"Full", u"    Core\r\n    Help\r\n", false, u"Vendor\\Tool", u"Tool",
       u"    Desktop shortcut\r\n",
       "Destination location:\r\n    D:\\Tool\\\r\n\r\n"
       "Setup type:\r\n    Full\r\n\r\n"
       "Selected components:\r\n    Core\r\n    Help\r\n\r\n"
       "Start Menu folder:\r\n    Vendor\\Tool\r\n\r\n"
       "Additional tasks:\r\n    Desktop shortcut\r\n\r\n"},
      {"a type's mnemonic mark is not shown", u"C&ustom R&&D", u"", false, u"", u"Tool", u"",
       "Destination location:\r\n    D:\\Tool\\\r\n\r\n"
       "Setup type:\r\n    Custom R&D\r\n\r\n"
       "Start Menu folder:\r\n    Tool\r\n\r\n"
       "Additional tasks:\r\n\r\n"},
      {"no type, no components, no tasks", u"", u"", false, u"", u"Tool", u"",
       "Destination location:\r\n    D:\\Tool\\\r\n\r\n"
       "Start Menu folder:\r\n    Tool\r\n\r\n"
       "Additional tasks:\r\n\r\n"},
      {"skipped menu", nullptr, nullptr, true, u"Vendor\\Tool", u"Tool", nullptr,
       "Destination location:\r\n    D:\\Tool\\\r\n\r\n"
       "Start Menu folder:\r\n    Skip.\r\n\r\n"
       "Additional tasks:\r\n\r\n"},
      {"no menu folder known", nullptr, nullptr, false, u"", u"", nullptr,
       "Destination location:\r\n    D:\\Tool\\\r\n\r\n"
       "Start Menu folder:\r\n    <None>\r\n\r\n"
       "Additional tasks:\r\n\r\n"},
  };
  for (const Case& c : cases) {
    cc::KeyArr config{false, true};
    config.Set(u"Ret.Location.Path", u"D:\\Tool\\");
    if (c.type) config.Set(u"Ret.Content.Text", c.type);
    if (c.components) config.Set(u"Ret.Customize.Text", c.components);
    config.SetBool(u"Ret.Menu.Skip", c.skip);
    // The menu paths are set even when empty, which exercises the fallback to InitPath and then to
    // "<None>".
    config.Set(u"Ret.Menu.Path", c.menu);
    config.Set(u"Ret.Menu.InitPath", c.initMenu);
    if (c.tasks) config.Set(u"Ret.Shortcut.ShText", c.tasks);
    // The config holds no captions for "en", so every caption shows its English fallback.
    EXPECT_EQ(wizard::ConfirmSummary(config, u"en").ToUtf8(), c.expected) << c.name;
  }
}

// Captions set for "de" replace their fallbacks while the others stay English, and the three task
// texts come out in the order ShText, AsText, SeText.
TEST(ConfirmSummaryTest, CaptionsInTheLanguageAndTasksInOrder) {
  cc::KeyArr config{false, true};
  config.Set(u"Ret.Location.Path", u"C:\\T\\");
  config.Set(u"Ret.Menu.Path", u"T");
  // A caption key is the language followed by the suffix ConfirmSummary asks for, here "de" +
  // ".s.i.Var.S_DESLOC".
  config.Set(u"de.s.i.Var.S_DESLOC", u"Zielort:");
  config.Set(u"de.s.i.Var.S_ADDTASK", u"Zusätzliche Aufgaben:");
  config.Set(u"Ret.Shortcut.ShText", u"    a\r\n");
  config.Set(u"Ret.Shortcut.AsText", u"    b\r\n");
  config.Set(u"Ret.Shortcut.SeText", u"    c\r\n");
  EXPECT_EQ(wizard::ConfirmSummary(config, u"de").ToUtf8(),
            "Zielort:\r\n    C:\\T\\\r\n\r\n"
            "Start Menu folder:\r\n    T\r\n\r\n"
            "Zusätzliche Aufgaben:\r\n    a\r\n    b\r\n    c\r\n\r\n");
  // Mode -2 rebuilds the text; mode -1 does not.
  EXPECT_TRUE(wizard::ConfirmRebuildsOn(-2));
  EXPECT_FALSE(wizard::ConfirmRebuildsOn(-1));
}

}  // namespace
