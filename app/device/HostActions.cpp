/*
 * Carries out a PC-side button function. The reported type and low byte are first resolved to a
 * single assignment of the profile, and its macro_value then selects either a text snippet or a
 * t_key_otherdata row holding a program path or a web address. Every refusal goes through Failed,
 * which logs to stderr and returns false.
 */
#include "app/device/HostActions.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/config/ConfigStore.h"
#include "app/device/TextSink.h"
#include "app/features/FunctionType.h"
#include "app/features/KeyAssignmentStore.h"
#include "app/features/KeyModel.h"
#include "platform/ProgramLauncher.h"
#include "platform/WebAddress.h"

namespace Zorvane {
namespace {

using Nuvex::CString;

// Always returns false, so each refusal can log and return in a single statement.
bool Failed(const char* what, int type, int value) {
  std::fprintf(stderr, "zorvane: button action type %d (value %d): %s\n", type, value, what);
  return false;
}

}  // namespace

HostActions::HostActions(ConfigStore& store, TextSink& text) : store_(store), text_(text) {}

bool HostActions::RunHostAction(int profile, int type, int lowByte) {
  std::optional<KeyAssignment> target =
      KeyModel::HostActionTarget(KeyAssignmentStore::LoadAssignments(store_, profile), type, lowByte);
  if (!target) return Failed("no single assignment of this profile matches", type, lowByte);
  int value = target->macro_value;

  if (type == kFuncText) {
    CString content;
    if (!store_.GetTextContent(value, content)) return Failed("the snippet is gone", type, value);
    if (!text_.Type(content.ToUtf8())) return Failed("the snippet could not be typed", type, value);
    return true;
  }

  CString desc, param;
  int rowType = 0;
  store_.GetKeyOther(value, desc, param, rowType);  // a missing row leaves the texts empty, refused below
  if (type == kFuncProgram) {
    if (param.IsEmpty()) return Failed("no program path", type, value);
    if (!Platform::StartProgram(param.ToUtf8())) return Failed("the program could not be started", type, value);
    return true;
  }
  // Every type that is neither text nor program ends here and opens the row's description as a web
  // address.
  if (!Platform::OpenWebAddress(desc.ToUtf8())) return Failed("the address could not be opened", type, value);
  return true;
}

}  // namespace Zorvane
