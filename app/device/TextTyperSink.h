#pragma once

#include <string>

#include "app/device/TextSink.h"
#include "platform/TextTyper.h"

namespace Zorvane {

// Types snippets into the desktop's focused window through the clipboard.
// The program keeps one for its whole life: the typer serves the clipboard's
// previous text back only while it exists.
class TextTyperSink : public TextSink {
 public:
  bool Type(const std::string& utf8) override { return typer_.Type(utf8); }

 private:
  Platform::TextTyper typer_;
};

}  // namespace Zorvane
