#pragma once

// What the core asks of the page, implemented in JavaScript (WebHost.cpp):
// texts come as UTF-8 bytes with their length.
extern "C" {
void pageStatusText(const char* text, int length);
void pageShowColor(int field, int index);
void pageMessage(const char* title, int titleLength, const char* text, int textLength);
void pageShowCanvas();
}
