#pragma once

namespace twolink {

class TForm1;

// Wires the drawing area's keyboard pointer to the window: F6 and Shift+F6 reach it, Home takes
// it to the shoulder, and a screen reader is told where it is (whether that point is within reach
// and how far it lies from the shoulder), the three angles after a press that moves the arm, and
// the band's ends and the points it logged after a band move, the numbers as the panels show them.
void InstallKeyboardPointer(TForm1& form);

} // namespace twolink
