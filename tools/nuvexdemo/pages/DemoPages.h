#pragma once

#include <span>
#include <string_view>

#include "toolkit/core/CSize.h"
#include "tools/nuvexdemo/DemoDialog.h"

// One page of nuvexdemo: what `--page NAME` shows. A new page is one source
// file in this folder with its fill function, declared below, and one row
// in the table of DemoPages.cpp; the command line learns it from the table.
struct DemoPage {
  std::string_view name;     // as typed after --page
  std::string_view summary;  // one line for the usage text
  Nuvex::CSize size;         // the dialog's size
  DemoDialog::Fill fill;
};

// Every page; the first is shown when none is named.
std::span<const DemoPage> DemoPages();

// The fill functions, one file each.
void FillBlocksPage(DemoDialog& dialog, Nuvex::CRect client);
void FillButtonsPage(DemoDialog& dialog, Nuvex::CRect client);
