/*
 * Checks file associations against a FakeRegistry. The tests cover the exact default values
 * Associate writes and their full removal, keeping an extension another program took over, and
 * refusing malformed extensions in both operations without touching other keys.
 */
#include "install/associations.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_registry.h"

namespace {

// "(none)" and "(not REG_SZ)" keep a missing value apart from one of the wrong type in failure
// messages.
std::string DefaultText(FakeRegistry& registry, const char16_t* key) {
  RegValue value;
  if (!registry.GetValue(RegRoot::kClassesRoot, key, u"", &value)) return "(none)";
  if (value.type != kRegSz) return "(not REG_SZ)";
  return RegDataAsText(value.data).ToUtf8();
}

TEST(AssociationsTest, AssociateWritesTheLayoutAndRemoveTakesItAway) {
  FakeRegistry registry;
  // This neighbour's name starts with "Viewer.abc", so the test would catch a removal that matched
  // by prefix.
  registry.PutString(RegRoot::kClassesRoot, u"Viewer.abcd", u"", u"a neighbour");
  const cc::Str program = u"C:\\Program Files\\Viewer\\viewer.exe";
  ASSERT_TRUE(Associate(registry, u".abc", program, 0, u"Viewer document", u"Viewer"));

  struct Case {
    const char16_t* key;
    const char* value;
  };
  const Case cases[] = {
      {u".abc", "Viewer.abc"},
      {u"Viewer.abc", "Viewer document"},
      {u"Viewer.abc\\DefaultIcon", "C:\\Program Files\\Viewer\\viewer.exe,0"},
      {u"Viewer.abc\\shell\\open\\command", "\"C:\\Program Files\\Viewer\\viewer.exe\" \"%1\""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(DefaultText(registry, cases[i].key), cases[i].value) << "case " << i;
  }

  EXPECT_TRUE(RemoveAssociation(registry, u".abc", u"Viewer"));
  // Checking "Viewer.abc\\shell" confirms the subkeys went as well as the identifier's own key.
  for (const char16_t* key : {u".abc", u"Viewer.abc", u"Viewer.abc\\shell"}) {
    EXPECT_FALSE(registry.HasKey(RegRoot::kClassesRoot, key)) << cc::Str(key).ToUtf8();
  }
  EXPECT_EQ(DefaultText(registry, u"Viewer.abcd"), "a neighbour");
  // Gone already: the program identifier does not open.
  EXPECT_FALSE(RemoveAssociation(registry, u".abc", u"Viewer"));
}

// An extension another program took over after the install stays its own;
// our program identifier still goes.
TEST(AssociationsTest, AnExtensionTakenOverSinceStays) {
  FakeRegistry registry;
  ASSERT_TRUE(Associate(registry, u".note", u"C:\\Viewer\\viewer.exe", 0, u"Note", u"Viewer"));
  // Overwriting the default value stands for another program that claimed ".note" after the
  // install.
  registry.PutString(RegRoot::kClassesRoot, u".note", u"", u"OtherEditor.note");
  EXPECT_TRUE(RemoveAssociation(registry, u".note", u"Viewer"));
  EXPECT_EQ(DefaultText(registry, u".note"), "OtherEditor.note");
  EXPECT_FALSE(registry.HasKey(RegRoot::kClassesRoot, u"Viewer.note"));
}

// Extensions that would write into, and at uninstall delete, keys that are
// not the association's own are refused by both operations.
TEST(AssociationsTest, MalformedExtensionsAreRefused) {
  // "" would address the root itself, "." is too short, "abc" lacks the dot, and the other two
  // contain backslashes.
  const char16_t* extensions[] = {u"", u".", u"abc", u".a\\shell", u"\\.abc"};
  for (size_t i = 0; i < std::size(extensions); ++i) {
    FakeRegistry registry;
    // Each case starts from a fresh registry holding an "abc" key, which a refused "abc" extension
    // must leave intact.
    registry.PutString(RegRoot::kClassesRoot, u"abc", u"", u"someone else's class");
    const int keys = registry.KeyCount();
    EXPECT_FALSE(Associate(registry, extensions[i], u"C:\\v.exe", 0, u"d", u"Viewer")) << "case " << i;
    // An unchanged key count shows that Associate created nothing before refusing.
    EXPECT_EQ(registry.KeyCount(), keys) << "case " << i;
    EXPECT_FALSE(RemoveAssociation(registry, extensions[i], u"")) << "case " << i;
    EXPECT_EQ(DefaultText(registry, u"abc"), "someone else's class") << "case " << i;
  }
}

}  // namespace
