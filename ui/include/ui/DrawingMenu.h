#pragma once

class QMenu;

namespace twolink {

class TForm1;

// The drawing area's context menu: Save Picture… (Ctrl+Shift+S), then the help and the About
// boxes, as on the panels. The right button opens it on its press, once the press has moved the
// arm as every press there does; it does not open while another button is held, since the left
// one may be drawing a band, and a release the menu took would never reach the band.
// Needs the window's file commands and help installed first.
void InstallDrawingMenu(TForm1& form);

// The menu as the right button opens it; the caller owns it.
QMenu* CreateDrawingMenu(TForm1& form);

} // namespace twolink
