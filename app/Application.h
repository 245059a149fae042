#pragma once

// What the program tells Qt about itself before its window opens: its name,
// icon and desktop file. No display name: Qt would append it to every title
// that reaches the window system, and our titles must arrive as written.
void configureApplication();
