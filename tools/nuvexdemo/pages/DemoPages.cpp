/*
 * Holds the table of pages that nuvexdemo can show, one row per page with the name typed after
 * --page, its line of usage text, the dialog size and the fill function that builds it; DemoPages
 * hands out the whole table as a span over this constexpr array, which lives as long as the
 * program, so callers may keep the span and its string_views.
 */
#include "DemoPages.h"

namespace {

// Row order matters: the first row is the page shown when none is named.
constexpr DemoPage kPages[] = {
    {"blocks", "coloured blocks: hover, press, Tab focus, a nested modal dialog", {600, 300}, FillBlocksPage},
    {"buttons", "every button class, enabled, disabled and checked", {800, 520}, FillButtonsPage},
    {"sliders", "sliders (0..10, 0..255, disabled) and the hue bar with its colour", {760, 330}, FillSlidersPage},
    {"scroll", "a panel of 60 rows scrolled by drag, page jump and wheel", {520, 460}, FillScrollPage},
    {"tabs",
     "icon tab bars (vertical and horizontal) and a text tab column, each switching pages",
     {1000, 770},
     FillTabsPage},
    {"edits", "bare text entries: plain, password, digits only, multi-line, right-aligned", {640, 420}, FillEditsPage},
    {"values",
     "the value controls together: a scrolling panel, sliders, the hue bar and text entries",
     {1120, 620},
     FillValuesPage},
};

}  // namespace

std::span<const DemoPage> DemoPages() {
  return kPages;
}
