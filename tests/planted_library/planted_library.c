/*
 * A library planted beside a setup, as anyone could leave one in a
 * downloads folder, for the tests; never shipped. Copied under the names of
 * system libraries (riched20.dll, uxtheme.dll, ...). When any process loads
 * it, it writes the file "<its own path>.loaded" holding the path of the
 * program that loaded it, so a test sees from outside that it ran.
 */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t marker[MAX_PATH + 16];
  DWORD length = GetModuleFileNameW(instance, marker, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  lstrcatW(marker, L".loaded");
  HANDLE file = CreateFileW(marker, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return TRUE;
  wchar_t program[MAX_PATH];
  DWORD programLength = GetModuleFileNameW(NULL, program, MAX_PATH);
  DWORD written = 0;
  WriteFile(file, program, programLength * sizeof(wchar_t), &written, NULL);
  CloseHandle(file);
  return TRUE;
}
