// The value controls side by side, as a page of the program would hold
// them: a scrolling panel on the left; sliders, the hue bar and the text
// entries on the right. Esc ends (click the dialog first).

#include "toolkit/core/MControlFont.h"
#include "tools/nuvexdemo/pages/DemoPages.h"

using namespace Nuvex;

void FillValuesPage(DemoDialog& dialog, CRect client) {
  dialog.AddLabel(u"Values", CRect{30, 16, client.Width() - 30, 50}, 22, MControlFont::kBold);
  AddScrollingRows(dialog, CRect{30, 60, 330, client.Height() - 30});
  AddSliders(dialog, CRect{360, 60, client.Width() - 30, 260});
  AddEntries(dialog, CRect{360, 290, client.Width() - 40, client.Height() - 20});
}
