/*
 * Reads a control's accessible name and role through the IAccessible object of its client area,
 * the way the driver's "accessible" command reports them. COM is initialised for the call and
 * balanced afterwards, and the interface is released inside an inner scope so that Release runs
 * before CoUninitialize.
 */
#include "tests/driver/accessibility.h"

#include <oleacc.h>

#include "tests/driver/control_report.h"

namespace {

// Calls Release on scope exit.
struct AccessibleRef {
  IAccessible* object = nullptr;
  ~AccessibleRef() {
    if (object != nullptr) object->Release();
  }
};

}  // namespace

std::wstring AccessibleFields(HWND control) {
  HRESULT com = CoInitialize(nullptr);
  std::wstring fields;
  {
    // Declared inside the block so that its destructor releases the interface before
    // CoUninitialize below.
    AccessibleRef acc;
    if (SUCCEEDED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                             reinterpret_cast<void**>(&acc.object))) &&
        acc.object != nullptr) {
      VARIANT self;
      VariantInit(&self);
      self.vt = VT_I4;
      self.lVal = CHILDID_SELF;
      BSTR name = nullptr;
      std::wstring nameText;
      // get_accName may report S_FALSE with no name; only S_OK counts, and any BSTR returned is
      // freed either way.
      if (acc.object->get_accName(self, &name) == S_OK && name != nullptr) nameText = name;
      if (name != nullptr) SysFreeString(name);
      VARIANT role;
      VariantInit(&role);
      long roleValue = 0;
      // A role that is not reported as VT_I4 prints as 0.
      if (SUCCEEDED(acc.object->get_accRole(self, &role)) && role.vt == VT_I4) roleValue = role.lVal;
      VariantClear(&role);
      fields = L"name=" + Quoted(nameText) + L" role=" + std::to_wstring(roleValue);
    }
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return fields;
}
