/*
 * Builds any button class through one factory signature, so tests can hold tables of classes, and
 * reads the state and the check from whichever button class a control is. Titled and Untitled wrap
 * the two constructor shapes, with and without a title, in a MakeButton. StateOf and CheckOf try
 * each class by dynamic_cast and return the value of the first match, or -1.
 */
#pragma once

// Every button class, made by name for table-driven tests, and its state.

#include <functional>
#include <string>

#include "../core/ProbeControl.h"
#include "toolkit/controls/CCheckButton.h"
#include "toolkit/controls/CColorButton.h"
#include "toolkit/controls/CHelpButton.h"
#include "toolkit/controls/CIconButton.h"
#include "toolkit/controls/CImageButton.h"
#include "toolkit/controls/CRadioButton.h"
#include "toolkit/controls/CSwitchButton.h"
#include "toolkit/controls/CTextButton.h"
#include "toolkit/controls/MButton.h"
#include "toolkit/controls/MButton2.h"
#include "toolkit/controls/MButton3.h"
#include "toolkit/controls/MPushButton.h"

namespace NuvexTest {

using MakeButton = std::function<Nuvex::MControl*(Nuvex::MObject* parent, UINT id, CRect rc)>;

template <typename T>
MakeButton Titled(const char16_t* title = u"Go") {
  // Only the title pointer is captured, so the text must outlive every control the factory makes.
  // String literals and a test-local string both do.
  return [title](Nuvex::MObject* parent, UINT id, CRect rc) { return new T(parent, id, rc, title, 1, 1); };
}
template <typename T>
MakeButton Untitled() {
  return [](Nuvex::MObject* parent, UINT id, CRect rc) { return new T(parent, id, rc, 1, 1); };
}

// The state (frame index) of any button class; -1 for other controls.
inline int StateOf(Nuvex::MControl* c) {
  // The casts are tried in order and the first match decides. Plain controls fall through to -1.
  if (auto* b = dynamic_cast<Nuvex::MPushButton*>(c)) return b->GetState();
  if (auto* b = dynamic_cast<Nuvex::CCheckButton*>(c)) return b->GetState();
  if (auto* b = dynamic_cast<Nuvex::CColorButton*>(c)) return b->GetState();
  if (auto* b = dynamic_cast<Nuvex::CSwitchButton*>(c)) return b->GetState();
  return -1;
}

// The check of any checkable class; -1 for others.
inline int CheckOf(Nuvex::MControl* c) {
  // Classes without a check, such as MButton or CImageButton, give -1, so they can never appear as
  // unchecked.
  if (auto* b = dynamic_cast<Nuvex::MButton2*>(c)) return b->GetCheck();
  if (auto* b = dynamic_cast<Nuvex::MButton3*>(c)) return b->GetCheck();
  if (auto* b = dynamic_cast<Nuvex::CCheckButton*>(c)) return b->GetCheck();
  if (auto* b = dynamic_cast<Nuvex::CColorButton*>(c)) return b->GetCheck();
  if (auto* b = dynamic_cast<Nuvex::CSwitchButton*>(c)) return b->GetCheck();
  return -1;
}

}  // namespace NuvexTest
