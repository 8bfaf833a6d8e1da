// The footer row shared by the main menu and the comfort module frame.
#pragma once

// Row 25: the credit line ending in "Version:" on columns 60-67, then
// glVersion from column 70. Says so when the module is the simulated one.
void drawFooter();
