#pragma once

// Pointer input synthesised on the X display with XTest, kept out of the
// tests' own files: the X headers' macros clash with toolkit names.

namespace NuvexTest {

// Moves the pointer to screen (x, y) and clicks the left button. False
// when the display cannot be opened.
bool XTestClick(int x, int y);

}  // namespace NuvexTest
