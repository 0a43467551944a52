// The real file system keeps the rules the in-memory one is written to.
#include "platform/win32/win32_file_system.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include "platform/file_system_contract.h"
#include "platform/platform.h"
#include "platform/system_helpers.h"
#include "platform/win32/win32_platform.h"

namespace {

TEST(Win32FileSystemTest, BehavesAsTheInMemoryFileSystemDoes) {
  std::unique_ptr<Platform> platform = CreateWin32Platform();
  const cc::Str base =
      GetTempFolder(*platform->system) +
      cc::Str::Formatted(u"velmora-contract-%u", static_cast<unsigned>(GetCurrentProcessId()));
  CheckFileSystemContract(*platform->files, base);
}

// A folder that lets Users change it (as one made directly under C:\\
// does) is told apart from one that does not, and restricting it leaves
// an access list of its own that lets ordinary users only read.
TEST(Win32FileSystemTest, FoldersAreRestrictedToAdministrators) {
  std::unique_ptr<Platform> platform = CreateWin32Platform();
  FileSystem& files = *platform->files;
  const cc::Str folder =
      GetTempFolder(*platform->system) +
      cc::Str::Formatted(u"velmora-acl-%u", static_cast<unsigned>(GetCurrentProcessId()));
  RemoveDirectoryW(reinterpret_cast<const wchar_t*>(folder.GetBuffer()));
  ASSERT_TRUE(files.CreateFolder(folder));
  const wchar_t* path = reinterpret_cast<const wchar_t*>(folder.GetBuffer());

  PSECURITY_DESCRIPTOR open = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
      L"D:P(A;OICI;FA;;;BA)(A;OICI;0x1301bf;;;BU)", SDDL_REVISION_1, &open, nullptr));
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  ASSERT_TRUE(GetSecurityDescriptorDacl(open, &present, &dacl, &defaulted));
  ASSERT_EQ(SetNamedSecurityInfoW(const_cast<wchar_t*>(path), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                  nullptr, dacl, nullptr),
            static_cast<DWORD>(ERROR_SUCCESS));
  LocalFree(open);
  if (!files.UsersMayChange(folder)) {
    // Wine on a file system without extended attributes accepts an access
    // list and keeps none: the fake file system's tests cover the logic.
    files.RemoveFolder(folder);
    GTEST_SKIP() << "this system keeps no access lists on files";
  }

  ASSERT_TRUE(files.RestrictToAdministrators(folder));
  EXPECT_FALSE(files.UsersMayChange(folder));
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(GetNamedSecurityInfoW(path, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                  nullptr, &descriptor),
            static_cast<DWORD>(ERROR_SUCCESS));
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ASSERT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
  EXPECT_NE(control & SE_DACL_PROTECTED, 0) << "the parent's entries would still reach it";
  LocalFree(descriptor);

  EXPECT_FALSE(files.RestrictToAdministrators(folder + cc::Str(u"\\missing")));
  EXPECT_FALSE(files.UsersMayChange(folder + cc::Str(u"\\missing")));
  EXPECT_TRUE(files.RemoveFolder(folder));
}

}  // namespace
