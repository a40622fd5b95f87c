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
void FillSlidersPage(DemoDialog& dialog, Nuvex::CRect client);
void FillScrollPage(DemoDialog& dialog, Nuvex::CRect client);
void FillTabsPage(DemoDialog& dialog, Nuvex::CRect client);
void FillEditsPage(DemoDialog& dialog, Nuvex::CRect client);
void FillValuesPage(DemoDialog& dialog, Nuvex::CRect client);

// Parts that pages share: a framed panel of 60 text rows over `area`,
// scrolled by its bar and the wheel.
Nuvex::MPanel* AddScrollingRows(DemoDialog& dialog, Nuvex::CRect area);

// Three sliders and the hue bar with its colour, in rows over `area` (four
// rows of 50 pixels, about 700 wide); they answer their own events, and the
// dialog gets a 10 ms animation period for the drags that leave the window.
void AddSliders(DemoDialog& dialog, Nuvex::CRect area);

// The bare text entries (plain, password, digits only, multi-line,
// right-aligned) with their labels, in rows from the top of `area` (about
// 280 pixels high).
void AddEntries(DemoDialog& dialog, Nuvex::CRect area);
