#include "DemoPages.h"

namespace {

constexpr DemoPage kPages[] = {
    {"blocks", "coloured blocks: hover, press, Tab focus, a nested modal dialog", {600, 300}, FillBlocksPage},
    {"buttons", "every button class, enabled, disabled and checked", {800, 520}, FillButtonsPage},
};

}  // namespace

std::span<const DemoPage> DemoPages() {
  return kPages;
}
