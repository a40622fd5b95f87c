#pragma once

namespace Zorvane {

class ConfigStore;
class TextSink;

// The work the PC does for a button bound to a PC-side function, when the
// mouse reports its press (event 0x50, with the function type and the low
// byte of the assignment's value):
//
// | type | action                                                          |
// |------|-----------------------------------------------------------------|
// | 9    | start the program whose path the t_key_otherdata row holds       |
// | 10   | open the web address the t_key_otherdata row holds               |
// | 11   | type the t_text_data snippet's content through the TextSink      |
//
// The press is resolved through the profile's assignments first
// (KeyModel::HostActionTarget), so a low byte shared by two rows does
// nothing rather than the wrong thing.
class HostActions {
 public:
  HostActions(ConfigStore& store, TextSink& text);

  // True when the action was started. Every failure (no such assignment,
  // missing row, no program, a refused address, no display) is quiet: it is
  // logged on stderr and the result is false. Runs on the device worker.
  bool RunHostAction(int profile, int type, int lowByte);

 private:
  ConfigStore& store_;
  TextSink& text_;
};

}  // namespace Zorvane
