#pragma once

// What the program tells Qt about itself before its window opens: its name,
// its desktop file and its style (LeanStyle). No display name: Qt would
// append it to every title that reaches the window system, and our titles
// must arrive as written.
void configureApplication();

// The program's icon, for all its windows, set once. The window sets it
// after its first paint: rendering the SVG at every size the window system
// takes is work the first paint does not need.
void setApplicationIcon();
