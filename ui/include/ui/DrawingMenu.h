#pragma once

class QMenu;

namespace twolink {

class TFileActions;
class THelp;
class TPaintBox;

// The drawing area's context menu: Save Picture… (Ctrl+Shift+S), then the help and the About
// boxes, as on the panels. The right button opens it on its press, once the press has moved the
// arm as every press there does; it does not open while another button is held, since the left
// one may be drawing a band, and a release the menu took would never reach the band.
// files and help must outlive the box.
void InstallDrawingMenu(TPaintBox& box, const TFileActions& files, const THelp& help);

// The menu as the right button opens it, a child of box; the caller owns it.
QMenu* CreateDrawingMenu(TPaintBox& box, const TFileActions& files, const THelp& help);

} // namespace twolink
