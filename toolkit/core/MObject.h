#pragma once

#include "toolkit/core/CRect.h"
#include "toolkit/core/Forward.h"
#include "toolkit/core/NuvexExport.h"

namespace Nuvex {

// The root of everything that can own controls: controls themselves and the
// windows hosting a control tree. Children talk to their owner only through
// the two upward calls: an event notification and a repaint request.
class NUVEX_API MObject {
 public:
  MObject() = default;
  MObject(const MObject&) = delete;
  MObject& operator=(const MObject&) = delete;
  virtual ~MObject();

  // 1 when GetClassNameW() equals `name` (both null counts as equal).
  virtual int IsClass(const char16_t* name);
  // The name other parts of the toolkit ask for; null for most classes.
  virtual const char16_t* GetClassNameW();
  virtual const char16_t* GetObjectClass();
  virtual const char16_t* BaseObjectClassName();
  // A child's event (`code`, see ControlEvent) for the child with `id`.
  virtual LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam);
  // A child asks for `rc` to be repainted; `erase` also drops its cache.
  virtual LRESULT OnControlUpdate(CRect rc, BOOL erase, MControl* control);
};

}  // namespace Nuvex
